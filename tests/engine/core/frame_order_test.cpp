/*
 * Queues one piece of every kind of work a frame does, runs a single frame, and compares the trace
 * with a fixed table. A service and two components append a word to one shared journal from their
 * hooks, and a routine and two scheduled calls add theirs, so the position of a word shows when
 * that work ran. The table holds the expected word and the text for the failure message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "test_world.h"

namespace kr {
namespace {

using Journal = std::vector<std::string>;

// Stands in for input, physics, tweens and rendering: the services a frame drives.
class JournalService : public Service {
 public:
  explicit JournalService(Journal& j) : journal_(j) {}
  void BeginFrame() override { journal_.push_back("input"); }
  void PhysicsStep(double) override { journal_.push_back("simulate"); }
  void Update() override { journal_.push_back("tweens"); }
  void BeforeSceneSwitch() override { journal_.push_back("switch"); }
  void EndFrame() override { journal_.push_back("render"); }

 private:
  Journal& journal_;
};

class Stepper : public Component {
 public:
  // Set only after AddComponent returns, which works because none of the hooks here runs before
  // the next frame.
  Journal* journal = nullptr;
  void OnStart() override { journal->push_back("start"); }
  void OnPhysicsStep() override { journal->push_back("physics"); }
  void OnFrame() override { journal->push_back("frame"); }
  void OnLateFrame() override { journal->push_back("late"); }
  Routine NextFrameOnce() {
    // The entry is written after the wait, so it marks the moment the engine resumes routines.
    co_await NextFrame();
    journal->push_back("routine");
  }
  void First() { journal->push_back("call:first"); }
  void Second() { journal->push_back("call:second"); }
};

class Doomed : public Component {
 public:
  Journal* journal = nullptr;
  void OnDestroy() override { journal->push_back("destroy"); }
};

struct Step {
  const char* entry;
  const char* what;
};

// One frame, in the order engine.h documents.
const Step kFrameOrder[] = {
    {"input", "services' BeginFrame"},
    {"start", "OnStart of a newly active component"},
    {"physics", "OnPhysicsStep"},
    {"simulate", "services' PhysicsStep (simulation, trigger and contact events)"},
    {"frame", "OnFrame"},
    {"routine", "timed routines, before scheduled calls"},
    {"call:first", "the call scheduled first"},
    {"call:second", "the call scheduled second for the same frame"},
    {"tweens", "services' Update"},
    {"late", "OnLateFrame"},
    {"destroy", "deferred destroys"},
    {"switch", "the scene switch, after the destroys"},
    {"render", "services' EndFrame"},
};

TEST(FrameOrder, OneFrameRunsEveryStepInTheDocumentedOrder) {
  Journal journal;  // outlives the world: its services and components write to it while it ends
  test::TestWorld w;
  w.Write("scenes/next.json", R"({ "objects": [ { "name": "Next" } ] })");
  Engine& e = w.E();
  e.AddService(std::make_unique<JournalService>(journal));

  auto* s = e.CreateObject("stepper")->AddComponent<Stepper>();
  s->journal = &journal;
  s->StartRoutine(s->NextFrameOnce());
  s->Invoke(&Stepper::First, 0.001);
  // Equal delays make both calls due together, so only the order of scheduling can decide which
  // comes first.
  s->Invoke(&Stepper::Second, 0.001);
  e.CreateObject("doomed")->AddComponent<Doomed>()->journal = &journal;
  e.Destroy(e.Find("doomed"));
  e.LoadSceneFile("scenes/next.json", "Next");
  // One fixed step long, so physics runs once; a second step would add entries and fail the size
  // check.
  e.Frame(e.GetTime().fixedDeltaTime);

  std::vector<std::string> expected;
  for (const Step& step : kFrameOrder) expected.push_back(step.entry);
  // Stops the test on a mismatch, because the loop below indexes journal by positions of expected.
  ASSERT_EQ(journal.size(), expected.size()) << testing::PrintToString(journal);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(journal[i], expected[i]) << "step " << i + 1 << " should be " << kFrameOrder[i].what;
}

}  // namespace
}  // namespace kr
