// Trigger and contact events: once per overlap, both sides, removal while inside, re-entrant handlers,
// worlds kept apart, scene switches.
#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace kr::test {
namespace {

class EventTest : public PhysicsFixture {
 protected:
  // A zone at z = 10 and a body sliding through it along z, gravity off.
  void SetUpPassage() {
    zone = Box("RampEntryCamera", {0, 0, 10}, {4, 4, 2}, true);
    zoneLog = zone->GetObject().AddComponent<EventRecorder>();
    car = BoxBody("Car", {0, 0, 0}, {1, 1, 1});
    car->SetUseGravity(false);
    carLog = car->GetObject().AddComponent<EventRecorder>();
    // At 10 m/s the car moves 0.2 m a step. Its front, 0.5 m ahead of its centre, reaches the
    // zone's near side at z = 9 after about 43 steps, and its rear leaves z = 11 after about 58.
    // After 50 steps it is therefore in the middle of the zone, which several tests rely on.
    car->SetVelocity({0, 0, 10});
  }
  // These stay null until SetUpPassage runs. They point at components of the engine's objects, so
  // they must not be used once such an object has been destroyed and a frame has run.
  BoxCollider* zone = nullptr;
  EventRecorder* zoneLog = nullptr;
  RigidBody* car = nullptr;
  EventRecorder* carLog = nullptr;
};

TEST_F(EventTest, PassingThroughATriggerGivesOneEnterAndOneExitOnEachSide) {
  SetUpPassage();
  Steps(50);  // passes z = 10 around step 45..60
  Steps(50);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Car", "exit:Car"}));
  EXPECT_EQ(carLog->events, (std::vector<std::string>{"enter:RampEntryCamera", "exit:RampEntryCamera"}));
  // A trigger gives no contact response: the car kept its speed.
  EXPECT_NEAR(car->Velocity().z, 10, 1e-3f);
  // The pair must also leave the world's own record, not merely stop sending events.
  EXPECT_EQ(W().OverlapCount(), 0u);
}

// Events go both to the collider's own object and to the object that holds the body. The body's
// object hears of the pair once, however many of its colliders are inside.
TEST_F(EventTest, TheBodyObjectHearsAboutTriggersOfItsChildColliders) {
  Box("Zone", {0, 0, 5}, {4, 4, 2}, true)->GetObject().AddComponent<EventRecorder>();
  Object* car = Make("Player", {0, 0, 0});
  auto* rb = car->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  auto* rootLog = car->AddComponent<EventRecorder>();
  BoxCollider* shell = Box("Shell", {0, 0, 0}, {1, 1, 1}, false, car);
  BoxCollider* cabin = Box("Cabin", {0, 0.8f, 0}, {1, 0.6f, 1}, false, car);
  auto* shellLog = shell->GetObject().AddComponent<EventRecorder>();
  auto* cabinLog = cabin->GetObject().AddComponent<EventRecorder>();
  rb->SetVelocity({0, 0, 10});
  Steps(100);
  // One body, one overlap, though two of its colliders went through.
  EXPECT_EQ(rootLog->events, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
  // The collider that touched first carries the pair, enter and exit alike.
  const std::vector<std::string> both{"enter:Zone", "exit:Zone"};
  // Both boxes have their front at z = 0.5 and reach the zone in the same step, so either may be
  // first. The test accepts both orders but not a split between them.
  EXPECT_TRUE((shellLog->events == both && cabinLog->events.empty()) ||
              (cabinLog->events == both && shellLog->events.empty()));
}

TEST_F(EventTest, DestroyingABodyInsideATriggerGivesOneExitAndNothingAfter) {
  SetUpPassage();
  Steps(50);
  ASSERT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Car"}));
  // The car is stopped inside the zone, so an exit can come only from its destruction and not from
  // driving out.
  car->SetVelocity({});
  E().Destroy(&car->GetObject());
  Steps(1);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Car", "exit:Car"}));
  Steps(20);
  // The later steps must not report the vanished car a second time.
  EXPECT_EQ(zoneLog->events.size(), 2u);
  EXPECT_EQ(W().BodyCount(), 0u);
  EXPECT_EQ(W().OverlapCount(), 0u);
}

TEST_F(EventTest, DeactivatingEitherSideEndsTheOverlapAndReactivatingStartsAnew) {
  SetUpPassage();
  Steps(50);
  car->SetVelocity({});
  Steps(1);
  zone->GetObject().SetActive(false);  // told at once to the side that remains
  EXPECT_EQ(carLog->events, (std::vector<std::string>{"enter:RampEntryCamera", "exit:RampEntryCamera"}));
  // The car has not moved, yet it gets a new enter, because deactivating the zone ended the old
  // overlap completely.
  zone->GetObject().SetActive(true);
  Steps(2);
  EXPECT_EQ(carLog->Count("enter:RampEntryCamera"), 2);
  car->GetObject().SetActive(false);
  // The zone's own recorder was inactive when its side left, so it was not told that exit.
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Car", "enter:Car", "exit:Car"}));
}

TEST_F(EventTest, KinematicBodiesTriggerButStaticCollidersDoNot) {
  BoxCollider* zone = Box("HeliTrigger", {0, 0, 0}, {4, 4, 4}, true);
  auto* log = zone->GetObject().AddComponent<EventRecorder>();
  Box("Wall", {1, 0, 0}, {1, 1, 1});  // static, overlapping the static trigger: never an event
  RigidBody* traffic = BoxBody("Traffic", {0, 0, -10}, {1, 1, 1});
  traffic->SetKinematic(true);
  // The body goes from z = -10 in 100 steps of 0.2 m to z = 10, right through the zone between -2
  // and 2.
  for (int i = 0; i < 100; ++i) {
    traffic->MovePosition(traffic->GetObject().Position() + Vec3{0, 0, 0.2f});
    Steps(1);
  }
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Traffic", "exit:Traffic"}));
}

// The two sides get mirrored reports: normal and relative velocity change sign, and the other
// party is named from the listener's view. The crate lies on the ground for the rest of the 100
// steps, and this must not add further hits.
TEST_F(EventTest, ContactsAreToldOnceToBothSidesWithPointsNormalsAndApproachSpeed) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->GetObject().AddComponent<EventRecorder>();
  RigidBody* crate = BoxBody("Crate", {0, 1.5f, 0}, {1, 1, 1});
  auto* crateLog = crate->GetObject().AddComponent<EventRecorder>();
  Steps(100);  // falls 1 m, lands, settles
  ASSERT_EQ(crateLog->events, (std::vector<std::string>{"hit:Ground"}));
  ASSERT_EQ(groundLog->events, (std::vector<std::string>{"hit:Crate"}));
  const Collision& c = crateLog->collisions.front();
  EXPECT_EQ(c.collider, ground);
  // The ground has no body, so the crate's report gives a collider but a null rigidBody. Handlers
  // must allow for that.
  EXPECT_EQ(c.rigidBody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.point.y, 0, 0.1f);
    // The crate reaches 0.5 m to each side; the rest is tolerance.
    EXPECT_LE(std::fabs(p.point.x), 0.55f);
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the ground towards the crate
    EXPECT_EQ(p.otherCollider, ground);
  }
  // Falling 1 m: about 4.4 m/s downwards relative to the ground.
  EXPECT_NEAR(c.relativeVelocity.y, -4.4f, 0.5f);
  const Collision& g = groundLog->collisions.front();
  EXPECT_EQ(g.rigidBody, crate);
  EXPECT_EQ(g.other, &crate->GetObject());
  EXPECT_NEAR(g.contacts.front().normal.y, -1, 1e-3f);
  EXPECT_NEAR(g.relativeVelocity.y, 4.4f, 0.5f);
}

// Makes its own trigger solid the moment something enters, as a pedestrian does when hit.
class SolidifyOnEnter : public Component {
 public:
  int enters = 0, exits = 0;
  // This ends the overlap while its enter is still being delivered. The handler needs a collider
  // on its own object.
  void OnTriggerEnter(Collider&) override {
    ++enters;
    GetObject().GetComponent<Collider>()->SetTrigger(false);
  }
  void OnTriggerExit(Collider&) override { ++exits; }
};

// The exit caused inside the enter handler must not overtake that enter on the other side. The
// car's log pins the full order: enter, exit, and then the hit against the zone that is now solid.
TEST_F(EventTest, AHandlerThatEndsItsOwnOverlapGetsTheExitAfterItsEnter) {
  SetUpPassage();
  auto* s = zone->GetObject().AddComponent<SolidifyOnEnter>();
  Steps(50);
  EXPECT_EQ(s->enters, 1);
  EXPECT_EQ(s->exits, 1);
  // Solid now, the zone is something the car runs into.
  EXPECT_EQ(carLog->events,
            (std::vector<std::string>{"enter:RampEntryCamera", "exit:RampEntryCamera", "hit:RampEntryCamera"}));
}

// Disabling silences that one component. The overlap itself goes on, so the car still records its
// enter and exit.
TEST_F(EventTest, DisabledComponentsAreNotTold) {
  SetUpPassage();
  zoneLog->SetEnabled(false);
  Steps(100);
  EXPECT_TRUE(zoneLog->events.empty());
  EXPECT_EQ(carLog->events.size(), 2u);
}

// The first argument must be the trigger, and swapping the two is refused. The calls return
// whether they changed anything, so a repeated enter or exit gives false and sends no event. The
// car stands 50 m away, so no real contact can take part.
TEST_F(EventTest, ForcedOverlapsAreToldOnceAndHeldUntilReleased) {
  BoxCollider* zone = Box("MyChar", {0, 0, 0}, {2, 2, 2}, true);
  auto* log = zone->GetObject().AddComponent<EventRecorder>();
  RigidBody* car = BoxBody("Car", {0, 0, 50}, {1, 1, 1});
  car->SetUseGravity(false);
  BoxCollider* carCollider = car->GetObject().GetComponent<BoxCollider>();
  EXPECT_FALSE(W().ForceTriggerEnter(*carCollider, *zone));  // not a trigger
  EXPECT_TRUE(W().ForceTriggerEnter(*zone, *carCollider));
  EXPECT_FALSE(W().ForceTriggerEnter(*zone, *carCollider));
  Steps(10);  // far apart, but held
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Car"}));
  EXPECT_TRUE(W().ForceTriggerExit(*zone, *carCollider));
  EXPECT_FALSE(W().ForceTriggerExit(*zone, *carCollider));
  EXPECT_EQ(log->events, (std::vector<std::string>{"enter:Car", "exit:Car"}));
}

// A ramp zone that removes itself when the car enters it, as course zones do.
class DestroyOnEnter : public Component {
 public:
  // The destruction is requested while the enter is being delivered, so the world must go on
  // handling a pair whose trigger is on its way out.
  void OnTriggerEnter(Collider&) override { GetEngine().Destroy(&GetObject()); }
};

TEST_F(EventTest, AColliderDestroyedDuringTheFrameStartsNothingMore) {
  BoxCollider* zone = Box("ShowVerticalRamp", {0, 0, 0}, {2, 2, 2}, true);
  zone->GetObject().AddComponent<DestroyOnEnter>();
  BoxCollider* marker = Box("FrontMarker", {0, 0, 30}, {1, 1, 1}, false);
  auto* markerLog = marker->GetObject().AddComponent<EventRecorder>();
  RigidBody* car = BoxBody("Car", {0, 0, 50}, {1, 1, 1});
  car->SetUseGravity(false);
  BoxCollider* carCollider = car->GetObject().GetComponent<BoxCollider>();
  auto* carLog = car->GetObject().AddComponent<EventRecorder>();

  ASSERT_TRUE(W().ForceTriggerEnter(*zone, *carCollider));
  // Destroyed in the car's enter, the zone is gone for the rest of the frame.
  EXPECT_FALSE(W().ForceTriggerEnter(*zone, *marker));
  // The overlap has already ended with the zone's destruction, so there is nothing left to
  // release. The counts below show that the car got its one exit all the same.
  EXPECT_FALSE(W().ForceTriggerExit(*zone, *carCollider));
  EXPECT_TRUE(markerLog->events.empty());
  // Taken while the destroyed zone can still be referred to. The reference must turn empty once
  // frames have run, where a plain pointer would dangle.
  Ref<BoxCollider> held(zone);
  Steps(5);
  EXPECT_FALSE(held);
  EXPECT_EQ(carLog->Count("enter:ShowVerticalRamp"), 1);
  EXPECT_EQ(carLog->Count("exit:ShowVerticalRamp"), 1);
  EXPECT_EQ(W().OverlapCount(), 0u);
}

// The frames of both engines alternate, so any state shared between the worlds would show up as
// foreign events or wrong counts.
TEST_F(EventTest, TwoEnginesKeepTheirEventsApart) {
  SetUpPassage();
  Engine second(TempPaths(dir_), Settings{});
  second.Log().SetConsoleLevel(LogLevel::Off);
  second.AddService(std::make_unique<PhysicsWorld>(second));
  Object* zone2 = second.CreateObject("Zone2");
  zone2->AddComponent<BoxCollider>()->SetTrigger(true);
  auto* log2 = zone2->AddComponent<EventRecorder>();
  Object* box2 = second.CreateObject("Box2");
  box2->SetPosition({0, 0, 0.2f});
  box2->AddComponent<BoxCollider>();
  // Without gravity or velocity the box stays where it is, so its zone records an enter and no
  // exit.
  box2->AddComponent<RigidBody>()->SetUseGravity(false);
  for (int i = 0; i < 100; ++i) {
    E().Frame(0.02);
    second.Frame(0.02);
  }
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"enter:Car", "exit:Car"}));
  EXPECT_EQ(log2->events, (std::vector<std::string>{"enter:Box2"}));
  EXPECT_EQ(second.GetService<PhysicsWorld>()->BodyCount(), 1u);
  EXPECT_EQ(W().BodyCount(), 1u);
}

// Both scenes have the same content, so the expected counts are equal after every load and
// anything left over from the previous scene would raise them. Going back to A also covers loading
// a scene for the second time.
TEST_F(EventTest, SceneLoadsInARowNeitherLeakBodiesNorTellTheOldSceneAnything) {
  Write("scenes/scenes.json", R"({ "scenes": [ { "name": "A", "file": "scenes/a.json" },
                                               { "name": "B", "file": "scenes/b.json" } ] })");
  const char* scene = R"({ "objects": [
    { "name": "Zone", "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
                                      { "type": "TriggerLog" } ] },
    { "name": "Crate", "position": [0, 0.5, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "RigidBody", "useGravity": false } ] },
    { "name": "Floor", "position": [0, -5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] } ] })";
  Write("scenes/a.json", scene);
  Write("scenes/b.json", scene);
  std::string err;
  ASSERT_TRUE(E().Scenes().Load(dir_ + "/scenes/scenes.json", err)) << err;
  Logger& log = E().Log();
  for (const char* name : {"A", "B", "A"}) {
    // Emptied before the load, so the count that follows covers just the teardown and the load
    // itself.
    log.ClearRing();
    ASSERT_TRUE(E().LoadSceneNow(name));
    EXPECT_EQ(log.CountContaining("trigger "), 0u) << "the teardown of the previous scene told something";
    Steps(3);
    EXPECT_EQ(log.CountContaining("trigger enter: /Zone <- Crate"), 1u) << name;
    // The crate at y = 0.5 sits inside the zone, which reaches 2 m from the origin. The floor's
    // top is at -4.5, well below it, so the crate's enter is the one trigger line to expect.
    EXPECT_EQ(log.CountContaining("trigger "), 1u) << name;
    EXPECT_EQ(W().BodyCount(), 1u);
    EXPECT_EQ(W().ColliderCount(), 3u);
    EXPECT_EQ(W().OverlapCount(), 1u);
  }
}

}  // namespace
}  // namespace kr::test
