// VehicleController: the game's part of every drivable vehicle, on the vehicle's root object (tagged
// "Player", with its RigidBody and VehiclePhysicsController).
//
// - Start: finds the follow camera (the object tagged "GameCamera") and its own physics controller,
//   shows `topCharacters` only in levels 2 and 5, and 0.01 s later places itself at the current
//   checkpoint of the level (InstantiateCar).
// - Course zones (trigger volumes named with a zone text, game/vehicle/zone_rules.h) retune the
//   engine and move the camera to a preset of `_cameraVal`; the first matching rule wins.
// - Air time: a jump entry starts it, every frame of play adds the frame time to `Val`, a landing
//   stops it; `Val` is the run's total and is never reset.
// - Finish: a collider tagged "Finish" (entered or hit) while the game state is GamePlay ends play
//   once: the state goes to None.
// - Collisions push light props ("SoccerBall", "BowlingPin") in any state, and during play knock
//   the helicopter away and bounce the vehicle back.
//
// Landing. A car on ray-cast wheels lands on its wheels, and its body may not touch the ground at
// all; so besides a collision of the body, two wheels back on the ground after all four were off it
// count as the landing.
//
// Each vehicle enters a zone once per overlap, however many of its colliders (body, front and back
// markers) are inside it.
//
// The vehicle tells the interface what happens through its events, which the scene wires to the
// HUD (InGameUIHandler): the vehicle holder that builds the vehicles hands every vehicle the
// wiring the scene gives the holder (VehicleListHolder).
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "game/vehicle/camera_values.h"

namespace kr {
class Collider;
class Object;
class ParticleSystem;
class VehiclePhysicsController;
}  // namespace kr

namespace kickramp {

class CameraSmoothFollow;
class FinishCameraHandler;
struct ZoneRule;

class VehicleController : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  kr::Ref<CameraSmoothFollow> _camScript;       // found at start by the tag "GameCamera"
  kr::Ref<kr::VehiclePhysicsController> _scr;   // this vehicle's physics controller, found at start
  int iVehicleNo = 0;
  // Camera presets by index (camera_values.h): each entry is [distance, height] in metres.
  std::vector<kr::Vec2> _cameraVal;
  kr::Ref<kr::Object> _carOpenPos;              // where the driver stands to get in
  kr::Ref<kr::Object> _carDOOR;                 // the door shown during the get-in sequence
  kr::AssetRef obj_CollisionEffect;             // template spawned where the helicopter is hit
  kr::Ref<kr::Object> topCharacters;            // riders, shown only in levels 2 and 5
  kr::Ref<kr::Object> obj_Fire;                 // shown after a fatal fall or a helicopter crash
  std::vector<kr::Ref<kr::ParticleSystem>> mpart_Booster;

  kr::EventList onAirTimeStart;   // a jump entry started the air time
  kr::EventList onAirTime;        // each frame of play in the air; passes the air time `Val` (s)
  kr::EventList onAirTimeEnd;     // the landing that ends it
  kr::EventList onFinish;         // play ended at a finish; passes the delay before the results (s)
  kr::EventList onCharZoneEnter;  // entered a "MyChar" zone; passes `iVehicleNo`
  kr::EventList onCharZoneExit;   // left a "MyChar" zone while the game state is VehicleSelection
  // The events above, for whoever hands a vehicle its wiring.
  static constexpr kr::EventList VehicleController::*kEvents[] = {
      &VehicleController::onAirTimeStart, &VehicleController::onAirTime,       &VehicleController::onAirTimeEnd,
      &VehicleController::onFinish,       &VehicleController::onCharZoneEnter, &VehicleController::onCharZoneExit};

  // Preset `index`; empty (and an error line) when this vehicle's table is shorter.
  std::optional<CameraValues> CameraValue(int index) const;

  void InstantiateCar();
  void BoosterActivated();
  void BoosterDeactivated();
  void AirTimeStart();

  // Read by the results (through the HUD) and by scripts; the registry lists non-const operations.
  float AirTimeVal() { return Val; }
  bool IsStartAirtime() { return isStartAirtime; }
  bool IsSpeedChanged() { return isSpeedChanged; }

  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(kr::Collider& other) override;
  void OnTriggerExit(kr::Collider& other) override;
  void OnCollision(const kr::Collision& collision) override;

 private:
  void ApplyZone(const ZoneRule& rule, kr::Collider& zone);
  void MoveCamera(const ZoneRule& rule);
  void FinishByTrigger(kr::Collider& other);
  void HitHelicopter(const kr::Collision& c);
  void Landed();
  // Counts overlaps per zone collider; true for the first of a collider.
  bool FirstEnter(kr::Collider& zone);
  bool LastExit(kr::Collider& zone);
  void PlayFinishEffects();

  bool isSpeedChanged = false;
  bool CheckForCollisionSounds = false;
  float Val = 0;
  bool isStartAirtime = false;
  bool airborneSinceStart_ = false;  // all four wheels left the ground since the jump started
  kr::Ref<FinishCameraHandler> script_finishCam;  // found on first use and kept

  struct Overlap {
    kr::Ref<kr::Collider> zone;
    int count;
  };
  std::vector<Overlap> overlaps_;
};

}  // namespace kickramp
