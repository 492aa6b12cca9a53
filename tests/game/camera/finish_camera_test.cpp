/*
 * Plays the end of a level: the player enters the finish volume or hits the finish body, the view
 * may switch to the finish camera, the game slows down and the effects go off one after another.
 * The fixture builds the whole scene in code, and tests start the sequence through EnterFinish or
 * by handing a made-up collision to the vehicle. Most of the checks concern two clocks: frames run
 * in real seconds, while slow motion and effects are timed in game seconds, which pass at half
 * speed during slow motion. The static game state is set by the fixture's constructor and reset by
 * its destructor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/camera/finish_camera_handler.h"
#include "game/camera/trigger_for_finish_camera.h"
#include "game/state/static_variables.h"
#include "game/vehicle/vehicle_controller.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// A level's end: the follow camera, the player's vehicle (VehicleController on a body that does
// not fall), a finish volume with its TriggerForFinishCamera, and the finish camera under its pivot
// (inactive, tagged "FinishCam") with four one-shot effects.
class FinishFixture : public ::testing::Test {
 protected:
  // The state starts as GamePlay so that a test can see the finish change it to None.
  explicit FinishFixture(bool withFinishCamera = true) {
    StaticVariables::mGameState = eGameState::GamePlay;
    kr::Engine& e = w_.E();
    world_ = e.GetService<kr::PhysicsWorld>();

    kr::Object* camObj = e.CreateObject("MainCamera");
    camObj->SetTag("GameCamera");
    gameCam_ = camObj->AddComponent<kr::Camera>();

    car_ = e.CreateObject("Car");
    car_->SetTag("Player");
    car_->SetPosition({0, 1, 0});
    chassis_ = car_->AddComponent<kr::BoxCollider>();
    car_->AddComponent<kr::RigidBody>()->SetUseGravity(false);
    car_->AddComponent<kr::VehiclePhysicsController>()->readInput = false;
    vc_ = car_->AddComponent<VehicleController>();

    finish_ = e.CreateObject("Finish");
    finish_->SetTag("Finish");
    // Far below and ahead of the car, so the car does not touch the zone by itself and enters only
    // when a test forces it.
    finish_->SetPosition({0, -50, 60});
    zone_ = finish_->AddComponent<kr::BoxCollider>();
    zone_->SetTrigger(true);
    trigger_ = finish_->AddComponent<TriggerForFinishCamera>();

    if (withFinishCamera) {
      kr::Object* pivot = e.CreateObject("FinishCamPivot", finish_);
      finCamObj_ = e.CreateObject("FinishCamera", pivot);
      finCamObj_->SetTag("FinishCam");
      // Made inactive before its components are added, so that camera and handler first become
      // active when the trigger switches to them.
      finCamObj_->SetActive(false);
      finCamObj_->SetLocalPosition({10, 5, -10});
      finCam_ = finCamObj_->AddComponent<kr::Camera>();
      finCam_->SetFieldOfView(50);
      handler_ = finCamObj_->AddComponent<FinishCameraHandler>();
      handler_->enum_finishType = FinishType::Dinosaur;
      handler_->mi_maxFOV = 80;
      handler_->mf_zoomSpeed = 2;
      handler_->mf_rotSpeed = 4;
      for (int i = 0; i < 4; ++i) {
        auto* fx = e.CreateObject("Effect" + std::to_string(i), pivot)->AddComponent<kr::ParticleSystem>();
        fx->playOnAwake = false;
        fx->looping = false;
        // Short enough to be over before the next effect is due, yet 0.1 game seconds at half
        // speed still span about 12 frames, so the per-frame polling in EffectStarts sees it.
        fx->duration = 0.1f;
        fx->Stop();  // it played on being added, before playOnAwake was cleared
        effects_.push_back(fx);
        handler_->mpart_arrayEffect.push_back(fx);
      }
      trigger_->mg_finishCamera = finCamObj_;
    }
    w_.Frames(2);
  }
  // mGameState is static and would otherwise carry over into the next test.
  ~FinishFixture() override { StaticVariables::mGameState = eGameState::None; }

  kr::Engine& E() { return w_.E(); }
  // The frame after the forced entry gives the components time to act on it. An ASSERT here ends
  // only this helper, not the calling test.
  void EnterFinish(kr::Collider& who) {
    ASSERT_TRUE(world_->ForceTriggerEnter(*zone_, who));
    w_.Frames(1);
  }
  // Builds a collision with one default contact, so OnCollision can be called directly without
  // moving any bodies.
  kr::Collision Hit(kr::Object* other) {
    kr::Collision c;
    c.other = other;
    c.contacts.push_back(kr::ContactPoint{});
    return c;
  }
  // Game seconds after `from` at which each effect started playing, -1 for one that never did,
  // watched over `realSeconds`.
  std::vector<double> EffectStarts(double from, double realSeconds) {
    // A slot is written once, while it is still negative, so it keeps the first start even if the
    // effect plays on for several frames.
    std::vector<double> at(effects_.size(), -1);
    for (int f = 0; f < static_cast<int>(realSeconds * 60); ++f) {
      w_.Frames(1);
      for (std::size_t i = 0; i < effects_.size(); ++i)
        if (at[i] < 0 && effects_[i]->IsPlaying()) at[i] = E().GetTime().time - from;
    }
    return at;
  }

  test::GameWorld w_;
  kr::PhysicsWorld* world_ = nullptr;
  kr::Camera* gameCam_ = nullptr;
  kr::Object* car_ = nullptr;
  kr::BoxCollider* chassis_ = nullptr;
  VehicleController* vc_ = nullptr;
  kr::Object* finish_ = nullptr;
  kr::BoxCollider* zone_ = nullptr;
  TriggerForFinishCamera* trigger_ = nullptr;
  kr::Object* finCamObj_ = nullptr;
  kr::Camera* finCam_ = nullptr;
  FinishCameraHandler* handler_ = nullptr;
  std::vector<kr::ParticleSystem*> effects_;
};

class NoFinishCameraFixture : public FinishFixture {
 protected:
  // TEST_F constructs its fixture without arguments, so the flag has to be passed by a subclass.
  NoFinishCameraFixture() : FinishFixture(false) {}
};

TEST_F(FinishFixture, ThePlayerEnteringTheFinishSwitchesCamerasOnceAndOnlyThePlayer) {
  kr::Object* other = E().CreateObject("TrafficCar");
  // Placed right at the finish but without the "Player" tag, so the tag alone keeps it from
  // switching the cameras.
  other->SetPosition({0, -50, 60});
  auto* otherBody = other->AddComponent<kr::BoxCollider>();
  EnterFinish(*otherBody);
  EXPECT_TRUE(gameCam_->Enabled());
  EXPECT_FALSE(finCamObj_->ActiveSelf());
  EXPECT_DOUBLE_EQ(E().TimeScale(), 1.0);

  EnterFinish(*chassis_);
  EXPECT_FALSE(gameCam_->Enabled());
  EXPECT_TRUE(finCamObj_->ActiveInHierarchy());
  EXPECT_EQ(FinishCameraHandler::Find(E()), handler_);
  EXPECT_DOUBLE_EQ(E().TimeScale(), FinishCameraHandler::kSlowMotionScale);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);

  // Once the slow motion is over, entering again neither slows the game nor restarts the effects.
  w_.Seconds(3);
  // One game second at half speed takes two real ones, so three are enough for the slow motion to
  // end.
  ASSERT_DOUBLE_EQ(E().TimeScale(), 1.0);
  // The car has to leave first, or the next EnterFinish would not be a new entry.
  ASSERT_TRUE(world_->ForceTriggerExit(*zone_, *chassis_));
  w_.Frames(1);
  // Stopped by hand, so an effect found playing afterwards must have been restarted.
  for (auto* fx : effects_) fx->Stop();
  EnterFinish(*chassis_);
  w_.Seconds(1);
  EXPECT_DOUBLE_EQ(E().TimeScale(), 1.0);
  EXPECT_TRUE(finCamObj_->ActiveInHierarchy());
  for (auto* fx : effects_) EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(FinishFixture, SlowMotionRunsHalfSpeedForOneGameSecondAndAlwaysEndsAtOne) {
  EnterFinish(*chassis_);
  const double t0 = E().GetTime().time;
  w_.Seconds(1.5);  // real seconds: 0.75 game seconds
  EXPECT_DOUBLE_EQ(E().TimeScale(), 0.5);
  EXPECT_NEAR(E().GetTime().time - t0, 0.75, 0.01);
  EXPECT_TRUE(handler_->IsSlowMotion());
  // 0.25 game seconds remain, which take about 0.31 real seconds at 0.8, so the slow motion ends
  // within the next half second. It then sets 1 outright and does not bring back the 0.8.
  E().SetTimeScale(0.8);  // a page changed it in between
  w_.Seconds(0.5);
  EXPECT_DOUBLE_EQ(E().TimeScale(), 1.0);
  EXPECT_FALSE(handler_->IsSlowMotion());
  w_.Seconds(1);
  EXPECT_DOUBLE_EQ(E().TimeScale(), 1.0);
}

TEST_F(FinishFixture, LeavingTheFinishCameraDuringSlowMotionDoesNotLeaveTheGameSlowed) {
  EnterFinish(*chassis_);
  w_.Seconds(0.5);
  ASSERT_DOUBLE_EQ(E().TimeScale(), 0.5);
  // The scale is checked with no frame in between: deactivating has to restore it at once, because
  // an inactive handler cannot count down the rest.
  finCamObj_->SetActive(false);
  EXPECT_DOUBLE_EQ(E().TimeScale(), 1.0);
  // Hiding it once the slow motion has ended leaves a page's time scale alone.
  finCamObj_->SetActive(true);
  w_.Seconds(3);
  // A pause must survive hiding the camera, so the handler may reset the scale only while its own
  // slow motion is running.
  E().SetTimeScale(0);
  finCamObj_->SetActive(false);
  EXPECT_DOUBLE_EQ(E().TimeScale(), 0.0);
}

TEST_F(FinishFixture, EffectsOfADinosaurPlayEveryHalfGameSecondInOrder) {
  EnterFinish(*chassis_);
  // EnterFinish has already run one frame, so its deltaTime is taken off to get the moment of
  // entry. Four real seconds cover about three game seconds, enough for the last effect at 2.0,
  // which comes about three real seconds after the entry.
  const std::vector<double> at = EffectStarts(E().GetTime().time - E().GetTime().deltaTime, 4);
  const double want[] = {0.5, 1.0, 1.5, 2.0};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(at[i], want[i], 0.02) << "effect " << i;
}

TEST_F(FinishFixture, FinishTypeNoneSwitchesTheCameraButPlaysNoEffect) {
  handler_->enum_finishType = FinishType::None;
  EnterFinish(*chassis_);
  EXPECT_FALSE(gameCam_->Enabled());
  EXPECT_TRUE(finCamObj_->ActiveInHierarchy());
  // Measured from 0, any real start gives a time that is not negative, so a value below 0 means
  // the effect never played.
  for (double t : EffectStarts(0, 3)) EXPECT_LT(t, 0);
}

TEST_F(FinishFixture, AFinishThatKeepsTheFollowCameraPlaysNeitherSwitchNorEffects) {
  trigger_->bChangeCameraPoint = false;
  EnterFinish(*chassis_);
  EXPECT_TRUE(gameCam_->Enabled());
  EXPECT_FALSE(finCamObj_->ActiveSelf());
  EXPECT_DOUBLE_EQ(E().TimeScale(), 1.0);
  // The level still counts as ended: the state changes even when the camera stays.
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  for (double t : EffectStarts(0, 3)) EXPECT_LT(t, 0);
}

// A finish body hit plays the effects whether or not the camera switched; the routine runs on the
// vehicle and holds its own copy, so it carries on when the finish camera is gone.
TEST_F(FinishFixture, AFinishBodyHitPlaysTheEffectsEvenAfterTheCameraIsDestroyed) {
  vc_->OnCollision(Hit(finish_));
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  EXPECT_TRUE(gameCam_->Enabled());
  E().Destroy(finCamObj_);
  E().Destroy(&effects_[3]->GetObject());
  effects_.pop_back();  // destroyed with its object: nothing of it may be read from here on
  // The camera never switched, so there is no slow motion and three real seconds are three game
  // seconds.
  const std::vector<double> at = EffectStarts(E().GetTime().time - E().GetTime().deltaTime, 3);
  EXPECT_NEAR(at[0], 0.5, 0.02);
  EXPECT_NEAR(at[2], 1.5, 0.02);
  EXPECT_EQ(FinishCameraHandler::Find(E()), nullptr);
}

TEST_F(FinishFixture, TheFinishCameraTurnsTowardsThePlayerAndWidensItsView) {
  EnterFinish(*chassis_);
  // Six seconds let both the turn and the zoom from 50 to 80 degrees settle, slow motion included.
  w_.Seconds(6);
  const kr::Vec3 to = (car_->Position() - finCamObj_->Position()).Normalized();
  EXPECT_NEAR(kr::Dot(finCamObj_->Forward(), to), 1, 1e-3);
  EXPECT_NEAR(finCam_->FieldOfView(), 80, 0.1);
  EXPECT_GT(finCam_->FieldOfView(), 50);
}

TEST_F(NoFinishCameraFixture, AFinishWithoutAFinishCameraIsSkipped) {
  EXPECT_EQ(FinishCameraHandler::Find(E()), nullptr);
  EnterFinish(*chassis_);
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  EXPECT_TRUE(E().Log().Contains("---- Calling LC"));
  EXPECT_TRUE(gameCam_->Enabled());  // nothing to switch to: the follow camera stays on
  EXPECT_DOUBLE_EQ(E().TimeScale(), 1.0);
  // The entry has already set None; putting GamePlay back shows that the hit sets it as well.
  StaticVariables::mGameState = eGameState::GamePlay;
  vc_->OnCollision(Hit(finish_));
  EXPECT_EQ(StaticVariables::mGameState, eGameState::None);
  // Runs on so that anything the hit started gets its frames with no finish camera to work on.
  w_.Seconds(1);
}

}  // namespace
}  // namespace kickramp
