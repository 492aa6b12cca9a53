/*
 * Builds a showroom vehicle as a small object tree: a root named after the entry, the body model
 * painted in its colour, and four separate wheel objects placed from a table of hub positions. The
 * body kind picks both the model files and the table row, so a new kind needs an entry in each.
 */
#include "game/vehicle/vehicle_display.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/vehicle/vehicle_list.h"

namespace kickramp {

namespace {

// Wheel hubs of each body kind's model: half track, hub height, front and rear axle (metres, the
// model's origin on the ground between the axles).
struct WheelPlacement {
  // Has to equal the entry's kind exactly; a kind without a row gets a body but no wheels.
  const char* kind;
  float halfTrack, hub, front, rear;
};
constexpr WheelPlacement kWheels[] = {
    {"sports_car", 0.85f, 0.35f, 1.35f, -1.35f}, {"police_car", 0.84f, 0.36f, 1.4f, -1.35f},
    {"race_car", 0.9f, 0.36f, 1.55f, -1.45f},    {"pickup", 0.9f, 0.42f, 1.6f, -1.55f},
    {"monster_truck", 1.05f, 0.6f, 1.45f, -1.45f}, {"buggy", 0.875f, 0.42f, 1.15f, -1.1f},
    {"bus", 1.0f, 0.5f, 3.2f, -2.6f},            {"tractor", 0.85f, 0.5f, 1.1f, -0.9f},
};

}  // namespace

kr::Object* BuildVehicleDisplay(kr::Engine& engine, const VehicleEntry& entry, kr::Object& parent) {
  kr::Object* root = engine.CreateObject(entry.name, &parent);
  // If the template cannot be instantiated, the root is still returned and the wheels are still
  // added to it.
  if (kr::Object* model = engine.Instantiate("templates/vehicles/models/" + entry.kind + ".json", root)) {
    model->SetName("Model");
    if (kr::Object* body = model->Find("Body"))
      if (auto* mr = body->GetComponent<kr::MeshRenderer>()) mr->SetColor(entry.color);
  }
  for (const WheelPlacement& w : kWheels) {
    if (entry.kind != w.kind) continue;
    for (int i = 0; i < 4; ++i) {
      // Indices 0 to 3 give WheelFL, WheelFR, WheelRL and WheelRR. For a pickup, index 1 lands at
      // (0.9, 0.42, 1.6).
      const bool right = i % 2 == 1, front = i < 2;
      kr::Object* wheel = engine.CreateObject(std::string("Wheel") + (front ? "F" : "R") + (right ? "R" : "L"), root);
      wheel->SetLocalPosition({right ? w.halfTrack : -w.halfTrack, w.hub, front ? w.front : w.rear});
      // One wheel mesh serves both sides, so the right-hand ones are turned half round to face
      // outward.
      if (right) wheel->SetLocalRotation(kr::Quat::Euler({0, 180, 0}));
      auto* mr = wheel->AddComponent<kr::MeshRenderer>();
      mr->SetMesh(kr::MeshKind::Model);
      mr->SetModelAsset(kr::AssetRef{"models/vehicles/" + entry.kind + ".glb"});
      mr->SetPart("Wheel");
      mr->SetTextureAsset(kr::AssetRef{"models/palette.png"});
    }
  }
  return root;
}

}  // namespace kickramp
