#include "app/install.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_service.h"

namespace kr {

bool InstallServices(Engine& engine, const AppOptions& options) {
  // Order matters: services run their frame hooks in the order they are added.
  // --- prefs (first: every other service and component may read preferences) ---
  // An unusable data folder or file is logged by Prefs, which then keeps values for the run only.
  Paths::EnsureDir(engine.GetPaths().data);
  Prefs* prefs = engine.AddService(std::make_unique<Prefs>(engine.GetPaths().data + "/prefs.sqlite", engine.Log()));
  if (options.freshInstall) {
    prefs->DeleteAll();
    engine.Log().Info("prefs: --fresh: every key of " + prefs->DatabasePath() + " was deleted");
  }
  // --- input (BeginFrame: polls events) ---
  // --- net (BeginFrame: delivers finished requests) ---
  // --- physics (PhysicsStep) ---
  // --- tween (Update) ---
  engine.AddService(std::make_unique<TweenService>(engine));
  // --- audio ---
  // --- host, ads ---
  // --- render (EndFrame: draws) ---
  // --- script ---
  (void)engine;
  (void)options;
  return true;
}

}  // namespace kr
