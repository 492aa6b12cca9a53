// Settings: one TOML file of tables and keys ("window.width", "net.connect_timeout_s").
// Every key a module reads is documented with its default in docs/settings.md; an absent key
// gives the caller's default, a key of the wrong type gives the default and a warning.
// Scripts and the command line may override keys at run time with Set*.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace kr {

class Logger;

class Settings {
 public:
  using Value = std::variant<long long, double, bool, std::string>;

  Settings() = default;
  // Loads a TOML file. A missing file is not an error (every key has a default); a file that
  // does not parse is: returns false and fills `error` with the file, line and reason.
  bool LoadFile(const std::string& path, std::string& error);
  bool LoadString(const std::string& toml, const std::string& sourceName, std::string& error);

  long long GetInt(const std::string& key, long long def) const;
  double GetFloat(const std::string& key, double def) const;  // ints are read as floats too
  bool GetBool(const std::string& key, bool def) const;
  std::string GetString(const std::string& key, const std::string& def) const;
  // An integer that must lie in [min, max]: a value outside is clamped to the nearer end, with a
  // warning that names the key, the value and what is used.
  long long GetIntInRange(const std::string& key, long long def, long long min, long long max) const;
  bool Has(const std::string& key) const { return values_.count(key) != 0; }

  void SetInt(const std::string& key, long long v) { values_[key] = v; }
  void SetFloat(const std::string& key, double v) { values_[key] = v; }
  void SetBool(const std::string& key, bool v) { values_[key] = v; }
  void SetString(const std::string& key, std::string v) { values_[key] = std::move(v); }

  // Type mismatches are reported here when a logger is attached.
  void SetLogger(Logger* log) { log_ = log; }
  const std::map<std::string, Value>& All() const { return values_; }

 private:
  const Value* Find(const std::string& key) const;
  void Mismatch(const std::string& key, const char* want) const;
  std::map<std::string, Value> values_;
  Logger* log_ = nullptr;
};

}  // namespace kr
