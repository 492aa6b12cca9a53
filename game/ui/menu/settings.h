// Settings: the settings page's switches. Sound effects ("soundKey") and music ("musicKey") on and
// off, the steering method (the int under StaticVariables::sv_iprefControls: 0 tilt, 1 steering
// wheel, 2 arrow buttons) and the privacy policy page.
//
// Both toggles show their state on the same image, SoundButn: a page with separate sound and music
// buttons carries one Settings per button image. The music toggle also stops or restarts the
// scene's music track 0 (SoundManager).
//
// The privacy policy's address is the setting "app.privacy_url".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/ui/ui_fwd.h"

namespace kickramp {

class Settings : public kr::Component {
 public:
  static constexpr const char* kPrivacyUrlKey = "app.privacy_url";
  static constexpr const char* kDefaultPrivacyUrl = "https://kickramp.example.com/privacy";

  std::vector<kr::AssetRef> SoundSprites;  // 0 off, 1 on
  kr::Ref<kr::Image> SoundButn;
  kr::Ref<kr::Object> steer, arrow, tilt;  // highlights of the three steering choices

  // Highlights the stored steering choice (any value but 0 and 1 counts as the arrows) and shows
  // the sound state of the master volume.
  void OnStart() override;

  void MuteSound();
  void MuteMusic();
  void Steering();  // 1
  void Arrow();     // 2
  void Tilt();      // 0
  void Prviacy();

 private:
  void ShowSprite(bool on);
  void Choose(int controls);
};

}  // namespace kickramp
