#include "app/install.h"

#include "engine/core/engine.h"

namespace kr {

bool InstallServices(Engine& engine, const AppOptions& options) {
  // Order matters: services run their frame hooks in the order they are added.
  // --- input (BeginFrame: polls events) ---
  // --- net (BeginFrame: delivers finished requests) ---
  // --- physics (PhysicsStep) ---
  // --- tween (Update) ---
  // --- audio ---
  // --- host, ads ---
  // --- render (EndFrame: draws) ---
  // --- script ---
  (void)engine;
  (void)options;
  return true;
}

}  // namespace kr
