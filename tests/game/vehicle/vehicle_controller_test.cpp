/*
 * Drives a VehicleController through named trigger zones and hand-made collisions, and checks what
 * it does to the physics controller, the follow camera, the air-time readout, the game state and
 * the objects it hits. The fixture builds the vehicle hanging in empty space without gravity or
 * input, so nothing happens to it but what a test causes. Zone entries are forced through the
 * physics world, collisions are passed straight to OnCollision, and frames are then run for
 * timers, tweens and physics steps. The game state and checkpoint index are static, so the fixture
 * sets them anew for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/camera/camera_smooth_follow.h"
#include "game/level/helicopter_controller.h"
#include "game/session/level_manager.h"
#include "game/state/static_variables.h"
#include "game/ui/ingame/in_game_ui_handler.h"
#include "game/vehicle/vehicle_controller.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// A player vehicle (body, chassis collider, front marker, physics controller, VehicleController),
// the follow camera and the HUD's air-time readout, in a world with physics and tweens.
class VehicleFixture : public ::testing::Test {
 protected:
  VehicleFixture() {
    StaticVariables::mGameState = eGameState::GamePlay;
    LevelManager::currentCheckPoint = 0;
    kr::Engine& e = w_.E();
    world_ = e.AddService(std::make_unique<kr::PhysicsWorld>(e));
    e.AddService(std::make_unique<kr::TweenService>(e));

    kr::Object* camObj = e.CreateObject("MainCamera");
    camObj->SetTag("GameCamera");
    camObj->AddComponent<kr::Camera>();
    cam_ = camObj->AddComponent<CameraSmoothFollow>();

    car_ = e.CreateObject("Car");
    car_->SetTag("Player");
    car_->SetPosition({0, 100, 0});
    chassis_ = car_->AddComponent<kr::BoxCollider>();
    body_ = car_->AddComponent<kr::RigidBody>();
    // Without gravity the vehicle stays at y = 100 with nothing under it, and its velocity is what
    // a test last gave it.
    body_->SetUseGravity(false);
    scr_ = car_->AddComponent<kr::VehiclePhysicsController>();
    scr_->readInput = false;
    kr::Object* front = e.CreateObject("FrontMarker", car_);
    // The marker is a second collider on the vehicle, so one pass through a zone brings two
    // entries. Reactions meant to happen once must hold against that.
    front->SetTag("FrontTrigger");
    front->SetLocalPosition({0, 0, 2});
    marker_ = front->AddComponent<kr::BoxCollider>();
    marker_->SetTrigger(true);
    vc_ = car_->AddComponent<VehicleController>();
    // Each pair is distance, then height. The index matters: a jump entry takes preset 2, here {8,
    // 3}.
    vc_->_cameraVal = {{6, 2}, {7, 2.5f}, {8, 3}, {9, 3.5f}, {10, 3.5f}, {12, 6}, {9.5f, 3.5f}};

    kr::Object* hudObj = e.CreateObject("HUD");
    hud_ = hudObj->AddComponent<InGameUIHandler>();
    kr::Object* readout = e.CreateObject("AirTime", hudObj);
    // Hidden at first, so that finding it active later proves the air-time start event reached the
    // HUD.
    readout->SetActive(false);
    hud_->Airtime_val = readout;
    hud_->txt_AirTimeVal = readout->AddComponent<kr::Text>();
    // Wired as the game scenes wire the vehicle's events to the page flow.
    vc_->onAirTimeStart.calls = {{kr::Ref<kr::Component>(hud_), "EnableAirTime", {}}};
    vc_->onAirTime.calls = {{kr::Ref<kr::Component>(hud_), "UpdateAirTime", {}}};
    vc_->onAirTimeEnd.calls = {{kr::Ref<kr::Component>(hud_), "DisableAirTime", {}}};
    vc_->onFinish.calls = {{kr::Ref<kr::Component>(hud_), "StartLCPage", {}}};
    // The page flow opens on its vehicle selection when created; these tests drive in play.
    StaticVariables::mGameState = eGameState::GamePlay;
    // Lets the components start and find each other before a test changes their values.
    w_.Frames(2);
  }

  kr::Engine& E() { return w_.E(); }

  kr::BoxCollider* Zone(const std::string& name, kr::Object* parent = nullptr) {
    kr::Object* o = E().CreateObject(name, parent);
    // Far below the vehicle at y = 100, so the two never overlap by themselves and entries come
    // only from ForceTriggerEnter.
    o->SetPosition({0, -50, 0});
    auto* c = o->AddComponent<kr::BoxCollider>();
    c->SetTrigger(true);
    return c;
  }
  // The vehicle drives into `zone` (its body first, then its front marker) and out again. A zone
  // the vehicle's reaction destroys takes no more entries and is gone by the next frame.
  void DriveThrough(kr::BoxCollider* zone) {
    // The handle turns null once the zone is destroyed, while the plain pointer would dangle; the
    // exits below go by the handle for that reason. A failed assertion in here leaves only this
    // helper, and the calling test goes on.
    kr::Ref<kr::BoxCollider> held(zone);
    w_.Frames(1);
    ASSERT_TRUE(world_->ForceTriggerEnter(*zone, *chassis_));
    // Destruction is only marked at this point and the object lasts until the next frame, so it
    // can still be asked.
    if (!zone->GetObject().IsDestroyed()) {
      ASSERT_TRUE(world_->ForceTriggerEnter(*zone, *marker_));
    }
    w_.Frames(1);
    if (held) world_->ForceTriggerExit(*held, *chassis_);
    if (held) world_->ForceTriggerExit(*held, *marker_);
    w_.Frames(1);
  }
  // A collision with one contact point, for handing to OnCollision directly; the two objects need
  // not touch in the physics world.
  kr::Collision Hit(kr::Object* other, kr::Vec3 at = {}) {
    kr::Collision c;
    c.other = other;
    kr::ContactPoint p;
    p.point = at;
    c.contacts.push_back(p);
    return c;
  }

  test::GameWorld w_;
  kr::PhysicsWorld* world_ = nullptr;
  CameraSmoothFollow* cam_ = nullptr;
  kr::Object* car_ = nullptr;
  kr::BoxCollider* chassis_ = nullptr;
  kr::BoxCollider* marker_ = nullptr;
  kr::RigidBody* body_ = nullptr;
  kr::VehiclePhysicsController* scr_ = nullptr;
  VehicleController* vc_ = nullptr;
  InGameUIHandler* hud_ = nullptr;
};

TEST_F(VehicleFixture, RampExitThenJumpEntryRetunesTheControllerOnceEachAndMovesTheCamera) {
  scr_->minRpm = 1500;
  scr_->maxRpm = 6000;
  scr_->engineTorque = 3000;
  // The fixture never sets these two references: the vehicle has to find its physics controller
  // and the camera itself.
  EXPECT_EQ(vc_->_scr.Get(), scr_);
  EXPECT_EQ(vc_->_camScript.Get(), cam_);

  DriveThrough(Zone("RampExitCamera"));
  EXPECT_FLOAT_EQ(scr_->topSpeed, 300);
  EXPECT_FLOAT_EQ(scr_->maxRpm, 12000);  // once, though two of its colliders went in
  EXPECT_TRUE(vc_->IsSpeedChanged());

  DriveThrough(Zone("JumpEntryCamera"));
  EXPECT_FLOAT_EQ(scr_->minRpm, 2000);
  // Set from the jump entry's own rule and not left at the ramp's 12000, which shows that the
  // second zone retunes a controller the first has already changed.
  EXPECT_FLOAT_EQ(scr_->maxRpm, 8000);
  EXPECT_FLOAT_EQ(scr_->engineTorque, 3000);
  EXPECT_FLOAT_EQ(scr_->topSpeed, 200);
  EXPECT_FALSE(vc_->IsSpeedChanged());
  EXPECT_TRUE(vc_->IsStartAirtime());
  // The camera moves to its new place over time, so its values are read only after the move has
  // had time to end.
  w_.Seconds(2.1);
  EXPECT_FLOAT_EQ(cam_->distance, 18);  // preset 2 + 10
  EXPECT_FLOAT_EQ(cam_->height, 8);     // preset 2 + 5
}

TEST_F(VehicleFixture, SpeedSectionsAndLoopsSetTheirValuesAndTheLoopExitRestoresTheChaseView) {
  // Starts in another mode than the one expected at the end, so the last check cannot pass without
  // the loop exit changing it.
  cam_->mMode = CameraSmoothFollow::eCameraMode::CP1;
  DriveThrough(Zone("CameraGoAway_Speed_Max_400"));
  EXPECT_FLOAT_EQ(scr_->topSpeed, 400);
  EXPECT_FLOAT_EQ(scr_->brakeTorque, 8000);
  // A zone made here carries nothing but its name, so the name picks the reaction. It must be
  // spelled exactly like this, in the tests as in the levels.
  DriveThrough(Zone("CircelEntry"));
  EXPECT_FLOAT_EQ(scr_->topSpeed, 500);
  EXPECT_FLOAT_EQ(scr_->engineTorque, 12000);
  DriveThrough(Zone("CircelExit"));
  EXPECT_FLOAT_EQ(scr_->engineTorque, 6000);
  EXPECT_EQ(cam_->mMode, CameraSmoothFollow::eCameraMode::MoveCamera);
}

TEST_F(VehicleFixture, AirTimeOverTwoJumpsOfOnePointTwoAndZeroPointEightEndsAtTwo) {
  kr::Object* ground = E().CreateObject("Road");
  DriveThrough(Zone("JumpEntryCamera"));
  EXPECT_TRUE(hud_->Airtime_val->ActiveSelf());
  // DriveThrough took two of the frames in the zone.
  w_.Frames(72 - 2);
  // Touching an ordinary object is the landing: it stops the count but keeps the total, so the
  // next jump adds to it.
  vc_->OnCollision(Hit(ground));
  EXPECT_FALSE(vc_->IsStartAirtime());
  w_.Seconds(3);  // driving on: the total holds
  EXPECT_NEAR(vc_->AirTimeVal(), 1.2, 1e-3);

  DriveThrough(Zone("JumpEntryCamera_2"));
  // A frame is 1/60 s, so 72 frames make 1.2 s and 48 make 0.8 s, together 2.0 s. Two of them have
  // already passed inside DriveThrough since the zone was entered.
  w_.Frames(48 - 2);
  vc_->OnCollision(Hit(ground));
  w_.Seconds(1);
  EXPECT_NEAR(vc_->AirTimeVal(), 2.0, 1e-3);
  EXPECT_EQ(hud_->txt_AirTimeVal->text, "2.000 sec");
  EXPECT_NEAR(hud_->i_AirtimeVal, 2.0, 1e-3);
}

TEST_F(VehicleFixture, AirTimeCountsOnlyDuringPlay) {
  DriveThrough(Zone("JumpEntryCamera"));
  const float before = vc_->AirTimeVal();
  // The jump is still under way, with no landing, so the game state is the only thing that can
  // stop the count.
  StaticVariables::mGameState = eGameState::Pause;
  w_.Seconds(1);
  EXPECT_FLOAT_EQ(vc_->AirTimeVal(), before);
}

TEST_F(VehicleFixture, TheFinishFiresOnceAndOnlyDuringPlay) {
  kr::BoxCollider* finish = Zone("FinishBody");
  finish->GetObject().SetTag("Finish");
  StaticVariables::mGameState = eGameState::Pause;
  // A pass outside play must also not use up the single finish, or the one below would do nothing.
  DriveThrough(finish);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::Pause);
  EXPECT_FALSE(E().Log().Contains("---- Calling LC"));

  StaticVariables::mGameState = eGameState::GamePlay;
  DriveThrough(finish);
  DriveThrough(finish);
  // The finish can be met as a solid object too, and that route must not fire it again.
  vc_->OnCollision(Hit(&finish->GetObject()));
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  EXPECT_EQ(E().Log().CountContaining("---- Calling LC"), 1u);
}

TEST_F(VehicleFixture, APlacedVehicleStartsAtTheCheckpointReachedAndStaysPutForOneTheLevelLacks) {
  kr::Object* lmObj = E().CreateObject("LevelManager");
  auto* lm = lmObj->AddComponent<LevelManager>();
  for (int i = 0; i < 3; ++i) {
    kr::Object* cp = E().CreateObject("Checkpoint" + std::to_string(i));
    cp->SetLocalPosition({0, 0, 100.0f * float(i)});
    cp->SetLocalEulerAngles({0, 30.0f * float(i), 0});
    lm->checkPoints.push_back(cp);
  }
  w_.Frames(1);
  struct Case {
    int index;
    float z, yaw;
  };
  // Index 0 comes last, so the vehicle has to travel back from z = 200, and the check for the
  // index that does not exist can expect it still at z = 0.
  for (const Case& c : {Case{1, 100, 30}, Case{2, 200, 60}, Case{0, 0, 0}}) {
    LevelManager::currentCheckPoint = c.index;
    // Moving beforehand, so that the zero expected below shows that placing the vehicle also stops
    // it.
    body_->SetVelocity({5, 0, 0});
    vc_->InstantiateCar();
    EXPECT_NEAR(car_->LocalPosition().z, c.z, 1e-3) << c.index;
    EXPECT_NEAR(car_->LocalEulerAngles().y, c.yaw, 1e-2) << c.index;
    EXPECT_FLOAT_EQ(body_->Velocity().x, 0) << c.index;
  }
  // An index this level does not have (only a script can set one) leaves the vehicle where it is.
  LevelManager::currentCheckPoint = 7;
  vc_->InstantiateCar();
  EXPECT_NEAR(car_->LocalPosition().z, 0, 1e-3);
  EXPECT_TRUE(E().Log().Contains("has no checkpoint 7 to start at (checkPoints holds 3)"));
}

TEST_F(VehicleFixture, LightPropsArePushedInEveryStateAndGainABody) {
  // Unlike air time and the finish, the push does not depend on the game being in play.
  StaticVariables::mGameState = eGameState::None;
  kr::Object* ball = E().CreateObject("SoccerBall (2)");
  ball->SetPosition({0, 100, 5});
  ball->AddComponent<kr::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
  body_->SetVelocity({0, 0, 10});
  vc_->OnCollision(Hit(ball, {0, 100, 4.8f}));
  // The ball was made without a body; OnCollision has to add one, as a force can act only on a
  // body.
  auto* rb = ball->GetComponent<kr::RigidBody>();
  ASSERT_NE(rb, nullptr);
  // Three frames are 0.05 s, enough for at least one 0.02 s physics step to turn the force into
  // speed.
  w_.Frames(3);
  EXPECT_GT(rb->Velocity().z, 1);
}

// The push is a force of the vehicle's velocity x 100 for one 0.02 s step: 20 m/s on a 1 kg prop hit
// at 10 m/s. Only names holding "SoccerBall" or "BowlingPin" (as written) are light props.
TEST_F(VehicleFixture, ALightPropIsPushedByTheVehiclesVelocityTimesAHundred) {
  struct Case {
    const char* name;
    bool prop;
  };
  float z = 0;
  for (const Case& c : {Case{"SoccerBall", true}, Case{"BowlingPin (4)", true}, Case{"Ball", false},
                        Case{"soccerball", false}}) {
    kr::Object* o = E().CreateObject(c.name);
    // The running value is used as x: the props stand at 20, 40, 60 and 80, clear of each other
    // and of the vehicle near x = 0, so none is pushed by real contact.
    o->SetPosition({z += 20, 100, 5});
    o->AddComponent<kr::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    w_.Frames(1);
    // Set again for each prop, so that every push is worked out from exactly 10 m/s.
    body_->SetVelocity({0, 0, 10});
    vc_->OnCollision(Hit(o, o->Position()));
    w_.Frames(2);
    auto* rb = o->GetComponent<kr::RigidBody>();
    // Whether a body was added tells whether the name counted as a light prop; a plain object
    // stays without one.
    ASSERT_EQ(rb != nullptr, c.prop) << c.name;
    if (rb) {
      EXPECT_NEAR(rb->Velocity().z, 20, 1) << c.name;
    }
  }
}

TEST_F(VehicleFixture, HittingTheHelicopterSetsFireAndBouncesTheVehicleBack) {
  kr::Object* fire = E().CreateObject("Fire", car_);
  fire->SetActive(false);
  vc_->obj_Fire = fire;
  kr::Object* heli = E().CreateObject("Helicopter");
  heli->SetPosition({0, 100, 6});
  heli->AddComponent<kr::BoxCollider>();
  body_->SetVelocity({0, 0, 20});
  vc_->OnCollision(Hit(heli, {0, 100, 5}));
  EXPECT_TRUE(fire->ActiveSelf());
  // The vehicle comes in at 20 and leaves at -10: its direction is reversed and half its speed is
  // kept.
  EXPECT_NEAR(body_->Velocity().z, -10, 1e-3);
  EXPECT_NE(heli->GetComponent<kr::RigidBody>(), nullptr);
}

TEST_F(VehicleFixture, ZoneSideEffectsHelicopterBoostersVerticalRampAndFailFire) {
  kr::Object* heli = E().CreateObject("Helicopter");
  kr::Object* to = E().CreateObject("HeliPoint");
  to->SetPosition({0, 0, 50});
  auto* hc = heli->AddComponent<HelicopterController>();
  hc->isMoveable = true;
  hc->obj_MovePoint = to;
  kr::BoxCollider* heliZone = Zone("HeliTrigger", heli);
  hc->obj_trigger = &heliZone->GetObject();

  auto* flame = E().CreateObject("Flame", car_)->AddComponent<kr::ParticleSystem>();
  flame->playOnAwake = false;
  // The empty second slot checks that switching the boosters on and off passes over a missing
  // particle system.
  vc_->mpart_Booster = {flame, nullptr};
  kr::Object* fire = E().CreateObject("Fire", car_);
  fire->SetActive(false);
  vc_->obj_Fire = fire;
  kr::BoxCollider* ramp = Zone("ShowVerticalRamp");
  // Lets the helicopter and the other new components start before a zone calls on them.
  w_.Frames(1);

  DriveThrough(heliZone);
  DriveThrough(heliZone);
  EXPECT_TRUE(hc->IsMoving());
  // Driving in again while the helicopter is on its way must not start a second tween on it, which
  // would compete for the same position.
  EXPECT_EQ(E().GetService<kr::TweenService>()->CountOn(*heli), 1u);

  DriveThrough(Zone("Boosters_on"));
  EXPECT_TRUE(flame->IsPlaying());
  vc_->BoosterDeactivated();
  EXPECT_FALSE(flame->IsPlaying());

  DriveThrough(ramp);
  // Looked up by name and not through `ramp`, since the pointer may no longer be valid once the
  // zone has been entered.
  EXPECT_EQ(E().FindByName("ShowVerticalRamp"), nullptr);
  EXPECT_FLOAT_EQ(scr_->topSpeed, 200);

  DriveThrough(Zone("LevelFail"));
  EXPECT_TRUE(fire->ActiveSelf());
}

TEST_F(VehicleFixture, AShortPresetTableSkipsTheCameraAndSaysSo) {
  // One preset means only index 0 exists, while the jump entry asks for index 2.
  vc_->_cameraVal = {{6, 2}};
  // A distance that no preset gives, so an unchanged 25 shows the camera was left alone. With the
  // full table it would have gone to 18.
  cam_->distance = 25;
  DriveThrough(Zone("JumpEntryCamera"));
  w_.Seconds(2.1);
  EXPECT_FLOAT_EQ(cam_->distance, 25);
  EXPECT_TRUE(E().Log().Contains("no camera preset 2"));
  // A missing preset skips only the camera; the rest of the jump entry still takes place.
  EXPECT_TRUE(vc_->IsStartAirtime());
}

}  // namespace
}  // namespace kickramp
