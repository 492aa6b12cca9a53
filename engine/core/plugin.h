// Plugins: the parts of the engine that stand on large libraries (FFmpeg for video, SDL_mixer for
// the sound card, libnotify for desktop notifications) are built as modules of their own,
// libkickramp-<name>.so, and loaded the first time they are used. A run that never plays a video or
// a sound does not map those libraries and the hundred-odd libraries they pull in, which is most of
// what a headless start used to cost. A plugin is built with its libraries by the same build, so
// only a broken installation lacks one, and then the load reports which file or library is missing.
#pragma once

#include <string>

// Marks the one entry point a plugin exports; everything else in it stays hidden.
#define KR_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace kr {

// The address of `symbol` in plugin `name`, loaded from the running executable's folder, else from
// the build's plugin folder (tests and benchmarks run from other folders), else from the system's
// library path. The plugin stays loaded
// for the life of the process; a second call finds it loaded. Null with `error` naming the file
// and the loader's reason (a missing plugin, a library it needs that is not installed).
void* FindPluginSymbol(const std::string& name, const char* symbol, std::string& error);

}  // namespace kr
