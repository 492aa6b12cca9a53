#include "engine/core/system_library.h"

#include <dlfcn.h>

namespace kr {

SystemLibrary::SystemLibrary(const char* file, const char* what) {
  // Local: the library's own names do not join the process's global look-up scope.
  handle_ = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error_ = std::string("cannot load ") + what + ": " + (why ? why : file);
  }
}

void* SystemLibrary::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace kr
