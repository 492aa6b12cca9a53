/*
 * Sends a line to stderr if it reaches the console level, to the log file if one is open, and to a
 * ring that drops its oldest lines beyond capacity. One mutex covers all three, and the readers
 * take it too while they copy or scan the ring.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace kr {

// Matching is exact and case-sensitive; an unknown name leaves out untouched.
bool ParseLogLevel(std::string_view n, LogLevel& out) {
  if (n == "info") out = LogLevel::Info;
  else if (n == "warning" || n == "warn") out = LogLevel::Warning;
  else if (n == "error") out = LogLevel::Error;
  else if (n == "off") out = LogLevel::Off;
  else return false;
  return true;
}

const char* LogLevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Off: return "off";
  }
  return "?";
}

Logger::Logger(std::size_t cap) : capacity_(cap) {}
Logger::~Logger() = default;

void Logger::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  long long frame = frame_ ? *frame_ : -1;
  // Off is the highest level, so a line written at Off would pass the first test alone.
  if (level >= console_level_ && console_level_ != LogLevel::Off) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
  }
  if (file_.is_open()) {
    file_ << '[' << LogLevelName(level) << "] " << text << '\n';
    file_.flush();
  }
  ring_.push_back(LogLine{level, std::string(text), frame});
  while (ring_.size() > capacity_) ring_.pop_front();
}

bool Logger::OpenFile(const std::string& path) {
  {
    // The lock must end with this block: Warning() goes through Write, which takes the same
    // non-recursive mutex and would deadlock.
    std::lock_guard lock(mutex_);
    file_.open(path, std::ios::app);
    if (file_.is_open()) return true;
  }
  Warning("cannot open log file " + path);
  return false;
}

std::vector<LogLine> Logger::Lines() const {
  std::lock_guard lock(mutex_);
  return {ring_.begin(), ring_.end()};
}

bool Logger::Contains(std::string_view needle) const { return CountContaining(needle) > 0; }

std::size_t Logger::CountContaining(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& l : ring_)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

void Logger::ClearRing() {
  std::lock_guard lock(mutex_);
  ring_.clear();
}

}  // namespace kr
