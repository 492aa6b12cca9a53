// The course zones as the player vehicle sees them: which zone a trigger is, how it retunes the
// engine and which camera preset it asks for.
//
// A zone is recognised by a substring of the entering collider's name; the rules are tried in table
// order and the first one whose text the name contains wins ("JumpEntryCamera_2" is a jump entry,
// a name holding two zone texts is the earlier rule's zone).
//
// Retuning is cumulative: ramp, loop and jump zones multiply the values in force when the vehicle
// enters them; speed sections set absolute values. `isSpeedChanged` remembers that something sped
// the engine up, so that the next jump entry calms it down again.
#pragma once

#include <span>
#include <string_view>

#include "game/vehicle/camera_values.h"

namespace kickramp {

// The tuning values of the vehicle physics controller that zones write. Speeds in km/h, rpm in
// revolutions per minute, torques in newton-metres.
struct EngineTuning {
  float topSpeed = 0;
  float minRpm = 0;
  float maxRpm = 0;
  float engineTorque = 0;
  float brakeTorque = 0;
  bool operator==(const EngineTuning&) const = default;
};

enum class Zone {
  None,
  RampEntryCamera,
  RampExitCamera,
  CircelEntry,
  CircelExit,
  JumpEntryCamera,
  JumpExitCamera,
  MyChar,
  LevelFail,
  SpeedMax300,
  SpeedMax400,
  SpeedMax350,
  ShowVerticalRamp,
  BoostersOn,
  HeliTrigger,
};

struct ZoneRule {
  std::string_view text;  // what the collider name must contain
  Zone zone;
  int cameraPreset;       // index into the vehicle's presets; -1 leaves the camera alone
  float distanceOffset;   // metres added to the preset's distance
  float heightOffset;     // metres added to the preset's height
};

// Every rule, in the order they are tried.
std::span<const ZoneRule> ZoneRules();

// The first rule whose text `colliderName` contains; null when the collider is no zone.
const ZoneRule* MatchZone(std::string_view colliderName);

// The engine part of `zone`'s rule, applied to the values in force.
void RetuneEngine(Zone zone, EngineTuning& tuning, bool& isSpeedChanged);

// A speed section of `kmh`: absolute values, whatever was in force.
EngineTuning SpeedSection(float kmh);

// The camera distance and height `rule` asks for, from the vehicle's preset of its index.
CameraValues ZoneCameraTarget(const ZoneRule& rule, CameraValues preset);

}  // namespace kickramp
