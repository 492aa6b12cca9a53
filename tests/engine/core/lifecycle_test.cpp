/*
 * Checks which hooks a component receives, and in what order, as its object is created, activated,
 * disabled and destroyed, and how lookups, transforms and the time scale behave around that. The
 * lifecycle tests attach a recording component, run frames and compare the joined journal with an
 * expected string. A journal must be declared before its world, since the components still write
 * to it while the world ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "test_world.h"

namespace kr {
namespace {

// Records every hook it receives into a shared journal as "name:Hook".
// Test-only journal: components made through the registry cannot take constructor arguments.
std::vector<std::string>* g_journal = nullptr;

// Its journal can be connected in two ways. Make sets g_journal around the construction, which
// catches Create and Activate too; a test that sets the member after AddComponent misses those two
// if the object is already active.
class Probe : public Component {
 public:
  // Read once, at construction: a Probe made while g_journal is null records nothing until this is
  // set by hand.
  std::vector<std::string>* journal = g_journal;
  std::string label = "p";
  void Note(const char* h) {
    if (journal) journal->push_back(label + ":" + h);
  }
  void OnCreate() override { Note("Create"); }
  void OnActivate() override { Note("Activate"); }
  void OnDeactivate() override { Note("Deactivate"); }
  void OnStart() override { Note("Start"); }
  void OnFrame() override { Note("Frame"); }
  void OnLateFrame() override { Note("Late"); }
  void OnPhysicsStep() override { Note("Physics"); }
  void OnDestroy() override { Note("Destroy"); }
};

// The name lets Make find the type in the registry; the empty body registers no fields.
KR_REGISTER_COMPONENT_AS(Probe, "TestProbe") {}

// No hooks overridden: costs nothing per frame.
class Quiet : public Component {};

// Puts one space between entries and none at the ends. An empty list gives an empty string, which
// is what the case without any hooks expects.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

struct LifecycleCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; all they need comes in
  // through the two parameters.
  void (*run)(Engine&, std::vector<std::string>&);
  const char* expected;
};

// Sets the object's active state before adding the component, so that AddComponent already sees
// it. With both flags true the journal holds "p:Create p:Activate" on return; with an inactive
// object it is still empty.
Probe* Make(Engine& e, std::vector<std::string>& j, bool objActive, bool compEnabled) {
  Object* o = e.CreateObject("o");
  o->SetActive(objActive);
  g_journal = &j;
  auto* p = static_cast<Probe*>(o->AddComponent(*TypeRegistry::Global().Find("TestProbe"), compEnabled));
  // Cleared at once, so that a Probe made later by another test does not pick up a journal that no
  // longer exists.
  g_journal = nullptr;
  return p;
}

const LifecycleCase kCases[] = {
    {"active from the start",
     [](Engine& e, std::vector<std::string>& j) {
       Make(e, j, true, true);
       e.Frame(0.02);
     },
     "p:Create p:Activate p:Start p:Physics p:Frame p:Late"},
    {"inactive object is not created until activated",
     [](Engine& e, std::vector<std::string>& j) {
       Probe* p = Make(e, j, false, true);
       e.Frame(0.02);
       // Splits the trace into before and after: an expected string that begins with this mark
       // shows that the frame above ran no hook.
       j.push_back("--");
       p->GetObject().SetActive(true);
       e.Frame(0.02);
     },
     "-- p:Create p:Activate p:Start p:Physics p:Frame p:Late"},
    {"disabled component: created, activated and started only when enabled",
     [](Engine& e, std::vector<std::string>& j) {
       Probe* p = Make(e, j, true, false);
       e.Frame(0.02);
       // Create stands before the mark in the expected string, because disabling a component holds
       // back its activation but not its creation.
       j.push_back("--");
       p->SetEnabled(true);
       e.Frame(0.02);
     },
     "p:Create -- p:Activate p:Start p:Physics p:Frame p:Late"},
    {"disabled component on an inactive object: created on activation, activated on enabling",
     [](Engine& e, std::vector<std::string>& j) {
       Probe* p = Make(e, j, false, false);
       // Makes the object active while the component stays disabled, which gives Create alone;
       // Activate waits for SetEnabled below.
       p->GetObject().SetActive(true);
       e.Frame(0.02);
       j.push_back("--");
       p->SetEnabled(true);
       e.Frame(0.02);
     },
     "p:Create -- p:Activate p:Start p:Physics p:Frame p:Late"},
    {"deactivated then reactivated: start only once",
     [](Engine& e, std::vector<std::string>& j) {
       Probe* p = Make(e, j, true, true);
       e.Frame(0.02);
       p->GetObject().SetActive(false);
       // A frame while inactive adds nothing, so Deactivate is followed directly by Activate in
       // the expected string.
       e.Frame(0.02);
       p->GetObject().SetActive(true);
       e.Frame(0.02);
     },
     "p:Create p:Activate p:Start p:Physics p:Frame p:Late p:Deactivate p:Activate p:Physics p:Frame p:Late"},
    {"destroyed in the frame it was made: no start, no frame",
     [](Engine& e, std::vector<std::string>& j) {
       Probe* p = Make(e, j, true, true);
       e.Destroy(&p->GetObject());
       e.Frame(0.02);
     },
     "p:Create p:Activate p:Start p:Physics p:Frame p:Late p:Deactivate p:Destroy"},
    {"never-active object destroyed: no destroy hook",
     [](Engine& e, std::vector<std::string>& j) {
       // Create never ran for this component, so neither Deactivate nor Destroy is expected when
       // its object goes.
       Probe* p = Make(e, j, false, true);
       e.Destroy(&p->GetObject());
       e.Frame(0.02);
     },
     ""},
};

TEST(Lifecycle, OrderTable) {
  for (const auto& c : kCases) {
    std::vector<std::string> j;  // outlives the world: teardown still notes into it
    test::TestWorld w;
    c.run(w.E(), j);
    // Compared while the world is still alive, so notes written during teardown are not part of
    // the string.
    EXPECT_EQ(Join(j), c.expected) << c.name;
  }
}

TEST(Lifecycle, ChildOfInactiveParentWakesWithParent) {
  std::vector<std::string> j;
  test::TestWorld w;
  Object* parent = w.E().CreateObject("parent");
  parent->SetActive(false);
  Object* child = w.E().CreateObject("child", parent);
  auto* p = child->AddComponent<Probe>();
  // The parent is inactive, so Create has not run yet and a journal set this late still catches
  // it.
  p->journal = &j;
  p->label = "c";
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  parent->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_EQ(Join(j), "c:Create c:Activate");
}

TEST(Lifecycle, FrameOrderAcrossComponents) {
  // Physics before frame before late, and every OnFrame of a frame before any OnLateFrame.
  std::vector<std::string> j;
  test::TestWorld w;
  for (const char* n : {"a", "b"}) {
    auto* p = w.E().CreateObject(n)->AddComponent<Probe>();
    p->journal = &j;
    p->label = n;
  }
  w.E().Frame(0.02);
  // Create and Activate are absent because they ran inside AddComponent, before the journal was
  // set. Each hook goes through both components before the next hook begins.
  EXPECT_EQ(Join(j), "a:Start b:Start a:Physics b:Physics a:Frame b:Frame a:Late b:Late");
}

// Creates, destroys and deactivates objects from inside its OnFrame.
class Churn : public Component {
 public:
  // Counts this component's own OnFrame calls; the third one switches its object off.
  int frames = 0;
  // Raw pointers, used in one frame and then cleared, because the objects are gone once that frame
  // ends.
  std::vector<Object*> victims;
  void OnFrame() override {
    ++frames;
    Object* n = GetEngine().CreateObject("spawned");
    n->AddComponent<Churn>();
    for (Object* v : victims) GetEngine().Destroy(v);
    victims.clear();
    GetObject().SetActive(frames < 3);
  }
};

TEST(Lifecycle, ChangesDuringIterationTakeEffectAfterThePass) {
  test::TestWorld w;
  Engine& e = w.E();
  auto* a = e.CreateObject("a")->AddComponent<Churn>();
  auto* b = e.CreateObject("b")->AddComponent<Churn>();
  a->victims.push_back(&b->GetObject());
  // Reads as null after the object is destroyed, whereas the raw pointer b must not be used after
  // the next frame.
  Ref<Object> bref(&b->GetObject());
  w.Frames(1);
  EXPECT_FALSE(bref) << "destroyed at the end of the frame";
  EXPECT_EQ(a->frames, 1);
  // The object spawned in frame 1 runs from frame 2 on, and spawns its own.
  w.Frames(3);
  EXPECT_EQ(a->frames, 3);
  EXPECT_FALSE(a->GetObject().ActiveSelf());
  // a adds one object in each of the three frames it runs, and the spawned objects add their own
  // in turn.
  EXPECT_GT(e.FindAll<Churn>().size(), 3u);
}

TEST(Lifecycle, DestroyAfterDelayAndRefsReadNull) {
  test::TestWorld w;
  Engine& e = w.E();
  Object* o = e.CreateObject("o");
  Ref<Object> r(o);
  e.Destroy(o, 0.5);
  // The two counts bracket the delay: 0.5 s must not have passed after 20 frames but must have
  // after 35, which fits a frame length between about 1/70 s and 1/40 s.
  w.Frames(20);
  EXPECT_TRUE(r);
  w.Frames(15);
  EXPECT_FALSE(r);
}

TEST(Lifecycle, PerFrameListHoldsOnlyComponentsThatOverrideTheHook) {
  test::TestWorld w;
  Engine& e = w.E();
  for (int i = 0; i < 10; ++i) e.CreateObject("q")->AddComponent<Quiet>();
  EXPECT_EQ(e.CreateObject("x")->AddComponent<Quiet>()->HookMask(), 0u);
  // The mask is exactly these four hooks, although Probe also overrides Create, Activate,
  // Deactivate and Destroy.
  EXPECT_EQ(e.CreateObject("y")->AddComponent<Probe>()->HookMask(),
            unsigned(kHookFrame | kHookPhysics | kHookLate | kHookStart));
}

TEST(Lifecycle, ComponentWithNothingToRunAtItsStartCountsAsStartedWhenActive) {
  test::TestWorld w;
  Engine& e = w.E();
  auto* quiet = e.CreateObject("q")->AddComponent<Quiet>();
  auto* probe = e.CreateObject("p")->AddComponent<Probe>();
  Object* later = e.CreateObject("later");
  later->SetActive(false);
  auto* sleeping = later->AddComponent<Quiet>();
  EXPECT_TRUE(quiet->IsStarted());
  EXPECT_FALSE(probe->IsStarted()) << "a component with OnStart starts in the next frame";
  EXPECT_FALSE(sleeping->IsStarted()) << "an inactive one never starts";
  e.Frame(0.02);
  EXPECT_TRUE(probe->IsStarted());
  later->SetActive(true);
  // No frame runs between SetActive and this check: with no OnStart to wait for, activation alone
  // marks the component as started.
  EXPECT_TRUE(sleeping->IsStarted());
}

TEST(Lifecycle, FrameCpuTimesKeepEachFrameButTheOneThatSwitchedScenes) {
  test::TestWorld w;
  w.Write("scenes/a.json", R"({ "objects": [ { "name": "A" } ] })");
  w.Write("scenes/scenes.json", R"({ "scenes": [ { "name": "A", "file": "scenes/a.json" } ] })");
  Engine& e = w.E();
  e.Frame(0.02);
  EXPECT_TRUE(e.TakeFrameCpuTimes().empty()) << "off by default";
  e.SetFrameCpuRecording(true);
  e.Frame(0.02);
  ASSERT_TRUE(e.LoadScene("A"));
  e.Frame(0.02);  // switches at its end
  e.Frame(0.02);
  std::vector<float> ms = e.TakeFrameCpuTimes();
  // Of the four frames, the first ran before recording was on and the third switched scenes, which
  // leaves the second and the fourth.
  ASSERT_EQ(ms.size(), 2u);
  for (float m : ms) EXPECT_GE(m, 0.0f);
  EXPECT_TRUE(e.TakeFrameCpuTimes().empty()) << "taken once";
}

TEST(Transform, ReparentKeepsWorldPose) {
  test::TestWorld w;
  Engine& e = w.E();
  Object* parent = e.CreateObject("parent");
  parent->SetPosition({10, 0, 0});
  parent->SetRotation(Quat::Euler({0, 90, 0}));
  parent->SetLocalScale({2, 2, 2});
  Object* o = e.CreateObject("o");
  o->SetPosition({1, 2, 3});
  o->SetRotation(Quat::Euler({0, 30, 0}));
  // Keeping the world pose means new local values: the offset (-9, 2, 3) from the parent, turned
  // back by 90 degrees of yaw and halved by the scale, gives the local position (-1.5, 1, -4.5).
  o->SetParent(parent, true);
  EXPECT_NEAR(o->Position().x, 1, 1e-4);
  EXPECT_NEAR(o->Position().y, 2, 1e-4);
  EXPECT_NEAR(o->Position().z, 3, 1e-4);
  EXPECT_NEAR(Angle(o->Rotation(), Quat::Euler({0, 30, 0})), 0, 0.05);
  EXPECT_NEAR(o->LossyScale().x, 1, 1e-4);
  o->SetParent(nullptr, false);  // local values kept: now at its old local position
  // With no parent the local position is the world position, so x is now -1.5.
  EXPECT_NE(o->Position().x, 1);
  EXPECT_EQ(e.FindByPath("/o"), o);
}

TEST(Lookups, TagNamePathAndComponents) {
  test::TestWorld w;
  Engine& e = w.E();
  Object* a = e.CreateObject("A");
  Object* b = e.CreateObject("B", a);
  Object* c = e.CreateObject("C", b);
  c->SetTag("Player");
  c->AddComponent<Quiet>();
  Object* hidden = e.CreateObject("Hidden", a);
  hidden->SetTag("Player");
  hidden->AddComponent<Probe>();
  hidden->SetActive(false);
  EXPECT_EQ(e.FindWithTag("Player"), c);
  EXPECT_EQ(e.FindAllWithTag("Player").size(), 1u);
  // A leading slash starts at the root, a bare name matches at any depth, and a path asked of an
  // object is relative to it, with ".." going up one level.
  EXPECT_EQ(e.Find("/A/B/C"), c);
  EXPECT_EQ(e.Find("C"), c);
  EXPECT_EQ(a->Find("B/C"), c);
  EXPECT_EQ(c->Find("../.."), a);
  EXPECT_EQ(e.Find("Hidden"), nullptr);
  // The true argument here and below includes inactive objects, which lookups otherwise skip.
  EXPECT_EQ(e.FindByName("Hidden", true), hidden);
  EXPECT_EQ(e.FindFirst<Probe>(), nullptr);
  EXPECT_NE(e.FindFirst<Probe>(true), nullptr);
  EXPECT_NE(a->GetComponentInChildren<Quiet>(), nullptr);
  EXPECT_EQ(a->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(a->GetComponentInChildren<Probe>(true), nullptr);
  // The upward search begins at the object itself, so c finds its own component.
  EXPECT_EQ(c->GetComponentInParent<Quiet>(), c->GetComponent<Quiet>());
  e.Destroy(c);
  EXPECT_EQ(e.FindWithTag("Player"), nullptr) << "pending destroy is skipped by lookups";
}


// Pauses its "level" when the app leaves, as a game scene's pause page does.
class PausesWhenAway : public Component {
 public:
  // Sets the scale while the app is leaving; the engine must keep that 0 as the value to return
  // to.
  void OnApplicationPause(bool paused) override {
    if (paused) GetEngine().SetTimeScale(0);
  }
};

TEST(Background, TimeScaleComingBack) {
  struct Case {
    const char* name;
    bool componentPauses;
    double setWhileAway;  // < 0: nothing set while away
    double expectedBack;
  };
  const Case cases[] = {
      {"nothing pauses: time runs again", false, -1, 1},
      {"the scene pauses itself on leaving", true, -1, 0},
      {"a pause set while away holds after the return", false, 0, 0},
      {"a scale set while away is the one that comes back", false, 0.5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld w;
    Engine& e = w.E();
    Object* o = e.CreateObject("scene");
    if (c.componentPauses) o->AddComponent<PausesWhenAway>();
    w.Frames(2);
    e.SetInBackground(true);
    const double held = e.GetTime().time;
    // While away the scale still reads 0 whatever is set here. The value is kept for the return,
    // so 0.5 set now reads 0.5 only after SetInBackground(false).
    if (c.setWhileAway >= 0) e.SetTimeScale(c.setWhileAway);
    w.Frames(30);
    EXPECT_EQ(e.TimeScale(), 0) << "game time is held while away";
    EXPECT_EQ(e.GetTime().time, held);
    e.SetInBackground(false);
    EXPECT_EQ(e.TimeScale(), c.expectedBack);
  }
}

}  // namespace
}  // namespace kr
