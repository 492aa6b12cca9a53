// kickramp --check-content: every scene and template loads, every game component type is placed
// where a player meets it, and every required reference is set.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace kr {

class Engine;

// Game component types that need no place in a shipped scene, each with the reason.
const std::set<std::string>& PlacementExemptTypes();

// Prints errors and findings to `err`, the verdict to `out`; returns the exit code. `moreErrors`:
// errors of checks the game makes itself (the level list), one line each.
// `listedTemplates`: templates the game instantiates from its content lists (the vehicle list).
int RunContentCheck(Engine& engine, const std::vector<std::string>& moreErrors,
                    const std::vector<std::string>& listedTemplates, std::ostream& out, std::ostream& err);

}  // namespace kr
