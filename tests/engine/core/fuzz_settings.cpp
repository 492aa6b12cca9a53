// Fuzz target of the settings reader (clang's libFuzzer): any bytes as the settings file must give
// settings or an error with the file and line, and every key read back, never a crash or a hang.
//
// From the repository root, with a new folder for the corpus it grows:
//   fuzz_settings NEW_DIR tests/engine/core/settings_seeds
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kr::Logger log;
  static const bool quiet = (log.SetConsoleLevel(kr::LogLevel::Off), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  kr::Settings s;
  s.SetLogger(&log);
  std::string error;
  if (!s.LoadString(text, "settings.toml", error)) {
    if (error.rfind("settings.toml:", 0) != 0) __builtin_trap();  // the error names the file and line
    return 0;
  }
  for (const auto& [key, value] : s.All()) {
    s.GetInt(key, 0);
    s.GetFloat(key, 0);
    s.GetBool(key, false);
    s.GetString(key, "");
    s.GetIntInRange(key, 2, 1, 8);
  }
  log.ClearRing();
  return 0;
}
