/*
 * Turns the level list's JSON text into checked entries and answers lookups on them. LoadLevelList
 * reads the text and hands it to ParseLevelList, which checks one entry at a time in a callback
 * and then the numbering of each family over the whole list. Entries gather in a local list that
 * is moved to the caller after the last check, so a failed parse leaves the caller's list as it
 * was. The theme table is here too, because an entry's theme must be one of its names.
 */
#include "game/level/level_list.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "game/level/course.h"

namespace kickramp {

namespace {

using json = nlohmann::json;

// The texts must stay the same as those of LevelFamilyName, which error messages show. `out` is
// left untouched when the text is unknown.
bool ReadFamily(const std::string& s, LevelFamily& out) {
  if (s == "session") out = LevelFamily::Session;
  else if (s == "page") out = LevelFamily::Page;
  else if (s == "freeroam") out = LevelFamily::FreeRoam;
  else return false;
  return true;
}

// "parking" or the finish body's decoration.
bool ReadFinish(const std::string& s, FinishType& out) {
  // Anything but "parking" is decided by FinishDecorationOf, whose result accepts or refuses the
  // entry.
  if (s != "parking") return FinishDecorationOf(s, out);
  out = FinishType::None;
  return true;
}

// An opaque colour from 0xRRGGBB.
constexpr kr::Color Rgb(unsigned rgb) {
  // Each channel is shifted to the low byte, masked and scaled to 0..1: 0x2E61CC gives 46, 97 and
  // 204, so about 0.18, 0.38 and 0.8.
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1};
}

}  // namespace

const char* LevelFamilyName(LevelFamily f) {
  switch (f) {
    case LevelFamily::Session: return "session";
    case LevelFamily::Page: return "page";
    case LevelFamily::FreeRoam: return "freeroam";
  }
  // Reached only by a value outside the enum, such as one made by a cast.
  return "?";
}

const std::vector<LevelTheme>& LevelThemes() {
  // Built on the first call and kept until the program ends, so the pointers FindLevelTheme hands
  // out stay valid.
  static const std::vector<LevelTheme> kThemes = [] {
    struct Row {
      const char* name;
      unsigned rgb[8];  // 0xRRGGBB: sky top, horizon, bottom; ambient sky, equator, ground; road, rail
    };
    const Row rows[] = {
        {"Meadow",  {0x2E61CC, 0xC7D9F2, 0x668C4C, 0x808CA6, 0x666B73, 0x384729, 0x4C4C54, 0xD9D9E0}},
        {"Desert",  {0x4C80D9, 0xF2D9A6, 0xCCA666, 0x9E9480, 0x8C7A5C, 0x664C2E, 0x73614C, 0xE6CC99}},
        {"Snow",    {0x7399D9, 0xEBF2FF, 0xE6EBF5, 0xA6B2CC, 0x99A1B2, 0x8C919E, 0x595E6B, 0x3359CC}},
        {"Dusk",    {0x402666, 0xF28C59, 0x593340, 0x80664C, 0x735247, 0x332626, 0x474047, 0xF2A64C}},
        {"Night",   {0x05081A, 0x1F294C, 0x0D0D14, 0x384061, 0x292E42, 0x14141A, 0x383842, 0x33E6F2}},
        {"Canyon",  {0x4073CC, 0xE6B28C, 0x994C2E, 0x948073, 0x80614C, 0x592E1A, 0x5C473D, 0xBF5933}},
        {"Coast",   {0x1A73D9, 0xBFE6FA, 0x1A6699, 0x8099B2, 0x6B808C, 0x334C59, 0x52545C, 0xF2F2F2}},
        {"Forest",  {0x336699, 0xA6C7B2, 0x264C26, 0x6B8573, 0x526652, 0x1F331A, 0x454742, 0x997340}},
        {"City",    {0x4C668C, 0xB2B8BF, 0x595961, 0x7A808C, 0x66666B, 0x404042, 0x333338, 0xF2CC1A}},
        {"Volcano", {0x33140F, 0xB24C1F, 0x40140A, 0x734C40, 0x663829, 0x33140D, 0x2E2929, 0xF2590D}},
    };
    std::vector<LevelTheme> themes;
    for (const Row& r : rows) {
      const unsigned* c = r.rgb;
      // Colours are passed by position: the columns of a row must keep the order of LevelTheme's
      // fields, from skyTop to rail.
      themes.push_back({r.name, Rgb(c[0]), Rgb(c[1]), Rgb(c[2]), Rgb(c[3]), Rgb(c[4]), Rgb(c[5]), Rgb(c[6]), Rgb(c[7])});
    }
    return themes;
  }();
  return kThemes;
}

const LevelTheme* FindLevelTheme(const std::string& name) {
  for (const auto& t : LevelThemes())
    if (name == t.name) return &t;
  return nullptr;
}

// The pointer leads into `levels`, so it is good only while the list lives and its vector is not
// changed.
const LevelEntry* LevelList::Find(LevelFamily family, int number) const {
  for (const auto& l : levels)
    if (l.family == family && l.number == number) return &l;
  return nullptr;
}

std::vector<const LevelEntry*> LevelList::Family(LevelFamily family) const {
  std::vector<const LevelEntry*> out;
  // Counting up from 1 gives number order whatever the order in the file, and stops at the first
  // missing number: with 1, 2 and 4 it returns two entries. The gap check in ParseLevelList
  // depends on that stop.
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
    // The key check must come first: operator[] on a const json needs the key to exist, and the
    // lines below use it without asking again.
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
    // The pair holds the family as well, so session 1 and page 1 can stand side by side, while a
    // second session 1 finds its pair taken and is refused.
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
    // Family() stops at a gap while `count` takes in every entry: 1, 2 and 4 give 2 against 3.
    // Numbers are at least 1 and not repeated by now, so equal sizes mean exactly 1 to `count`. A
    // family without entries passes, 0 against 0.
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
  // Parsing runs only if the read succeeded, so `error` comes from the step that failed.
  return kr::ReadContentList(engine.Content(), kLevelListFile, "level list", text, error) && ParseLevelList(text, kLevelListFile, out, error);
}

}  // namespace kickramp
