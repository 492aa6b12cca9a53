// The vehicle list (content/vehicles.json): every vehicle of the game, one entry each, in the order
// of every vehicle list the game shows. Entry i is the game scene's holder vehicle i (stored under
// "SelectedVehicle"), showroom vehicle i of "F_Upgrade" (the unlock string's character i) and
// vehicle i of the selection page; the carousel shows the entries marked "carousel", which are
// vehicles 1 to 11 (its numbers).
//
//   { "vehicles": [
//       { "name": "Rocket", "kind": "sports_car", "template": "templates/vehicles/rocket.json",
//         "color": [0.85, 0.1, 0.1], "mass": 1150, "topSpeed": 160, "engineTorque": 6200,
//         "brakeTorque": 8000, "maxSteerAngle": 36, "grip": 2.2,
//         "camera": [[6, 2.2], ...7 presets], "price": 0, "sessionPrice": 0, "description": "...",
//         "carousel": false } ] }
//
// `kind` is the body kind (the model the template is built on); `template` a drivable vehicle
// template of that kind, which the entry paints (its "Model/Body") and tunes (mass, top speed in
// km/h, engine and brake torque in N m, steering lock in degrees, tyre grip). Parsing is strict: an
// unknown, missing or out-of-range field is an error naming the file, the entry and the field.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/engine_fwd.h"
#include "engine/core/math.h"

namespace kickramp {

// Statistics bars, each 0 to 1, from the handling figures.
struct VehicleStats {
  float speed = 0;         // top speed
  float acceleration = 0;  // engine torque per tonne
  float brake = 0;         // brake torque per tonne
  float handling = 0;      // steering lock and grip
};

struct VehicleEntry {
  std::string name;
  std::string kind;
  std::string templatePath;
  kr::Color color;
  float mass = 1200, topSpeed = 150, engineTorque = 6000, brakeTorque = 8000, maxSteerAngle = 34, grip = 2.2f;
  std::array<kr::Vec2, 7> camera{};  // _cameraVal presets: distance, height
  int price = 0;         // the showroom's price, in page-state coins
  int sessionPrice = 0;  // the selection page's and the carousel's price, in "TotalMoney"
  std::string description;
  bool carousel = false;

  VehicleStats Stats() const;
};

struct VehicleList {
  std::string file;
  std::vector<VehicleEntry> vehicles;
  // The carousel's vehicles in order (its vehicle n is element n - 1).
  std::vector<const VehicleEntry*> Carousel() const;
};

// The body kinds a vehicle can be built on (the models under content/models/vehicles).
const std::vector<std::string>& VehicleKinds();

inline constexpr const char* kVehicleListFile = "vehicles.json";
inline constexpr int kShowroomVehicleCount = 36;
inline constexpr int kCarouselVehicleCount = 11;

bool ParseVehicleList(const std::string& text, const std::string& file, VehicleList& out, std::string& error);
bool LoadVehicleList(kr::Engine& engine, VehicleList& out, std::string& error);

// Paints and tunes a vehicle made from `e.templatePath` (its body colour, rigid body mass, engine,
// brakes, steering, tyres and camera presets) and names it after the entry.
void ApplyVehicleEntry(const VehicleEntry& e, int index, kr::Object& vehicle);

// Content check: counts, the carousel's place, every template loads and is of its kind. Messages
// name the file, the entry and the field.
std::vector<std::string> CheckVehicleList(kr::Engine& engine, const VehicleList& list);
std::vector<std::string> CheckGameVehicleList(kr::Engine& engine);

}  // namespace kickramp
