/*
 * Runs the tween service inside a real engine and checks it by stepping whole frames and reading
 * back values, transforms, callback counts and engine time. The fixture gives every test its own
 * engine on a temporary folder, and its frame helper is what moves time forward between a request
 * and its checks. Step and durations are chosen so that expected values can be worked out by
 * counting frames: four frames are 0.25 s. The first tests cover curves, loops, delays and time
 * scale, the middle ones transform requests, and the later ones stopping, callbacks that change
 * tweens, and owners that die or go inactive.
 */
#include "engine/tween/tween_service.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace kr {
namespace {

// 1/16 s is exact in binary, so frame counts and tween ends line up without rounding slack.
constexpr double kDt = 1.0 / 16.0;

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array, and
    // dir_ can copy it only after the call.
    char tmpl[] = "/tmp/kr_tween_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    Paths p;
    // All four roots share the one folder, so a single remove_all in TearDown clears whatever the
    // engine wrote.
    p.content = p.data = p.config = p.state = dir_;
    engine_ = std::make_unique<Engine>(p, Settings{});
    engine_->Log().SetConsoleLevel(LogLevel::Off);
    // The engine takes ownership of the service; tw_ only borrows it and is dangling once engine_
    // is reset.
    tw_ = engine_->AddService(std::make_unique<TweenService>(*engine_));
  }
  void TearDown() override {
    // The engine goes before its folder, so the folder exists for the engine's whole life.
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }
  // Advances real time by n/16 s. Game time advances by the same amount only while the time scale
  // is 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(kDt);
  }
  Object* Make(const std::string& name = "obj", Object* parent = nullptr) { return engine_->CreateObject(name, parent); }

  std::string dir_;
  std::unique_ptr<Engine> engine_;
  TweenService* tw_ = nullptr;
};

// The tolerance absorbs rounding in interpolation and in world to local conversion. Tests that
// demand an exact end value use EXPECT_EQ instead.
void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Compares orientations by the angle between them, in degrees, because different euler triples can
// name the same rotation: 350 and -10 about y must count as equal.
void ExpectRotation(Quat actual, Vec3 eulerDegrees) {
  EXPECT_LT(Angle(actual, Quat::Euler(eulerDegrees)), 0.05f) << "expected euler (" << eulerDegrees.x << ", "
                                                               << eulerDegrees.y << ", " << eulerDegrees.z << ")";
}

TEST_F(TweenTest, ValueTweenEndsExactlyOnItsEndValueWhateverTheEase) {
  Object* o = Make();
  // 0.1 to 0.7: from + (to - from) * 1 is not 0.7f in float, so a plain lerp would miss the end.
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(ease));
    std::vector<float> seen;
    int completions = 0;
    std::size_t valuesAtCompletion = 0;
    tw_->Value(*o, 0.1f, 0.7f, {.time = 0.5, .ease = ease, .onComplete = [&] {
                                  ++completions;
                                  valuesAtCompletion = seen.size();
                                }},
               [&](float v) { seen.push_back(v); });
    // Four frames more than the tween needs, so a value or completion delivered after the end
    // would show up in the counts.
    Frames(12);
    ASSERT_EQ(seen.size(), 8u);  // 0.5 s of 1/16 s frames
    // Punch comes back to where it began, so its exact end is the from value.
    EXPECT_EQ(seen.back(), ease == Ease::Punch ? 0.1f : 0.7f);
    EXPECT_EQ(completions, 1);
    // The completion saw all eight values, which proves that the last value is delivered before
    // onComplete runs; the other order would have counted seven.
    EXPECT_EQ(valuesAtCompletion, 8u);
    EXPECT_FALSE(tw_->IsTweening(*o));
  }
}

TEST_F(TweenTest, VectorAndColourValueTweensEndExactly) {
  Object* o = Make();
  Vec2 v2;
  Vec3 v3;
  Color c;
  // This ease overshoots its target on the way, so the exact matches below also show that the
  // overshoot is gone at the end.
  const TweenParams p{.time = 0.25, .ease = Ease::EaseOutBack};
  tw_->Value(*o, Vec2{-1500, 0.3f}, Vec2{0.1f, 7.7f}, p, [&](Vec2 v) { v2 = v; });
  tw_->Value(*o, Vec3{0.1f, 0.2f, 0.3f}, Vec3{10, 6, 0.7f}, p, [&](Vec3 v) { v3 = v; });
  tw_->Value(*o, Color{1, 1, 1, 0.5f}, Color{0.3f, 0.6f, 0.9f, 0.1f}, p, [&](Color v) { c = v; });
  Frames(2);
  EXPECT_GT(v2.x, -1500.0f);
  // Five frames in total, one past the 0.25 s end.
  Frames(3);
  EXPECT_EQ(v2, (Vec2{0.1f, 7.7f}));
  EXPECT_EQ(v3, (Vec3{10, 6, 0.7f}));
  EXPECT_EQ(c, (Color{0.3f, 0.6f, 0.9f, 0.1f}));
}

TEST_F(TweenTest, LoopModesOverSeveralCycles) {
  struct Case {
    LoopMode loop;
    std::vector<float> values;  // one per frame, 4 frames per cycle
    int completions;
  };
  // On a cycle boundary Loop already shows the start of the next cycle, so frame 4 reads 0 and not
  // 1, while PingPong stands on 1 and turns back. Both complete once per cycle, three times in
  // twelve frames; None completes once and its value stays at 1.
  const std::vector<Case> cases = {
      {LoopMode::None, {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1},
      {LoopMode::Loop, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 0}, 3},
      {LoopMode::PingPong, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.loop));
    Object* o = Make();
    // Lies outside the tweened range, so a callback that never ran cannot pass for a value of 0.
    float value = -1;
    int completions = 0;
    tw_->Value(*o, 0.0f, 1.0f, {.time = 0.25, .ease = Ease::Linear, .loop = c.loop, .onComplete = [&] { ++completions; }},
               [&](float v) { value = v; });
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      Frames(1);
      EXPECT_FLOAT_EQ(value, c.values[i]) << "frame " << i + 1;
    }
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(tw_->IsTweening(*o), c.loop != LoopMode::None);
    tw_->StopEverything();  // the callbacks capture this iteration's locals
  }
}

TEST_F(TweenTest, LoopedMoveRestartsFromItsFirstStart) {
  Object* o = Make();
  o->SetPosition({0, 0, 0});
  // The start must be taken once and kept for later cycles. If the second cycle took it again at
  // the end of the first, the object would go from 4 to 4 and never show the expected 2.
  tw_->MoveTo(*o, {4, 0, 0}, {.time = 0.5, .ease = Ease::Linear, .loop = LoopMode::Loop});
  Frames(8 + 4);  // one cycle and half of the next
  ExpectVec(o->Position(), {2, 0, 0});
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreTakenWhenItEnds) {
  Object* o = Make();
  o->SetPosition({0, 0, 0});
  tw_->MoveTo(*o, {10, 0, 0}, {.time = 0.5, .ease = Ease::Linear, .delay = 0.5});
  Frames(4);
  // A tween still waiting out its delay already counts as tweening.
  EXPECT_TRUE(tw_->IsTweening(*o));
  EXPECT_EQ(o->Position(), (Vec3{0, 0, 0}));
  o->SetPosition({2, 0, 0});  // moved by something else while the tween waits
  Frames(4);                  // the delay ends exactly here: the tween takes its start, 0 s in
  ExpectVec(o->Position(), {2, 0, 0});
  Frames(4);
  // Halfway from 2 to 10. A start taken at the time of the request would give 5 here.
  ExpectVec(o->Position(), {6, 0, 0});
  Frames(4);
  EXPECT_EQ(o->Position(), (Vec3{10, 0, 0}));
  EXPECT_FALSE(tw_->IsTweening(*o));
}

TEST_F(TweenTest, TimeScaleStallsGameTimeTweensOnly) {
  Object* o = Make();
  float game = -1, real = -1, delayed = -1;
  tw_->Value(*o, 0.0f, 1.0f, {.time = 1, .ease = Ease::Linear}, [&](float v) { game = v; });
  tw_->Value(*o, 0.0f, 1.0f, {.time = 1, .ease = Ease::Linear, .realTime = true}, [&](float v) { real = v; });
  // The delay runs on game time too: it ends with the fourth frame, so this tween stands at 0 when
  // the scale drops to zero.
  tw_->Value(*o, 0.0f, 1.0f, {.time = 1, .ease = Ease::Linear, .delay = 0.25}, [&](float v) { delayed = v; });
  Frames(4);
  EXPECT_FLOAT_EQ(game, 0.25f);
  // Frames still run at scale 0, so only the real-time tween moves: 4 + 8 frames make 0.75 s.
  engine_->SetTimeScale(0);
  Frames(8);
  EXPECT_FLOAT_EQ(game, 0.25f);
  EXPECT_FLOAT_EQ(real, 0.75f);
  // The value is 0 and not the initial -1, so the tween has begun but gained nothing while game
  // time stood still.
  EXPECT_FLOAT_EQ(delayed, 0.0f);
  // Eight frames at half speed add 0.25 s of game time, taking the game tween to 0.5 and the
  // delayed one to 0.25. The real-time tween gets 0.5 s, passes its end and stays on 1.
  engine_->SetTimeScale(0.5);
  Frames(8);
  EXPECT_FLOAT_EQ(game, 0.5f);
  EXPECT_FLOAT_EQ(real, 1.0f);
  EXPECT_FLOAT_EQ(delayed, 0.25f);
}

TEST_F(TweenTest, TransformRequests) {
  struct Case {
    const char* name;
    std::function<void(TweenService&, Object&)> request;
    // Expected values are local even for world requests: a world target of x = 111 under the
    // parent at x = 100 must read as local 11.
    Vec3 position, scale, euler;  // at the end
    Vec3 halfPosition, halfScale, halfEuler;
  };
  // Leaves the space unset, which the first case relies on as meaning world space.
  const TweenParams lin{.time = 0.5, .ease = Ease::Linear};
  TweenParams local = lin;
  local.space = TweenSpace::Local;
  // Axes outside the mask keep the object's own values. MoveFrom with (0, 1002, 0) on y alone
  // leaves x at 1 and z at 3, and is halfway at (1002 + 2) / 2 = 502.
  TweenParams onlyY = local;
  onlyY.axes = Axes::Y;
  TweenParams onlyZ = local;
  onlyZ.axes = Axes::Z;
  TweenParams xy = lin;
  xy.axes = Axes::XY;
  TweenParams onlyX = lin;
  onlyX.axes = Axes::X;
  // Every object starts at local (1, 2, 3) under a parent at (100, 0, 0), scale (2, 2, 2), euler (0, 350, 0).
  const std::vector<Case> cases = {
      {"MoveTo world", [&](TweenService& t, Object& o) { t.MoveTo(o, {111, 2, 3}, lin); },
       {11, 2, 3}, {2, 2, 2}, {0, 350, 0}, {6, 2, 3}, {2, 2, 2}, {0, 350, 0}},
      {"MoveTo local", [&](TweenService& t, Object& o) { t.MoveTo(o, {11, 2, 3}, local); },
       {11, 2, 3}, {2, 2, 2}, {0, 350, 0}, {6, 2, 3}, {2, 2, 2}, {0, 350, 0}},
      {"MoveFrom local y", [&](TweenService& t, Object& o) { t.MoveFrom(o, {0, 1002, 0}, onlyY); },
       {1, 2, 3}, {2, 2, 2}, {0, 350, 0}, {1, 502, 3}, {2, 2, 2}, {0, 350, 0}},
      {"ScaleTo x only", [&](TweenService& t, Object& o) { t.ScaleTo(o, {4, 0, 0}, onlyX); },
       {1, 2, 3}, {4, 2, 2}, {0, 350, 0}, {1, 2, 3}, {3, 2, 2}, {0, 350, 0}},
      {"ScaleFrom xy", [&](TweenService& t, Object& o) { t.ScaleFrom(o, {0, 0, 0}, xy); },
       {1, 2, 3}, {2, 2, 2}, {0, 350, 0}, {1, 2, 3}, {1, 1, 2}, {0, 350, 0}},
      {"ScaleBy", [&](TweenService& t, Object& o) { t.ScaleBy(o, {2, 0.5f, 1}, lin); },
       {1, 2, 3}, {4, 1, 2}, {0, 350, 0}, {1, 2, 3}, {3, 1.5f, 2}, {0, 350, 0}},
      {"RotateTo the short way", [&](TweenService& t, Object& o) { t.RotateTo(o, {0, 10, 0}, local); },
       {1, 2, 3}, {2, 2, 2}, {0, 10, 0}, {1, 2, 3}, {2, 2, 2}, {0, 0, 0}},
      {"RotateFrom 45 about z", [&](TweenService& t, Object& o) { t.RotateFrom(o, {0, 0, 45}, onlyZ); },
       {1, 2, 3}, {2, 2, 2}, {0, 350, 0}, {1, 2, 3}, {2, 2, 2}, {0, 350, 22.5f}},
      {"RotateBy a full turn and a half", [&](TweenService& t, Object& o) { t.RotateBy(o, {0, 540, 0}, local); },
       {1, 2, 3}, {2, 2, 2}, {0, 170, 0}, {1, 2, 3}, {2, 2, 2}, {0, 260, 0}},
  };
  // The two y rotations differ in path. RotateTo goes from 350 to 10 through 0, a turn of 20
  // degrees. RotateBy must keep its full turn: 350 + 270 is 260 at the half and 350 + 540 is 170
  // at the end, which blending straight between the two end orientations would not pass through.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object* parent = Make("parent");
    parent->SetPosition({100, 0, 0});
    Object* o = Make("child", parent);
    o->SetLocalPosition({1, 2, 3});
    o->SetLocalScale({2, 2, 2});
    o->SetLocalEulerAngles({0, 350, 0});
    c.request(*tw_, *o);
    Frames(4);
    ExpectVec(o->LocalPosition(), c.halfPosition);
    ExpectVec(o->LocalScale(), c.halfScale);
    ExpectRotation(o->LocalRotation(), c.halfEuler);
    Frames(4);
    ExpectVec(o->LocalPosition(), c.position);
    ExpectVec(o->LocalScale(), c.scale);
    ExpectRotation(o->LocalRotation(), c.euler);
    EXPECT_FALSE(tw_->IsTweening(*o));
    // The child goes with its parent, and the extra frame lets the destruction take place before
    // the next case builds a new pair.
    engine_->Destroy(parent);
    Frames(1);
  }
}

TEST_F(TweenTest, FromRequestsPlaceTheObjectAtOnceEvenWithADelay) {
  Object* o = Make();
  o->SetLocalScale({1, 1, 1});
  tw_->ScaleFrom(*o, {0, 0, 0}, {.time = 0.4, .delay = 0.4, .space = TweenSpace::Local, .axes = Axes::XY});
  // Checked before any frame has run, so the request itself must have placed the object. Z is
  // outside the mask and stays 1.
  EXPECT_EQ(o->LocalScale(), (Vec3{0, 0, 1}));
  // 0.375 s, still inside the delay of 0.4 s. The next eight frames reach 0.875 s, past the end at
  // 0.8 s.
  Frames(6);
  EXPECT_EQ(o->LocalScale(), (Vec3{0, 0, 1}));
  Frames(8);
  EXPECT_EQ(o->LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, PunchSwingsAndSettlesBackOnItsStart) {
  Object* o = Make();
  // The bounce ease passed here would end a full 0.1 away from the start, so the final check on
  // Vec3::One() holds only if a punch uses its own curve.
  tw_->PunchScale(*o, {-0.1f, -0.1f, -0.1f}, {.time = 0.5, .ease = Ease::EaseOutBounce, .delay = 0.0625});
  Object* r = Make("r");
  r->SetLocalEulerAngles({0, 90, 0});
  tw_->PunchRotation(*r, {0, 0, 30}, {.time = 0.5, .loop = LoopMode::Loop, .space = TweenSpace::Local});
  // Sampled every 1/16 s the punch curve peaks at 0.21 (t = 0.125) and swings back to -0.15.
  float smallest = 1, largest = 1, turned = 0;
  // Sampled frame by frame because a punch ends where it began; the end state alone could not show
  // that anything moved.
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    smallest = std::min(smallest, o->LocalScale().x);
    largest = std::max(largest, o->LocalScale().x);
    turned = std::max(turned, Angle(r->LocalRotation(), Quat::Euler({0, 90, 0})));
  }
  // The peak of 0.21 of 30 degrees is 6.3, just above this bound of 6.
  EXPECT_GT(turned, 0.2f * 30);
  // The looping punch has finished its first cycle and stands on its start again.
  ExpectRotation(r->LocalRotation(), {0, 90, 0});
  EXPECT_TRUE(tw_->IsTweening(*r, TweenKind::PunchRotation));
  Frames(1);  // the scale punch started a frame late (its delay) and ends now
  // With an amount of -0.1 the peak gives about 0.979 and the swing back about 1.015, so the two
  // bounds together prove movement to both sides of the start.
  EXPECT_LT(smallest, 1 - 0.02f);
  EXPECT_GT(largest, 1 + 0.01f);
  EXPECT_EQ(o->LocalScale(), Vec3::One());
  EXPECT_FALSE(tw_->IsTweening(*o));
}

TEST_F(TweenTest, StoppingLeavesObjectsWhereTheyAre) {
  Object* a = Make("a");
  Object* b = Make("b");
  int updates = 0, completions = 0;
  auto count = [&] { ++completions; };
  tw_->MoveTo(*a, {8, 0, 0}, {.time = 1, .ease = Ease::Linear, .onComplete = count});
  tw_->ScaleTo(*a, {3, 3, 3}, {.time = 1, .ease = Ease::Linear, .onComplete = count});
  tw_->RotateTo(*a, {0, 90, 0}, {.time = 1, .ease = Ease::Linear, .onComplete = count});
  tw_->Value(*a, 0.0f, 1.0f, {.time = 1, .onComplete = count}, [&](float) { ++updates; });
  TweenId bMove = tw_->MoveTo(*b, {8, 0, 0}, {.time = 1, .ease = Ease::Linear});
  TweenId bScale = tw_->ScaleTo(*b, {3, 3, 3}, {.time = 1, .ease = Ease::Linear});
  Frames(4);
  // Tweens of different kinds run side by side on one object; a new request does not replace those
  // of another kind.
  EXPECT_EQ(tw_->CountOn(*a), 4u);

  tw_->StopAll(*a);
  EXPECT_FALSE(tw_->IsTweening(*a));
  const Vec3 pos = a->Position(), scale = a->LocalScale();
  const Quat rot = a->Rotation();
  const int updatesAtStop = updates;
  // Ends just the scale tween of this object; its move must run on to the target.
  tw_->Stop(*b, TweenKind::Scale);
  EXPECT_TRUE(tw_->IsRunning(bMove));
  EXPECT_FALSE(tw_->IsRunning(bScale));
  const Vec3 bScaleAtStop = b->LocalScale();
  // Takes the clock past the one second all these tweens asked for, so a tween that survived the
  // stop would have moved its object or completed.
  Frames(20);
  EXPECT_EQ(a->Position(), pos);
  EXPECT_EQ(a->LocalScale(), scale);
  EXPECT_EQ(a->Rotation(), rot);
  EXPECT_EQ(updates, updatesAtStop);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(b->Position(), (Vec3{8, 0, 0}));
  EXPECT_EQ(b->LocalScale(), bScaleAtStop);
}

TEST_F(TweenTest, CallbacksMayStopAndRequestTweens) {
  Object* o = Make();
  // A chain of legs, each requested from the previous one's completion (a camera flying along
  // points): each leg takes its first step in the frame after the one that requested it, so three
  // 0.25 s legs end 0.75 s after the first request.
  std::vector<double> legEnds;
  std::function<void(int)> leg = [&](int i) {
    // The completion copies i, since the parameter is gone by the time it runs, but refers to leg
    // itself, which therefore has to outlive the whole chain.
    tw_->MoveTo(*o, {float(i + 1), 0, 0}, {.time = 0.25, .ease = Ease::Linear, .onComplete = [&, i] {
                  legEnds.push_back(engine_->GetTime().time);
                  if (i < 2) leg(i + 1);
                }});
  };
  leg(0);
  const double start = engine_->GetTime().time;
  // A tween that stops everything on its object from its own update: no completion follows.
  Object* p = Make("p");
  bool completed = false;
  int updates = 0;
  tw_->Value(*p, 0.0f, 1.0f, {.time = 0.25, .onComplete = [&] { completed = true; }}, [&](float) {
    ++updates;
    tw_->StopAll(*p);
  });
  Frames(16);
  ASSERT_EQ(legEnds.size(), 3u);
  EXPECT_DOUBLE_EQ(legEnds[0] - start, 0.25);
  // If each handover cost a frame, the third leg would end at 0.875 s instead.
  EXPECT_DOUBLE_EQ(legEnds[2] - start, 0.75);
  EXPECT_EQ(o->Position(), (Vec3{3, 0, 0}));
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(completed);
}

// Requests a tween from inside a frame, before the tween update of that frame.
class Requester : public Component {
 public:
  double requestedAt = -1, completedAt = -1;
  void OnFrame() override {
    // A time of 0 or more marks the request as made, so later frames do not add another tween.
    if (requestedAt >= 0) return;
    requestedAt = GetEngine().GetTime().time;
    // The component is the owner and there is no value callback, as only the completion time
    // matters here.
    GetEngine().GetService<TweenService>()->Value(
        *this, 0.0f, 1.0f, {.time = 0.25, .onComplete = [this] { completedAt = GetEngine().GetTime().time; }}, nullptr);
  }
};

TEST_F(TweenTest, TweenRequestedDuringAFrameTakesItsFullTime) {
  Requester* r = Make()->AddComponent<Requester>();
  Frames(12);
  ASSERT_GE(r->requestedAt, 0.0);
  // Four full frames. Counting the requesting frame as the first step would complete the tween
  // after 0.1875 s.
  EXPECT_DOUBLE_EQ(r->completedAt - r->requestedAt, 0.25);
}

// Serves as a tween owner that can be destroyed while the object holding it lives on.
class Fader : public Component {
 public:
  float alpha = 1;
  int updates = 0;
};

TEST_F(TweenTest, TweenDiesWithItsObjectOrOwnerMidway) {
  Object* o = Make("doomed");
  Object* child = Make("child", o);
  Object* holder = Make("holder");
  Fader* fader = holder->AddComponent<Fader>();
  int updates = 0, completions = 0;
  tw_->Value(*o, 0.0f, 1.0f, {.time = 1, .onComplete = [&] { ++completions; }}, [&](float) { ++updates; });
  int childUpdates = 0;
  tw_->Value(*child, 0.0f, 1.0f, {.time = 1, .onComplete = [&] { ++completions; }}, [&](float) { ++childUpdates; });
  // Owned by the component: the lambda captures it, so the tween must end with it.
  tw_->Value(*fader, 1.0f, 0.0f, {.time = 1, .onComplete = [&] { ++completions; }}, [fader](float v) {
    fader->alpha = v;
    ++fader->updates;
  });
  Frames(4);
  ASSERT_EQ(updates, 4);
  ASSERT_EQ(childUpdates, 4);
  // Unlike the raw pointer, this reference can still be tested after the child is destroyed, and
  // then reads as false.
  const Ref<Object> childRef(child);

  engine_->Destroy(o);
  // Only the component goes; holder stays alive, so its tween must end because of its owner and
  // not its object.
  holder->DestroyComponent(fader);
  EXPECT_FALSE(tw_->IsRunning(TweenId{1}));
  Frames(1);  // the destroys happen at the end of this frame; the tweens must not run in it
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(childUpdates, 4);
  EXPECT_FALSE(childRef);
  // Goes past the full second of all three tweens, so a late completion would be counted.
  Frames(20);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tw_->Count(), 0u);
  EXPECT_FALSE(tw_->IsTweening(*holder));
}

TEST_F(TweenTest, ObjectDestroyedFromItsOwnUpdateGetsNoCompletion) {
  Object* o = Make();
  int updates = 0;
  bool completed = false;
  tw_->Value(*o, 0.0f, 1.0f, {.time = 0.125, .onComplete = [&] { completed = true; }}, [&](float) {
    ++updates;
    // Destroy only marks the object here, since removal waits for the end of the frame. The
    // service must notice the mark after the callback returns and drop the tween.
    engine_->Destroy(o);
  });
  Frames(4);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tw_->Count(), 0u);
}

TEST_F(TweenTest, InactiveObjectPausesItsTweens) {
  Object* parent = Make("page");
  Object* o = Make("button", parent);
  float v = -1;
  tw_->Value(*o, 0.0f, 1.0f, {.time = 1, .ease = Ease::Linear}, [&](float x) { v = x; });
  Frames(4);
  // Deactivates the parent and not the tweened object, so the pause has to follow the hierarchy.
  parent->SetActive(false);
  Frames(8);
  EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_TRUE(tw_->IsTweening(*o));
  parent->SetActive(true);
  Frames(4);
  // Only the 4 + 4 active frames count. Had the clock run on during the pause, the value would be
  // 1.
  EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, RequestOnAnObjectBeingDestroyedIsRefused) {
  Object* o = Make("gone");
  engine_->Destroy(o);
  // MoveFrom normally places the object at once, so the unchanged position below shows that the
  // refusal comes before anything is applied. The object can still be read because no frame has
  // run since Destroy.
  TweenId id = tw_->MoveFrom(*o, {9, 9, 9}, {.time = 1});
  EXPECT_FALSE(id);
  EXPECT_EQ(o->Position(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(engine_->Log().Contains("tween: refused on /gone"));
}

}  // namespace
}  // namespace kr
