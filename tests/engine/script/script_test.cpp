/*
 * Runs short Lua scripts against an engine and checks both the outcome (exit code, failing line,
 * message) and what the script left behind in C++. A probe component and a few global variables
 * are registered under names the scripts use, and a small scene places the probe. The base fixture
 * loads that scene and resets the registered state before a test; derived fixtures add relaunching
 * or a clickable menu. Services a script calls on, such as preferences, input or physics, must be
 * added to the engine before the script runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/ads/ads_service.h"
#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/host/notification_scheduler.h"
#include "engine/input/input_service.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/trigger_log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/image_file.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"
#include "engine/script/script_run.h"
#include "engine/script/script_statics.h"
#include "engine/surface/screen.h"
#include "engine/ui/ui_service.h"
#include "script_world.h"

namespace kr {
namespace {

// The values leave a gap after 1, so a conversion that took a name's place in the list for its
// number would turn "Paused" into 2 and fail.
enum class Phase { Idle = 0, Play = 1, Paused = 4 };
// The numbers repeat those of the enum and must be kept in step with it by hand. An unknown name
// is reported with this list, as in the BadEnumName case.
KR_REGISTER_ENUM(Phase, {{"Idle", 0}, {"Play", 1}, {"Paused", 4}});

// Offers the script binding one field for each kind of value tested here: integer, float, bool,
// string, enum, vector, object reference and list. Its operations cover arguments, results and
// callbacks.
class ScriptProbe : public Component {
 public:
  int count = 0;
  float speed = 1.5f;
  bool on = false;
  std::string label = "idle";
  Phase phase = Phase::Idle;
  Vec3 target;
  Ref<Object> other;
  std::vector<int> steps;
  int frames = 0;
  void OnFrame() override {
    ++frames;
    // Counts down and calls on reaching zero: after Keep(cb, 2) the first frame goes from 2 to 1,
    // the second from 1 to 0 and calls. At zero the `keptFrames > 0` test fails, so the callback
    // is not called again, though it stays held. A delay of 0 means it is never called.
    if (kept && keptFrames > 0 && --keptFrames == 0) kept(true, count);
  }
  void Bump() { ++count; }
  void Add(int n) { count += n; }
  int Twice(int n) { return 2 * n; }
  std::string Greeting() { return "hello " + label; }
  // Callbacks: one kept and called `frames` frames later with (true, count), one called at once.
  std::function<void(bool, int)> kept;
  int keptFrames = 0;
  // The parameter hides the field `frames`, so the frame counter is left alone. A second Keep
  // replaces the first callback and its countdown.
  void Keep(std::function<void(bool, int)> cb, int frames) {
    kept = std::move(cb);
    keptFrames = frames;
  }
  void CallNow(std::function<void(std::string)> cb) {
    // A script may pass nil, which arrives as an empty function; calling that would throw.
    if (cb) cb(label);
  }
  // A trailing object argument a script may leave off.
  void Point(std::function<void()> cb, Object* at) {
    // Null when the script leaves the argument off, which makes `other` read as nil. The scene
    // sets `other` to /Spare first, so the change is visible.
    other = at;
    if (cb) cb();
  }
};

// Scripts and scene files reach the probe by the names listed here. `kept` and `keptFrames` are
// left out and stay internal to the C++ side.
KR_REGISTER_COMPONENT(ScriptProbe) {
  KR_FIELD(count);
  KR_FIELD(speed);
  KR_FIELD(on);
  KR_FIELD(label);
  KR_FIELD(phase);
  KR_FIELD(target);
  KR_FIELD(other);
  KR_FIELD(steps);
  KR_FIELD(frames);
  KR_OP(Bump);
  KR_OP(Add);
  KR_OP(Twice);
  KR_OP(Greeting);
  KR_OP(Keep);
  KR_OP(CallNow);
  KR_OP(Point);
}

// Game-side statics as the game registers them.
Phase gPhase = Phase::Idle;
// These globals outlive engines and tests, so ScriptTest::SetUp puts them back to the values given
// here.
int gLevel = 1;
std::string gSceneToLoad = "Menu";
// The script sees the quoted name, not the C++ one: the part before the dot becomes a group, as in
// Static.TestStatics.mPhase.
KR_SCRIPT_STATIC("TestStatics.mPhase", gPhase);
KR_SCRIPT_STATIC("TestStatics.level", gLevel);
KR_SCRIPT_STATIC("Loader.sceneToLoad", gSceneToLoad);
// A callback held by static state outlives scenes, launches and the run itself.
std::function<void(int)> gHeld;
void HoldCallback(std::function<void(int)> cb) { gHeld = std::move(cb); }
// The result says whether a function is held, not whether any Lua code ran. Once the function's
// scene has ended, this still returns true while the script's part is dropped.
bool FireHeld(int n) {
  if (!gHeld) return false;
  gHeld(n);
  return true;
}
KR_SCRIPT_STATIC_OP("TestStatics.Hold", HoldCallback);
KR_SCRIPT_STATIC_OP("TestStatics.Fire", FireHeld);

// Many expected values below come from here: count 7, label "panel", position (1, 2, 3) and the
// reference to /Spare. The probe on Hidden sits on an inactive object, so searches that skip
// inactive objects find just the one on Panel.
const char* kScene = R"({
  "objects": [
    { "name": "Panel", "tag": "Player", "position": [1, 2, 3],
      "components": [ { "type": "ScriptProbe", "count": 7, "label": "panel", "other": "/Spare" } ],
      "children": [ { "name": "Hidden", "active": false, "components": [ { "type": "ScriptProbe" } ] } ] },
    { "name": "Spare" }
  ]
})";

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.Write("content/scenes/main.json", kScene);
    w.Write("content/scenes/other.json", R"({ "objects": [ { "name": "Elsewhere" } ] })");
    // The order of adding gives the scene indices, Main 0 and Other 1, which LoadScene(0) and
    // SceneIndex() rely on.
    w.E().Scenes().Add({"Main", "scenes/main.json"});
    w.E().Scenes().Add({"Other", "scenes/other.json"});
    ASSERT_TRUE(w.E().LoadSceneNow("Main"));
    gPhase = Phase::Idle;
    gLevel = 1;
    gSceneToLoad = "Menu";
  }
  test::ScriptWorld w;
};

// One script with its expected outcome. The codes are 0 for a pass, 1 for a failed check or
// something missing in the running game, and 2 for a mistake in the script itself.
struct ExitCase {
  const char* name;
  const char* script;
  int code;
  int line;              // expected failure line, 0: not checked
  const char* contains;  // expected in the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ScriptExitTest : public ScriptTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ScriptExitTest, ExitCodeLineAndMessage) {
  const ExitCase& c = GetParam();
  ScriptResult r = w.Run(c.script);
  EXPECT_EQ(r.exitCode, c.code) << r.message;
  if (c.line) {
    EXPECT_EQ(r.line, c.line) << r.message;
    EXPECT_EQ(r.file, w.ScriptFile());
    EXPECT_NE(r.message.find(w.ScriptFile() + ":" + std::to_string(c.line) + ":"), std::string::npos) << r.message;
  }
  EXPECT_NE(r.message.find(c.contains), std::string::npos) << r.message;
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ScriptExitTest,
    ::testing::Values(
        ExitCase{"Pass", "CheckEq(1 + 1, 2)\nCheck(true)", 0, 0, "passed, 2 checks"},
        ExitCase{"FailedCheckShowsBothValues", "local coins = 3\n\nCheckEq(coins, 150, 'coins')\nCheck(false)", 1, 3,
                 "CheckEq failed: coins: expected 150, got 3"},
        ExitCase{"FailedStringCheck", "CheckEq(Find('Panel').ScriptProbe.label, 'menu')", 1, 1,
                 "expected \"menu\", got \"panel\""},
        ExitCase{"ComparisonShowsBothValues", "CheckGt(2, 5)", 1, 1, "expected a value > 5, got 2"},
        ExitCase{"NearShowsTolerance", "CheckNear(Vec3(1, 2, 3), Vec3(1, 2, 4), 0.5)", 1, 1,
                 "expected (1, 2, 4) within 0.5, got (1, 2, 3)"},
        ExitCase{"FailureInHelperNamesBothLines", "local function expect(v)\n  CheckEq(v, 1)\nend\nexpect(2)", 1, 2,
                 "called from /tmp"},
        ExitCase{"CaughtFailureStillFails", "pcall(CheckEq, 1, 2)\nCheck(true)", 1, 1, "expected 2, got 1"},
        ExitCase{"FailCall", "Fail('the bonus page never opened')", 1, 1, "the bonus page never opened"},
        ExitCase{"SyntaxError", "CheckEq(1,\n", 2, 0, "test.lua:2:"},
        ExitCase{"UnknownCall", "\nClik('Play')", 2, 2, "unknown name 'Clik'"},
        ExitCase{"LuaRuntimeError", "local t = nil\nlocal x = t.field", 2, 2, "attempt to index a nil value"},
        ExitCase{"ExplicitError", "error('boom')", 2, 1, "boom"},
        ExitCase{"UnknownField", "Find('Panel').ScriptProbe.cuont = 3", 2, 1,
                 "unknown field \"cuont\" of ScriptProbe"},
        ExitCase{"UnknownObjectMember", "local x = Find('Panel').Widht", 2, 1, "unknown member \"Widht\""},
        ExitCase{"WrongKindForField", "Find('Panel').ScriptProbe.count = 'many'", 2, 1,
                 "ScriptProbe.count: expected an integer, got a string"},
        ExitCase{"BadEnumName", "Find('Panel').ScriptProbe.phase = 'Running'", 2, 1,
                 "\"Running\" is not a value of Phase (Idle, Play, Paused)"},
        ExitCase{"OperationNeedsColon", "Find('Panel').ScriptProbe.Bump()", 2, 1, "call operations with ':'"},
        ExitCase{"OperationArgumentKind", "Find('Panel').ScriptProbe:Add('x')", 2, 1, "ScriptProbe.Add"},
        ExitCase{"MissingObject", "Find('Nobody')", 1, 1, "no active object named \"Nobody\" in scene \"Main\""},
        ExitCase{"MissingComponentOnObject", "local p = Find('Spare').ScriptProbe", 1, 1,
                 "object /Spare has no ScriptProbe"},
        ExitCase{"UnknownComponentType", "FindComponent('Nope')", 2, 1, "unknown component type \"Nope\""},
        ExitCase{"UnknownScene", "LoadScene('Nowhere')", 1, 1, "unknown scene \"Nowhere\" (scenes: Main, Other)"},
        ExitCase{"WaitTimesOut", "WaitUntil(function() return false end, 0.5, 'the door')", 1, 1,
                 "timed out after 0.5 s waiting for the door"},
        ExitCase{"UnknownStatic", "local x = Static.TestStatics.mPhaze", 2, 1,
                 "unknown static state \"TestStatics.mPhaze\""},
        ExitCase{"LaunchWithoutLauncher", "Launch{fresh = true}", 2, 1, "Launch is not available"},
        ExitCase{"DataPathOutside", "ReadDataFile('../content/scenes/main.json')", 2, 1, "outside the data folder"},
        ExitCase{"OsExitIsRefused", "os.exit(0)", 2, 1, "os.exit ends no script"},
        ExitCase{"ScreenshotWithoutRendering", "Screenshot('/tmp/never.png')", 2, 1, "this run does not render"},
        ExitCase{"CheckLogShowsTail", "Log('hello')\nCheckLog('goodbye')", 1, 2, "script: hello"},
        ExitCase{"CallbackErrorInAFrameIsBroken",
                 "local p = FindComponent('ScriptProbe')\np:Keep(function(ok, n)\n  local t = nil\n  return t.x\nend, 1)\n"
                 "AdvanceFrames(3)\nCheck(false, 'never reached')",
                 2, 4, "stack traceback"},
        ExitCase{"CallbackCheckFailsTheRun",
                 "FindComponent('ScriptProbe'):CallNow(function(label)\n  CheckEq(label, 'menu')\nend)\nCheck(false)", 1, 2,
                 "expected \"menu\", got \"panel\""},
        ExitCase{"CallbackCannotRunFrames",
                 "local p = FindComponent('ScriptProbe')\np:Keep(function() Advance(1) end, 1)\nAdvanceFrames(1)", 2, 2,
                 "a callback cannot run frames"},
        ExitCase{"CallbackMustBeAFunction", "FindComponent('ScriptProbe'):CallNow(3)", 2, 1,
                 "ScriptProbe.CallNow: expected a function or nil, got an integer"},
        ExitCase{"StaticOperationArguments", "Static.TestStatics.Fire('x')", 2, 1,
                 "TestStatics.Fire argument 1: expected"},
        ExitCase{"StaticOperationIsNotState", "Static.TestStatics.Fire = 1", 2, 1, "is a static operation"}),
    [](const ::testing::TestParamInfo<ExitCase>& i) { return std::string(i.param.name); });

TEST_F(ScriptTest, MissingScriptFileIsBroken) {
  ScriptRunOptions o;
  o.file = w.Dir() + "/nope.lua";
  std::string report;
  o.report = [&](const std::string& l) { report += l; };
  // Called directly because w.Run takes a script's text, while this test needs a path with no file
  // behind it.
  ScriptResult r = RunScriptDetailed(w.E(), o);
  EXPECT_EQ(r.exitCode, kScriptBroken);
  EXPECT_NE(report.find("BROKEN cannot read the script " + o.file), std::string::npos) << report;
}

TEST_F(ScriptTest, RequiresHelperModulesBesideTheScript) {
  // The scripts folder is where w.Run keeps its script, so require('helpers') finds the module
  // next to it.
  w.Write("scripts/helpers.lua", "return { double = function(x) return 2 * x end }");
  ScriptResult r = w.Run("local h = require('helpers')\nCheckEq(h.double(21), 42)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(ScriptTest, ReportLineSaysPassOrFail) {
  w.Run("CheckEq(1, 1)");
  // rfind with position 0 can match only at the start, so a result of 0 means the report begins
  // with this text. The same test on the second report shows that it no longer begins with the
  // first run's line.
  EXPECT_EQ(w.Report().rfind("PASS ", 0), 0u) << w.Report();
  w.Run("CheckEq(1, 2)");
  EXPECT_EQ(w.Report().rfind("FAIL " + w.ScriptFile() + ":1: CheckEq failed: expected 2, got 1", 0), 0u) << w.Report();
}

TEST_F(ScriptTest, ReadsAndWritesRegisteredFieldsByTheirOwnNames) {
  // Several kinds are written in a different form from the one they are read in: `target` takes a
  // plain list and reads as a Vec3, `other` takes a path and reads as an object handle. The enum
  // is a name both ways.
  ScriptResult r = w.Run(R"(
    local p = Find('Panel').ScriptProbe
    CheckEq(p.count, 7)
    CheckEq(p.label, 'panel')
    CheckEq(p.phase, 'Idle')
    CheckEq(p.other, Find('Spare'))
    CheckNear(p.speed, 1.5)
    p.count = 12
    p.speed = 3          -- an integer is a fine float
    p.on = true
    p.label = 'menu'
    p.phase = 'Paused'
    p.target = {1, 2, 3}
    p.other = '/Panel/Hidden'
    p.steps = {4, 5, 6}
    CheckEq(p.count, 12)
    CheckNear(p.speed, 3)
    CheckEq(p.on, true)
    CheckEq(p.phase, 'Paused')
    CheckEq(p.target, Vec3(1, 2, 3))
    CheckEq(p.other.Path, '/Panel/Hidden')
    CheckEq(p.steps, {4, 5, 6})
    CheckContains(p.Fields, 'steps')
  )");
  // An assertion, since the values below mean nothing if the script stopped halfway.
  ASSERT_EQ(r.exitCode, 0) << r.message;
  // Reading the fields from C++ shows that the writes reached the component and not just a copy on
  // the Lua side.
  auto* probe = w.E().FindByName("Panel")->GetComponent<ScriptProbe>();
  EXPECT_EQ(probe->count, 12);
  EXPECT_FLOAT_EQ(probe->speed, 3.f);
  EXPECT_EQ(probe->phase, Phase::Paused);
  EXPECT_EQ(probe->target, Vec3(1, 2, 3));
  EXPECT_EQ(probe->other.Get(), w.E().FindByPath("/Panel/Hidden"));
  EXPECT_EQ(probe->steps, (std::vector<int>{4, 5, 6}));
}

TEST_F(ScriptTest, VectorsComputeAndCompareByValue) {
  // The differences are chosen for round results: b - a is (3, 4, 0), whose length is 5, and a·b
  // is 4 + 12 + 9 = 25. CheckEq compares components, so two vectors made separately are equal.
  ScriptResult r = w.Run(R"(
    local a, b = Vec3(1, 2, 3), Vec3(4, 6, 3)
    CheckEq(b - a, Vec3(3, 4, 0))
    CheckEq(a + b, Vec3(5, 8, 6))
    CheckEq(2 * a, a * 2)
    CheckEq(-a / 1, Vec3(-1, -2, -3))
    CheckNear((b - a):Length(), 5)
    CheckNear(Vec3(0, 0, 9):Normalized(), Vec3(0, 0, 1))
    CheckEq(a:Dot(b), 25)
    CheckEq(Vec2(1, 1) + Vec2(2, 0), Vec2(3, 1))
    CheckEq(Find('Panel').Position - Vec3(1, 2, 3), Vec3(0, 0, 0))
    CheckNe(Vec3(1, 2, 3), Vec3(1, 2, 3.5))
    CheckEq(tostring(a), '(1, 2, 3)')
  )");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  // Mixing kinds is a mistake in the script, so the run counts as broken rather than as a failed
  // check.
  r = w.Run("local x = Vec3(1, 2, 3) + Vec2(1, 1)");
  EXPECT_EQ(r.exitCode, kScriptBroken);
  EXPECT_NE(r.message.find("vectors add to vectors of their kind"), std::string::npos) << r.message;
}

TEST_F(ScriptTest, CallsRegisteredOperations) {
  // The scene starts the count at 7; Bump makes it 8 and Add(5) makes it 13.
  ScriptResult r = w.Run(R"(
    local p = FindComponent('ScriptProbe')
    p:Bump()
    p:Add(5)
    CheckEq(p.count, 13)
    CheckEq(p:Twice(21), 42)
    CheckEq(p:Greeting(), 'hello panel')
  )");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(w.E().FindByName("Panel")->GetComponent<ScriptProbe>()->count, 13);
}

TEST_F(ScriptTest, OperationsTakeScriptFunctionsAsCallbacks) {
  // Drops any function an earlier test may have left in the global.
  gHeld = nullptr;
  // Covers the three times at which a callback may run: frames later, inside the operation, and
  // from static state. After LoadScene('Other') the game's function object still exists, so Fire
  // returns true, but the Lua function belongs to the ended scene and `sum` stays 5. The last Hold
  // leaves a function in place on purpose, for the checks after the run.
  ScriptResult r = w.Run(R"(
    local p = FindComponent('ScriptProbe')
    local got = nil
    p:Keep(function(ok, n) got = {ok, n} end, 2)
    AdvanceFrames(1)
    CheckNil(got, 'kept until the game calls it')
    AdvanceFrames(1)
    CheckEq(got, {true, 7}, 'called in the frame with its arguments')
    local label = nil
    p:CallNow(function(l) label = l end)
    CheckEq(label, 'panel', 'called inside the operation')
    p:CallNow(nil)
    p:Point(function() label = 'pointed' end)
    CheckNil(p.other, 'a trailing object left off reads as nil')
    CheckEq(label, 'pointed')
    local sum = 0
    Static.TestStatics.Hold(function(n) sum = sum + n end)
    CheckEq(Static.TestStatics.Fire(5), true)
    CheckEq(sum, 5)
    LoadScene('Other')
    CheckEq(Static.TestStatics.Fire(5), true, 'the game still holds it')
    CheckEq(sum, 5, 'but its scene has ended: not called')
    CheckLog('was called after the scene it was handed over in had ended; dropped')
    Static.TestStatics.Hold(function(n) sum = sum + n end)
  )");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  // The run has ended: the function the game still holds does nothing, now or when it goes.
  EXPECT_TRUE(FireHeld(1));
  gHeld = nullptr;
}

TEST_F(ScriptTest, FindsObjectsAndComponents) {
  // Search by name skips inactive objects unless the second argument is true, while a full path
  // finds Hidden without it. The probe count goes from 1 to 2 either by including inactive objects
  // or by activating Hidden.
  ScriptResult r = w.Run(R"(
    CheckNil(TryFind('Hidden'))
    local hidden = Find('Hidden', true)
    CheckEq(hidden.Path, '/Panel/Hidden')
    CheckEq(hidden.Active, false)
    CheckEq(Find('/Panel/Hidden'), hidden)
    CheckEq(Find('Panel'):Child('Hidden'), hidden)
    CheckEq(hidden.Parent, Find('Panel'))
    CheckEq(FindWithTag('Player').Name, 'Panel')
    CheckEq(Find('Panel').Position, Vec3(1, 2, 3))
    CheckEq(#FindAllComponents('ScriptProbe'), 1)
    CheckEq(#FindAllComponents('ScriptProbe', true), 2)
    hidden.Active = true
    CheckEq(#FindAllComponents('ScriptProbe'), 2)
    CheckEq(hidden:Component('ScriptProbe').Object, hidden)
    CheckNil(Find('Spare'):Component('ScriptProbe'))
    CheckContains(Tree(), 'Hidden [ScriptProbe]')
  )");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(ScriptTest, HandleOfDestroyedObjectFailsClearly) {
  // Exists() may be asked of a handle whose object is gone; reading a member such as Name ends the
  // run.
  ScriptResult r = w.Run(R"(
    local spare = Find('Spare')
    LoadScene('Other')
    CheckEq(spare:Exists(), false)
    local n = spare.Name
  )");
  EXPECT_EQ(r.exitCode, kScriptCheckFailed);
  EXPECT_EQ(r.line, 5);
  EXPECT_NE(r.message.find("object /Spare was destroyed"), std::string::npos) << r.message;
}

TEST_F(ScriptTest, AdvanceRunsFramesOfTheGame) {
  // At 60 frames a second, Advance(1.0) and three more frames make 63. With the time scale at 0,
  // another 30 frames run: real time reaches 93/60 while game time stays at 63/60. The probe has
  // then seen 93 frames, so waiting for 100 takes 7 more, or 7/60 s.
  ScriptResult r = w.Run(R"(
    local p = FindComponent('ScriptProbe')
    local f0 = FrameCount()
    Advance(1.0)
    CheckEq(FrameCount() - f0, 60)
    AdvanceFrames(3)
    CheckEq(p.frames, 63)
    CheckNear(GameTime(), 63 / 60, 1e-6)
    SetTimeScale(0)
    Advance(0.5)
    CheckNear(GameTime(), 63 / 60, 1e-6)
    CheckNear(RealTime(), 93 / 60, 1e-6)
    SetTimeScale(1)
    local waited = WaitUntil(function() return p.frames >= 100 end, 5)
    CheckNear(waited, (100 - 93) / 60, 1e-9)
  )");
  EXPECT_EQ(r.exitCode, 0) << r.message;
  // All frames of the run are counted, including those at time scale 0: 63 + 30 + 7.
  EXPECT_EQ(r.frames, 100);
}

TEST_F(ScriptTest, LoadSceneSwitchesThroughTheFrameLoop) {
  // LoadScene returns when the switch is done, so the next line already sees the new scene. It
  // takes a name or an index.
  ScriptResult r = w.Run(R"(
    CheckEq(SceneName(), 'Main')
    LoadScene('Other')
    CheckEq(SceneName(), 'Other')
    CheckEq(SceneIndex(), 1)
    Find('Elsewhere')
    LoadScene(0)
    CheckEq(SceneName(), 'Main')
    CheckEq(SceneNames(), {'Main', 'Other'})
  )");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(ScriptTest, TimeLimitStopsLongAdvanceAndBusyLoops) {
  ScriptRunOptions o;
  o.timeLimitSeconds = 2;
  ScriptResult r = w.Run("Advance(1)\nAdvance(5)", o);
  EXPECT_EQ(r.exitCode, kScriptCheckFailed);
  EXPECT_EQ(r.line, 2);
  EXPECT_NE(r.message.find("time limit of 2 s reached"), std::string::npos) << r.message;
  EXPECT_EQ(r.frames, 120);

  // Lua work after the last frame the limit allows is fine.
  r = w.Run("Advance(2)\nlocal n = 0\nfor i = 1, 200000 do n = n + i end\nCheck(n > 0)", o);
  EXPECT_EQ(r.exitCode, 0) << r.message;

  // The loop below runs no frames, so a limit counted in frames would never end it. Elapsed real
  // time has to stop it, and the short limit keeps the test quick.
  o.timeLimitSeconds = 0.2;
  r = w.Run("local n = 0\nwhile true do n = n + 1 end", o);
  EXPECT_EQ(r.exitCode, kScriptCheckFailed);
  EXPECT_NE(r.message.find("wall time"), std::string::npos) << r.message;
}

TEST_F(ScriptTest, StaticStateByGroupedNames) {
  // Static.Group.name and Static['Group.name'] reach the same variable. Enums go by name here as
  // they do in component fields.
  ScriptResult r = w.Run(R"(
    CheckEq(Static.TestStatics.mPhase, 'Idle')
    Static.TestStatics.mPhase = 'Play'
    Static.TestStatics.level = 4
    Static['Loader.sceneToLoad'] = 'Garage'
    CheckEq(Static.TestStatics.mPhase, 'Play')
    CheckEq(Static.Loader.sceneToLoad, 'Garage')
    CheckContains(StaticNames(), 'TestStatics.level')
  )");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(gPhase, Phase::Play);
  EXPECT_EQ(gLevel, 4);
  EXPECT_EQ(gSceneToLoad, "Garage");
}

// Gives the script a working Launch, which the plain ScriptTest lacks: there the call ends the run
// as broken.
class ScriptLaunchTest : public ScriptTest {
 protected:
  // Installs what the app installs that these scripts read: the scene list and the preference store.
  void Install(Engine& e, bool fresh) {
    e.Scenes().Add({"Main", "scenes/main.json"});
    e.Scenes().Add({"Other", "scenes/other.json"});
    // The store is a file in the data folder at the same path for each engine, which is how
    // preferences pass from one launch to the next.
    auto* prefs = e.AddService(std::make_unique<Prefs>(w.Dir() + "/data/prefs.db", e.Log()));
    // A fresh launch differs from a normal one just here, by emptying the store.
    if (fresh) prefs->DeleteAll();
  }
  void SetUp() override {
    ScriptTest::SetUp();
    Install(w.E(), false);
    // Called by the script's Launch. Install sets up the new engine, and `prepare`, which comes
    // from the script run, carries over what the script has set. The flags are recorded so a test
    // can compare them in order.
    o.relaunch = [this](bool fresh, const std::function<void(Engine&)>& prepare) {
      launches.push_back(fresh);
      return w.Relaunch([&](Engine& e) { Install(e, fresh); }, prepare, "Main");
    };
  }
  ScriptRunOptions o;
  std::vector<bool> launches;
};

TEST_F(ScriptLaunchTest, LaunchStartsANewGameThatKeepsOrDropsThePreferences) {
  // Three kinds of state behave differently across Launch(): the static level set to 9 is back at
  // 1, the preference of 500 stays, and the setting made by the script holds even for a fresh
  // launch. Launch(true) is the short form of Launch{fresh = true}, hence the two trues in the
  // recorded list.
  ScriptResult r = w.Run(R"(
    local old = Find('Panel')
    Static.TestStatics.level = 9
    SetPref('TotalMoney', 500)
    Launch()
    CheckEq(old:Exists(), false, 'objects of the last launch are gone')
    CheckEq(Find('Panel').ScriptProbe.count, 7)
    CheckEq(Static.TestStatics.level, 1)
    CheckEq(Pref('TotalMoney'), 500)
    SetSetting('config.base_url', 'http://127.0.0.1:9')
    Launch{fresh = true}
    CheckNil(Pref('TotalMoney'))
    CheckEq(FrameCount(), 0)
    CheckEq(Setting('config.base_url'), 'http://127.0.0.1:9', 'settings the script set hold for later launches')
    Launch(true)
  )", o);
  EXPECT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(launches, (std::vector<bool>{false, true, true}));
}

TEST_F(ScriptLaunchTest, DeviceFactsReachTheNewEngineBeforeItsFirstScene) {
  std::int64_t seenAtLoad = 0;
  // Replaces the hook from SetUp to read the clock straight after `prepare` has run on the new
  // engine, before control goes back to the script.
  o.relaunch = [&](bool fresh, const std::function<void(Engine&)>& prepare) {
    return w.Relaunch([&](Engine& e) { Install(e, fresh); },
                      [&](Engine& e) {
                        prepare(e);
                        seenAtLoad = e.GetClock().Now();
                      },
                      "Main");
  };
  ScriptResult r = w.Run(R"(
    SetClock('2026-03-01 08:00:00')
    Launch()
    CheckEq(LocalDate().day, 1)
  )", o);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  std::int64_t want = 0;
  // The expected time goes through the same local-time parser, so the test does not depend on the
  // machine's time zone.
  ASSERT_TRUE(Clock::ParseLocal("2026-03-01 08:00:00", want));
  EXPECT_EQ(seenAtLoad, want);
  EXPECT_FALSE(w.E().GetClock().Overridden()) << "the override ends with the script";
}

TEST_F(ScriptLaunchTest, DeviceServicesAreScriptableAndKeepWhatTheScriptSetAcrossLaunches) {
  // A launch makes a new Engine without these services, so the set is added to the first engine
  // and again in the relaunch hook.
  auto devices = [](Engine& e) {
    e.AddService(std::make_unique<Host>(e, HostOptions{true}));
    e.AddService(std::make_unique<NotificationScheduler>(NotificationDatabasePath(e.GetPaths().data), e.GetClock(), e.Log()));
    e.AddService(std::make_unique<QualitySettings>(e.GetSettings()));
    e.AddService(std::make_unique<InputService>(e));
    e.AddService(std::make_unique<AdsService>(e));
  };
  devices(w.E());
  o.relaunch = [&](bool fresh, const std::function<void(Engine&)>& prepare) {
    return w.Relaunch(
        [&](Engine& e) {
          Install(e, fresh);
          devices(e);
        },
        prepare, "Main");
  };
  // The values are set on the first engine and checked on the second. CloseAd fails at the end on
  // purpose: pcall catches the error, but the run still counts as failed.
  ScriptResult r = w.Run(R"(
    SetGraphicsMemory(512)
    SetOpenedFromNotification('Reward')
    SetAdPolicy('primary.interstitial.policy', 'no_fill')
    SetAdPolicy('secondary.rewarded', {latency_s = 0.25, outcome = 'skipped'})
    SetAdSeed(7)
    Launch()
    CheckEq(GraphicsMemory(), 512)
    CheckEq(OpenedFromNotification(), 'Reward')
    CheckEq(OpenedLinks(), {})
    CheckEq(ScheduledNotifications(), {})
    CheckNil(ShownAd())
    CheckEq(Banners(), {})
    local ok, err = pcall(CloseAd)
    ClearAdJournal()
  )", o);
  EXPECT_EQ(r.exitCode, kScriptCheckFailed) << r.message;
  // Matching the CloseAd message also shows that the checks before it passed, since an earlier
  // failure would have been reported instead.
  EXPECT_NE(r.message.find("CloseAd: no full-screen ad is showing"), std::string::npos) << r.message;
  // w.E() is the engine of the new launch by now, so policies found here were carried over from
  // the old one.
  auto* ads = w.E().GetService<AdsService>();
  EXPECT_EQ(ads->Policy(AdSlot::PrimaryInterstitial).fill, AdFill::NoFill);
  EXPECT_DOUBLE_EQ(ads->Policy(AdSlot::SecondaryRewarded).latencySeconds, 0.25);
  EXPECT_EQ(ads->Policy(AdSlot::SecondaryRewarded).outcome, AdOutcome::Skipped);
  EXPECT_EQ(w.E().GetService<Host>()->Facts().graphicsMemoryMb, 512) << "the host reports the script's device too";

  // The misspelt key is intended; it must be refused by name.
  r = w.Run("SetAdPolicy('primary.interstitial.fill_rat', 0.5)", o);
  EXPECT_EQ(r.exitCode, kScriptBroken);
  EXPECT_NE(r.message.find("fill_rat"), std::string::npos) << r.message;
}

TEST_F(ScriptLaunchTest, ALaunchThatFailsFailsTheScript) {
  // A null engine from the hook means the game did not start. The script then fails with code 1
  // instead of going on without a game.
  o.relaunch = [](bool, const std::function<void(Engine&)>&) -> Engine* { return nullptr; };
  ScriptResult r = w.Run("Launch{fresh = true}", o);
  EXPECT_EQ(r.exitCode, kScriptCheckFailed);
  EXPECT_NE(r.message.find("the game did not start (fresh install)"), std::string::npos) << r.message;
}

TEST_F(ScriptTest, ReadsTheLogAndTheSettings) {
  // Logged before the script starts: the log calls see older entries too, until ClearLog.
  w.E().Log().Warning("bonus: day 3 paid");
  w.E().GetSettings().SetString("net.base_url", "file:///srv");
  ScriptResult r = w.Run(R"(
    CheckLog('day 3 paid')
    CheckNoLog('day 4')
    CheckEq(LogCount('bonus:'), 1)
    CheckEq(LogSearch('bonus', 'warning'), {'bonus: day 3 paid'})
    CheckEq(#LogSearch('bonus', 'error'), 0)
    local last = LogLines('warning')
    CheckEq(last[#last].level, 'warning')
    CheckEq(Setting('net.base_url'), 'file:///srv')
    SetSetting('net.base_url', 'http://127.0.0.1:1')
    SetSetting('ads.enabled', false)
    CheckNil(Setting('absent.key'))
    ClearLog()
    CheckEq(LogContains('bonus'), false)
  )");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  // The fallbacks differ from the expected values, so a setting that was never stored could not
  // pass. Unlike the clock override, these settings remain after the script ends.
  EXPECT_EQ(w.E().GetSettings().GetString("net.base_url", ""), "http://127.0.0.1:1");
  EXPECT_FALSE(w.E().GetSettings().GetBool("ads.enabled", true));
}

TEST_F(ScriptTest, ReadsTheDataFolder) {
  w.Write("data/videos/GameVideo_1.mp4", "mp4data");
  w.Write("data/prefs.db", "x");
  // The script is joined from pieces to insert the real data path. Listed paths stay relative to
  // the data folder even when just a subfolder is asked for.
  ScriptResult r = w.Run(R"(
    CheckEq(DataDir(), ')" + w.E().GetPaths().data + R"(')
    CheckEq(DataFiles(), {'prefs.db', 'videos/GameVideo_1.mp4'})
    CheckEq(DataFiles('videos'), {'videos/GameVideo_1.mp4'})
    CheckEq(DataFileExists('videos/GameVideo_1.mp4'), true)
    CheckEq(DataFileExists('videos/GameVideo_2.mp4'), false)
    CheckEq(ReadDataFile('videos/GameVideo_1.mp4'), 'mp4data')
  )");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST_F(ScriptTest, PreferenceStoreKeepsTypes) {
  auto* prefs = w.E().AddService(std::make_unique<Prefs>(w.Dir() + "/data/prefs.db", w.E().Log()));
  prefs->SetInt("TotalMoney", 250);
  prefs->SetString("SoundOn", "true");
  prefs->SetFloat("Volume", 0.5f);
  // Each value keeps its stored type: "true" is a string, so PrefInt on it gives the fallback -1.
  // SetPref takes the type from the Lua value, and 2 would become an integer, which is why
  // SetPrefFloat exists. The keys come back sorted and without the deleted SoundOn.
  ScriptResult r = w.Run(R"(
    CheckEq(Pref('TotalMoney'), 250)
    CheckEq(math.type(Pref('TotalMoney')), 'integer')
    CheckEq(Pref('SoundOn'), 'true')
    CheckNear(Pref('Volume'), 0.5)
    CheckEq(math.type(Pref('Volume')), 'float')
    CheckNil(Pref('Absent'))
    CheckEq(Pref('Absent', 3), 3)
    CheckEq(PrefInt('SoundOn', -1), -1)
    SetPref('UnlockedLevels', 4)
    SetPref('SelectedVehicle', 'truck')
    SetPrefFloat('Sensitivity', 2)
    CheckPref('UnlockedLevels', 4)
    DeletePref('SoundOn')
    CheckEq(HasPref('SoundOn'), false)
    CheckEq(PrefKeys(), {'SelectedVehicle', 'Sensitivity', 'TotalMoney', 'UnlockedLevels', 'Volume'})
  )");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(prefs->GetInt("UnlockedLevels"), 4);
  EXPECT_EQ(prefs->GetString("SelectedVehicle"), "truck");
  EXPECT_FLOAT_EQ(prefs->GetFloat("Sensitivity"), 2.f);

  // An integer pref and a float of the same number are not the same value.
  r = w.Run("CheckPref('Sensitivity', 2)");
  EXPECT_EQ(r.exitCode, kScriptCheckFailed);
  EXPECT_NE(r.message.find("preference \"Sensitivity\": expected 2, got 2.0"), std::string::npos) << r.message;
}

TEST_F(ScriptTest, ClockOverridesAreUndoneAtTheEnd) {
  // A clock that was set stands still, so two seconds of frames leave Now() unchanged. The script
  // ends with an offset of three days still in force, which gives the end of the run something to
  // undo.
  ScriptResult r = w.Run(R"(
    SetClock('2026-12-22 09:30:00')
    local d = LocalDate()
    CheckEq({d.year, d.month, d.day, d.hour, d.minute}, {2026, 12, 22, 9, 30})
    local fixed = Now()
    Advance(2)
    CheckEq(Now(), fixed)
    SetClockOffset(86400)
    ClearClock()
    SetClockOffset(3 * 86400)
  )");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_FALSE(w.E().GetClock().Overridden());
}

TEST_F(ScriptTest, InjectsInputThatCountsFromTheNextFrame) {
  auto* in = w.E().AddService(std::make_unique<InputService>(w.E()));
  // Injected input is taken up by the next frame, hence an AdvanceFrames before most reads. A
  // touch that ends is still listed, with phase Ended, in the frame after EndTouch. The tilt and
  // pointer calls at the end are left waiting for a frame.
  ScriptResult r = w.Run(R"(
    PressKey('Space')
    CheckEq(KeyHeld('Space'), false, 'not before the frame')
    AdvanceFrames(1)
    CheckEq(KeyHeld('Space'), true)
    ReleaseKey('Space')
    AdvanceFrames(1)
    CheckEq(KeyHeld('space'), false)
    SetAxis('Horizontal', -1)
    AdvanceFrames(1)
    CheckNear(Axis('Horizontal'), -1)
    SetAxis('Horizontal', 0)
    BeginTouch(0, 100, 200)
    BeginTouch(1, {300, 50})
    AdvanceFrames(1)
    local t = Touches()
    CheckEq(#t, 2)
    CheckEq(t[1].phase, 'Began')
    CheckEq(t[2].position, Vec2(300, 50))
    MoveTouch(0, 120, 200)
    EndTouch(1, 300, 50)
    AdvanceFrames(1)
    t = Touches()
    CheckEq({t[1].phase, t[2].phase}, {'Moved', 'Ended'})
    SetTilt(0.5, 0, -0.8)
    MovePointer(640, 360)
    PressPointer()
  )");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  // Runs the one frame that delivers the tilt and pointer input the script queued last.
  w.E().Frame(1.0 / 60);
  EXPECT_EQ(in->Acceleration(), Vec3(0.5f, 0, -0.8f));
  EXPECT_TRUE(in->GetPointerButton(0));
  EXPECT_EQ(in->PointerPosition(), Vec2(640, 360));

  r = w.Run("PressKey('Hyper')");
  EXPECT_EQ(r.exitCode, kScriptBroken);
  EXPECT_NE(r.message.find("unknown key \"Hyper\""), std::string::npos) << r.message;
  r = w.Run("SetAxis('Throttle', 1)");
  EXPECT_EQ(r.exitCode, kScriptBroken);
  EXPECT_NE(r.message.find("unknown axis \"Throttle\""), std::string::npos) << r.message;
}

TEST_F(ScriptTest, MakesCollidersCrossTriggersAndBodiesCollide) {
  // Zone lies 20 units ahead of Car and gravity is off, so they do not meet by themselves; the
  // enter and exit counts come from the script's calls.
  w.Write("content/scenes/course.json", R"({ "objects": [
    { "name": "Zone", "position": [0, 0, 20],
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] }, { "type": "TriggerLog" } ] },
    { "name": "Car", "position": [0, 0.5, 0],
      "components": [ { "type": "RigidBody", "useGravity": false }, { "type": "BoxCollider" },
                      { "type": "TriggerLog", "logCollisions": true } ] },
    { "name": "Wall", "position": [0, 0.5, 3], "components": [ { "type": "BoxCollider" }, { "type": "TriggerLog" } ] }
  ] })");
  w.E().Scenes().Add({"Course", "scenes/course.json"});
  w.E().AddService(std::make_unique<PhysicsWorld>(w.E()));
  ScriptResult r = w.Run(R"(
    LoadScene('Course')
    AdvanceFrames(2)
    local zone, car = Find('Zone').TriggerLog, Find('Car').TriggerLog
    EnterTrigger('Zone', 'Car')
    CheckEq({zone.enterCount, car.enterCount}, {1, 1})
    CheckEq(zone.lastOther, 'Car')
    AdvanceFrames(5)
    CheckEq(zone.exitCount, 0, 'a forced overlap holds')
    LeaveTrigger(Find('Zone').BoxCollider, Find('Car'))
    CheckEq({zone.exitCount, car.exitCount}, {1, 1})
    Collide('Car', 'Wall', {point = Vec3(0, 0.5, 2.5), velocity = Vec3(0, 0, 12)})
    CheckEq({car.collisionCount, Find('Wall').TriggerLog.collisionCount}, {1, 1})
    CheckLog('collision: /Car <- Wall')
    LeaveTrigger('Zone', 'Car')
  )");
  EXPECT_EQ(r.exitCode, kScriptCheckFailed);
  EXPECT_EQ(r.line, 15) << r.message;
  EXPECT_NE(r.message.find("LeaveTrigger: /Car is not inside"), std::string::npos) << r.message;

  // The trigger comes first. Car has a collider but not a trigger one, so the swapped order is
  // refused. The Course scene is still loaded from the run above.
  r = w.Run("EnterTrigger('Car', 'Zone')");
  EXPECT_EQ(r.exitCode, kScriptCheckFailed);
  EXPECT_NE(r.message.find("object /Car has no trigger collider for the trigger"), std::string::npos) << r.message;
}

TEST_F(ScriptTest, ScreenshotWritesThePictureOfARunThatRenders) {
  WindowOptions wo;
  wo.width = 160;
  wo.height = 90;
  wo.offscreen = true;
  std::string err;
  w.E().AddService(std::make_unique<ScreenInfo>());
  w.E().AddService(std::make_unique<QualitySettings>(w.E().GetSettings()));
  auto renderer = Renderer::Create(w.E(), wo, err);
  // A machine without a usable GL context skips the test rather than failing it.
  if (!renderer) GTEST_SKIP() << "no offscreen GL context here: " << err;
  w.E().AddService(std::move(renderer));
  std::string file = w.Dir() + "/shot.png";
  ScriptResult r = w.Run("Screenshot('" + file + "')\nlocal w, h = ScreenSize()\nCheck(w > 0 and h > 0)");
  ASSERT_EQ(r.exitCode, 0) << r.message;
  Texture t;
  ASSERT_TRUE(LoadImageFile(file, t, err)) << err;
  // The picture has the size asked of the offscreen window, read back from the file itself.
  EXPECT_EQ(t.Width(), 160);
  EXPECT_EQ(t.Height(), 90);
}

class ScriptClickTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // One button for each answer Click can give. Cover has the same centre as Play and comes later
    // among the children, so it blocks the middle of Play. Shop is not interactable and Hidden is
    // inactive. The two buttons named Ok share a path and differ by the text they write. A click
    // that gets through shows in the text of Title.
    w.Write("content/scenes/menu.json", R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Title", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [800, 100] },
                                           { "type": "Text", "text": "Menu" } ] },
        { "name": "Play", "components": [ { "type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100] },
            { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "/Canvas/Title", "op": "SetText", "arg": "Clicked" } ] } ] },
        { "name": "Shop", "components": [ { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 100] },
            { "type": "Image" }, { "type": "Button", "interactable": false } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "RectTransform", "sizeDelta": [200, 100] },
            { "type": "Image" }, { "type": "Button" } ] },
        { "name": "Pages", "components": [ { "type": "RectTransform" } ], "children": [
          { "name": "Ok", "components": [ { "type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100] },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "/Canvas/Title", "op": "SetText", "arg": "First" } ] } ] },
          { "name": "Ok", "components": [ { "type": "RectTransform", "anchoredPosition": [300, -200], "sizeDelta": [200, 100] },
              { "type": "Image" }, { "type": "Button", "onClick": [ { "target": "/Canvas/Title", "op": "SetText", "arg": "Second" } ] } ] } ] },
        { "name": "Cover", "components": [ { "type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [50, 50] },
                                           { "type": "Image" } ] }
      ] } ] })");
    // Registered but not loaded: the tests load Menu themselves, once the services below are in
    // place.
    w.E().Scenes().Add({"Menu", "scenes/menu.json"});
    w.E().AddService(std::make_unique<ScreenInfo>());
    w.E().AddService(std::make_unique<InputService>(w.E()));
    w.E().AddService(std::make_unique<UiService>(w.E()));
  }
};

TEST_F(ScriptClickTest, ClicksThroughThePointerAndSaysWhyNot) {
  struct Case {
    const char* script;
    int code;
    const char* contains;
  };
  const Case cases[] = {
      {"Find('Cover').Active = false\nClick('Play')\nCheckEq(Find('Title').Text.text, 'Clicked')", 0, "passed"},
      {"Click('/Canvas/Play')", 1, "Click: /Canvas/Play cannot be clicked: covered by /Canvas/Cover"},
      {"Click('Shop')", 1, "Click: /Canvas/Shop cannot be clicked: not interactable"},
      {"Click('Hidden')", 1, "Click: /Canvas/Hidden cannot be clicked: inactive"},
      {"Click('Nobody')", 1, "Click: no object named \"Nobody\""},
      {"Click('Ok')", 1, "\"Ok\" is ambiguous: 2 clickable buttons carry it (/Canvas/Pages/Ok, /Canvas/Pages/Ok)"},
      {"CheckEq(WhyNotClickable('Shop'), 'not interactable')\nCheckEq(IsClickable('Play'), false)", 0, "passed"},
  };
  for (const Case& c : cases) {
    // Loaded anew for each case, because scripts change the scene: the first one hides Cover, and
    // without a reload the second would find Play uncovered.
    ASSERT_TRUE(w.E().LoadSceneNow("Menu"));
    ScriptResult r = w.Run(c.script);
    EXPECT_EQ(r.exitCode, c.code) << c.script << "\n" << r.message;
    EXPECT_NE(r.message.find(c.contains), std::string::npos) << c.script << "\n" << r.message;
  }
}

TEST_F(ScriptClickTest, ANameSharedWithButtonsThatCannotBeClickedMeansTheOneThatCan) {
  ASSERT_TRUE(w.E().LoadSceneNow("Menu"));
  // Lua lists count from 1, so this turns off the second Ok. With one clickable button of that
  // name left, Click is no longer ambiguous and Title reads "First".
  ScriptResult r = w.Run(R"(
    Find('/Canvas/Pages', true):Children()[2].Active = false
    Click('Ok')
    CheckEq(Find('Title').Text.text, 'First')
  )");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

}  // namespace
}  // namespace kr
