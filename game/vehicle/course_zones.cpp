/*
 * Carries the top speed and the changed flag from one zone to the next through RetuneEngine, so
 * the result depends on the order in which zones are entered.
 */
#include "game/vehicle/course_zones.h"

#include "game/vehicle/zone_rules.h"

namespace kickramp::zones {

void TopSpeedModel::Enter(std::string_view zone) {
  const ZoneRule* rule = MatchZone(zone);
  if (!rule) return;
  EngineTuning tuning{.topSpeed = kmh};
  RetuneEngine(rule->zone, tuning, speedChanged);
  kmh = tuning.topSpeed;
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
