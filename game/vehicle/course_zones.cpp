#include "game/vehicle/course_zones.h"

namespace kickramp::zones {

void TopSpeedModel::Enter(std::string_view zone) {
  auto has = [&](std::string_view n) { return zone.find(n) != std::string_view::npos; };
  // The order is the vehicle's: the first rule that matches wins.
  if (has(RampEntryCamera)) {
    kmh = 250;
  } else if (has(RampExitCamera)) {
    kmh = 300;
    speedChanged = true;
  } else if (has(CircelEntry)) {
    kmh = 500;
    speedChanged = true;
  } else if (has(CircelExit)) {
    kmh = 300;
    speedChanged = true;
  } else if (has(JumpEntryCamera)) {
    if (speedChanged) {
      speedChanged = false;
      kmh = 200;
    }
  } else if (has(SpeedMax300)) {
    kmh = 300;
    speedChanged = true;
  } else if (has(SpeedMax400)) {
    kmh = 400;
    speedChanged = true;
  } else if (has(SpeedMax350)) {
    kmh = 350;
    speedChanged = true;
  } else if (has(ShowVerticalRamp)) {
    kmh = 200;
    speedChanged = true;
  }
}

std::optional<std::string_view> SpeedSectionZone(int kmh) {
  switch (kmh) {
    case 300: return SpeedMax300;
    case 350: return SpeedMax350;
    case 400: return SpeedMax400;
    default: return std::nullopt;
  }
}

}  // namespace kickramp::zones
