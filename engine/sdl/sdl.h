// SDL2 for the engine's window, input and device modules: they include this instead of <SDL.h>.
// The library is loaded on the first SDL call that needs it (engine/sdl/sdl_library.cpp), so a
// run that opens no window does not load it; SDL_WasInit, SDL_QuitSubSystem and SDL_GetError
// answer without loading it.
#pragma once

#include <SDL.h>

namespace kr {

// Whether SDL2 is loaded in this process (by the engine or by a plugin that links it).
bool SdlLoaded();

}  // namespace kr
