/*
 * Turns the JSON text of a controller into a list of animations looked up by trigger, giving up on
 * the whole text at the first problem. LoadAnimatorController reads a file and passes its text to
 * ParseAnimatorController, which checks the outer object and has ReadAnimation fill one entry at a
 * time. Each level adds its own context to the error, so a message runs from source name to
 * animation to key. The result is built in a local and moved out last, so a failed parse leaves
 * the caller's controller as it was.
 */
#include "engine/anim/animator_controller.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/json_text.h"

namespace kr {

using json = nlohmann::json;

namespace {

// Writes `out` only after all three elements have passed, so a bad array leaves the default in
// place. Integers count as numbers too.
bool ReadVec3(const json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (auto& x : j)
    if (!x.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

bool ReadKind(const std::string& s, ProceduralKind& k) {
  if (s == "FallOver") k = ProceduralKind::FallOver;
  else if (s == "WalkTo") k = ProceduralKind::WalkTo;
  else if (s == "SwingOpen") k = ProceduralKind::SwingOpen;
  else if (s == "Spin") k = ProceduralKind::Spin;
  else return false;
  return true;
}

// `where` arrives as a position such as "animation 2" and becomes the trigger's name once that is
// known, so later errors can name the animation.
bool ReadAnimation(const json& j, ProceduralAnimation& a, std::string& where, std::string& error) {
  if (!j.is_object()) {
    error = "expected an object";
    return false;
  }
  // The order matters: operator[] on a const object needs the key to exist, and get throws on a
  // value of another type.
  if (!j.contains("trigger") || !j["trigger"].is_string() || j["trigger"].get<std::string>().empty()) {
    error = "\"trigger\" must be a non-empty string";
    return false;
  }
  a.name = j["trigger"].get<std::string>();
  where = "animation \"" + a.name + "\"";
  if (!j.contains("kind") || !j["kind"].is_string() || !ReadKind(j["kind"].get<std::string>(), a.kind)) {
    error = "\"kind\" must be one of \"FallOver\", \"WalkTo\", \"SwingOpen\", \"Spin\"";
    return false;
  }
  // Defaults that differ by kind, before the file's own values.
  if (a.kind == ProceduralKind::FallOver) a.axis = {1, 0, 0};
  // A time of 0 makes a spin endless; the struct's default of 1 would stop it after a second.
  if (a.kind == ProceduralKind::Spin) a.time = 0;
  // Replaces the 180 meant for degrees per second. Time still defaults to 1, so a walk uses its
  // speed only when the file sets "time" to 0.
  if (a.kind == ProceduralKind::WalkTo) a.speed = 1.4f;
  for (auto& item : j.items()) {
    // Named references, not a structured binding: the lambdas below capture them.
    const std::string& k = item.key();
    const auto& v = item.value();
    auto number = [&](float& f) {
      if (!v.is_number()) { error = "\"" + k + "\" must be a number"; return false; }
      f = v.get<float>();
      return true;
    };
    auto boolean = [&](bool& b) {
      if (!v.is_boolean()) { error = "\"" + k + "\" must be true or false"; return false; }
      b = v.get<bool>();
      return true;
    };
    auto vec = [&](Vec3& x) {
      if (!ReadVec3(v, x)) { error = "\"" + k + "\" must be [x, y, z]"; return false; }
      return true;
    };
    bool ok = true;
    // Both were read above; they are listed here so that they do not count as unknown keys.
    if (k == "trigger" || k == "kind") continue;
    else if (k == "time") ok = number(a.time);
    else if (k == "angle") ok = number(a.angle);
    else if (k == "speed") ok = number(a.speed);
    else if (k == "bob") ok = number(a.bob);
    else if (k == "stepRate") ok = number(a.stepRate);
    else if (k == "drop") ok = number(a.drop);
    else if (k == "axis") ok = vec(a.axis);
    else if (k == "to") ok = vec(a.to);
    else if (k == "relative") ok = boolean(a.relative);
    else if (k == "face") ok = boolean(a.face);
    else {
      error = "unknown key \"" + k + "\"";
      return false;
    }
    if (!ok) return false;
  }
  if (a.time < 0) { error = "\"time\" must not be negative"; return false; }
  if (a.axis.LengthSq() == 0) { error = "\"axis\" must not be zero"; return false; }
  // With neither, AnimationDuration would give 0 and the object would jump to its target at once.
  if (a.kind == ProceduralKind::WalkTo && a.time == 0 && a.speed <= 0) {
    error = "a walk needs a positive \"time\" or \"speed\"";
    return false;
  }
  return true;
}

}  // namespace

// The pointer refers into `animations`, so it is good only until that vector is changed.
const ProceduralAnimation* AnimatorController::Find(std::string_view trigger) const {
  for (auto& a : animations)
    if (a.name == trigger) return &a;
  return nullptr;
}

bool ParseAnimatorController(std::string_view text, const std::string& sourceName, AnimatorController& out,
                             std::string& error) {
  json j;
  if (std::string why; !ParseJsonText(text, j, why)) {
    error = sourceName + ": " + why;
    return false;
  }
  AnimatorController c;
  if (!j.is_object() || !j.contains("animations") || !j["animations"].is_array()) {
    error = sourceName + ": expected { \"animations\": [ ... ] }";
    return false;
  }
  for (auto& [k, v] : j.items())
    if (k != "animations" && k != "default") {
      error = sourceName + ": unknown key \"" + k + "\"";
      return false;
    }
  for (std::size_t i = 0; i < j["animations"].size(); ++i) {
    ProceduralAnimation a;
    std::string where = "animation " + std::to_string(i), why;
    if (!ReadAnimation(j["animations"][i], a, where, why)) {
      error = sourceName + ": " + where + ": " + why;
      return false;
    }
    // Must come before the push_back, or the entry would find itself.
    if (c.Find(a.name)) {
      error = sourceName + ": " + where + ": the trigger is used twice";
      return false;
    }
    c.animations.push_back(std::move(a));
  }
  if (j.contains("default")) {
    if (!j["default"].is_string()) {
      error = sourceName + ": \"default\" must be a trigger name";
      return false;
    }
    c.defaultTrigger = j["default"].get<std::string>();
    // Needs the filled list, so it follows the loop. An empty string is accepted and means no
    // default.
    if (!c.defaultTrigger.empty() && !c.Find(c.defaultTrigger)) {
      error = sourceName + ": \"default\" names no animation (\"" + c.defaultTrigger + "\")";
      return false;
    }
  }
  out = std::move(c);
  return true;
}

bool LoadAnimatorController(const std::string& file, const std::string& sourceName, AnimatorController& out,
                            std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = sourceName + ": cannot open the file";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseAnimatorController(ss.str(), sourceName, out, error);
}

}  // namespace kr
