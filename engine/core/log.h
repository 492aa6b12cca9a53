// Logging: information, warning and error lines of free text.
// One Logger per running game (owned by the Engine); modules that live outside an Engine (tools,
// tests) make their own. Lines go to stderr (at or above the level), to a log file when one is
// opened, and always to a ring buffer that tests and scripts read.
#pragma once

#include <cstddef>
#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kr {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

// "info", "warning"/"warn", "error", "off"; returns false when the name is unknown.
bool ParseLogLevel(std::string_view name, LogLevel& out);
const char* LogLevelName(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
  long long frame;  // engine frame count when logged, -1 outside a frame loop
};

class Logger {
 public:
  explicit Logger(std::size_t ringCapacity = 4096);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  // Lines below this level are not printed to stderr (the ring buffer and the file keep them all).
  void SetConsoleLevel(LogLevel level) { console_level_ = level; }
  LogLevel ConsoleLevel() const { return console_level_; }
  // Opens (appends to) a log file; returns false and logs a warning when it cannot be opened.
  bool OpenFile(const std::string& path);
  void SetFrameSource(const long long* frameCounter) { frame_ = frameCounter; }

  // Copies of the buffered lines, oldest first. Thread safe (net and video workers may log).
  std::vector<LogLine> Lines() const;
  // True when some buffered line contains `needle`.
  bool Contains(std::string_view needle) const;
  std::size_t CountContaining(std::string_view needle) const;
  void ClearRing();

 private:
  mutable std::mutex mutex_;
  std::deque<LogLine> ring_;
  std::size_t capacity_;
  LogLevel console_level_ = LogLevel::Warning;
  std::ofstream file_;
  const long long* frame_ = nullptr;
};

}  // namespace kr
