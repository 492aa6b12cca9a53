/*
 * Reads the vehicle list from JSON, checks it, and puts an entry's figures onto a vehicle object.
 * Parsing checks each entry by itself and stops at the first error, leaving the caller's list
 * untouched; the separate content check then looks at the list as a whole and at the template
 * files, and gathers every problem it finds. ApplyVehicleEntry does no checking of its own and
 * writes the values as they are.
 */
#include "game/vehicle/vehicle_list.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/content_files.h"
#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/vehicle/vehicle_controller.h"

namespace kickramp {

namespace {

using json = nlohmann::json;

// Ties a JSON key to the float member it fills and to its allowed range, so one loop can check and
// store every figure.
struct Range {
  const char* name;
  float VehicleEntry::*member;
  double min, max;
};
// Both ends are allowed. The lower bound on mass also keeps the divisions in Stats away from zero
// for parsed entries.
const Range kFigures[] = {
    {"mass", &VehicleEntry::mass, 300, 20000},
    {"topSpeed", &VehicleEntry::topSpeed, 60, 400},
    {"engineTorque", &VehicleEntry::engineTorque, 500, 50000},
    {"brakeTorque", &VehicleEntry::brakeTorque, 500, 60000},
    {"maxSteerAngle", &VehicleEntry::maxSteerAngle, 10, 60},
    {"grip", &VehicleEntry::grip, 0.5, 5},
};

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Torques are divided by the mass in tonnes, so a heavy vehicle needs more for the same bar. With
// 1500 kg, 5250 N m of engine torque gives 3500 per tonne and a bar of 0.5; a lock of 32 degrees
// with grip 2 gives 0.8 * 2 / 2.5 = 0.64. Figures beyond the scale, such as a top speed of 300,
// stop at 1.
VehicleStats VehicleEntry::Stats() const {
  // Scaled so the garage's extremes reach the ends of the bars: 200 km/h, 7 kN m and 9 kN m per
  // tonne, a 40-degree lock on tyres of grip 2.5.
  VehicleStats s;
  s.speed = Clamp01(topSpeed / 200.0f);
  s.acceleration = Clamp01(engineTorque / (mass / 1000.0f) / 7000.0f);
  s.brake = Clamp01(brakeTorque / (mass / 1000.0f) / 9000.0f);
  s.handling = Clamp01(maxSteerAngle / 40.0f * grip / 2.5f);
  return s;
}

// The pointers refer into this list's own vector, so they hold only while the list lives and its
// vehicles are not added, removed or reassigned.
std::vector<const VehicleEntry*> VehicleList::Carousel() const {
  std::vector<const VehicleEntry*> out;
  for (const auto& v : vehicles)
    if (v.carousel) out.push_back(&v);
  return out;
}

// The names are also part of file paths, such as templates/vehicles/models/<kind>.json, so
// renaming one means renaming its files. CheckVehicleList expects each of them to be used at least
// once.
const std::vector<std::string>& VehicleKinds() {
  static const std::vector<std::string> kKinds = {"sports_car", "monster_truck", "buggy", "police_car",
                                                  "pickup",     "bus",           "race_car", "tractor"};
  return kKinds;
}

bool ParseVehicleList(const std::string& text, const std::string& file, VehicleList& out, std::string& error) {
  VehicleList list;
  list.file = file;
  std::set<std::string> names;
  // Handles one entry. The name is added to the location before anything is checked, so that even
  // a key error can say which vehicle it concerns.
  auto read = [&](const json& j, std::string& where) {
    if (j.contains("name") && j["name"].is_string()) where += " (" + j["name"].get<std::string>() + ")";
    // Has to come before the field checks: they index j as a const object, and nlohmann::json does
    // not allow that for a missing key.
    if (!kr::HasExactKeys(j,
                          {"name", "kind", "template", "color", "mass", "topSpeed", "engineTorque", "brakeTorque",
                           "maxSteerAngle", "grip", "camera", "price", "sessionPrice", "description", "carousel"},
                          where, error))
      return false;
    auto bad = [&](const char* field, const std::string& want) { return kr::BadContentField(j, where, field, want, error); };
    VehicleEntry e;
    // These four are tested together before any is read, so the conversions below cannot meet a
    // wrong type.
    for (const char* k : {"name", "kind", "template", "description"})
      if (!j[k].is_string() || j[k].get<std::string>().empty()) return bad(k, "a non-empty string");
    e.name = j["name"].get<std::string>();
    e.kind = j["kind"].get<std::string>();
    e.templatePath = j["template"].get<std::string>();
    e.description = j["description"].get<std::string>();
    const auto& kinds = VehicleKinds();
    if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end()) {
      std::string all;
      for (const auto& k : kinds) all += (all.empty() ? "" : ", ") + k;
      return bad("kind", "one of " + all);
    }
    const json& c = j["color"];
    // The size test comes first, so the reads of c[0] to c[2] stay in range. Alpha is not part of
    // the file and is set to 1.
    if (!c.is_array() || c.size() != 3 || !std::all_of(c.begin(), c.end(), [](const json& x) {
          return x.is_number() && x.get<double>() >= 0 && x.get<double>() <= 1;
        }))
      return bad("color", "[r, g, b] with each from 0 to 1");
    e.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
    for (const Range& r : kFigures) {
      const json& v = j[r.name];
      if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < r.min || v.get<double>() > r.max) {
        std::ostringstream want;
        want << "a number from " << r.min << " to " << r.max;
        return bad(r.name, want.str());
      }
      // Writes through the member pointer from the table, so the row for "mass" fills e.mass.
      e.*r.member = v.get<float>();
    }
    const json& cam = j["camera"];
    // The number of presets has to equal the size of e.camera, which keeps the writes below within
    // it. The loop stops at the first bad pair; a distance must be above 0, while a height of 0 is
    // accepted.
    bool camOk = cam.is_array() && cam.size() == e.camera.size();
    for (std::size_t k = 0; camOk && k < cam.size(); ++k) {
      camOk = cam[k].is_array() && cam[k].size() == 2 && cam[k][0].is_number() && cam[k][1].is_number() &&
              cam[k][0].get<double>() > 0 && cam[k][0].get<double>() <= 50 && cam[k][1].get<double>() >= 0 &&
              cam[k][1].get<double>() <= 30;
      if (camOk) e.camera[k] = {cam[k][0].get<float>(), cam[k][1].get<float>()};
    }
    if (!camOk) return bad("camera", "7 presets [distance 0 to 50, height 0 to 30]");
    if (!j["price"].is_number_integer() || j["price"].get<int>() < 0 || j["price"].get<int>() > 1000000)
      return bad("price", "a whole number of coins from 0 to 1000000");
    e.price = j["price"].get<int>();
    if (!j["sessionPrice"].is_number_integer() || j["sessionPrice"].get<int>() < 0 || j["sessionPrice"].get<int>() > 1000000)
      return bad("sessionPrice", "a whole number of coins from 0 to 1000000");
    e.sessionPrice = j["sessionPrice"].get<int>();
    if (!j["carousel"].is_boolean()) return bad("carousel", "true or false");
    e.carousel = j["carousel"].get<bool>();
    // insert reports false for a name already seen, so the second of two equal names is the one
    // named in the error.
    if (!names.insert(e.name).second) {
      error = where + ": name: \"" + e.name + "\" appears twice";
      return false;
    }
    list.vehicles.push_back(std::move(e));
    return true;
  };
  if (!kr::ParseContentList(text, file, "vehicles", "vehicle", read, error)) return false;
  // Reached only when every entry passed, so a failed parse leaves out as it was.
  out = std::move(list);
  return true;
}

bool LoadVehicleList(kr::Engine& engine, VehicleList& out, std::string& error) {
  std::string text;
  // The && skips parsing when the file cannot be read, and error then holds the read failure.
  return kr::ReadContentList(engine.Content(), kVehicleListFile, "vehicle list", text, error) && ParseVehicleList(text, kVehicleListFile, out, error);
}

// Parts the vehicle lacks are skipped without a message. Course zones later change some of the
// same controller figures, so applying an entry again in the middle of a run would overwrite their
// tuning.
void ApplyVehicleEntry(const VehicleEntry& e, int index, kr::Object& vehicle) {
  vehicle.SetName(e.name);
  if (kr::Object* body = vehicle.Find("Model/Body"))
    if (auto* mr = body->GetComponent<kr::MeshRenderer>()) mr->SetColor(e.color);
  if (auto* rb = vehicle.GetComponent<kr::RigidBody>()) rb->SetMass(e.mass);
  if (auto* vpc = vehicle.GetComponent<kr::VehiclePhysicsController>()) {
    vpc->topSpeed = e.topSpeed;
    vpc->engineTorque = e.engineTorque;
    vpc->brakeTorque = e.brakeTorque;
    vpc->maxSteerAngle = e.maxSteerAngle;
  }
  for (auto* wheel : vehicle.GetComponentsInChildren<kr::WheelCollider>(true)) wheel->grip = e.grip;
  if (auto* vc = vehicle.GetComponent<VehicleController>()) {
    // The list counts from 0 and the vehicle number from 1, so entry 0 becomes vehicle 1.
    vc->iVehicleNo = index + 1;
    // Replaces the whole preset table, so presets that came with the template do not survive.
    vc->_cameraVal.assign(e.camera.begin(), e.camera.end());
  }
}

// Carries on after a wrong vehicle count or a bad entry, so one run reports all problems; an empty
// result means the list passed.
std::vector<std::string> CheckVehicleList(kr::Engine& engine, const VehicleList& list) {
  std::vector<std::string> errors;
  if (static_cast<int>(list.vehicles.size()) != kShowroomVehicleCount)
    errors.push_back(list.file + ": " + std::to_string(list.vehicles.size()) + " vehicles, expected " +
                     std::to_string(kShowroomVehicleCount) + " (the showroom's)");
  for (std::size_t i = 0; i < list.vehicles.size(); ++i) {
    const VehicleEntry& v = list.vehicles[i];
    const std::string where = list.file + ": vehicle " + std::to_string(i) + " (" + v.name + ")";
    // The carousel numbers its vehicles from 1: they are holder vehicles 1 to 11.
    const bool wantCarousel = i >= 1 && static_cast<int>(i) <= kCarouselVehicleCount;
    if (v.carousel != wantCarousel)
      errors.push_back(where + ": carousel: the carousel shows vehicles 1 to " + std::to_string(kCarouselVehicleCount) +
                       ", so this is " + (wantCarousel ? "true" : "false"));
    std::vector<kr::SceneFileError> fileErrors;
    if (!engine.CheckSceneFile(v.templatePath, fileErrors)) {
      errors.push_back(where + ": template: " + v.templatePath + " does not load" +
                       (fileErrors.empty() ? "" : ": " + fileErrors.front().Describe()));
      // The text checks below would add nothing for a template that does not load.
      continue;
    }
    std::string text, readError;
    engine.Content().Read(v.templatePath, text, readError);
    // Searches the raw file text, so the template has to name the model file directly; a model
    // reached through another nested template is not seen.
    if (text.find("templates/vehicles/models/" + v.kind + ".json") == std::string::npos)
      errors.push_back(where + ": template: " + v.templatePath + " is not built on the " + v.kind + " model");
    if (text.find("\"VehiclePhysicsController\"") == std::string::npos)
      errors.push_back(where + ": template: " + v.templatePath + " is not a drivable vehicle");
  }
  std::set<std::string> kinds;
  for (const auto& v : list.vehicles) kinds.insert(v.kind);
  // Comparing sizes is enough for a parsed list, because parsing accepts only known kinds and the
  // set drops repeats: 7 distinct kinds out of 8 means one is unused.
  if (kinds.size() < VehicleKinds().size())
    errors.push_back(list.file + ": " + std::to_string(kinds.size()) + " body kinds, expected all " +
                     std::to_string(VehicleKinds().size()));
  return errors;
}

std::vector<std::string> CheckGameVehicleList(kr::Engine& engine) {
  return kr::LoadAndCheckContentList(engine, &LoadVehicleList, &CheckVehicleList);
}

}  // namespace kickramp
