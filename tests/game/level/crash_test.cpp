/*
 * Drives the crash handlers without real contacts: each test builds a few objects, lets frames run
 * so their components start, then calls OnCollision or OnTriggerEnter itself and reads back the
 * result. The fixture supplies the physics and tween services, a tagged player with a rigid body,
 * and a helper that makes the collision passed to the handlers. Crash pieces report to one
 * GameManager, which holds the health and the guard between hits, while traffic cars and
 * pedestrians change their own objects. The helicopter tests use no collision and watch the tween
 * service instead. Setup has to come before the first frame and hits after it.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tween_service.h"
#include "engine/vehicle/waypoint_mover.h"
#include "game/level/ai_collision_handler.h"
#include "game/level/car_collision.h"
#include "game/level/character_parent.h"
#include "game/level/character_ragdoll.h"
#include "game/level/game_manager.h"
#include "game/level/helicopter_controller.h"
#include "game/ui/ingame/in_game_ui_manager.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// A game scene's bones: physics, tweens, the player's vehicle body and a hit from it.
class CrashFixture : public ::testing::Test {
 protected:
  // Both services are registered before the first object exists, so components created later can
  // find them. The player hangs at height 50 without gravity, so it stays put while a test
  // advances time.
  CrashFixture() {
    kr::Engine& e = w_.E();
    e.AddService(std::make_unique<kr::PhysicsWorld>(e));
    e.AddService(std::make_unique<kr::TweenService>(e));
    player_ = e.CreateObject("PlayerCar");
    player_->SetTag("Player");
    player_->SetPosition({0, 50, 0});
    player_->AddComponent<kr::BoxCollider>();
    playerBody_ = player_->AddComponent<kr::RigidBody>();
    playerBody_->SetUseGravity(false);
  }

  kr::Engine& E() { return w_.E(); }
  kr::Logger& Log() { return w_.E().Log(); }

  // Makes a collision with one contact at the given point. A null object gives a null rigid body
  // instead of a lookup, and an object such as the bare "Pedestrian" has no body to find.
  kr::Collision HitBy(kr::Object* other, kr::Vec3 at = {0, 0, 0}) {
    kr::Collision c;
    c.other = other;
    c.rigidBody = other ? other->GetComponent<kr::RigidBody>() : nullptr;
    kr::ContactPoint p;
    p.point = at;
    c.contacts.push_back(p);
    return c;
  }

  // Health is set before the frame that starts the controller, so the tests begin from a known 3.
  // Pieces created afterwards need a frame of their own.
  GameManager* StartLevelController() {
    kr::Object* o = E().CreateObject("GameManager");
    auto* gm = o->AddComponent<GameManager>();
    gm->playerHealth = 3;
    w_.Frames(1);
    return gm;
  }

  // The type is assigned after the component is added, so callers run a frame before the first
  // hit.
  CarCollision* Piece(const char* name, CarCollision::collisionType type) {
    kr::Object* o = E().CreateObject(name);
    o->AddComponent<kr::BoxCollider>();
    auto* cc = o->AddComponent<CarCollision>();
    cc->_collisionType = type;
    return cc;
  }

  test::GameWorld w_;
  kr::Object* player_ = nullptr;
  kr::RigidBody* playerBody_ = nullptr;
};

// The guard belongs to the controller and not to the piece: WallB has never been touched when its
// first hit is refused.
TEST_F(CrashFixture, TheCrashGuardHoldsAcrossPiecesForThreeSeconds) {
  GameManager* gm = StartLevelController();
  CarCollision* wallA = Piece("WallA", CarCollision::collisionType::hitCollider);
  CarCollision* wallB = Piece("WallB", CarCollision::collisionType::hitCollider);
  w_.Frames(1);

  wallA->OnCollision(HitBy(player_));
  EXPECT_FLOAT_EQ(gm->playerHealth, 2);
  w_.Seconds(1);
  wallB->OnCollision(HitBy(player_));  // 1 s later, another piece: guarded
  EXPECT_FLOAT_EQ(gm->playerHealth, 2);
  // This makes 3.1 s since the counted crash but 2.1 s since the refused one, so the next hit
  // shows that a refused crash does not restart the guard.
  w_.Seconds(2.1);
  wallB->OnCollision(HitBy(player_));
  EXPECT_FLOAT_EQ(gm->playerHealth, 1);
}

TEST_F(CrashFixture, ACrashWhileTheResumeOfferShowsCostsNothing) {
  kr::Object* root = E().CreateObject("InGameUI");
  auto* ui = root->AddComponent<InGameUiManager>();
  ui->Hud = E().CreateObject("Hud", root);
  // The pages start hidden, so finding the resume page active later proves that CallReview opened
  // it.
  for (int i = 0; i < 8; ++i) {
    kr::Object* page = E().CreateObject("Page" + std::to_string(i), root);
    page->SetActive(false);
    ui->allPages.push_back(page);
  }
  GameManager* gm = StartLevelController();
  CarCollision* wall = Piece("Wall", CarCollision::collisionType::hitCollider);
  w_.Frames(1);

  gm->CallReview();  // a fail zone opened the resume offer
  ASSERT_TRUE(ui->allPages[InGameUiRoot::kResumeOfferPage]->ActiveSelf());
  wall->OnCollision(HitBy(player_));
  EXPECT_FLOAT_EQ(gm->playerHealth, 3);
  // The ignored crash must not arm the guard either. The next hit follows with no time in between
  // and would be refused if it had.
  EXPECT_TRUE(gm->CanHit());

  ui->ShowPage(InGameUiRoot::kResumeOfferPage, false);
  wall->OnCollision(HitBy(player_));
  EXPECT_FLOAT_EQ(gm->playerHealth, 2);
}

TEST_F(CrashFixture, OnlyThePlayerAndOnlyCrashPiecesCostHealth) {
  GameManager* gm = StartLevelController();
  kr::Object* traffic = E().CreateObject("TrafficCar");
  CarCollision* wall = Piece("Wall", CarCollision::collisionType::hitCollider);
  CarCollision* road = Piece("Road", CarCollision::collisionType::hitRoad);
  CarCollision* prop = Piece("Cone", CarCollision::collisionType::hitObject);
  CarCollision* side = Piece("Barrier", CarCollision::collisionType::hitSideGround);
  kr::Object* warning = E().CreateObject("SideWarning");
  warning->SetActive(false);
  gm->sideColliderWarningObj = warning;
  w_.Frames(1);

  // The one piece that costs health is hit by traffic and the three harmless ones by the player,
  // so a missing check on either the tag or the type would show up as lost health.
  wall->OnCollision(HitBy(traffic));
  road->OnCollision(HitBy(player_));
  prop->OnCollision(HitBy(player_));
  side->OnCollision(HitBy(player_));
  EXPECT_FLOAT_EQ(gm->playerHealth, 3);
  // The side barrier raises its warning without arming the crash guard, so a real crash right
  // after it would still count.
  EXPECT_TRUE(gm->CanHit());
  EXPECT_TRUE(warning->ActiveSelf());
  w_.Seconds(3.1);
  EXPECT_FALSE(warning->ActiveSelf());
}

TEST_F(CrashFixture, TrafficHitByThePlayerBecomesAThrownWreck) {
  kr::Object* car = E().CreateObject("TrafficCar");
  car->SetPosition({20, 0, 0});
  car->AddComponent<kr::BoxCollider>();
  auto* body = car->AddComponent<kr::RigidBody>();
  body->SetUseGravity(false);
  auto* mover = car->AddComponent<kr::WaypointMover>();
  kr::Object* p1 = E().CreateObject("P1");
  p1->SetPosition({20, 0, 100});
  mover->waypoints = {p1};
  auto* ai = car->AddComponent<AiCollisionHandler>();
  // The handler and the mover need to have started: the car is then kinematic and following its
  // waypoint, which is the state the crash has to undo.
  w_.Frames(2);
  ASSERT_TRUE(body->IsKinematic());
  ASSERT_TRUE(mover->IsMoving());

  ai->OnCollision(HitBy(E().CreateObject("Pedestrian")));  // not the player: nothing
  EXPECT_TRUE(body->IsKinematic());

  // The wreck takes its speed from the player's body: 20 along z becomes about 30, a factor of
  // 1.5. Without this velocity there would be no throw to measure.
  playerBody_->SetVelocity({0, 0, 20});
  w_.Frames(1);
  ai->OnCollision(HitBy(player_));
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_TRUE(body->UseGravity());
  EXPECT_FALSE(mover->IsMoving());
  const kr::Vec3 v = body->Velocity();
  EXPECT_NEAR(v.z, 30, 0.5);
  EXPECT_TRUE(ai->IsWrecked());
}

// Neither _ragdoll nor charParent is set, so the hit logs the other object's name and stops before
// the scream, the death and the removal.
TEST_F(CrashFixture, APedestrianWithNeitherRagdollNorParentOnlyLogs) {
  kr::Object* scream = E().CreateObject("boyScream");
  auto* boy = scream->AddComponent<kr::AudioSource>();
  boy->playOnAwake = false;
  kr::Object* ped = E().CreateObject("Walker");
  auto* rag = ped->AddComponent<CharacterRagdoll>();
  rag->isMale = true;
  w_.Frames(1);

  rag->OnCollision(HitBy(player_));
  w_.Frames(1);
  EXPECT_TRUE(Log().Contains("PlayerCar"));
  EXPECT_FALSE(Log().Contains("male snd"));
  EXPECT_FALSE(ped->IsDestroyed());
  EXPECT_TRUE(rag->Alive());
  EXPECT_EQ(E().FindByName("Walker"), ped);
}

TEST_F(CrashFixture, APedestrianOnAParentDiesOnceAndItsBodyGoesTwoSecondsLater) {
  E().CreateObject("boyScream")->AddComponent<kr::AudioSource>()->playOnAwake = false;
  kr::Object* root = E().CreateObject("PedestrianRoot");
  auto* rootBody = root->AddComponent<kr::RigidBody>();
  root->AddComponent<kr::CapsuleCollider>();
  auto* remover = root->AddComponent<CharacterParent>();
  // The remover stays off while the pedestrian lives. The death sets off the removal checked at
  // the end.
  remover->SetEnabled(false);
  auto* anim = root->AddComponent<kr::Animator>();
  kr::Object* ch = E().CreateObject("Character", root);
  auto* capsule = ch->AddComponent<kr::CapsuleCollider>();
  auto* rag = ch->AddComponent<CharacterRagdoll>();
  rag->charParent = root;
  rag->isMale = true;
  w_.Frames(1);
  EXPECT_FALSE(rootBody->UseGravity());  // stands still until it dies
  // The test never assigns animatorObj; the ragdoll component finds the animator on charParent
  // when it starts.
  EXPECT_EQ(rag->animatorObj.Get(), anim);

  kr::Object* other = E().CreateObject("TrafficCar");
  auto* otherCollider = other->AddComponent<kr::BoxCollider>();
  // Two entries in a row stand for two colliders touching in one crash. "die1" is logged for both,
  // but "die2" and the scream come once, because the second entry finds the character already
  // dead.
  rag->OnTriggerEnter(*otherCollider);
  rag->OnTriggerEnter(*otherCollider);
  EXPECT_FALSE(rag->Alive());
  EXPECT_TRUE(capsule->IsTrigger());
  EXPECT_TRUE(rootBody->UseGravity());
  EXPECT_EQ(Log().CountContaining("die1"), 2u);
  EXPECT_EQ(Log().CountContaining("die2"), 1u);
  EXPECT_EQ(Log().CountContaining("male snd"), 1u);

  // The two checks bracket the two-second delay: at 1.5 s the root is still there, at 2.5 s it is
  // gone.
  w_.Seconds(1.5);
  EXPECT_EQ(E().FindByName("PedestrianRoot"), root);
  w_.Seconds(1);
  EXPECT_EQ(E().FindByName("PedestrianRoot"), nullptr);
}

TEST_F(CrashFixture, APedestrianWithARagdollIsReplacedByIt) {
  w_.Write("templates/test/ragdoll.json", R"({ "object": { "name": "Ragdoll" } })");
  kr::Object* ped = E().CreateObject("Walker");
  ped->SetPosition({3, 0, 4});
  auto* rag = ped->AddComponent<CharacterRagdoll>();
  rag->_ragdoll = kr::AssetRef{"templates/test/ragdoll.json"};
  w_.Frames(1);

  // A bystander goes first, to show that a set ragdoll alone is not enough and that the hit has to
  // come from the player.
  rag->OnCollision(HitBy(E().CreateObject("Bystander")));
  w_.Frames(1);
  EXPECT_EQ(E().FindByName("Ragdoll"), nullptr);

  rag->OnCollision(HitBy(player_));
  w_.Frames(1);
  kr::Object* body = E().FindByName("Ragdoll");
  ASSERT_NE(body, nullptr);
  // The ragdoll appears where the walker stood, at x = 3, and the walker itself is removed.
  EXPECT_NEAR(body->Position().x, 3, 1e-4);
  EXPECT_EQ(E().FindByName("Walker"), nullptr);
}

TEST_F(CrashFixture, TheHelicopterStartsOneFlightAndFliesBackAndForth) {
  kr::Object* heli = E().CreateObject("Helicopter");
  kr::Object* zone = E().CreateObject("HeliTrigger", heli);
  kr::Object* to = E().CreateObject("HeliPoint");
  to->SetPosition({0, 0, 70});
  auto* hc = heli->AddComponent<HelicopterController>();
  hc->isMoveable = true;
  hc->obj_trigger = zone;
  hc->obj_MovePoint = to;
  w_.Frames(1);
  EXPECT_TRUE(zone->ActiveSelf());

  // The second call must not stack another tween on the same object, or two flights would fight
  // over its position.
  hc->StartMovement();
  hc->StartMovement();
  auto* tw = E().GetService<kr::TweenService>();
  EXPECT_EQ(tw->CountOn(*heli), 1u);
  // One leg of 70 takes about 7 s, so the helicopter is at the far point now and back at the start
  // near 14 s. The tolerance covers the extra 0.05 s.
  w_.Seconds(7.05);
  EXPECT_NEAR(heli->Position().z, 70, 0.5);
  w_.Seconds(7);
  EXPECT_NEAR(heli->Position().z, 0, 0.5);  // and back again: the flight goes on

  hc->CollisionDisableTween();
  EXPECT_EQ(tw->CountOn(*heli), 0u);
}

// isMoveable keeps its default here, and starting the controller is enough to hide the zone; no
// flight is requested.
TEST_F(CrashFixture, AHelicopterThatMayNotFlyHidesItsZone) {
  kr::Object* heli = E().CreateObject("Helicopter");
  kr::Object* zone = E().CreateObject("HeliTrigger", heli);
  auto* hc = heli->AddComponent<HelicopterController>();
  hc->obj_trigger = zone;
  w_.Frames(1);
  EXPECT_FALSE(zone->ActiveSelf());
}

}  // namespace
}  // namespace kickramp
