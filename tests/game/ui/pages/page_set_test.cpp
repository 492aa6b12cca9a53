// The page set: how a transition row reads (and how a faulty one is reported), the steps it runs,
// the back stack, and the problems the content check reports for a set a scene gets wrong.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/state/static_variables.h"
#include "game/ui/pages/page_set.h"
#include "game/ui/pages/page_transition.h"
#include "tests/game/game_world.h"

namespace kickramp {

// A controller with operations of each kind a row can call.
class PageTestController : public kr::Component {
 public:
  void Count() { ++count; }
  void Add(int n) { count += n; }
  // Takes its delay as an argument and counts only after waiting, so calling it changes nothing at
  // once. This lets a test tell a routine that waits by itself from a call that the page set
  // schedules.
  kr::Routine Later(float d) {
    co_await kr::WaitSeconds(d);
    ++count;
  }
  int count = 0;
};

// A row's call step finds an operation by the name registered here, so a method left out of this
// list could not be reached from a row.
KR_REGISTER_COMPONENT(PageTestController) {
  KR_OP(Count);
  KR_OP(Add);
  KR_OP(Later);
}

namespace {

TEST(PageTransitionRow, ReadsEveryStepAndNamesTheWordThatDoesNot) {
  // Stands for the scene's page list: A is index 0, B is index 1, and -1 marks an unknown name,
  // which the parser must report as not being a page.
  auto page = [](const std::string& n) { return n == "A" ? 0 : n == "B" ? 1 : -1; };
  using K = PageStep::Kind;
  PageTransition t;
  std::string err;
  // The two literals join into one row that uses every kind of step, with call in its three forms:
  // plain, scheduled and with an argument.
  ASSERT_TRUE(ParsePageTransition(
      "Menu Play: state None, push, back, open A 0.5, close B 0.25, show A 0, hide B 1, call Op, "
      "call Op after 0.5, call Op with F_Menu, switch B",
      page, t, err))
      << err;
  EXPECT_EQ(t.state, eGameState::Menu);
  EXPECT_EQ(t.button, "Play");
  const std::vector<K> kinds = {K::State, K::Push, K::Back, K::Open, K::Close, K::Show, K::Hide, K::Call, K::Call, K::Call, K::Switch};
  // Stops the test on a wrong count, since the checks below index the steps directly.
  ASSERT_EQ(t.steps.size(), kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(t.steps[i].kind, kinds[i]) << i;
  // Step indexes follow the row from zero: 3 is "open A 0.5", 4 is "close B 0.25", 8 is the
  // scheduled call, 9 the call with an argument and 10 "switch B".
  EXPECT_EQ(t.steps[3].page, 0);
  EXPECT_FLOAT_EQ(t.steps[4].delay, 0.25f);
  EXPECT_TRUE(t.steps[8].scheduled);
  EXPECT_FLOAT_EQ(t.steps[8].delay, 0.5f);
  EXPECT_TRUE(t.steps[9].hasArg);
  EXPECT_EQ(t.steps[9].arg, "F_Menu");
  EXPECT_EQ(t.steps[10].page, 1);

  // "*" takes the row in any state; show and hide without a delay act at once.
  ASSERT_TRUE(ParsePageTransition("* tap: show A, hide B 0.5", page, t, err)) << err;
  EXPECT_TRUE(t.anyState);
  EXPECT_TRUE(t.steps[0].atOnce);
  EXPECT_FALSE(t.steps[1].atOnce);

  struct Bad {
    const char* row;
    const char* says;
  };
  // Each row breaks one rule of the format. The word counts exclude the step's own name: "open A"
  // has one word where page and delay are needed, and "switch A 0" has two where only a page is
  // allowed. A trailing comma counts as an empty step, and a negative delay is refused like a word
  // that is no number.
  for (const Bad& b : {Bad{"Menu Play open A 0", "State Button: steps"},
                       Bad{"Menu: open A 0", "one button name"},
                       Bad{"Nowhere Play: open A 0", "\"Nowhere\" is not a game state"},
                       Bad{"Menu Play: open C 0", "\"C\" is not a page"},
                       Bad{"Menu Play: switch C", "\"C\" is not a page"},
                       Bad{"Menu Play: switch A 0", "takes 1 word(s)"},
                       Bad{"Menu Play: open A", "takes 2 word(s)"},
                       Bad{"Menu Play: close A soon", "\"soon\" is not a delay"},
                       Bad{"Menu Play: close A -1", "\"-1\" is not a delay"},
                       Bad{"Menu Play: state Later", "\"Later\" is not a game state"},
                       Bad{"Menu Play: open A 0,", "an empty step"},
                       Bad{"Menu Play: jump A 0", "unknown step \"jump\""},
                       Bad{"Menu Play: call Op at 1", "call Op after d"}}) {
    SCOPED_TRACE(b.row);
    // The same string serves all rows, so it is emptied to keep an earlier message from matching.
    err.clear();
    EXPECT_FALSE(ParsePageTransition(b.row, page, t, err));
    EXPECT_NE(err.find(b.says), std::string::npos) << err;
  }
}

// Two pages without entrances (each takes its state as it opens) and the controller beside the set.
class PageSetFixture : public ::testing::Test {
 protected:
  // Builds the smallest useful set: A is visible and B hidden, with the controller on the same
  // object as the set because calls are looked up among the components beside it.
  PageSetFixture() {
    StaticVariables::mGameState = eGameState::None;
    kr::Engine& e = w.E();
    a = e.CreateObject("A");
    b = e.CreateObject("B");
    b->SetActive(false);
    kr::Object* o = e.CreateObject("Controller");
    set = o->AddComponent<PageSet>();
    controller = o->AddComponent<PageTestController>();
    set->pages = {kr::Ref<kr::Object>(a), kr::Ref<kr::Object>(b)};
    // Runs parallel to the page list, one state per page in the same order: opening A gives Menu
    // and opening B gives Shop.
    set->entryStates = {eGameState::Menu, eGameState::Shop};
  }
  ~PageSetFixture() override { StaticVariables::mGameState = eGameState::None; }

  test::GameWorld w;
  kr::Object *a = nullptr, *b = nullptr;
  PageSet* set = nullptr;
  PageTestController* controller = nullptr;
};

TEST_F(PageSetFixture, BackReturnsThroughTheRememberedStatesReturnRow) {
  // Go remembers Menu, clears the state, hides A after 0.1 s and opens B after 0.2 s, which sets
  // Shop. Back then takes Menu off the stack and runs the row named "(return)" for that state,
  // which opens A after 0.1 s.
  set->transitions = {"Menu Go: push, state None, close A 0.1, open B 0.2",
                      "Shop Back: state None, close B 0.1, back",
                      "Menu (return): open A 0.1"};
  StaticVariables::mGameState = eGameState::Menu;
  // Press gives a null result when no row fits the current state and button, so a non-null one
  // means the row was found.
  ASSERT_NE(set->Press(*controller, "Go"), nullptr);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None) << "at the press";
  w.Seconds(0.5);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_TRUE(b->ActiveSelf());
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Shop);
  EXPECT_EQ(set->BackStack(), std::vector<eGameState>{eGameState::Menu});

  EXPECT_EQ(set->Press(*controller, "Go"), nullptr) << "no row for Go in Shop";
  set->Press(*controller, "Back");
  w.Seconds(0.5);
  EXPECT_TRUE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Menu);
  EXPECT_TRUE(set->BackStack().empty());

  // Nothing remembered: the shop closes and the state stays None.
  a->SetActive(false);
  // Enters B directly, which gives the Shop state without remembering anything, so Back finds an
  // empty stack and has no return row to run.
  set->Enter(kr::Ref<kr::Object>(b));
  set->Press(*controller, "Back");
  w.Seconds(0.5);
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
}

TEST_F(PageSetFixture, TheBackStackKeepsOnlyTheLatestStates) {
  // Even passes push Settings and odd ones Menu, so the last push, at 19, is Menu. The stack must
  // have dropped its oldest entries and kept that one at the end.
  for (int i = 0; i < 20; ++i) set->Push(i % 2 ? eGameState::Menu : eGameState::Settings);
  EXPECT_EQ(set->BackStack().size(), PageSet::kBackDepth);
  EXPECT_EQ(set->BackStack().back(), eGameState::Menu);
}

TEST_F(PageSetFixture, CallsReachTheControllerAtOnceLaterOrWithTheirArgument) {
  set->transitions = {"Menu Tap: call Count, call Add with 10, call Count after 0.5, call Later with 0.25"};
  StaticVariables::mGameState = eGameState::Menu;
  set->Press(*controller, "Tap");
  // Count adds 1 and Add adds 10 during the press itself. Later has started by then but is still
  // waiting, and the scheduled Count has not run.
  EXPECT_EQ(controller->count, 11);
  // Time is sampled at 0.35 s and then at 0.65 s, so the routine's 0.25 s and the scheduled 0.5 s
  // fall into separate checks.
  w.Seconds(0.35);
  EXPECT_EQ(controller->count, 12) << "the routine 0.25 s later";
  w.Seconds(0.3);
  EXPECT_EQ(controller->count, 13) << "the scheduled call 0.5 s later";
}

TEST_F(PageSetFixture, ProblemsNameTheFieldAndTheRow) {
  struct Case {
    std::vector<std::string> rows;
    std::size_t states;
    const char* says;
  };
  for (const Case& c : {Case{{}, 1, "field entryStates: 1 states for 2 pages"},
                        Case{{"Menu Go: open Z 0"}, 2, "row 0 \"Menu Go: open Z 0\": \"Z\" is not a page"},
                        Case{{"Menu Go: call Fly"}, 2, "no component beside the set has an operation Fly"},
                        Case{{"Menu Go: call Add after 1"}, 2, "a scheduled call needs an operation without argument"},
                        Case{{"Menu Go: call Add with many"}, 2, "operation Add does not take \"many\""},
                        Case{{"Menu Go: call Add"}, 2, "operation Add takes an argument"}}) {
    SCOPED_TRACE(c.says);
    set->transitions = c.rows;
    // The first case shrinks the list to one state for two pages; the following ones grow it back
    // to two, so that only their row is at fault.
    set->entryStates.resize(c.states, eGameState::Menu);
    const std::vector<std::string> problems = set->Problems();
    // Exactly one problem is required, so a single mistake must not set off further messages.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
  }
  // Lists the same object twice to get a duplicate name. The last case left two entry states and
  // the rows are cleared next, so the name is the only problem remaining.
  set->pages = {kr::Ref<kr::Object>(a), kr::Ref<kr::Object>(a)};
  set->transitions.clear();
  EXPECT_EQ(set->Problems(), std::vector<std::string>{"field pages: two pages are named \"A\""});
}

}  // namespace
}  // namespace kickramp
