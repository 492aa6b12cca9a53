// The master listener volume follows the stored sound status (`StaticVariables::iSoundStatus`):
// 1 full, 0 silent. The page controllers of the game and menu scenes restore it this way after the
// loading page silenced the game. A run without audio does nothing.
#pragma once

namespace kr {
class Engine;
}

namespace kickramp {

void ApplySoundStatusToListener(kr::Engine& engine);

}  // namespace kickramp
