/*
 * Maps the category and orientation values to the names used on the configuration server, and
 * registers both enumerations by name. The strings are part of file addresses and element lookups,
 * so they must match the server's spelling exactly.
 */
#include "game/config/game_category.h"

#include "engine/core/registry.h"

namespace kickramp {

const char* MenuAdFileName(GameCategory category) {
  switch (category) {
    case GameCategory::Driving: return "Driving.xml";
    case GameCategory::Simulation: return "Simulation.xml";
    case GameCategory::Action: return "Action.xml";
    case GameCategory::Racing: return "Racing.xml";
    case GameCategory::Casual: return "Casual.xml";
    case GameCategory::Tapping: return "Tapping.xml";
    case GameCategory::Match3: return "Match3.xml";
    // Leaves the switch for the shared return below, which also serves numbers outside the
    // enumeration.
    case GameCategory::Other: break;
  }
  return "Innovative.xml";
}

const char* OrientationElementName(GameResolution resolution) {
  // Every value other than Portrait counts as landscape.
  return resolution == GameResolution::Portrait ? "Portrait" : "LandScape";
}

// These numbers repeat the enumerators in the header and must change together with them.
KR_REGISTER_ENUM(GameCategory, {{"Driving", 0},
                                {"Simulation", 1},
                                {"Action", 2},
                                {"Racing", 3},
                                {"Casual", 4},
                                {"Tapping", 5},
                                {"Match3", 6},
                                {"Other", 7}});
KR_REGISTER_ENUM(GameResolution, {{"LandScape", 0}, {"Portrait", 1}});

}  // namespace kickramp
