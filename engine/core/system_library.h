// SystemLibrary: a shared library of the system that the engine opens at run time instead of
// linking it, so that a run which never needs it never maps it and the libraries beneath it. It is
// opened when constructed (callers keep one in a function-local static, so that is the first call
// that needs it) and stays open for the life of the process.
#pragma once

#include <string>

namespace kr {

class SystemLibrary {
 public:
  // `file`: the library's file name as the dynamic loader finds it (its soname); `what`: its name
  // in the error, e.g. "libcurl".
  SystemLibrary(const char* file, const char* what);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  // Why it did not open: the library's name and the loader's reason. Empty when loaded.
  const std::string& Error() const { return error_; }

  // The address of function `name`; null when the library is not loaded or lacks it.
  void* Symbol(const char* name) const;
  template <typename F>
  F Resolve(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));
  }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace kr
