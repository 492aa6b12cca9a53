/*
 * Turns the vehicle's trigger, collision and step callbacks into engine retuning, camera moves,
 * state changes and events. Trigger entries are first reduced to one per zone collider, then
 * matched to a zone rule by name, and after that tested on their own against the Finish tag. A
 * jump entry opens the air time, frames of play add to it, and either a wheel touchdown or a body
 * collision closes it through Landed. The shared game state gates the finish and the air-time
 * count; finishing sets it to None before the event goes out, so a later finish contact does
 * nothing.
 */
#include "game/vehicle/vehicle_controller.h"

#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/audio/sounds_handler.h"
#include "game/camera/camera_smooth_follow.h"
#include "game/camera/finish_camera_handler.h"
#include "game/camera/trigger_for_finish_camera.h"
#include "game/state/game_enums.h"
#include "game/session/level_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/static_variables.h"
#include "game/vehicle/zone_reaction.h"
#include "game/vehicle/zone_rules.h"

namespace kickramp {

namespace {

constexpr double kPlaceDelaySeconds = 0.01;
constexpr float kLandingAirTime = 0.1f;      // seconds; shorter hops are not a landing
constexpr float kPropPushPerVelocity = 100;  // N per m/s of this vehicle's velocity
constexpr float kHeliPushPerVelocity = 20;
constexpr float kHeliBounce = -0.5f;         // this vehicle's velocity after hitting the helicopter
constexpr int kLandingWheels = 2;
// Seconds from the end of play to the results page: after a finish zone, after a finish body hit.
constexpr float kFinishTriggerResultsDelay = 3.5f;
constexpr float kFinishBodyResultsDelay = 1.5f;

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool InPlay() { return StaticVariables::mGameState == eGameState::GamePlay; }

// Pushes `o` with `force` at `at` over the next physics step, giving it a body first when it has none.
void Push(kr::Object& o, kr::Vec3 force, kr::Vec3 at) {
  // A body added here stays on the object, so a prop that had none remains a physics object after
  // its first hit.
  auto* body = o.GetComponent<kr::RigidBody>();
  if (!body) body = o.AddComponent<kr::RigidBody>();
  body->AddForceAtPosition(force, at);
}

}  // namespace

// The finish camera's effects run as a routine on the vehicle; a scene without one skips them.
void VehicleController::PlayFinishEffects() {
  // The handler is kept once found; while there is none, each finish searches again and starts no
  // routine.
  if (!script_finishCam) script_finishCam = FinishCameraHandler::Find(GetEngine());
  if (const FinishCameraHandler* fin = script_finishCam.Get()) StartRoutine(fin->PlayEffectAnimation());
}

// The kind given to Passes has to agree with the value handed to Invoke: a float for the air time
// and the finish delay, an int for the vehicle number.
KR_REGISTER_COMPONENT(VehicleController) {
  KR_FIELDS(_camScript, _scr, iVehicleNo, _cameraVal, _carOpenPos, _carDOOR, obj_CollisionEffect);
  KR_REQUIRED_FIELDS(topCharacters, obj_Fire);
  KR_FIELDS(mpart_Booster, onAirTimeStart);
  KR_FIELD(onAirTime).Passes(kr::ArgKind::Float);
  KR_FIELD(onAirTimeEnd);
  KR_FIELD(onFinish).Passes(kr::ArgKind::Float);
  KR_FIELD(onCharZoneEnter).Passes(kr::ArgKind::Int);
  KR_FIELDS(onCharZoneExit, CheckForCollisionSounds, Val, isSpeedChanged, isStartAirtime, script_finishCam);
  KR_OPS(InstantiateCar, BoosterActivated, BoosterDeactivated, AirTimeStart, AirTimeVal, IsStartAirtime,
         IsSpeedChanged);
}

std::optional<CameraValues> VehicleController::CameraValue(int index) const {
  // The sign is tested first because a negative index cast to size_t would turn into a huge
  // number. With 7 presets, 0 to 6 pass, and 7 gives the error line and an empty result.
  if (index < 0 || static_cast<std::size_t>(index) >= _cameraVal.size()) {
    Log().Error("VehicleController on " + GetObject().Path() + ": no camera preset " + std::to_string(index) +
                " in _cameraVal (" + std::to_string(_cameraVal.size()) + " presets)");
    return std::nullopt;
  }
  const kr::Vec2 v = _cameraVal[static_cast<std::size_t>(index)];
  return CameraValues{v.x, v.y};
}

void VehicleController::OnStart() {
  kr::Engine& e = GetEngine();
  // A follow camera found by tag replaces a reference set beforehand, which stays only if the
  // search fails. The physics controller below works the other way round: it is searched for only
  // when none was set.
  if (kr::Object* cam = e.FindWithTag("GameCamera"))
    if (auto* follow = cam->GetComponent<CameraSmoothFollow>()) _camScript = follow;
  if (!_scr) _scr = GetObject().GetComponentInChildren<kr::VehiclePhysicsController>(true);
  if (!_scr)
    Log().Warning("VehicleController on " + GetObject().Path() + ": no vehicle physics controller; zones cannot retune it");
  if (kr::Object* riders = topCharacters.Get()) {
    const int level = StaticVariables::iCurrentLevel(PlayerPrefs(e));
    riders->SetActive(level == 2 || level == 5);
  }
  Invoke(&VehicleController::InstantiateCar, kPlaceDelaySeconds);
}

// Without a level manager the vehicle quietly stays where it is; a manager that lacks the current
// checkpoint gives an error line instead.
void VehicleController::InstantiateCar() {
  LevelManager* lm = LevelManager::_instance.Get();
  if (!lm) return;
  kr::Object* cp = lm->CurrentCheckPointObject();
  if (!cp) {
    Log().Error("VehicleController: " + lm->GetObject().Path() + " has no checkpoint " +
                std::to_string(LevelManager::currentCheckPoint) + " to start at (checkPoints holds " +
                std::to_string(lm->checkPoints.size()) + ")");
    return;
  }
  kr::Object& self = GetObject();
  // The checkpoint's local values are copied, so this relies on the parents of both objects having
  // the same world transform.
  self.SetLocalPosition(cp->LocalPosition());
  self.SetLocalEulerAngles(cp->LocalEulerAngles());
  // Placed, not thrown: whatever the body gathered before the placement is dropped.
  if (auto* body = self.GetComponent<kr::RigidBody>()) {
    body->SetVelocity({});
    body->SetAngularVelocity({});
  }
}

void VehicleController::BoosterActivated() {
  for (auto& p : mpart_Booster)
    if (kr::ParticleSystem* ps = p.Get()) ps->Play();
}

void VehicleController::BoosterDeactivated() {
  for (auto& p : mpart_Booster)
    if (kr::ParticleSystem* ps = p.Get(); ps && ps->IsPlaying()) ps->Stop();
}

// Clearing the flag means a wheel landing counts only after the wheels have left the ground
// following this call. Val is left alone: a jump of 1.2 s and then one of 0.8 s end at 2.0 s.
void VehicleController::AirTimeStart() {
  onAirTimeStart.Invoke(&Log());
  isStartAirtime = true;
  airborneSinceStart_ = false;
}

void VehicleController::OnFrame() {
  // Counting stops as soon as the state leaves GamePlay, even with the vehicle still in the air,
  // so a finish in mid-jump freezes the total.
  if (!isStartAirtime || !InPlay()) return;
  Val += static_cast<float>(GetEngine().GetTime().deltaTime);
  onAirTime.Invoke(&Log(), kr::Value(Val));
}

// Detects a landing on the wheels. Grounded counts of 4, 2, 0, 1, 2 after a jump entry call Landed
// only at the last one: the first 2 comes before the vehicle was airborne, and a single wheel is
// not enough.
void VehicleController::OnPhysicsStep() {
  if (!isStartAirtime) return;
  kr::VehiclePhysicsController* scr = _scr.Get();
  if (!scr || !scr->Rig()) return;
  const int grounded = scr->GroundedWheels();
  if (grounded == 0) {
    airborneSinceStart_ = true;
  } else if (airborneSinceStart_ && grounded >= kLandingWheels) {
    airborneSinceStart_ = false;
    Landed();
  }
}

// Also drops entries whose collider no longer exists, since a destroyed zone may never report its
// exit. If the body and then the front marker enter one zone, the first call stores a count of 1
// and returns true, the second raises it to 2 and returns false.
bool VehicleController::FirstEnter(kr::Collider& zone) {
  for (auto it = overlaps_.begin(); it != overlaps_.end();) {
    if (!it->zone) {
      it = overlaps_.erase(it);
    } else if (it->zone.Get() == &zone) {
      ++it->count;
      return false;
    } else {
      ++it;
    }
  }
  overlaps_.push_back({&zone, 1});
  return true;
}

// Counterpart of FirstEnter: a count of 2 drops to 1 and returns false, then to 0, which removes
// the entry and returns true. An exit from a zone that is not tracked returns false, so it causes
// no event.
bool VehicleController::LastExit(kr::Collider& zone) {
  for (auto it = overlaps_.begin(); it != overlaps_.end(); ++it)
    if (it->zone.Get() == &zone) {
      if (--it->count > 0) return false;
      overlaps_.erase(it);
      return true;
    }
  return false;
}

// The finish test runs whether or not a zone rule matched, because it goes by the object's tag and
// not by the collider's name.
void VehicleController::OnTriggerEnter(kr::Collider& other) {
  if (!FirstEnter(other)) return;
  if (const ZoneRule* rule = MatchZone(other.Name())) ApplyZone(*rule, other);
  FinishByTrigger(other);
}

void VehicleController::OnTriggerExit(kr::Collider& other) {
  if (!LastExit(other)) return;
  // Leaving is reported only during vehicle selection, whereas entering a MyChar zone is reported
  // in any state.
  if (Contains(other.Name(), "MyChar") && StaticVariables::mGameState == eGameState::VehicleSelection) {
    onCharZoneExit.Invoke(&Log());
  }
}

// Runs the zone's own action first, then the engine retuning, the camera move and, for a jump
// entry, the start of the air time. Only the LevelFail fire depends on play being on; the other
// steps run in any game state.
void VehicleController::ApplyZone(const ZoneRule& rule, kr::Collider& zone) {
  switch (rule.zone) {
    case Zone::CircelExit:
      if (CameraSmoothFollow* cam = _camScript.Get())
        cam->ChangeModeOfCamera(CameraSmoothFollow::eCameraMode::MoveCamera);
      break;
    case Zone::MyChar:
      Log().Info("---- Char Triggered");
      onCharZoneEnter.Invoke(&Log(), kr::Value(iVehicleNo));
      break;
    case Zone::LevelFail:
      if (InPlay())
        if (kr::Object* fire = obj_Fire.Get()) fire->SetActive(true);
      break;
    case Zone::ShowVerticalRamp:
      GetEngine().Destroy(&zone.GetObject());
      break;
    case Zone::BoostersOn:
      BoosterActivated();
      break;
    case Zone::HeliTrigger:
      if (kr::Object* heli = zone.GetObject().Parent())
        if (auto* reaction = heli->GetComponent<ZoneReaction>()) reaction->OnVehicleEnteredZone();
      break;
    default:
      break;
  }
  if (kr::VehiclePhysicsController* scr = _scr.Get()) {
    // RetuneEngine works on a plain copy of the five figures, so each one has to be read here and
    // written back below; a figure added to EngineTuning needs both.
    EngineTuning t{scr->topSpeed, scr->minRpm, scr->maxRpm, scr->engineTorque, scr->brakeTorque};
    RetuneEngine(rule.zone, t, isSpeedChanged);
    scr->topSpeed = t.topSpeed;
    scr->minRpm = t.minRpm;
    scr->maxRpm = t.maxRpm;
    scr->engineTorque = t.engineTorque;
    scr->brakeTorque = t.brakeTorque;
  } else {
    // Without a physics controller the rule still runs on a throwaway tuning, so that
    // isSpeedChanged is handled the same way.
    EngineTuning unused;
    RetuneEngine(rule.zone, unused, isSpeedChanged);
  }
  MoveCamera(rule);
  if (rule.zone == Zone::JumpEntryCamera) {
    CheckForCollisionSounds = true;
    AirTimeStart();
  }
}

// A negative preset marks a rule that leaves the camera alone. The camera is checked before the
// preset is looked up, so a scene without a follow camera logs no preset error.
void VehicleController::MoveCamera(const ZoneRule& rule) {
  if (rule.cameraPreset < 0) return;
  CameraSmoothFollow* cam = _camScript.Get();
  if (!cam) return;
  const std::optional<CameraValues> preset = CameraValue(rule.cameraPreset);
  if (!preset) return;
  const CameraValues want = ZoneCameraTarget(rule, *preset);
  cam->UpdateCameraDistanceVal(want.fDistance());
  cam->UpdateCameraHeightVal(want.fHeight());
}

void VehicleController::FinishByTrigger(kr::Collider& other) {
  if (other.GetObject().Tag() != "Finish" || !InPlay()) return;
  Log().Info("---- Calling LC");
  // A finish whose TriggerForFinishCamera keeps the follow camera plays no finish effects either.
  const auto* keep = other.GetObject().GetComponent<TriggerForFinishCamera>();
  if (!keep || keep->bChangeCameraPoint) PlayFinishEffects();
  // The state changes before the event, so listeners already see play as ended and another finish
  // collider fails the InPlay test.
  StaticVariables::mGameState = eGameState::None;
  onFinish.Invoke(&Log(), kr::Value(kFinishTriggerResultsDelay));
}

// Props are pushed before the play check, so they react in any state. The push scales with this
// vehicle's velocity: at 10 m/s a ball gets 1000 N at the first contact point.
void VehicleController::OnCollision(const kr::Collision& c) {
  kr::Object* other = c.other;
  if (!other) return;
  const std::string& name = other->Name();
  if (Contains(name, "SoccerBall") || Contains(name, "BowlingPin")) {
    auto* body = GetComponent<kr::RigidBody>();
    const kr::Vec3 v = body ? body->Velocity() : kr::Vec3{};
    Push(*other, v * kPropPushPerVelocity, c.contacts.front().point);
  }
  // Tested once for everything below: after a finish hit has set the state to None, Landed still
  // runs for this same collision and can close the air time.
  if (!InPlay()) return;
  if (other->Tag() == "Finish") {
    PlayFinishEffects();
    StaticVariables::mGameState = eGameState::None;
    onFinish.Invoke(&Log(), kr::Value(kFinishBodyResultsDelay));
    Log().Info("---- finish body hit");
  } else if (Contains(name, "Helicopter")) {
    HitHelicopter(c);
  }
  Landed();
}

void VehicleController::HitHelicopter(const kr::Collision& c) {
  if (kr::Object* fire = obj_Fire.Get()) fire->SetActive(true);
  const kr::Vec3 at = c.contacts.front().point;
  if (!obj_CollisionEffect.Empty()) GetEngine().Instantiate(obj_CollisionEffect.path, at, kr::Quat::Identity());
  auto* body = GetComponent<kr::RigidBody>();
  if (!body) return;
  // The push has to read the velocity before the next line reverses it. At 20 m/s the helicopter
  // gets 400 N forward and the vehicle leaves at 10 m/s backward.
  Push(*c.other, body->Velocity() * kHeliPushPerVelocity, at);
  body->SetVelocity(body->Velocity() * kHeliBounce);
}

// Reached from wheel landings and from every body collision during play. Clearing isStartAirtime
// first keeps a second contact from sending onAirTimeEnd again.
void VehicleController::Landed() {
  if (Val > kLandingAirTime && isStartAirtime) {
    isStartAirtime = false;
    onAirTimeEnd.Invoke(&Log());
    return;
  }
  // The call that ends the air time returns above with this flag still set, so the hit sound comes
  // with the next body collision in play, once per jump entry.
  if (CheckForCollisionSounds) {
    CheckForCollisionSounds = false;
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::ArrowHit);
  }
}

}  // namespace kickramp
