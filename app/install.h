// Installs the engine services a run needs (physics, input, render, audio, net, ...), in frame
// order. Each module adds its own block to install.cpp.
#pragma once

#include "app/app_options.h"

namespace kr {

class Engine;

// Returns false (after logging why) when a required service cannot start.
bool InstallServices(Engine& engine, const AppOptions& options);

}  // namespace kr
