#include "game/vehicle/zone_rules.h"

#include <array>

#include "game/vehicle/course_zones.h"

namespace kickramp {

namespace {

namespace cp = camera_preset;

constexpr std::array kRules{
    ZoneRule{zones::RampEntryCamera, Zone::RampEntryCamera, cp::RampEntry, 1, 2},
    ZoneRule{zones::RampExitCamera, Zone::RampExitCamera, cp::RampExitAndLoop, 0, 0},
    ZoneRule{zones::CircelEntry, Zone::CircelEntry, cp::RampExitAndLoop, 0, 0},
    ZoneRule{zones::CircelExit, Zone::CircelExit, cp::RampExitAndLoop, 0, 0},
    ZoneRule{zones::JumpEntryCamera, Zone::JumpEntryCamera, cp::JumpAndStart, 10, 5},
    ZoneRule{zones::JumpExitCamera, Zone::JumpExitCamera, cp::JumpAndStart, 0, 0},
    ZoneRule{zones::MyChar, Zone::MyChar, -1, 0, 0},
    ZoneRule{zones::LevelFail, Zone::LevelFail, -1, 0, 0},
    ZoneRule{zones::SpeedMax300, Zone::SpeedMax300, cp::Speed300, 0, 0},
    ZoneRule{zones::SpeedMax400, Zone::SpeedMax400, cp::Speed400, 2, 0},
    ZoneRule{zones::SpeedMax350, Zone::SpeedMax350, cp::Speed350, 0, 0},
    ZoneRule{zones::ShowVerticalRamp, Zone::ShowVerticalRamp, cp::VerticalRamp, 0, 0},
    ZoneRule{zones::BoostersOn, Zone::BoostersOn, -1, 0, 0},
    ZoneRule{zones::HeliTrigger, Zone::HeliTrigger, -1, 0, 0},
};

void ScaleEngine(EngineTuning& t, float rpmFactor, float torqueFactor) {
  t.minRpm *= rpmFactor;
  t.maxRpm *= rpmFactor;
  t.engineTorque *= torqueFactor;
}

// How entering a zone retunes the engine (the jump entry has its own rule); zones not listed leave
// it alone. A speed section replaces the whole tuning; the others set the top speed and scale the
// rpm range and the torque. `speedsUp` marks the engine sped up for the next jump entry.
struct Retune {
  Zone zone;
  float topSpeed;  // km/h
  float rpmFactor, torqueFactor;
  bool speedSection, speedsUp;
};
constexpr Retune kRetunes[] = {
    {Zone::RampEntryCamera, 250, 1, 1, false, false},
    {Zone::RampExitCamera, 300, 2, 2, false, true},
    {Zone::CircelEntry, 500, 2, 2, false, true},
    {Zone::CircelExit, 300, 0.5f, 0.5f, false, true},
    {Zone::SpeedMax300, 300, 1, 1, true, true},
    {Zone::SpeedMax400, 400, 1, 1, true, true},
    {Zone::SpeedMax350, 350, 1, 1, true, true},
    {Zone::ShowVerticalRamp, 200, 1, 1, false, true},
};

}  // namespace

std::span<const ZoneRule> ZoneRules() { return kRules; }

const ZoneRule* MatchZone(std::string_view colliderName) {
  for (const ZoneRule& r : kRules)
    if (colliderName.find(r.text) != std::string_view::npos) return &r;
  return nullptr;
}

EngineTuning SpeedSection(float kmh) { return {kmh, 2000, 10000, 6000, 8000}; }

void RetuneEngine(Zone zone, EngineTuning& t, bool& isSpeedChanged) {
  if (zone == Zone::JumpEntryCamera) {
    // The jump entry calms an engine that an earlier zone sped up.
    if (!isSpeedChanged) return;
    isSpeedChanged = false;
    t.topSpeed = 200;
    ScaleEngine(t, 1 / 1.5f, 0.5f);
    return;
  }
  for (const Retune& r : kRetunes) {
    if (r.zone != zone) continue;
    if (r.speedSection) {
      t = SpeedSection(r.topSpeed);
    } else {
      t.topSpeed = r.topSpeed;
      ScaleEngine(t, r.rpmFactor, r.torqueFactor);
    }
    isSpeedChanged = isSpeedChanged || r.speedsUp;
    return;
  }
}

CameraValues ZoneCameraTarget(const ZoneRule& rule, CameraValues preset) {
  return {preset._fDistance + rule.distanceOffset, preset._fHeight + rule.heightOffset};
}

}  // namespace kickramp
