/*
 * Checks animation from the inside out: first the pure evaluation of a pose from an animation, a
 * start pose and a time, then the JSON parser and its messages, then the Animator component run by
 * engine frames. The fixture's tests hand the component a parsed controller, while the last test
 * lets it load one from a file. Triggers set between frames are acted on when a frame runs, so the
 * tests step frames before looking at the result. Failures at run time are looked for in the
 * engine's log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/procedural_animation.h"
#include "engine/core/engine.h"

namespace kr {
namespace {

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// A parse error is recorded as a test failure but does not stop the test, which then goes on with
// whatever the controller holds. The path serves as the name that messages start with.
AnimatorController Parse(const char* text) {
  AnimatorController c;
  std::string err;
  EXPECT_TRUE(ParseAnimatorController(text, "anim/test.json", c, err)) << err;
  return c;
}

TEST(ProceduralAnimation, EachKindEndsExactlyWhereItShould) {
  Pose start{{1, 0, 2}, Quat::Identity()};
  // Shared by all the calls below. Evaluation must write it both ways, since a true left by one
  // animation is followed by checks for false.
  bool finished = false;

  ProceduralAnimation fall;
  fall.kind = ProceduralKind::FallOver;
  fall.axis = {1, 0, 0};
  fall.angle = 90;
  fall.time = 0.5f;
  fall.drop = 0.3f;
  // Half the time gives (0.25 / 0.5)² = 0.25 of the 90 degrees, which is 22.5.
  Pose half = EvaluateAnimation(fall, start, 0.25f, finished);
  EXPECT_FALSE(finished);
  EXPECT_NEAR(Angle(start.rotation, half.rotation), 22.5f, 1e-2);  // accelerating: a quarter at half time
  // 0.6 s is past the 0.5 s duration, so this also checks that the pose stops at the end instead
  // of turning further.
  Pose end = EvaluateAnimation(fall, start, 0.6f, finished);
  EXPECT_TRUE(finished);
  ExpectNear(end.rotation * Vec3::Up(), {0, 0, 1}, "fallen on its face");
  ExpectNear(end.position, {1, -0.3f, 2}, "sunk");

  ProceduralAnimation swing;
  swing.kind = ProceduralKind::SwingOpen;
  swing.angle = 45;
  swing.time = 1;
  half = EvaluateAnimation(swing, start, 0.5f, finished);
  // The remaining part shrinks with the cube of the time left: 1 - 0.5³ = 0.875, so the door
  // stands at 39.375 of its 45 degrees.
  EXPECT_NEAR(Angle(start.rotation, half.rotation), 45 * (1 - 0.125f), 1e-2);  // fast, then settling
  // A time equal to the duration already counts as finished.
  end = EvaluateAnimation(swing, start, 1, finished);
  EXPECT_TRUE(finished);
  EXPECT_NEAR(Angle(start.rotation, end.rotation), 45, 1e-2);

  ProceduralAnimation walk;
  walk.kind = ProceduralKind::WalkTo;
  walk.to = {3, 0, 0};
  // With no time given, the duration comes from the distance and the speed.
  walk.time = 0;
  walk.speed = 1.5f;  // 3 m at 1.5 m/s
  EXPECT_FLOAT_EQ(AnimationDuration(walk, start), 2.0f);
  Pose mid = EvaluateAnimation(walk, start, 1.0f, finished);
  EXPECT_FALSE(finished);
  // `to` is an offset from the start pose, not a place: 1 + 3 / 2 = 2.5. The height is left
  // unchecked here because the walk bobs on its way.
  EXPECT_NEAR(mid.position.x, 2.5f, 1e-4);
  ExpectNear(mid.rotation * Vec3::Forward(), {1, 0, 0}, "faces the way it walks");
  end = EvaluateAnimation(walk, start, 2.0f, finished);
  EXPECT_TRUE(finished);
  ExpectNear(end.position, {4, 0, 2}, "arrived, no bob left");

  ProceduralAnimation spin;
  spin.kind = ProceduralKind::Spin;
  spin.speed = 90;
  spin.time = 0;
  // 90 degrees a second for 100.5 s is 9045 degrees, or 25 full turns and 45 degrees. A time of 0
  // means no end.
  Pose later = EvaluateAnimation(spin, start, 100.5f, finished);
  EXPECT_FALSE(finished);  // endless
  EXPECT_NEAR(Angle(start.rotation, later.rotation), 45, 1e-2);
  spin.time = 1;
  EvaluateAnimation(spin, start, 1, finished);
  EXPECT_TRUE(finished);
}

// Every message must start with the file name. An animation is named by its trigger, or by its
// index when it has none.
TEST(AnimatorController, ReportsTheFileTheAnimationAndTheKey) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{ \"animations\": [ { \"trigger\": \"Death\", \"kind\": \"Explode\" } ] }", "animation \"Death\": \"kind\" must be one of"},
      {"{ \"animations\": [ { \"trigger\": \"Death\", \"kind\": \"FallOver\", \"time\": \"slow\" } ] }", "animation \"Death\": \"time\" must be a number"},
      {"{ \"animations\": [ { \"trigger\": \"Open\", \"kind\": \"SwingOpen\", \"hinge\": 1 } ] }", "animation \"Open\": unknown key \"hinge\""},
      {"{ \"animations\": [ { \"kind\": \"Spin\" } ] }", "animation 0: \"trigger\" must be"},
      {"{ \"animations\": [ { \"trigger\": \"A\", \"kind\": \"Spin\" }, { \"trigger\": \"A\", \"kind\": \"Spin\" } ] }", "used twice"},
      {"{ \"animations\": [], \"default\": \"Idle\" }", "\"default\" names no animation"},
      {"{ \"animations\": [ { \"trigger\": \"W\", \"kind\": \"WalkTo\", \"to\": [1, 2] } ] }", "\"to\" must be [x, y, z]"},
      {"{ \"anims\": [] }", "expected { \"animations\""},
      {"{ nope", "not valid JSON"},
  };
  for (auto& c : cases) {
    AnimatorController out;
    std::string err;
    EXPECT_FALSE(ParseAnimatorController(c.text, "anim/test.json", out, err)) << c.text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(err.rfind("anim/test.json: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() : engine(Paths{"/nonexistent", "/tmp", "/tmp", "/tmp"}, Settings{}) {
    engine.Log().SetConsoleLevel(LogLevel::Off);
    obj = engine.CreateObject("Door");
    anim = obj->AddComponent<Animator>();
    // The text contains a // line, so a successful parse also shows that controllers may carry
    // comments.
    anim->SetController(Parse(R"({
      // a door that swings and a spinner
      "animations": [
        { "trigger": "Open", "kind": "SwingOpen", "axis": [0, 1, 0], "angle": 90, "time": 1 },
        { "trigger": "Spin", "kind": "Spin", "axis": [0, 1, 0], "speed": 180 }
      ]
    })"));
  }
  void Seconds(double s) {
    // Rounding keeps a product that lands just below a whole number from losing a frame; 1.1 s
    // gives 66 frames.
    for (int i = 0; i < int(std::lround(s * 60)); ++i) engine.Frame(1.0 / 60.0);
  }
  // The whole turn away from identity, in degrees. It can stand for yaw because both animations of
  // the fixture turn about the y axis.
  float Yaw() const { return Angle(Quat::Identity(), obj->LocalRotation()); }
  // `obj` and `anim` point to things the engine created, so they are of use only while it lives.
  Engine engine;
  Object* obj;
  Animator* anim;
};

TEST_F(AnimatorTest, TriggerRunsToTheEndInGameTime) {
  anim->SetTrigger("Open");
  Seconds(0.5);
  EXPECT_TRUE(anim->IsPlaying());
  EXPECT_EQ(anim->Playing(), "Open");
  // 1.1 s in total, past the 1 s the door takes.
  Seconds(0.6);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(Yaw(), 90, 0.01);

  // At time scale 0 nothing moves.
  obj->SetLocalRotation(Quat::Identity());
  anim->SetTrigger("Open");
  engine.SetTimeScale(0);
  Seconds(1);
  EXPECT_NEAR(Yaw(), 0, 0.01);
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesAndKeepsItsTrigger) {
  anim->SetTrigger("Spin");
  Seconds(0.25);
  // About 45 degrees, a quarter second at 180 degrees a second. One frame turns 3 degrees, so the
  // limit of 30 forgives a few frames lost at the start.
  float turned = Yaw();
  EXPECT_GT(turned, 30);
  anim->SetEnabled(false);
  Seconds(0.5);
  EXPECT_NEAR(Yaw(), turned, 1e-3);
  anim->SetTrigger("Open");  // waits
  Seconds(0.5);
  EXPECT_EQ(anim->Playing(), "Spin");
  anim->SetEnabled(true);
  // The spin never ends by itself; the waiting trigger replaces it, and 1.1 s is enough for the 1
  // s swing.
  Seconds(1.1);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_NEAR(Angle(Quat::Identity(), obj->LocalRotation()), std::fmod(turned + 90, 360.0f), 0.5);  // swung from where it stood
}

TEST_F(AnimatorTest, UnknownTriggerIsLoggedWithTheObject) {
  anim->SetTrigger("Explode");
  Seconds(0.1);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_TRUE(engine.Log().Contains("Animator on /Door: its controller has no animation \"Explode\""));
  anim->SetTrigger("Open");
  // No frame has run since SetTrigger, so the trigger can still be withdrawn.
  anim->ResetTrigger("Open");
  Seconds(0.1);
  EXPECT_FALSE(anim->IsPlaying());
}

TEST(AnimatorFile, DefaultStartsAndABrokenFileIsReported) {
  char t[] = "/tmp/kr_anim_test_XXXXXX";
  std::string dir = mkdtemp(t);
  std::filesystem::create_directories(dir + "/anim");
  std::ofstream(dir + "/anim/coin.json") << R"({ "default": "Spin", "animations": [ { "trigger": "Spin", "kind": "Spin", "speed": 90 } ] })";
  std::ofstream(dir + "/anim/bad.json") << R"({ "animations": [ { "trigger": "Spin", "kind": "Whirl" } ] })";
  {
    Engine e(Paths{dir, dir, dir, dir}, Settings{});
    e.Log().SetConsoleLevel(LogLevel::Off);
    Object* coin = e.CreateObject("Coin");
    // The object is inactive while the component is added, so that `controller` is set before the
    // Animator wakes and loads it.
    coin->SetActive(false);
    coin->AddComponent<Animator>()->controller = AssetRef{"anim/coin.json"};
    coin->SetActive(true);
    Object* bad = e.CreateObject("Bad");
    bad->SetActive(false);
    bad->AddComponent<Animator>()->controller = AssetRef{"anim/bad.json"};
    bad->SetActive(true);
    // At 1.5 degrees a frame, 45 degrees take 30 frames. The extra one is for the start: 31
    // turning frames would give 46.5 and miss the tolerance.
    for (int i = 0; i < 31; ++i) e.Frame(1.0 / 60.0);
    EXPECT_TRUE(coin->GetComponent<Animator>()->IsPlaying());
    EXPECT_NEAR(Angle(Quat::Identity(), coin->LocalRotation()), 45, 1);
    EXPECT_TRUE(e.Log().Contains("Animator on /Bad: anim/bad.json: animation \"Spin\": \"kind\" must be one of"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kr
