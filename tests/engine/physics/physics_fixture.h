// Shared fixture of the physics and vehicle tests: an Engine with a PhysicsWorld over a temporary
// content folder, helpers that build objects with colliders and bodies, and a recorder of events.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace kr::test {

// Writes down every physics event its object is told, as "enter:Other", "exit:Other", "hit:Other".
class EventRecorder : public Component {
 public:
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { events.push_back("enter:" + other.Name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("exit:" + other.Name()); }
  void OnCollision(const Collision& c) override {
    events.push_back("hit:" + (c.other ? c.other->Name() : std::string("?")));
    collisions.push_back(c);
  }
  int Count(const std::string& e) const { return int(std::count(events.begin(), events.end(), e)); }
};

inline Paths TempPaths(const std::string& dir) {
  Paths p;
  p.content = dir;
  p.data = dir + "/data";
  p.config = dir + "/config";
  p.state = dir + "/state";
  return p;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() {
    char tmpl[] = "/tmp/kr_physics_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
    std::filesystem::create_directories(dir_ + "/scenes");
    engine_ = std::make_unique<Engine>(TempPaths(dir_), Settings{});
    engine_->Log().SetConsoleLevel(LogLevel::Off);
    world_ = engine_->AddService(std::make_unique<PhysicsWorld>(*engine_));
  }
  ~PhysicsFixture() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  Engine& E() { return *engine_; }
  PhysicsWorld& W() { return *world_; }

  Object* Make(const std::string& name, Vec3 pos, Object* parent = nullptr) {
    Object* o = engine_->CreateObject(name, parent);
    o->SetPosition(pos);
    return o;
  }
  // A box collider on a new object (static unless a body is added).
  BoxCollider* Box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false, Object* parent = nullptr) {
    Object* o = Make(name, pos, parent);
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    b->SetTrigger(trigger);
    return b;
  }
  // A dynamic box body.
  RigidBody* BoxBody(const std::string& name, Vec3 pos, Vec3 size, float mass = 1) {
    BoxCollider* c = Box(name, pos, size);
    auto* rb = c->GetObject().AddComponent<RigidBody>();
    rb->SetMass(mass);
    return rb;
  }
  BoxCollider* Ground(float y = 0, Vec3 size = {200, 1, 200}) { return Box("Ground", {0, y - size.y / 2, 0}, size); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(0.02);
  }
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + rel).parent_path());
    std::ofstream(dir_ + "/" + rel) << text;
  }

  std::string dir_;
  std::unique_ptr<Engine> engine_;
  PhysicsWorld* world_ = nullptr;
};

}  // namespace kr::test
