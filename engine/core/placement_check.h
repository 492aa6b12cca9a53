// The placement check: whether the game a player gets holds every game component type, with every
// reference its behaviour needs set. Part of the content check (Engine::CheckContent loads; this
// looks at what was loaded).
//
// What a player can meet: the objects of every scene in the scene list, the templates those
// objects name in asset fields (pop-ups, effects, vehicles), and the templates the code of a type
// met instantiates by path (ComponentType::instantiates), followed until nothing new turns up.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace kr {

struct PlacementReport {
  // Game types (ComponentType::origin "game") that nothing a player meets holds, by name.
  std::vector<std::string> unplacedTypes;
  // Required fields left unset: file (scene or template), object path, "Type.field".
  std::vector<SceneFileError> unsetReferences;
};

// `exempt`: type names that need no placement (engine test types, types only scripts add).
// `listedTemplates`: templates the game instantiates from its own content lists (the vehicle
// list), which count as met. Files that do not load are skipped here; CheckContent reports them.
PlacementReport CheckPlacement(Engine& engine, const std::set<std::string>& exempt,
                               const std::vector<std::string>& listedTemplates = {});

}  // namespace kr
