// Watchvideoupgradescript: the upgrade offer pop-up, a reward for watching a rewarded video. It
// shows one of its variants per opening, in rotation; the next variant's index is kept under
// "Watchvideoupgradepopup", so the rotation carries on in the next launch. Its claim controls
// appear 3 s after it opens (the timer runs only while the pop-up is up).
//
// The pop-up grants nothing itself: a watched video or the close control only closes it and tells
// the advertising singleton, whose pending upgrade callback (if any) decides the reward.
//
// `Obj` is the pop-up of the live scene, null once it is gone. Times are game seconds.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class Watchvideoupgradescript : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  // The kind of opening; carried along, it changes nothing.
  enum class Watchvideopopuptype : int { None = 0, Sessionbased = 1, Levelcompeltebased = 2 };

  static constexpr double kClaimDelaySeconds = 3.0;
  static constexpr double kEntrySeconds = 0.4;
  // Local units below its place that a variant rises from.
  static constexpr float kEntryDrop = 1000.0f;

  KR_INSTANCE_SLOT(Watchvideoupgradescript, Obj, {.fill = kr::kAtCreate});

  std::vector<kr::Ref<kr::Object>> Rewardpopuptypes;  // the variants
  std::vector<kr::Ref<kr::Object>> Allclaimsbuttons;  // the claim controls
  Watchvideopopuptype Currentpopuptype = Watchvideopopuptype::None;

  void OnCreate() override;
  void OnLateFrame() override;

  void EnableWatchvideoupgradepopup();
  // Shows the pop-up with the next variant; true once it is up.
  bool Open(Watchvideopopuptype temp);
  // Shows the hidden claim controls, each growing in from nothing.
  void EnableAllcalimsbuttons();
  // The watch control: a rewarded video, and the pop-up closes when it paid.
  void WatchvideoUpgradebuttonfunction();
  // The close control (and the end of a watched video).
  void Closebuttonfunction();

  int NextVariant() const { return Popuptype; }

 private:
  int Popuptype = 0;
  bool Popupopened = false;
  float timervalue = 0;
  bool opening_ = false;
};

}  // namespace kickramp
