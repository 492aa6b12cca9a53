// One row of a page set's transition table, as a scene writes it:
//
//   "Menu Play: state None, push, close MenuPage 0.51, open LevelsPage 0.55"
//
// The row is taken when a button named "Play" is pressed while StaticVariables::mGameState is
// Menu ("*" in place of the state: in any state); its steps run in order at the press. Delays are
// game seconds.
//
//   state S               mGameState := S at once
//   push                  remember the state of the press on the back stack
//   back                  take the last remembered state off the stack and run that state's row
//                         for the button "(return)"; nothing when the stack is empty
//   open P d              after d: state None, the plus-button step of P, show P and play its
//                         pop-up entrance, which stores P's entry state when it has finished
//   close P d             after d: P's pop-up exit, which hides it (at once when P has no pop-up)
//   show P d, hide P d    after d: show or hide P, no animation
//   show P, hide P        the same at once
//   switch P              at once, P alone by scale: every page of the set plays its page tween-out
//                         and goes to scale zero, then P goes to scale one and plays its tween-in
//                         (PageAnimHandler); the state is left as it is
//   call Op               the pressing controller's operation Op, at once
//   call Op after d       Op as a scheduled call, d later
//   call Op with V        Op with one argument: a number, true or false, or a word
//
// P names a page of the set by its object name; S is an eGameState name. A row's button is one
// word (no spaces), or "(return)".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/state/game_enums.h"

namespace kickramp {

struct PageStep {
  enum class Kind { State, Push, Back, Open, Close, Show, Hide, Switch, Call };
  Kind kind = Kind::State;
  eGameState state = eGameState::None;  // State
  int page = -1;                        // Open, Close, Show, Hide, Switch: index in the set's pages
  float delay = 0;                      // game seconds; Call: only when `scheduled`
  bool atOnce = false;                  // Show, Hide without a delay
  std::string op;                       // Call
  bool scheduled = false;               // Call ... after d
  bool hasArg = false;                  // Call ... with V
  std::string arg;                      // V as written
};

struct PageTransition {
  eGameState state = eGameState::None;
  bool anyState = false;  // "*": taken whatever the state
  std::string button;
  std::vector<PageStep> steps;
};

// The button of the row `back` runs.
inline constexpr const char* kReturnButton = "(return)";

// Parses `row`; `pageIndex` maps a page name to its index, or -1 for a name not in the set.
// False with `error` naming the faulty word when the row does not read.
bool ParsePageTransition(const std::string& row, const std::function<int(const std::string&)>& pageIndex,
                         PageTransition& out, std::string& error);

}  // namespace kickramp
