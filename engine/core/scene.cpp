/*
 * Turns the text of a JSON scene list into name and file pairs, and translates between a scene's
 * name and its position in the list.
 */
#include "engine/core/scene.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/json_text.h"

namespace kr {

bool SceneList::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the scene list";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path, error);
}

bool SceneList::Parse(const std::string& text, const std::string& path, std::string& error) {
  nlohmann::json j;
  if (std::string why; !ParseJsonText(text, j, why)) {
    error = path + ": " + why;
    return false;
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error = path + ": expected { \"scenes\": [ ... ] }";
    return false;
  }
  // Entries gather in a local list and replace entries_ only after every one has passed, so a
  // failed parse leaves the previous list as it was.
  std::vector<SceneEntry> entries;
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& e = j["scenes"][i];
    if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() || !e["file"].is_string()) {
      error = path + ": scene " + std::to_string(i) + " needs \"name\" and \"file\" strings";
      return false;
    }
    entries.push_back({e["name"].get<std::string>(), e["file"].get<std::string>()});
  }
  entries_ = std::move(entries);
  return true;
}

// The search is linear and the first match wins: of two entries with the same name, the later can
// be reached by index only.
int SceneList::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return int(i);
  return -1;
}

// The pointer leads into entries_, so a later Add or successful Parse can invalidate it.
const SceneEntry* SceneList::At(int index) const {
  if (index < 0 || index >= int(entries_.size())) return nullptr;
  return &entries_[index];
}

}  // namespace kr
