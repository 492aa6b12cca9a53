#include "game/level/level_list.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/content_list.h"
#include "engine/core/engine.h"

namespace kickramp {

namespace {

using json = nlohmann::json;

bool ReadFamily(const std::string& s, LevelFamily& out) {
  if (s == "session") out = LevelFamily::Session;
  else if (s == "page") out = LevelFamily::Page;
  else if (s == "freeroam") out = LevelFamily::FreeRoam;
  else return false;
  return true;
}

bool ReadFinish(const std::string& s, FinishType& out) {
  if (s == "parking") out = FinishType::None;
  else if (s == "BasketBall") out = FinishType::BasketBall;
  else if (s == "Dinosaur") out = FinishType::Dinosaur;
  else if (s == "Toilet") out = FinishType::Toilet;
  else return false;
  return true;
}

constexpr kr::Color C(float r, float g, float b) { return {r, g, b, 1}; }

}  // namespace

const char* LevelFamilyName(LevelFamily f) {
  switch (f) {
    case LevelFamily::Session: return "session";
    case LevelFamily::Page: return "page";
    case LevelFamily::FreeRoam: return "freeroam";
  }
  return "?";
}

const std::vector<LevelTheme>& LevelThemes() {
  // sky top, horizon, bottom; ambient sky, equator, ground; road, rail.
  static const std::vector<LevelTheme> kThemes = {
      {"Meadow", C(0.18f, 0.38f, 0.8f), C(0.78f, 0.85f, 0.95f), C(0.4f, 0.55f, 0.3f), C(0.5f, 0.55f, 0.65f),
       C(0.4f, 0.42f, 0.45f), C(0.22f, 0.28f, 0.16f), C(0.3f, 0.3f, 0.33f), C(0.85f, 0.85f, 0.88f)},
      {"Desert", C(0.3f, 0.5f, 0.85f), C(0.95f, 0.85f, 0.65f), C(0.8f, 0.65f, 0.4f), C(0.62f, 0.58f, 0.5f),
       C(0.55f, 0.48f, 0.36f), C(0.4f, 0.3f, 0.18f), C(0.45f, 0.38f, 0.3f), C(0.9f, 0.8f, 0.6f)},
      {"Snow", C(0.45f, 0.6f, 0.85f), C(0.92f, 0.95f, 1.0f), C(0.9f, 0.92f, 0.96f), C(0.65f, 0.7f, 0.8f),
       C(0.6f, 0.63f, 0.7f), C(0.55f, 0.57f, 0.62f), C(0.35f, 0.37f, 0.42f), C(0.2f, 0.35f, 0.8f)},
      {"Dusk", C(0.25f, 0.15f, 0.4f), C(0.95f, 0.55f, 0.35f), C(0.35f, 0.2f, 0.25f), C(0.5f, 0.4f, 0.3f),
       C(0.45f, 0.32f, 0.28f), C(0.2f, 0.15f, 0.15f), C(0.28f, 0.25f, 0.28f), C(0.95f, 0.65f, 0.3f)},
      {"Night", C(0.02f, 0.03f, 0.1f), C(0.12f, 0.16f, 0.3f), C(0.05f, 0.05f, 0.08f), C(0.22f, 0.25f, 0.38f),
       C(0.16f, 0.18f, 0.26f), C(0.08f, 0.08f, 0.1f), C(0.22f, 0.22f, 0.26f), C(0.2f, 0.9f, 0.95f)},
      {"Canyon", C(0.25f, 0.45f, 0.8f), C(0.9f, 0.7f, 0.55f), C(0.6f, 0.3f, 0.18f), C(0.58f, 0.5f, 0.45f),
       C(0.5f, 0.38f, 0.3f), C(0.35f, 0.18f, 0.1f), C(0.36f, 0.28f, 0.24f), C(0.75f, 0.35f, 0.2f)},
      {"Coast", C(0.1f, 0.45f, 0.85f), C(0.75f, 0.9f, 0.98f), C(0.1f, 0.4f, 0.6f), C(0.5f, 0.6f, 0.7f),
       C(0.42f, 0.5f, 0.55f), C(0.2f, 0.3f, 0.35f), C(0.32f, 0.33f, 0.36f), C(0.95f, 0.95f, 0.95f)},
      {"Forest", C(0.2f, 0.4f, 0.6f), C(0.65f, 0.78f, 0.7f), C(0.15f, 0.3f, 0.15f), C(0.42f, 0.52f, 0.45f),
       C(0.32f, 0.4f, 0.32f), C(0.12f, 0.2f, 0.1f), C(0.27f, 0.28f, 0.26f), C(0.6f, 0.45f, 0.25f)},
      {"City", C(0.3f, 0.4f, 0.55f), C(0.7f, 0.72f, 0.75f), C(0.35f, 0.35f, 0.38f), C(0.48f, 0.5f, 0.55f),
       C(0.4f, 0.4f, 0.42f), C(0.25f, 0.25f, 0.26f), C(0.2f, 0.2f, 0.22f), C(0.95f, 0.8f, 0.1f)},
      {"Volcano", C(0.2f, 0.08f, 0.06f), C(0.7f, 0.3f, 0.12f), C(0.25f, 0.08f, 0.04f), C(0.45f, 0.3f, 0.25f),
       C(0.4f, 0.22f, 0.16f), C(0.2f, 0.08f, 0.05f), C(0.18f, 0.16f, 0.16f), C(0.95f, 0.35f, 0.05f)},
  };
  return kThemes;
}

const LevelTheme* FindLevelTheme(const std::string& name) {
  for (const auto& t : LevelThemes())
    if (name == t.name) return &t;
  return nullptr;
}

const LevelEntry* LevelList::Find(LevelFamily family, int number) const {
  for (const auto& l : levels)
    if (l.family == family && l.number == number) return &l;
  return nullptr;
}

std::vector<const LevelEntry*> LevelList::Family(LevelFamily family) const {
  std::vector<const LevelEntry*> out;
  for (int n = 1;; ++n) {
    const LevelEntry* l = Find(family, n);
    if (!l) break;
    out.push_back(l);
  }
  return out;
}

const LevelEntry* LevelList::SessionLevelOfScene(const std::string& scene) const {
  for (const auto& l : levels)
    if (l.family == LevelFamily::Session && l.scene == scene) return &l;
  return nullptr;
}

bool ParseLevelList(const std::string& text, const std::string& file, LevelList& out, std::string& error) {
  LevelList list;
  list.file = file;
  std::set<std::pair<int, int>> numbers;
  auto read = [&](const json& j, std::string& where) {
    if (!kr::HasExactKeys(j, {"family", "number", "scene", "course", "theme", "rain", "farClip", "finish", "levelScore"},
                          where, error))
      return false;
    auto bad = [&](const char* field, const std::string& want) { return kr::BadContentField(j, where, field, want, error); };
    LevelEntry e;
    if (!j["family"].is_string() || !ReadFamily(j["family"].get<std::string>(), e.family))
      return bad("family", "\"session\", \"page\" or \"freeroam\"");
    where += " (" + std::string(LevelFamilyName(e.family)) + " " + j["number"].dump() + ")";
    if (!j["number"].is_number_integer() || j["number"].get<int>() < 1 || j["number"].get<int>() > 99)
      return bad("number", "a whole number from 1 to 99");
    e.number = j["number"].get<int>();
    for (const char* k : {"scene", "course", "theme"})
      if (!j[k].is_string() || j[k].get<std::string>().empty()) return bad(k, "a non-empty string");
    e.scene = j["scene"].get<std::string>();
    e.course = j["course"].get<std::string>();
    e.theme = j["theme"].get<std::string>();
    if (!FindLevelTheme(e.theme)) {
      std::string names;
      for (const auto& t : LevelThemes()) names += (names.empty() ? "" : ", ") + std::string(t.name);
      return bad("theme", "one of " + names);
    }
    if (!j["rain"].is_boolean()) return bad("rain", "true or false");
    e.rain = j["rain"].get<bool>();
    if (!j["farClip"].is_number() || !std::isfinite(j["farClip"].get<double>()) || j["farClip"].get<double>() < 200 ||
        j["farClip"].get<double>() > 10000)
      return bad("farClip", "a number of metres from 200 to 10000");
    e.farClip = j["farClip"].get<float>();
    if (!j["finish"].is_string() || !ReadFinish(j["finish"].get<std::string>(), e.finish))
      return bad("finish", "\"parking\", \"BasketBall\", \"Dinosaur\" or \"Toilet\"");
    if (!j["levelScore"].is_number_integer() || j["levelScore"].get<int>() < 0 || j["levelScore"].get<int>() > 100000)
      return bad("levelScore", "a whole number from 0 to 100000");
    e.levelScore = j["levelScore"].get<int>();
    if (!numbers.insert({static_cast<int>(e.family), e.number}).second) {
      error = where + ": number: " + LevelFamilyName(e.family) + " level " + std::to_string(e.number) + " appears twice";
      return false;
    }
    list.levels.push_back(std::move(e));
    return true;
  };
  if (!kr::ParseContentList(text, file, "levels", "level", read, error)) return false;
  for (LevelFamily f : {LevelFamily::Session, LevelFamily::Page, LevelFamily::FreeRoam}) {
    std::size_t count = 0;
    for (const auto& l : list.levels) count += l.family == f;
    if (list.Family(f).size() != count) {
      error = file + ": the " + std::string(LevelFamilyName(f)) + " levels must be numbered 1, 2, 3 ... without a gap";
      return false;
    }
  }
  out = std::move(list);
  return true;
}

bool LoadLevelList(kr::Engine& engine, LevelList& out, std::string& error) {
  std::string text;
  return kr::ReadContentList(engine.Content(), kLevelListFile, "level list", text, error) && ParseLevelList(text, kLevelListFile, out, error);
}

}  // namespace kickramp
