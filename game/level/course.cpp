/*
 * Turns the JSON text of a course into a Course, or stops at the first problem with a message that
 * starts with the file's name. Two tables drive the reading: kTopKeys for the course's own keys
 * and Schemas() for the keys of each piece type. ParseCourse reads the course keys first, because
 * the piece checks need the road width, then takes the pieces in order through ReadPiece and
 * CheckPiece. Both LoadCourseFile forms only fetch the text and end in ParseCourse.
 */
#include "game/level/course.h"

#include "engine/core/content_files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <variant>

#include "engine/core/json_text.h"

namespace kickramp {

namespace {

using json = nlohmann::json;

// One key of a piece type: where it goes in PieceSpec, its range and its default.
struct KeySpec {
  const char* name;
  // The kind of member pointer also decides which JSON type is accepted: ApplyKey and ApplyDefault
  // branch on it. For bool and FinishType members the range is not consulted.
  std::variant<float PieceSpec::*, int PieceSpec::*, bool PieceSpec::*, FinishType PieceSpec::*> member;
  double min = 0, max = 0, def = 0;
  // A required key still gets `def` written first, but a piece that omits the key is refused, so
  // that value never reaches a finished course.
  bool required = false;
};

// `name` is the text a file gives as "type", and `keys` is the full list allowed beside it. An
// empty list, as for a checkpoint, refuses any other key.
struct PieceSchema {
  PieceType type;
  const char* name;
  std::vector<KeySpec> keys;
};

// Built on the first call and kept for the whole run, so the schema pointers that ReadPiece takes
// stay valid. Types may share a member with different limits: length is 5 to 2000 for a straight
// but 2 to 500 for a fail zone. A piece's "width" goes to zoneWidth, apart from the road's own
// width.
const std::vector<PieceSchema>& Schemas() {
  static const std::vector<PieceSchema> kPieceSchemas = {
      {PieceType::Checkpoint, "checkpoint", {}},
      {PieceType::Straight,
       "straight",
       {{"length", &PieceSpec::length, 5, 2000, 50}, {"turn", &PieceSpec::turn, -180, 180, 0}}},
      {PieceType::Ramp, "ramp", {{"length", &PieceSpec::length, 5, 500, 30}, {"height", &PieceSpec::height, -60, 60, 6}}},
      {PieceType::Jump, "jump", {{"angle", &PieceSpec::angle, 5, 25, 12}, {"takeoff", &PieceSpec::takeoff, 10, 80, 30}}},
      {PieceType::Loop, "loop", {{"radius", &PieceSpec::radius, 6, 60, 12}}},
      {PieceType::SpeedSection,
       "speed",
       {{"speed", &PieceSpec::speed, 300, 400, 0, true},
        {"length", &PieceSpec::length, 20, 2000, 150},
        {"boosters", &PieceSpec::boosters, 0, 1, 0}}},
      {PieceType::VerticalRamp,
       "vertical",
       {{"angle", &PieceSpec::angle, 20, 60, 35}, {"radius", &PieceSpec::radius, 6, 40, 12}}},
      {PieceType::FailZone,
       "fail",
       {{"length", &PieceSpec::length, 2, 500, 20},
        {"width", &PieceSpec::zoneWidth, 2, 200, 10},
        {"height", &PieceSpec::height, 1, 50, 6},
        {"offset", &PieceSpec::offset, -200, 200, 0}}},
      {PieceType::Parking, "parking", {{"isBack", &PieceSpec::isBack, 0, 1, 0}}},
      {PieceType::Finish,
       "finish",
       {{"decoration", &PieceSpec::decoration, 1, 3, 0, true}, {"length", &PieceSpec::length, 20, 500, 40}}},
      {PieceType::SurpriseBox,
       "box",
       {{"lucky", &PieceSpec::lucky, 0, 1, 0},
        {"BoxNumber", &PieceSpec::BoxNumber, 1, 10000, 0},
        {"offset", &PieceSpec::offset, -20, 20, 0},
        {"help", &PieceSpec::help, 0, 1, 0}}},
      {PieceType::SavePoint, "savepoint", {}},
      {PieceType::Traffic,
       "traffic",
       {{"length", &PieceSpec::length, 40, 2000, 200},
        {"count", &PieceSpec::count, 1, 12, 3},
        {"speed", &PieceSpec::speed, 10, 150, 50}}},
      {PieceType::Pedestrians,
       "pedestrians",
       {{"length", &PieceSpec::length, 20, 500, 60}, {"count", &PieceSpec::count, 1, 20, 4}}},
      {PieceType::Helicopter,
       "helicopter",
       {{"length", &PieceSpec::length, 40, 500, 120},
        {"height", &PieceSpec::height, 8, 80, 20},
        {"isMoveable", &PieceSpec::isMoveable, 0, 1, 1}}},
      {PieceType::Obstacle,
       "obstacle",
       {{"width", &PieceSpec::zoneWidth, 1, 20, 4}, {"offset", &PieceSpec::offset, -20, 20, 0}}},
      {PieceType::Props,
       "props",
       {{"count", &PieceSpec::count, 1, 12, 6}, {"offset", &PieceSpec::offset, -20, 20, 0}}},
  };
  return kPieceSchemas;
}

std::string Range(const KeySpec& k) {
  auto num = [](double v) {
    // A stream prints 5 as "5", where std::to_string would give "5.000000".
    std::ostringstream s;
    s << v;
    return s.str();
  };
  return num(k.min) + " to " + num(k.max);
}

// FinishType::None has no entry, so a file cannot ask for it and FinishDecorationName returns null
// for it. Spelling and case must match exactly.
constexpr std::pair<FinishType, const char*> kDecorations[] = {
    {FinishType::BasketBall, "BasketBall"}, {FinishType::Dinosaur, "Dinosaur"}, {FinishType::Toilet, "Toilet"}};

bool ReadDecoration(const json& v, FinishType& out) {
  // The type is tested first because get<std::string> throws on a value that is not a string.
  return v.is_string() && FinishDecorationOf(v.get<std::string>(), out);
}

// Applies one key's value; false with a message (without the key's name) when it does not fit.
bool ApplyKey(const KeySpec& k, const json& v, PieceSpec& p, std::string& msg) {
  // The visit hands over the concrete member pointer. Only the branch for its type is compiled,
  // which lets each branch assign a different type.
  return std::visit(
      [&](auto member) -> bool {
        using M = std::remove_reference_t<decltype(p.*member)>;
        if constexpr (std::is_same_v<M, bool>) {
          if (!v.is_boolean()) { msg = "expected true or false"; return false; }
          p.*member = v.get<bool>();
        } else if constexpr (std::is_same_v<M, FinishType>) {
          if (!ReadDecoration(v, p.*member)) { msg = "expected \"BasketBall\", \"Dinosaur\" or \"Toilet\""; return false; }
        } else if constexpr (std::is_same_v<M, int>) {
          // A value written 3.0 is not an integer to the JSON library and is refused. The range is
          // compared as double, so a number too large for int is rejected before it is narrowed.
          if (!v.is_number_integer() || v.get<double>() < k.min || v.get<double>() > k.max) {
            msg = "expected a whole number from " + Range(k);
            return false;
          }
          p.*member = v.get<int>();
        } else {
          // A not-a-number value would pass both range comparisons, so finiteness is tested on its
          // own.
          if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < k.min || v.get<double>() > k.max) {
            msg = "expected a number from " + Range(k);
            return false;
          }
          p.*member = v.get<float>();
        }
        return true;
      },
      k.member);
}

void ApplyDefault(const KeySpec& k, PieceSpec& p) {
  std::visit(
      [&](auto member) {
        using M = std::remove_reference_t<decltype(p.*member)>;
        // Numbers in the table stand for booleans here: the 1 of isMoveable becomes true. A
        // decoration starts as None whatever `def` says.
        if constexpr (std::is_same_v<M, bool>) p.*member = k.def != 0;
        else if constexpr (std::is_same_v<M, FinishType>) p.*member = FinishType::None;
        else p.*member = static_cast<M>(k.def);
      },
      k.member);
}

// Unlike KeySpec this holds neither target nor default. An optional key left out keeps the value
// Course starts with, and a new row also needs its own assignment in ReadCourseKeys.
struct TopKey {
  const char* name;
  double min, max;
  bool integer, required;
};
const TopKey kTopKeys[] = {
    {"level", 1, 99, true, true},          {"levelScore", 0, 100000, true, true},
    {"playerHealth", 0.5, 100, false, false}, {"parkingTime", 0.1, 60, false, false},
    {"startSpeed", 20, 500, false, false}, {"width", 6, 40, false, false},
    {"failDepth", 5, 500, false, false},
};

}  // namespace

// `out` is written only when the name is found.
bool FinishDecorationOf(std::string_view name, FinishType& out) {
  for (const auto& [type, n] : kDecorations)
    if (name == n) {
      out = type;
      return true;
    }
  return false;
}

const char* FinishDecorationName(FinishType decoration) {
  for (const auto& [type, n] : kDecorations)
    if (type == decoration) return n;
  return nullptr;
}

const char* PieceTypeName(PieceType t) {
  for (const auto& s : Schemas())
    if (s.type == t) return s.name;
  return "?";
}

namespace {

// The course's own keys (everything but "pieces") into `c`.
bool ReadCourseKeys(const json& doc, const std::string& file, Course& c, std::string& error) {
  for (auto& [key, v] : doc.items()) {
    // The list is left to ParseCourse, which checks it after these keys.
    if (key == "pieces") continue;
    const TopKey* tk = nullptr;
    for (const auto& t : kTopKeys)
      if (key == t.name) tk = &t;
    // Refusing unknown keys makes a misspelt optional key, such as "widht", an error instead of a
    // silent default.
    if (!tk) {
      error = file + ": unknown key \"" + key + "\"";
      return false;
    }
    bool ok = tk->integer ? v.is_number_integer() : v.is_number();
    // Reached only for a number, since get<double> would throw on text or a list.
    if (ok) ok = v.get<double>() >= tk->min && v.get<double>() <= tk->max;
    if (!ok) {
      std::ostringstream m;
      m << file << ": " << key << ": expected " << (tk->integer ? "a whole number" : "a number") << " from " << tk->min
        << " to " << tk->max << ", got " << v.dump();
      error = m.str();
      return false;
    }
    double d = v.get<double>();
    if (key == "level") c.level = static_cast<int>(d);
    else if (key == "levelScore") c.levelScore = static_cast<int>(d);
    else if (key == "playerHealth") c.playerHealth = static_cast<float>(d);
    else if (key == "parkingTime") c.parkingTime = static_cast<float>(d);
    else if (key == "startSpeed") c.startSpeed = static_cast<float>(d);
    else if (key == "width") c.width = static_cast<float>(d);
    else if (key == "failDepth") c.failDepth = static_cast<float>(d);
  }
  // Runs after the values, so a bad or unknown key is reported before a missing one.
  for (const auto& t : kTopKeys)
    if (t.required && !doc.contains(t.name)) {
      error = file + ": missing \"" + t.name + "\"";
      return false;
    }
  return true;
}

// Piece `i` by its type's schema: defaults, then the keys it gives. `where` names the piece for
// this and later messages.
bool ReadPiece(const json& pj, std::size_t i, const std::string& file, PieceSpec& p, std::string& where,
               std::string& error) {
  where = file + ": piece " + std::to_string(i);
  // The order of the tests matters: indexing a constant JSON object with an absent key is
  // undefined, so contains() comes first. Pieces are numbered from 0 in messages.
  if (!pj.is_object() || !pj.contains("type") || !pj["type"].is_string()) {
    error = where + ": a piece needs a \"type\"";
    return false;
  }
  std::string typeName = pj["type"].get<std::string>();
  const PieceSchema* schema = nullptr;
  for (const auto& s : Schemas())
    if (typeName == s.name) schema = &s;
  if (!schema) {
    error = where + ": unknown piece type \"" + typeName + "\"";
    return false;
  }
  where += " (" + typeName + ")";
  p.type = schema->type;
  p.index = static_cast<int>(i);
  // Defaults go in before the given keys overwrite them. A ramp with only a height of 10 thus
  // keeps length 30.
  for (const auto& k : schema->keys) ApplyDefault(k, p);
  for (auto& [key, v] : pj.items()) {
    if (key == "type") continue;
    const KeySpec* ks = nullptr;
    for (const auto& k : schema->keys)
      if (key == k.name) ks = &k;
    if (!ks) {
      error = where + ": unknown key \"" + key + "\"";
      return false;
    }
    std::string msg;
    if (!ApplyKey(*ks, v, p, msg)) {
      error = where + ": " + key + ": " + msg + ", got " + v.dump();
      return false;
    }
  }
  // Presence is asked of the JSON, because after ApplyDefault the member alone cannot tell a given
  // value from a default.
  for (const auto& k : schema->keys)
    if (k.required && !pj.contains(k.name)) {
      error = where + ": missing \"" + std::string(k.name) + "\"";
      return false;
    }
  return true;
}

// What the pieces read so far hold between them, for the rules across pieces.
struct PieceTally {
  std::set<int> luckyNumbers;
  // Bays are limited to one, while finishes are only counted, for the end-of-course rule in
  // ParseCourse.
  int bays = 0, finishes = 0;
};

// Checks that a range cannot express: values of one piece against each other, the road and the
// pieces before it.
bool CheckPiece(const PieceSpec& p, const json& pj, const Course& c, const std::string& where, PieceTally& tally,
                std::string& error) {
  // The schema range alone would let 330 through; only the three exact speeds pass here.
  if (p.type == PieceType::SpeedSection && p.speed != 300 && p.speed != 350 && p.speed != 400) {
    error = where + ": speed: expected 300, 350 or 400, got " + std::to_string(p.speed);
    return false;
  }
  // The range of -60 to 60 includes 0, so nearly flat ramps are caught here: 0.4 is refused, -0.5
  // is accepted.
  if (p.type == PieceType::Ramp && std::fabs(p.height) < 0.5f) {
    error = where + ": height: a ramp must rise or fall by at least 0.5 m";
    return false;
  }
  if (p.type == PieceType::SurpriseBox) {
    // The key's range starts at 1, so 0 can only be the default of a key that was left out.
    if (p.lucky && p.BoxNumber == 0) {
      error = where + ": BoxNumber: a lucky box needs its number (1 or more)";
      return false;
    }
    if (!p.lucky && pj.contains("BoxNumber")) {
      error = where + ": BoxNumber: only a lucky box has a number";
      return false;
    }
    // insert() reports false when the number is already in the set, so the test and the recording
    // are one step.
    if (p.lucky && !tally.luckyNumbers.insert(p.BoxNumber).second) {
      error = where + ": BoxNumber: lucky box " + std::to_string(p.BoxNumber) + " appears twice";
      return false;
    }
    // One metre is kept to each edge: a 10 m road allows offsets from -4 to 4.
    if (std::fabs(p.offset) > c.width / 2 - 1) {
      error = where + ": offset: the box must stand on the road (at most " + std::to_string(c.width / 2 - 1) +
              " m from its centre)";
      return false;
    }
    if (p.lucky && p.help) {
      error = where + ": help: only a blueprint box has the help zone";
      return false;
    }
  }
  if (p.type == PieceType::Props && std::fabs(p.offset) > c.width / 2 - 1) {
    error = where + ": offset: the props must stand on the road (at most " + std::to_string(c.width / 2 - 1) +
            " m from its centre)";
    return false;
  }
  if (p.type == PieceType::Obstacle) {
    // The widest free lane beside the block must take a vehicle (3.5 m).
    float left = (p.offset - p.zoneWidth / 2) + c.width / 2, right = c.width / 2 - (p.offset + p.zoneWidth / 2);
    // On a 10 m road a block 4 m wide in the centre leaves 3 m on both sides and is refused; moved
    // 1 m sideways it leaves 4 m on one side and passes.
    if (std::max(left, right) < 3.5f) {
      error = where + ": width: the block leaves no 3.5 m lane free on a " + std::to_string(static_cast<int>(c.width)) +
              " m road";
      return false;
    }
  }
  if (p.index == 0 && p.type != PieceType::Checkpoint) {
    error = where + ": the first piece must be a checkpoint (checkpoint 0 is the start)";
    return false;
  }
  // The count rises only for a parking piece, because && skips the increment for other types. The
  // first bay makes it 1, a second makes it 2 and fails.
  if (p.type == PieceType::Parking && ++tally.bays > 1) {
    error = where + ": a course has at most one parking bay";
    return false;
  }
  if (p.type == PieceType::Finish) ++tally.finishes;
  return true;
}

}  // namespace

// On failure `error` is set and `out` keeps its previous content, since the course is built in a
// local first.
bool ParseCourse(const std::string& text, const std::string& file, Course& out, std::string& error) {
  json doc;
  if (std::string why; !kr::ParseJsonText(text, doc, why)) {
    error = file + ": " + why;
    return false;
  }
  if (!doc.is_object()) {
    error = file + ": a course file is a JSON object with \"pieces\"";
    return false;
  }
  Course c;
  c.file = file;
  if (!ReadCourseKeys(doc, file, c, error)) return false;
  if (!doc.contains("pieces") || !doc["pieces"].is_array() || doc["pieces"].empty()) {
    error = file + ": \"pieces\" must be a non-empty list";
    return false;
  }
  PieceTally tally;
  const json& pieces = doc["pieces"];
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    PieceSpec p;
    std::string where;
    // CheckPiece runs only on a piece that ReadPiece accepted, so it can rely on types and ranges.
    // The tally carries what earlier pieces held.
    if (!ReadPiece(pieces[i], i, file, p, where, error) || !CheckPiece(p, pieces[i], c, where, tally, error)) return false;
    c.pieces.push_back(p);
  }
  // Needs the full tally, so it waits until the last piece has been read.
  if (tally.bays == 0 && tally.finishes == 0) {
    error = file + ": the course has no end: add a \"parking\" or a \"finish\" piece";
    return false;
  }
  out = std::move(c);
  return true;
}

// `path` is what gets opened; `file` only names the course in messages and in the result.
bool LoadCourseFile(const std::string& path, const std::string& file, Course& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = file + ": cannot open the course file";
    return false;
  }
  std::stringstream ss;
  // An empty file ends up as empty text, which is left to ParseCourse to judge.
  ss << in.rdbuf();
  return ParseCourse(ss.str(), file, out, error);
}

bool LoadCourseFile(const kr::ContentFiles& content, const std::string& file, Course& out, std::string& error) {
  std::string text;
  if (!content.Read(file, text, error)) {
    // Replaces whatever message Read left, so both loading forms report a missing course in the
    // same words.
    error = file + ": cannot open the course file";
    return false;
  }
  return ParseCourse(text, file, out, error);
}

}  // namespace kickramp
