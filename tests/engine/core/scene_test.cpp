/*
 * Covers scene files from JSON text to live objects, and the ways one scene replaces another.
 * WriteBasics fills the content folder with a scene list, two scenes and a button template; the
 * tests then load them through the engine and inspect the Widget fields that were set. Loads come
 * in several forms: immediate, at the end of the frame, spread over frames, or prepared and held
 * until released. Broken content must be reported with file, object and field, and must leave the
 * running scene untouched.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "test_world.h"

namespace kr {
namespace {

enum class Mood { Calm = 0, Angry = 3 };
// Files spell an enum by name. The values have a gap (0 and 3), so a loader that used the position
// in this list instead of the number would give the wrong mood.
KR_REGISTER_ENUM(Mood, {{"Calm", 0}, {"Angry", 3}});

class Widget : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string label;
  Mood mood = Mood::Calm;
  Vec3 offset;
  Color tint;
  Ref<Object> target;
  Ref<Widget> peer;
  std::vector<Ref<Object>> points;
  std::vector<int> numbers;
  AssetRef sound;
  EventList onClick;
  EventList onSpeed;  // passes a float
  int clicks = 0;
  std::string lastArg;
  bool createdSeesPeerCreated = false;
  bool created = false;
  void OnCreate() override { created = true; }
  void OnActivate() override {
    // Records whether the peer had already been through OnCreate when this object was activated. A
    // and B point at each other, so whichever activates first would catch a loader that finishes
    // objects one at a time.
    if (peer) createdSeesPeerCreated = peer->created;
  }
  void Click() { ++clicks; }
  void Say(const std::string& s) { lastArg = s; }
  void SetSpeed(float s) { speed = s; }
};

KR_REGISTER_COMPONENT_AS(Widget, "TestWidget") {
  KR_FIELD(count);
  KR_FIELD(speed);
  KR_FIELD(on);
  KR_FIELD(label);
  KR_FIELD(mood);
  KR_FIELD(offset);
  KR_FIELD(tint);
  KR_FIELD(target);
  KR_FIELD(peer);
  KR_FIELD(points);
  KR_FIELD(numbers);
  KR_FIELD(sound);
  KR_FIELD(onClick);
  // Declares the kind of value the event fires with, which lets the loader check wiring: an entry
  // without its own argument is accepted for SetSpeed, which takes a float, and refused for Say,
  // which takes a string.
  KR_FIELD(onSpeed).Passes(ArgKind::Float);
  KR_OP(Click);
  KR_OP(Say);
  KR_OP(SetSpeed);
}

// References point forward as well as back: A names /B and /B/Child, which appear later in the
// file, so they can only be resolved once the objects exist. Child is inactive and still has to be
// found by path and receive events.
const char* kScene = R"({
  // comments are allowed
  "objects": [
    { "name": "A", "tag": "Player", "position": [1, 2, 3],
      "components": [ { "type": "TestWidget", "count": 7, "speed": 2.5, "on": true, "label": "hi",
                        "mood": "Angry", "offset": [1, 0, 0], "tint": "#ff000080",
                        "target": "/B/Child", "peer": "/B", "points": ["/B", "/B/Child"],
                        "numbers": [1, 2, 3], "sound": "sounds/click.wav",
                        "onClick": [ { "target": "/B", "op": "Say", "arg": "go" }, { "target": ".", "op": "Click" } ],
                        "onSpeed": [ { "target": "/B", "op": "SetSpeed" }, { "target": "/B/Child", "op": "SetSpeed", "arg": 1.5 } ] } ] },
    { "name": "B", "components": [ { "type": "TestWidget", "peer": "/A" } ],
      "children": [ { "name": "Child", "active": false, "components": [ { "type": "TestWidget" } ] } ] },
    { "name": "Btn", "template": "templates/button.json", "position": [5, 0, 0],
      "overrides": { "Label:TestWidget.label": "Play", "Label:active": false } }
  ]
})";

// The label's target ".." means its parent. It has to resolve to the instance's own root, whatever
// name that instance is given.
const char* kButton = R"({ "object": { "name": "Button", "components": [ { "type": "TestWidget", "count": 1 } ],
  "children": [ { "name": "Label", "components": [ { "type": "TestWidget", "label": "?", "target": ".." } ] } ] } })";

// Each test calls this before its first E(), so the files are there when the engine is built. A
// test that needs different content overwrites a file afterwards under the same path, and the
// scene list stays valid.
void WriteBasics(test::TestWorld& w) {
  w.Write("sounds/click.wav", "RIFF");
  w.Write("templates/button.json", kButton);
  w.Write("scenes/main.json", kScene);
  w.Write("scenes/other.json", R"({ "objects": [ { "name": "Other" } ] })");
  w.Write("scenes/scenes.json", R"({ "scenes": [ { "name": "Main", "file": "scenes/main.json" },
                                                 { "name": "Other", "file": "scenes/other.json" } ] })");
}

TEST(SceneFiles, FieldsReferencesTemplatesAndEvents) {
  test::TestWorld w;
  WriteBasics(w);
  Engine& e = w.E();
  ASSERT_TRUE(e.LoadSceneNow("Main"));
  EXPECT_EQ(e.CurrentSceneName(), "Main");
  // The index is the position in scenes.json, where Main comes first.
  EXPECT_EQ(e.CurrentSceneIndex(), 0);
  auto* a = e.Find("/A")->GetComponent<Widget>();
  auto* b = e.Find("/B")->GetComponent<Widget>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->count, 7);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_TRUE(a->on);
  EXPECT_EQ(a->label, "hi");
  EXPECT_EQ(a->mood, Mood::Angry);
  // The last two hex digits of "#ff000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502,
  // hence the tolerance.
  EXPECT_NEAR(a->tint.a, 0.5f, 0.01f);
  EXPECT_EQ(a->target.Get(), e.FindByPath("/B/Child"));
  EXPECT_EQ(a->peer.Get(), b);
  ASSERT_EQ(a->points.size(), 2u);
  EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a->sound.path, "sounds/click.wav");
  EXPECT_TRUE(a->createdSeesPeerCreated && b->createdSeesPeerCreated) << "all OnCreate before any OnActivate";
  // The two entries cover both kinds of target: "/B" receives the string "go" through Say, and "."
  // is the object that holds the event, here A.
  a->onClick.Invoke(&e.Log());
  EXPECT_EQ(b->lastArg, "go");
  EXPECT_EQ(a->clicks, 1);
  // A fired value reaches the entries wired without an argument; an entry's own argument wins.
  a->onSpeed.Invoke(&e.Log(), Value(4.0f));
  EXPECT_FLOAT_EQ(b->speed, 4.0f);
  EXPECT_FLOAT_EQ(e.FindByPath("/B/Child")->GetComponent<Widget>()->speed, 1.5f);

  Object* btn = e.Find("/Btn");
  ASSERT_NE(btn, nullptr);
  EXPECT_NEAR(btn->Position().x, 5, 1e-5);
  Object* label = btn->Find("Label");
  ASSERT_NE(label, nullptr);
  // Override keys name an object inside the template, then a colon, then either Component.field or
  // a property of the object itself such as active.
  EXPECT_EQ(label->GetComponent<Widget>()->label, "Play");
  EXPECT_FALSE(label->ActiveSelf());
  EXPECT_EQ(label->GetComponent<Widget>()->target.Get(), btn) << "relative references stay inside the template";
}

TEST(SceneFiles, InstantiateTemplateAtPoseUnderParent) {
  test::TestWorld w;
  WriteBasics(w);
  Engine& e = w.E();
  ASSERT_TRUE(e.LoadSceneNow("Main"));
  Object* parent = e.Find("/A");
  Object* o = e.Instantiate("templates/button.json", {0, 10, 0}, Quat::Euler({0, 90, 0}), parent);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Parent(), parent);
  // The pose is in world space even with a parent: A sits at y = 2, so a local reading would give
  // 12 instead of 10.
  EXPECT_NEAR(o->Position().y, 10, 1e-4);
  EXPECT_TRUE(o->GetComponent<Widget>()->created);
  EXPECT_EQ(e.Instantiate("templates/missing.json"), nullptr);
  EXPECT_TRUE(e.Log().Contains("templates/missing.json"));
}

TEST(SceneLoads, ReplaceEverythingButSurvivorsAtTheEndOfTheFrame) {
  test::TestWorld w;
  WriteBasics(w);
  Engine& e = w.E();
  ASSERT_TRUE(e.LoadSceneNow("Main"));
  Object* keep = e.CreateObject("Keeper");
  keep->SetSurvivesSceneLoad(true);
  Object* keptChild = e.CreateObject("KeptChild", keep);
  // A Ref turns false when its object is destroyed, so it can be tested after the switch, where a
  // raw pointer could not.
  Ref<Object> a(e.Find("/A"));
  EXPECT_TRUE(e.LoadScene("Other"));
  EXPECT_TRUE(a) << "the switch waits for the end of the frame";
  w.Frames(1);
  EXPECT_FALSE(a);
  EXPECT_EQ(e.CurrentSceneName(), "Other");
  EXPECT_NE(e.Find("/Other"), nullptr);
  // The child was never marked itself; it stays because its parent survives, and it is the same
  // object as before, not a rebuilt one.
  EXPECT_EQ(e.Find("/Keeper/KeptChild"), keptChild);

  // An unknown name is refused at the call, and the frame after it shows that no switch was
  // queued.
  EXPECT_FALSE(e.LoadScene("Nowhere"));
  w.Frames(1);
  EXPECT_EQ(e.CurrentSceneName(), "Other");
  EXPECT_TRUE(e.Log().Contains("\"Nowhere\" is not in the scene list"));

  EXPECT_TRUE(e.ReloadScene());
  // Taken after ReloadScene but before the frame ends, so it still refers to the old object.
  Ref<Object> other(e.Find("/Other"));
  w.Frames(1);
  EXPECT_FALSE(other) << "reload builds fresh objects";
  EXPECT_NE(e.Find("/Other"), nullptr);
}

class Loader : public Component {
 public:
  SceneLoadHandle h;
  std::vector<float> seen;
  bool resumed = false;
  // Samples the progress once a frame while the handle is valid, which gives the test a curve to
  // check for rising values.
  void OnFrame() override {
    if (h.Valid()) seen.push_back(h.Progress());
  }
  Routine Load() {
    // The handle is stored in the member before the wait, so OnFrame and the test can read it
    // while the routine is suspended.
    h = GetEngine().LoadSceneAsync("Main");
    co_await h;
    resumed = true;
  }
};

TEST(SceneLoads, BackgroundLoadReportsRisingProgressOverFrames) {
  test::TestWorld w;
  WriteBasics(w);
  // Builds 100 plain objects, N0 to N99. Together with the budget of 10 set below, this makes the
  // load too large for a single frame; the test asks for at least 8 samples.
  std::string big = R"({ "objects": [)";
  for (int i = 0; i < 100; ++i) big += std::string(i ? "," : "") + R"({ "name": "N)" + std::to_string(i) + R"(" })";
  big += "]}";
  w.Write("scenes/main.json", big);
  Engine& e = w.E();
  e.SetBackgroundBudget(10);
  ASSERT_TRUE(e.LoadSceneNow("Other"));
  Object* holder = e.CreateObject("Holder");
  // The routine that waits for the load lives on this object. Without the flag the switch would
  // destroy the object, and the routine would end before it could resume.
  holder->SetSurvivesSceneLoad(true);
  auto* l = holder->AddComponent<Loader>();
  l->StartRoutine(l->Load());
  // The limit of 30 frames turns a load that never finishes into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 30 && !l->h.Done(); ++i) w.Frames(1);
  ASSERT_TRUE(l->h.Done());
  EXPECT_GE(l->seen.size(), 8u) << "spread over several frames";
  for (std::size_t i = 1; i < l->seen.size(); ++i) EXPECT_GE(l->seen[i], l->seen[i - 1]);
  EXPECT_LT(l->seen.front(), 0.2f);
  EXPECT_FLOAT_EQ(l->h.Progress(), 1.0f);
  EXPECT_EQ(e.CurrentSceneName(), "Main");
  EXPECT_NE(e.Find("/N99"), nullptr);
  // Done may be seen before the waiting routine has had its turn, so one more frame is given for
  // it to resume.
  w.Frames(1);
  EXPECT_TRUE(l->resumed);
}

// A prepared scene is built while the current one runs on, waits built for its release, and gives
// way to any other load; the loading bar's share reads full while it waits.
TEST(SceneLoads, PreparedLoadWaitsBuiltForItsReleaseAndGivesWayToOtherLoads) {
  test::TestWorld w;
  WriteBasics(w);
  Engine& e = w.E();
  ASSERT_TRUE(e.LoadSceneNow("Other"));
  const int main = e.Scenes().IndexOf("Main");

  SceneLoadHandle held = e.PrepareSceneAsync(main);
  w.Frames(5);
  EXPECT_EQ(e.CurrentSceneName(), "Other") << "held while built";
  EXPECT_FALSE(held.Done());
  // Built and Done answer different questions: the objects are ready, but the scene has not become
  // the current one.
  EXPECT_FLOAT_EQ(held.Built(), 1.0f);
  EXPECT_TRUE(e.ReleaseScene(held));
  w.Frames(1);
  EXPECT_EQ(e.CurrentSceneName(), "Main");
  EXPECT_TRUE(held.Done());
  EXPECT_FALSE(e.ReleaseScene(held)) << "a finished load is not released again";

  SceneLoadHandle replaced = e.PrepareSceneAsync(e.Scenes().IndexOf("Other"));
  w.Frames(2);
  // A plain load displaces the prepared one. Its handle can no longer be released and never
  // reports done, even after further frames.
  ASSERT_TRUE(e.LoadScene(main));
  EXPECT_FALSE(e.ReleaseScene(replaced));
  w.Frames(3);
  EXPECT_EQ(e.CurrentSceneName(), "Main");
  EXPECT_FALSE(replaced.Done());

  ASSERT_TRUE(e.LoadScene("Other"));
  // The order matters: once LoadScene has been called, a later prepare gets an invalid handle
  // instead of displacing the pending switch.
  EXPECT_FALSE(e.PrepareSceneAsync(main).Valid()) << "a requested load stays";
  w.Frames(1);
  EXPECT_EQ(e.CurrentSceneName(), "Other");
}

// One broken file and the first error it must produce. Object and field are empty when the file
// fails as a whole, before any object is read.
struct BrokenCase {
  const char* scene;
  const char* object;   // expected object path in the message
  const char* field;    // expected field in the message
  const char* message;  // expected fragment
};

// Most rows break one thing in an otherwise loadable file, so the first error is the one under
// test. Paths include the parents, as in "/A/B" for the nested case, and a wrong key is reported
// with the misspelt name itself. The row expecting "not valid JSON" lacks its closing brace.
const BrokenCase kBroken[] = {
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })", "/A", "Nope", "unknown component Nope"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "cuont": 1 } ] } ] })", "/A",
     "TestWidget.cuont", "unknown field cuont"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "count": "seven" } ] } ] })", "/A",
     "TestWidget.count", "expected an integer"},
    {R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "TestWidget", "on": 1 } ] } ] } ] })",
     "/A/B", "TestWidget.on", "expected true or false"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "target": "/Nowhere" } ] } ] })", "/A",
     "TestWidget.target", "\"/Nowhere\" does not resolve"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "mood": "Happy" } ] } ] })", "/A",
     "TestWidget.mood", "not a value of Mood"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "sound": "sounds/none.wav" } ] } ] })", "/A",
     "TestWidget.sound", "does not exist"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "onClick": [ { "target": ".", "op": "Fly" } ] } ] } ] })",
     "/A", "TestWidget.onClick", "has an operation Fly"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "onClick": [ { "target": ".", "op": "SetSpeed" } ] } ] } ] })",
     "/A", "TestWidget.onClick", "takes an argument (float)"},
    {R"({ "objects": [ { "name": "A", "components": [ { "type": "TestWidget", "onSpeed": [ { "target": ".", "op": "Say" } ] } ] } ] })",
     "/A", "TestWidget.onSpeed", "and the event passes float"},
    {R"({ "objects": [ { "name": "A", "template": "templates/gone.json" } ] })", "/A", "template", "templates/gone.json"},
    {R"({ "objects": [ { "name": "A", "template": "templates/button.json", "overrides": { "Nope:TestWidget.count": 1 } } ] })",
     "/A", "overrides", "no object \"Nope\""},
    {R"({ "objects": [ { "name": "A", "positon": [0, 0, 0] } ] })", "/A", "positon", "unknown key"},
    {R"({ "objects": [ { "name": "A" } ] )", "", "", "not valid JSON"},
    {R"({ "things": [] })", "", "", "needs { \"objects\""},
};

TEST(SceneFiles, BrokenFilesNameFileObjectAndField) {
  for (const auto& c : kBroken) {
    // A fresh world for each row keeps files and log lines of one case out of the next.
    test::TestWorld w;
    WriteBasics(w);
    w.Write("scenes/broken.json", c.scene);
    std::vector<SceneFileError> errors;
    EXPECT_FALSE(w.E().CheckSceneFile("scenes/broken.json", errors)) << c.scene;
    ASSERT_FALSE(errors.empty()) << c.scene;
    const auto& e = errors.front();
    EXPECT_EQ(e.file, "scenes/broken.json");
    EXPECT_EQ(e.objectPath, c.object) << c.scene;
    EXPECT_EQ(e.field, c.field) << c.scene;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.Describe();
  }
}

TEST(SceneLoads, BrokenSceneKeepsTheCurrentOne) {
  test::TestWorld w;
  WriteBasics(w);
  // Replaces the second listed scene with one that cannot be built, so the name is found in the
  // list and the failure comes from the content.
  w.Write("scenes/other.json", R"({ "objects": [ { "name": "X", "components": [ { "type": "Nope" } ] } ] })");
  Engine& e = w.E();
  ASSERT_TRUE(e.LoadSceneNow("Main"));
  e.LoadScene("Other");
  w.Frames(1);
  EXPECT_EQ(e.CurrentSceneName(), "Main");
  EXPECT_NE(e.Find("/A"), nullptr);
  EXPECT_TRUE(e.Log().Contains("unknown component Nope"));
}

TEST(SceneFiles, CheckContentCoversScenesAndTemplates) {
  test::TestWorld w;
  WriteBasics(w);
  // No scene uses this template, so it is found only if templates are checked on their own.
  // Expecting exactly one error also requires everything from WriteBasics to pass.
  w.Write("templates/bad.json", R"({ "object": { "name": "T", "components": [ { "type": "TestWidget", "speed": true } ] } })");
  auto errors = w.E().CheckContent();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "templates/bad.json");
  EXPECT_EQ(errors[0].field, "TestWidget.speed");
}

}  // namespace
}  // namespace kr
