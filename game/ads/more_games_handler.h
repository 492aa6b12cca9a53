// MoreGamesHandler: the more-games list, a page on the persistent ad object that shows one of the
// publisher's other games at a time (its tile, an Internaladvertisement) with the fixed store-page
// button. One instance (`instance`); the list hides itself when created.
//
// The configuration loader builds it (CreateMGList) once the last more-games picture has been
// fetched: picture i goes on tile i. The ad manager opens and closes it (ShowLCMoreGames,
// HideLCMoreGames). Each opening shows the next tile in turn ("LastShownMGIndex" + 1, back to the
// first after the last built one), so successive openings go round the promoted games; with no
// more-games entry at all it does not open.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class MoreGamesHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(MoreGamesHandler, instance, {.fill = kr::kAtCreate});

  std::vector<kr::Ref<kr::Object>> MGList;  // set in the scene: the tiles, by entry
  bool IsCreatedMGList = false;
  int MgListCount = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void CreateMGList(int count);
  void Open();
  void Close();
  void MGBtnClick(int index);
  bool IsOpen() const;

 private:
  void Wire();
};

}  // namespace kickramp
