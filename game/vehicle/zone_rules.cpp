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

}  // namespace

std::span<const ZoneRule> ZoneRules() { return kRules; }

const ZoneRule* MatchZone(std::string_view colliderName) {
  for (const ZoneRule& r : kRules)
    if (colliderName.find(r.text) != std::string_view::npos) return &r;
  return nullptr;
}

EngineTuning SpeedSection(float kmh) { return {kmh, 2000, 10000, 6000, 8000}; }

void RetuneEngine(Zone zone, EngineTuning& t, bool& isSpeedChanged) {
  switch (zone) {
    case Zone::RampEntryCamera:
      t.topSpeed = 250;
      break;
    case Zone::RampExitCamera:
      isSpeedChanged = true;
      t.topSpeed = 300;
      ScaleEngine(t, 2, 2);
      break;
    case Zone::CircelEntry:
      isSpeedChanged = true;
      t.topSpeed = 500;
      ScaleEngine(t, 2, 2);
      break;
    case Zone::CircelExit:
      isSpeedChanged = true;
      t.topSpeed = 300;
      ScaleEngine(t, 0.5f, 0.5f);
      break;
    case Zone::JumpEntryCamera:
      if (isSpeedChanged) {
        isSpeedChanged = false;
        t.topSpeed = 200;
        ScaleEngine(t, 1 / 1.5f, 0.5f);
      }
      break;
    case Zone::SpeedMax300:
      t = SpeedSection(300);
      isSpeedChanged = true;
      break;
    case Zone::SpeedMax400:
      t = SpeedSection(400);
      isSpeedChanged = true;
      break;
    case Zone::SpeedMax350:
      t = SpeedSection(350);
      isSpeedChanged = true;
      break;
    case Zone::ShowVerticalRamp:
      isSpeedChanged = true;
      t.topSpeed = 200;
      break;
    case Zone::None:
    case Zone::JumpExitCamera:
    case Zone::MyChar:
    case Zone::LevelFail:
    case Zone::BoostersOn:
    case Zone::HeliTrigger:
      break;
  }
}

CameraValues ZoneCameraTarget(const ZoneRule& rule, CameraValues preset) {
  return {preset._fDistance + rule.distanceOffset, preset._fHeight + rule.heightOffset};
}

}  // namespace kickramp
