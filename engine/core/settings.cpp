/*
 * Turns TOML text into one flat map from dotted keys to typed values and answers typed look-ups
 * from it. Loading parses the whole text first, then Flatten copies its scalars into the map. Each
 * getter goes through Find: an absent key quietly gives the caller's default, while a value of
 * another type gives the default and, with a logger attached, a warning from Mismatch.
 */
#include "engine/core/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace kr {

// Recurses into sub-tables, joining names with dots: width = 1280 under [window] becomes
// "window.width". The exact look-ups keep 2 an integer and 2.0 a float. Arrays and dates match no
// branch and are dropped.
static void Flatten(const toml::table& t, const std::string& prefix, std::map<std::string, Settings::Value>& out) {
  for (const auto& [k, node] : t) {
    std::string key = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
    if (const auto* sub = node.as_table()) {
      Flatten(*sub, key, out);
    } else if (auto i = node.value_exact<int64_t>()) {
      out[key] = static_cast<long long>(*i);
    } else if (auto d = node.value_exact<double>()) {
      out[key] = *d;
    } else if (auto b = node.value_exact<bool>()) {
      out[key] = *b;
    } else if (auto s = node.value_exact<std::string>()) {
      out[key] = *s;
    }
  }
}

bool Settings::LoadString(const std::string& text, const std::string& source, std::string& error) {
  try {
    toml::table t = toml::parse(text, source);
    // Reached only after a full parse, so a syntax error leaves the earlier values as they were. A
    // second load merges: its keys replace equal ones and the rest stay.
    Flatten(t, "", values_);
  } catch (const toml::parse_error& e) {
    std::ostringstream os;
    os << source << ":" << e.source().begin.line << ": " << e.description();
    error = os.str();
    return false;
  }
  return true;
}

bool Settings::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) return true;  // no file: every key keeps its default
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadString(ss.str(), path, error);
}

const Settings::Value* Settings::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void Settings::Mismatch(const std::string& key, const char* want) const {
  if (log_) log_->Warning("settings: key " + key + " is not " + want + "; using its default");
}

long long Settings::GetInt(const std::string& key, long long def) const {
  const Value* v = Find(key);
  if (!v) return def;
  if (auto p = std::get_if<long long>(v)) return *p;
  Mismatch(key, "an integer");
  return def;
}

// The default is clamped too, so it should lie within the range, and min must not exceed max. With
// 0..100, a stored 500 gives 100 and a warning.
long long Settings::GetIntInRange(const std::string& key, long long def, long long min, long long max) const {
  long long v = GetInt(key, def);
  long long clamped = std::clamp(v, min, max);
  if (clamped != v && log_)
    log_->Warning("settings: " + key + " = " + std::to_string(v) + " is outside " + std::to_string(min) + ".." +
                  std::to_string(max) + "; using " + std::to_string(clamped));
  return clamped;
}

double Settings::GetFloat(const std::string& key, double def) const {
  const Value* v = Find(key);
  if (!v) return def;
  if (auto p = std::get_if<double>(v)) return *p;
  // A setting written as 5 reads as 5.0 here; the reverse does not hold, as GetInt rejects 5.0.
  if (auto p = std::get_if<long long>(v)) return double(*p);
  Mismatch(key, "a number");
  return def;
}

bool Settings::GetBool(const std::string& key, bool def) const {
  const Value* v = Find(key);
  if (!v) return def;
  if (auto p = std::get_if<bool>(v)) return *p;
  Mismatch(key, "a boolean");
  return def;
}

std::string Settings::GetString(const std::string& key, const std::string& def) const {
  const Value* v = Find(key);
  if (!v) return def;
  if (auto p = std::get_if<std::string>(v)) return *p;
  Mismatch(key, "a string");
  return def;
}

}  // namespace kr
