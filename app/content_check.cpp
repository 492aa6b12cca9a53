/*
 * Folds three sources into one report and one exit code: load errors from the engine, lines the
 * caller already gathered, and the placement check's findings. Each problem is printed as it is
 * known, and the summary counts follow. Errors and findings are counted apart, yet either kind
 * alone makes the result 1.
 */
#include "app/content_check.h"

#include <ostream>

#include "engine/core/engine.h"
#include "engine/core/placement_check.h"

namespace kr {

const std::set<std::string>& PlacementExemptTypes() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const std::set<std::string> exempt = {
  };
  return exempt;
}

int RunContentCheck(Engine& engine, const std::vector<std::string>& moreErrors,
                    const std::vector<std::string>& listedTemplates, std::ostream& out, std::ostream& err) {
  auto errors = engine.CheckContent();
  for (auto& e : errors) err << e.Describe() << "\n";
  for (auto& e : moreErrors) err << e << "\n";
  PlacementReport placement = CheckPlacement(engine, PlacementExemptTypes(), listedTemplates);
  for (const auto& t : placement.unplacedTypes)
    err << "content check: game component " << t << " is placed in no shipped scene, nor in a template one instantiates\n";
  for (const auto& e : placement.unsetReferences) err << e.Describe() << "\n";
  const std::size_t findings = placement.unplacedTypes.size() + placement.unsetReferences.size();
  if (findings)
    err << "content check: " << placement.unplacedTypes.size() << " unplaced type(s), " << placement.unsetReferences.size()
        << " unset required field(s)\n";
  // Two engine errors and one caller line give "3 error(s)"; placement findings are left out of
  // this count.
  if (!errors.empty() || !moreErrors.empty()) {
    err << "content check: " << errors.size() + moreErrors.size() << " error(s)\n";
    return 1;
  }
  if (findings) return 1;
  out << "content check: every scene, template and level loads, every game component is placed\n";
  return 0;
}

}  // namespace kr
