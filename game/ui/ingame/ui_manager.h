// UIManager: a small exclusive page switcher. ShowMenu, ShowLevels, ShowUpgrade, ShowStore and
// ShowSettings each show one page and hide every other page it holds (OtherPage too; ExtCanvas is
// left alone); ShowPause, ShowComplete and ShowFail show their page over whatever is visible.
//
// `defaultpage` "levels" makes a new switcher open on the level page; nothing in the game sets it.
// `present` and `prevpage` are kept for the scenes' sake and never read. `obj` is the switcher
// created last.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class UIManager : public kr::Component {
 public:
  KR_INSTANCE_SLOT(UIManager, obj, {.fill = kr::kAtCreate});
  KR_STATIC(UIManager, std::string, defaultpage, {});
  KR_STATIC(UIManager, std::string, present, {});
  KR_STATIC(UIManager, std::string, prevpage, {});

  kr::Ref<kr::Object> Menu, SelectLevel, Upgrade, Settings, Store, ExtCanvas, Pause, LevelComplete, LevelFail;
  kr::Ref<kr::Object> OtherPage;  // hidden by every exclusive call

  void ShowMenu();
  void ShowLevels();
  void ShowUpgrade();
  void ShowStore();
  void ShowSettings();
  void ShowPause();
  void ShowComplete();
  void ShowFail();
  void ShowBackPage() {}

  void OnCreate() override;

 private:
  void ShowOnly(const kr::Ref<kr::Object>& page);
};

}  // namespace kickramp
