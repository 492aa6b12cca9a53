/*
 * Exercises coroutine routines and delayed calls on a component, stepping the engine by hand at 60
 * frames per second. A routine runs inside StartRoutine up to its first wait, and the frame loop
 * then resumes it when the wait is over. Waits are counted in game time, real time, frames, a
 * condition or the end of another routine, and the component's counters show how far the body got.
 * Both routines and delayed calls are tied to their object, so deactivating or destroying it must
 * end them.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "test_world.h"

namespace kr {
namespace {

class Runner : public Component {
 public:
  int steps = 0;
  bool finished = false;
  // steps reads 1 while the routine waits and 2 once it has resumed, so a test can tell "started"
  // from "finished".
  Routine Seconds(double s) {
    ++steps;
    co_await WaitSeconds(s);
    ++steps;
    finished = true;
  }
  Routine RealSeconds(double s) {
    co_await WaitRealSeconds(s);
    finished = true;
  }
  Routine Frames() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  Routine Until(bool* flag) {
    // The lambda copies the pointer and not the bool, so it sees later changes by the test. The
    // bool has to outlive the routine.
    co_await WaitUntil([flag] { return *flag; });
    finished = true;
  }
  Routine Outer(Runner* other) {
    // The inner routine is started on other, so it belongs to that component's object, while this
    // one merely waits on the handle.
    RoutineHandle h = other->StartRoutine(other->Seconds(0.5));
    co_await h;
    finished = true;
  }
  Routine SelfDeactivate() {
    co_await NextFrame();
    GetObject().SetActive(false);
    ++steps;  // runs: deactivation stops the routine at its next suspension
    co_await NextFrame();
    ++steps;  // never reached
  }

  int calls = 0;
  void Tick() { ++calls; }
  void Other() { calls += 100; }
};

// Other is deliberately usable without being listed here: scheduling by member pointer works for
// it, while scheduling by name needs a registered operation.
KR_REGISTER_COMPONENT_AS(Runner, "TestRunner") {
  KR_OP(Tick);
  KR_FIELD(calls);
}

struct ScaleCase {
  double scale;
  int framesToFinish;  // 1 game second at 60 frames per real second
};

TEST(Routines, GameSecondsFollowTheTimeScale) {
  for (ScaleCase c : {ScaleCase{1.0, 60}, ScaleCase{0.5, 120}}) {
    test::TestWorld w;
    auto* r = w.E().CreateObject("r")->AddComponent<Runner>();
    w.E().SetTimeScale(c.scale);
    r->StartRoutine(r->Seconds(1.0));
    EXPECT_EQ(r->steps, 1) << "runs synchronously to its first wait";
    // Stops two frames short and then runs three more, leaving a frame of slack on both sides for
    // rounding in the summed 1/60 steps. At scale 1 that checks frames 58 and 61, at scale 0.5
    // frames 118 and 121.
    w.Frames(c.framesToFinish - 2);
    EXPECT_FALSE(r->finished) << "scale " << c.scale;
    w.Frames(3);
    EXPECT_TRUE(r->finished) << "scale " << c.scale;
  }
}

TEST(Routines, TimeScaleZeroStallsGameTimeNotRealTime) {
  test::TestWorld w;
  auto* g = w.E().CreateObject("g")->AddComponent<Runner>();
  auto* r = w.E().CreateObject("r")->AddComponent<Runner>();
  w.E().SetTimeScale(0);
  g->StartRoutine(g->Seconds(0.1));
  r->StartRoutine(r->RealSeconds(0.1));
  // 600 frames are 10 real seconds, far beyond the 0.1 asked for, yet no game time passes.
  w.Frames(600);
  EXPECT_FALSE(g->finished);
  EXPECT_TRUE(r->finished);
  w.E().SetTimeScale(1);
  // The stalled wait is kept, not dropped: 0.1 game seconds take about 6 frames, and 8 leave some
  // room.
  w.Frames(8);
  EXPECT_TRUE(g->finished);
}

TEST(Routines, StoppedByDeactivationAndDestruction) {
  test::TestWorld w;
  auto* a = w.E().CreateObject("a")->AddComponent<Runner>();
  auto* b = w.E().CreateObject("b")->AddComponent<Runner>();
  a->StartRoutine(a->Frames());
  b->StartRoutine(b->Frames());
  w.Frames(3);
  // One step from the synchronous start plus one for each of the three frames.
  EXPECT_EQ(a->steps, 4);
  a->GetObject().SetActive(false);
  w.E().Destroy(&b->GetObject());
  w.Frames(5);
  EXPECT_EQ(a->steps, 4);
  a->GetObject().SetActive(true);
  w.Frames(5);
  EXPECT_EQ(a->steps, 4) << "a stopped routine does not come back with the object";
}

TEST(Routines, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
  test::TestWorld w;
  auto* a = w.E().CreateObject("a")->AddComponent<Runner>();
  a->StartRoutine(a->SelfDeactivate());
  w.Frames(5);
  EXPECT_EQ(a->steps, 1);
}

TEST(Routines, RefusedOnInactiveObject) {
  test::TestWorld w;
  auto* a = w.E().CreateObject("a")->AddComponent<Runner>();
  a->GetObject().SetActive(false);
  RoutineHandle h = a->StartRoutine(a->Frames());
  EXPECT_FALSE(h.Valid());
  EXPECT_EQ(a->steps, 0);
  EXPECT_TRUE(w.E().Log().Contains("routine not started"));
}

TEST(Routines, WaitForConditionAndForAnotherRoutine) {
  test::TestWorld w;
  auto* a = w.E().CreateObject("a")->AddComponent<Runner>();
  auto* b = w.E().CreateObject("b")->AddComponent<Runner>();
  bool flag = false;
  a->StartRoutine(a->Until(&flag));
  w.Frames(10);
  EXPECT_FALSE(a->finished);
  flag = true;
  w.Frames(1);
  EXPECT_TRUE(a->finished);

  auto* c = w.E().CreateObject("c")->AddComponent<Runner>();
  c->StartRoutine(c->Outer(b));
  // 25 frames are about 0.42 s, short of the inner 0.5 s wait; the 10 below bring it to about 0.58
  // s, enough for the inner routine to end and the outer one to resume.
  w.Frames(25);
  EXPECT_FALSE(c->finished);
  w.Frames(10);
  EXPECT_TRUE(b->finished);
  EXPECT_TRUE(c->finished);
}

TEST(ScheduledCalls, CancelQueryAndDoubleScheduling) {
  test::TestWorld w;
  auto* r = w.E().CreateObject("r")->AddComponent<Runner>();
  r->Invoke(&Runner::Tick, 0.5);
  r->Invoke(&Runner::Tick, 0.5);
  r->Invoke(&Runner::Other, 0.2);
  EXPECT_TRUE(r->IsInvoking(&Runner::Tick));
  EXPECT_TRUE(r->IsInvoking("Tick")) << "by name and by member are the same call";
  // 31 frames are about 0.52 s, past all three delays, so calls becomes 1 + 1 + 100 = 102.
  w.Frames(31);
  EXPECT_EQ(r->calls, 102) << "scheduling twice runs twice";
  EXPECT_FALSE(r->IsInvoking(&Runner::Tick));

  r->Invoke("Tick", 0.1);
  r->Invoke(&Runner::Other, 0.1);
  // Cancelling by member also removes the call that was scheduled by name, and leaves Other alone,
  // which lifts calls from 102 to 202.
  r->CancelInvoke(&Runner::Tick);
  EXPECT_FALSE(r->IsInvoking("Tick"));
  EXPECT_TRUE(r->IsInvoking(&Runner::Other));
  w.Frames(10);
  EXPECT_EQ(r->calls, 202);

  r->Invoke("NoSuchOp", 0.1);
  EXPECT_TRUE(w.E().Log().Contains("has no operation NoSuchOp"));
}

TEST(ScheduledCalls, StallAtTimeScaleZeroAndDieWithTheTarget) {
  test::TestWorld w;
  auto* r = w.E().CreateObject("r")->AddComponent<Runner>();
  r->Invoke(&Runner::Tick, 0.1);
  w.E().SetTimeScale(0);
  w.Frames(60);
  EXPECT_EQ(r->calls, 0);
  w.E().SetTimeScale(1);
  w.Frames(7);
  EXPECT_EQ(r->calls, 1);
  r->Invoke(&Runner::Tick, 0.1);
  w.E().Destroy(&r->GetObject());
  w.Frames(20);  // nothing to call, nothing crashes
}

}  // namespace
}  // namespace kr
