// PopUpAnimationHandler: a pop-up page's entrance and close. The entrance fades the page's
// background group in, grows its buttons in one after another, and then stores the page's game state
// in StaticVariables::mGameState. The page controllers set the state to None while a page changes,
// so the page's buttons respond only once this entrance has finished.
//
// Both animations are timed routines that run on the caller's component, not on the page:
//
//   StartRoutine(popUp->EntryAnimation(eGameState::Pause, 0.0f));
//   StartRoutine(popUp->ExitAnimation(0.0f));
//
// so they go on while the page itself is still hidden, and stop with the caller. They run in game
// time (they stall while the time scale is 0). A routine whose page handler is destroyed on the way
// ends at its next step without touching the page or the state.
//
// Entrance timing: the state is stored delay + 0.3 + 0.15 x (entries of obj_ScalingButtons) seconds
// after the call; the last button is still growing for 0.2 s after that.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_fwd.h"
#include "game/state/game_enums.h"

namespace kickramp {

class PopUpAnimationHandler : public kr::Component {
 public:
  // Seconds: the background fade, and the beat between the steps of the entrance.
  static constexpr double kFadeSeconds = 0.15;
  static constexpr double kStepSeconds = 0.15;
  // Seconds each button takes to grow to its full width.
  static constexpr double kGrowSeconds = 0.5;

  kr::Ref<kr::CanvasGroup> canvas_BG;              // the page background's group; may be unset
  std::vector<kr::Ref<kr::Object>> obj_ScalingButtons;  // in the order they grow in

  // The entrance; `mst` None plays it without touching the state. `delay` in game seconds.
  kr::Routine EntryAnimation(eGameState mst, float delay);
  // Hides the page's object `delay` game seconds later; the state is left alone.
  kr::Routine ExitAnimation(float delay);

  // Background group alpha (the steps of the background fade).
  void UpdateBGCanvas(float val);

 private:
  static kr::Routine Entry(kr::Ref<PopUpAnimationHandler> self, eGameState mst, float delay);
  static kr::Routine Exit(kr::Ref<PopUpAnimationHandler> self, float delay);
};

// How page controllers open and close a page: shows `page` and plays its pop-up entrance on
// `runner` (the entrance stores `state` when it has finished); a page without a pop-up takes the
// state at once, so a scene without animations never leaves the controller stuck in None.
void EnterPage(kr::Component& runner, kr::Object& page, eGameState state);
// Plays the page's pop-up exit on `runner`, or hides it at once when it has none.
void LeavePage(kr::Component& runner, kr::Object& page);

}  // namespace kickramp
