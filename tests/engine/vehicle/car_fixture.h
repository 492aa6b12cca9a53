// A physics world with a ground plane and a standard car: 1200 kg, a 1.8 x 0.5 x 4.2 m body, four
// 0.35 m wheels on 0.3 m of suspension, driven by a VehiclePhysicsController that code steers.
#pragma once

#include "../physics/physics_fixture.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/vehicle/vehicle_physics_controller.h"

namespace kr::test {

class CarFixture : public PhysicsFixture {
 protected:
  VehiclePhysicsController* MakeCar(Vec3 pos, bool withModels = true) {
    Object* car = Make("Car", pos);
    car->SetTag("Player");
    auto* shell = car->AddComponent<BoxCollider>();
    shell->SetSize({1.8f, 0.5f, 4.2f});
    shell->SetCenter({0, 0.6f, 0});
    shell->SetFriction(0.3f);
    body = car->AddComponent<RigidBody>();
    body->SetMass(1200);
    body->SetCenterOfMass({0, 0.25f, 0});
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const Vec3 at[4] = {{-0.85f, 0.45f, 1.35f}, {0.85f, 0.45f, 1.35f}, {-0.85f, 0.45f, -1.35f}, {0.85f, 0.45f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
      Object* w = Make(names[i], pos + at[i], car);
      wheels[i] = w->AddComponent<WheelCollider>();
      if (withModels) models[i] = Make(std::string(names[i]) + "Model", pos + at[i] - Vec3{0, 0.3f, 0}, car);
    }
    auto* c = car->AddComponent<VehiclePhysicsController>();
    c->readInput = false;
    if (withModels) {
      c->frontLeftWheelModel = models[0];
      c->frontRightWheelModel = models[1];
      c->rearLeftWheelModel = models[2];
      c->rearRightWheelModel = models[3];
      c->RebuildWheels();
    }
    return c;
  }
  // Steps until `done` holds or `maxSteps` pass; returns the steps taken.
  template <class F>
  int StepUntil(F done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return i;
      Steps(1);
    }
    return maxSteps;
  }
  float Forward(const VehiclePhysicsController* c) const { return Dot(body->Velocity(), c->GetObject().Forward()); }

  RigidBody* body = nullptr;
  WheelCollider* wheels[4] = {};
  Object* models[4] = {};
};

}  // namespace kr::test
