// PageSet: the pages of one page controller and the table of moves between them.
//
// A page is a scene object shown and hidden as a whole; the set names it by its object name and
// knows the game state its pop-up entrance stores (`entryStates`, one per page). The controller
// (UIHandler, InGameUIHandler, MenuHandler, Menupage) sits on the same object and hands every
// button press to Press, which looks up the row for the current StaticVariables::mGameState and the
// button name in `transitions` and runs its steps (the row grammar is in page_transition.h). A name
// without a row in the current state does nothing, so presses made while a page changes (state
// None) are ignored. The controllers' page routines (ShowShopPage and the like) are thin calls of
// Open and Close; MenuHandler's Enable_UIObj is one of Switch.
//
// Opening a page: after its delay the state goes to None, the "+" button beside the coin counter
// is shown for pages in `plusShownWith` and hidden for those in `plusHiddenWith`, and the page is
// shown with its PopUpAnimationHandler entrance (a page without one takes its state at once).
// Closing plays the page's exit (or hides it at once). Both run as timed routines on the set, in
// game time, so they stop with the set's object.
//
// The back stack remembers the state a "push" step was pressed in; a "back" step returns to it
// through that state's "(return)" row. The rows are read at the first press; a row that does not
// read is left out, and logged with the object and the field when the set is created (the content
// check reports it before that).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/state/game_enums.h"
#include "game/ui/pages/page_transition.h"

namespace kr {
class Object;
}  // namespace kr

namespace kickramp {

class PageSet : public kr::Component {
 public:
  std::vector<kr::Ref<kr::Object>> pages;
  std::vector<eGameState> entryStates;   // the state each page's entrance stores, by index
  std::vector<std::string> transitions;  // the rows, one move each
  kr::Ref<kr::Object> obj_PlusButton;    // "+" beside the coin counter; its parent has the click animation
  std::vector<kr::Ref<kr::Object>> plusShownWith, plusHiddenWith;

  void OnCreate() override;

  // Runs the row of the current state and `button`, with `controller` as the target of its calls;
  // the row taken, or null when there is none (the press is then ignored).
  const PageTransition* Press(kr::Component& controller, const std::string& button);

  // Page routines, started by the caller: `delay` game seconds, then open (or close) `page` of
  // `set`; a set that is gone by then does nothing.
  static kr::Routine Open(kr::Ref<PageSet> set, kr::Ref<kr::Object> page, float delay);
  static kr::Routine Close(kr::Ref<PageSet> set, kr::Ref<kr::Object> page, float delay);
  // Opens `page` at once (the steps of Open after its wait).
  void Enter(const kr::Ref<kr::Object>& page);
  // Shows `page` alone by scale with the pages' tweens (the step "switch", page_transition.h).
  void Switch(const kr::Ref<kr::Object>& page);
  // Shows `page` and hides every other page of `list`; an index outside the list hides them all.
  static void ShowOnly(const std::vector<kr::Ref<kr::Object>>& list, int index);
  // Shows or hides one object; an unset reference or a destroyed object is skipped.
  static void Show(const kr::Ref<kr::Object>& object, bool shown);

  // Shows or hides the "+" button and switches its parent's click animation to match.
  void SetPlusButtonState(bool Visibility);

  // The remembered states, oldest first; the oldest are dropped beyond kBackDepth.
  static constexpr std::size_t kBackDepth = 16;
  const std::vector<eGameState>& BackStack() const { return back_; }
  void Push(eGameState state);

  // What is wrong with the set as the scene gave it: one line per fault, with the field it is in.
  std::vector<std::string> Problems() const;

 private:
  int IndexOf(const kr::Object* page) const;
  int IndexOf(const std::string& name) const;
  void Read();
  void Run(kr::Component& controller, const PageTransition& row, eGameState pressedIn);
  void Call(kr::Component& controller, const PageStep& step);
  const PageTransition* Find(eGameState state, const std::string& button) const;
  static kr::Routine Showing(kr::Ref<kr::Object> page, bool shown, float delay);

  std::vector<PageTransition> rows_;
  std::vector<eGameState> back_;
  bool read_ = false;
};

}  // namespace kickramp
