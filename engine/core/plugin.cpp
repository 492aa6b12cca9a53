#include "engine/core/plugin.h"

#include <dlfcn.h>

#include <filesystem>

namespace kr {

namespace {

std::string ExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

void* FindPluginSymbol(const std::string& name, const char* symbol, std::string& error) {
  const std::string file = "libkickramp-" + name + ".so";
  std::string looked;
  for (const std::string& dir : {ExecutableFolder(), std::string(KR_PLUGIN_DIR)}) {
    if (dir.empty()) continue;
    const std::string path = dir + "/" + file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      looked += (looked.empty() ? "" : ", ") + dir;
      continue;
    }
    // Lazy binding: a plugin resolves only the functions a run calls. Local: its libraries' names
    // do not join the game's own look-up scope.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      error = "cannot load " + path + ": " + (why ? why : "unknown reason");
      return nullptr;
    }
    void* address = dlsym(handle, symbol);
    if (!address) {
      error = path + " has no entry point " + symbol + " (a plugin of another build)";
      return nullptr;
    }
    return address;
  }
  // Then where the system's loader looks (LD_LIBRARY_PATH, an installation's library folders, a
  // phone app's native library folder, where the process is no executable of ours).
  void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    error = "the plugin " + file + " is not installed (looked in " + looked + " and the system's library path)";
    return nullptr;
  }
  void* address = dlsym(handle, symbol);
  if (!address) error = file + " has no entry point " + symbol + " (a plugin of another build)";
  return address;
}

}  // namespace kr
