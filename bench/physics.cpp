// Physics step cost of a course: 300 static road pieces (240 boxes, 60 triangle-mesh tiles), a trigger
// zone on every piece, 20 kinematic traffic cars on waypoint routes and the player's car at full
// throttle. The same world is stepped twice in one run:
//   BM_CourseEngine     through the engine: objects, colliders, bodies, the waypoint movers, the vehicle
//                       controller and the trigger and contact events (one Engine::Frame per step);
//   BM_CourseRawBullet  as a bare Bullet world built to match (same shapes, filters, sub-steps and a
//                       raycast vehicle with the same wheels), moved and driven by hand.
// The ratio of the two is what the engine's layer costs on top of Bullet.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "engine/vehicle/waypoint_mover.h"

namespace {

// Laid end to end from z = 0, the pieces make 3000 m of road. At kTopSpeed, 60 s covers at most
// about 2500 m, so a longer run or a faster car needs more pieces to stay on the road.
constexpr int kPieces = 300;
constexpr float kPieceLength = 10;
constexpr int kTraffic = 20;
constexpr float kTrafficSpeed = 15;    // m/s
// The length of one leg: at 15 m/s the 100 m take about 6.7 s, and the round trip is 200 m.
constexpr float kTrafficRoute = 100;   // m, there and back
constexpr int kSteps = 3000;           // 60 s of driving: the car covers most of the course
constexpr float kTopSpeed = 150;       // km/h

bool IsMeshPiece(int i) { return i % 5 == 4; }
float PieceZ(int i) { return float(i) * kPieceLength + kPieceLength / 2; }
// Two lanes at x = ±4. A 2 m wide traffic box spans 3 to 5 m from the middle, clear of the
// player's car, which starts at x = 0 and is 1.8 m wide.
float TrafficX(int k) { return k % 2 ? 4.0f : -4.0f; }
// The 140 m spacing exceeds the 100 m route, so routes never overlap: car 0 keeps to about
// 100..200, car 1 to 240..340. The last route ends at 2860, still on the road.
float TrafficZ(int k) { return 100.0f + 140.0f * float(k); }

// A flat 12 x 10 m quad centred on its origin at y = 0. The index order makes both triangle
// normals point up (+y).
std::shared_ptr<kr::TriangleMesh> Tile() {
  auto m = std::make_shared<kr::TriangleMesh>();
  const float w = 6, l = kPieceLength / 2;
  m->vertices = {{-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}};
  m->indices = {0, 2, 1, 0, 3, 2};
  return m;
}

// Relative to the car object's origin. The front pair must come first, because RawCourse marks
// wheels 0 and 1 as the front ones by index.
const kr::Vec3 kWheelAt[4] = {{-0.85f, 0.45f, 1.35f}, {0.85f, 0.45f, 1.35f}, {-0.85f, 0.45f, -1.35f}, {0.85f, 0.45f, -1.35f}};

// ---------------------------------------------------------------- through the engine

struct EngineCourse {
  std::unique_ptr<kr::Engine> engine;
  kr::PhysicsWorld* world = nullptr;
  kr::VehiclePhysicsController* car = nullptr;

  EngineCourse() {
    kr::Paths p;
    p.content = p.data = p.config = p.state = "/tmp";
    engine = std::make_unique<kr::Engine>(p, kr::Settings{});
    engine->Log().SetConsoleLevel(kr::LogLevel::Off);
    world = engine->AddService(std::make_unique<kr::PhysicsWorld>(*engine));
    kr::Engine& e = *engine;
    auto tile = Tile();
    for (int i = 0; i < kPieces; ++i) {
      kr::Object* piece = e.CreateObject("Piece" + std::to_string(i));
      if (IsMeshPiece(i)) {
        piece->SetPosition({0, 0, PieceZ(i)});
        piece->AddComponent<kr::MeshCollider>()->SetMesh(tile);
      } else {
        // Lowered by half the box's 1 m thickness, so its top lies at y = 0, level with the mesh
        // tiles.
        piece->SetPosition({0, -0.5f, PieceZ(i)});
        piece->AddComponent<kr::BoxCollider>()->SetSize({12, 1, kPieceLength});
      }
      kr::Object* zone = e.CreateObject("Zone" + std::to_string(i));
      zone->SetPosition({0, 1.5f, PieceZ(i)});
      auto* z = zone->AddComponent<kr::BoxCollider>();
      z->SetSize({12, 4, 2});
      z->SetTrigger(true);
    }
    for (int k = 0; k < kTraffic; ++k) {
      kr::Object* t = e.CreateObject("Traffic" + std::to_string(k));
      // Half the 1.5 m height plus 0.01 m, so the box hovers just above the road.
      t->SetPosition({TrafficX(k), 0.76f, TrafficZ(k)});
      t->AddComponent<kr::BoxCollider>()->SetSize({2, 1.5f, 4});
      t->AddComponent<kr::RigidBody>()->SetKinematic(true);
      auto* m = t->AddComponent<kr::WaypointMover>();
      // The far end comes first because the car already stands at the near one. The points have no
      // parent, so they stay put while the car moves.
      for (float dz : {kTrafficRoute, 0.0f}) {
        kr::Object* w = e.CreateObject("Point", nullptr);
        w->SetPosition({TrafficX(k), 0.76f, TrafficZ(k) + dz});
        m->waypoints.push_back(w);
      }
      m->speed = kTrafficSpeed;
      m->faceDirection = false;
    }
    kr::Object* c = e.CreateObject("Car");
    c->SetPosition({0, 0.15f, 2});
    auto* shell = c->AddComponent<kr::BoxCollider>();
    shell->SetSize({1.8f, 0.5f, 4.2f});
    shell->SetCenter({0, 0.6f, 0});
    shell->SetFriction(0.3f);
    auto* body = c->AddComponent<kr::RigidBody>();
    body->SetMass(1200);
    body->SetCenterOfMass({0, 0.25f, 0});
    for (const kr::Vec3& at : kWheelAt) {
      kr::Object* w = e.CreateObject("Wheel", c);
      w->SetLocalPosition(at);
      w->AddComponent<kr::WheelCollider>();
    }
    car = c->AddComponent<kr::VehiclePhysicsController>();
    car->readInput = false;
    car->throttle = 1;
    car->topSpeed = kTopSpeed;
    // One frame before any timing, so first-frame work stays out of the measurement;
    // BM_CourseRawBullet takes an untimed step for the same effect.
    e.Frame(0.02);
  }
};

void BM_CourseEngine(benchmark::State& state) {
  EngineCourse course;
  for (auto _ : state) course.engine->Frame(0.02);
  state.counters["bodies"] = double(course.world->BodyCount());
  state.counters["colliders"] = double(course.world->ColliderCount());
  state.counters["car_z"] = course.car->GetObject().Position().z;
  state.counters["car_kmh"] = course.car->currentSpeed;
}
// A fixed count makes both benchmarks drive the same 60 s, so their step times, car_z and car_kmh
// can be compared. A count picked by the library would end each car elsewhere on the course.
BENCHMARK(BM_CourseEngine)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

// ---------------------------------------------------------------- the same world, bare Bullet

// The pair rule of the engine's world: a dynamic body meets anything, a trigger meets whatever moves.
struct RawFilter : btOverlapFilterCallback {
  // Bullet asks this instead of comparing groups and masks, so the 1 and -1 given to addRigidBody
  // decide no pairs. Traffic against road gives false and traffic against a zone true; a zone
  // against the road is false, since neither moves.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
    const bool dynA = !a->isStaticOrKinematicObject(), dynB = !b->isStaticOrKinematicObject();
    if (dynA || dynB) return true;
    const bool trig = !a->hasContactResponse() || !b->hasContactResponse();
    return trig && (a->isKinematicObject() || b->isKinematicObject());
  }
};

// Wheel rays that pass through triggers and the car itself.
struct RawRaycaster : btVehicleRaycaster {
  btDynamicsWorld* world;
  btRigidBody* chassis;
  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    btRigidBody* skip = nullptr;
    // The wheel rays start inside the chassis shell (0.6 m above the road at the start, with the
    // shell from 0.5 to 1.0 m), hence the skip. Zones have no contact response and are passed over
    // too.
    bool needsCollision(btBroadphaseProxy* p) const override {
      auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
      return o != skip && o->hasContactResponse();
    }
  };
  RawRaycaster(btDynamicsWorld* w, btRigidBody* c) : world(w), chassis(c) {}
  // A null return tells btRaycastVehicle that the wheel is in the air. On a hit, the fraction (0
  // to 1 along the ray) gives it the suspension length.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& r) override {
    Callback cb(from, to);
    cb.skip = chassis;
    world->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    r.m_hitPointInWorld = cb.m_hitPointWorld;
    r.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    r.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }
};

struct RawCourse {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world keeps pointers to the four parts above, so they are declared, and therefore
  // constructed, before it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  RawFilter filter;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> traffic;
  std::vector<float> trafficDir;
  // Bullet's vertex array points into this mesh's vectors without copying them, so the mesh has to
  // stay alive and unchanged while the shape is used.
  std::shared_ptr<kr::TriangleMesh> tile = Tile();
  std::unique_ptr<btTriangleIndexVertexArray> tileArray;
  std::unique_ptr<btCompoundShape> chassisShape;
  btRigidBody* chassis = nullptr;
  std::unique_ptr<RawRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  btRigidBody* Add(btCollisionShape* shape, btVector3 at, int flags, float mass = 0) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    auto b = std::make_unique<btRigidBody>(ci);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    // Bullet derives a kinematic body's velocity from the change since this transform. Left at the
    // origin, a traffic car placed at z = 2760 would seem to have covered that distance in its
    // first step.
    b->setInterpolationWorldTransform(b->getWorldTransform());
    // This replaces all flags, so a kinematic body loses the static flag its zero mass gave it. It
    // has to come before addRigidBody, which puts static bodies to sleep and leaves them out of
    // its list of moving ones.
    if (flags) b->setCollisionFlags(flags);
    if (flags & btCollisionObject::CF_KINEMATIC_OBJECT) b->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.get(), 1, -1);
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }

  RawCourse() {
    // Set before the first body is added, since the broadphase already creates pairs as bodies go
    // in.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only active bodies get their bounds refreshed, which spares the 600 static ones. Traffic
    // therefore has to stay active, which Add ensures by disabling its deactivation.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    // The cast holds only while btScalar is float and kr::Vec3 starts with its three floats.
    tileArray = std::make_unique<btTriangleIndexVertexArray>(2, tile->indices.data(), int(3 * sizeof(int)), 4,
                                                             reinterpret_cast<btScalar*>(tile->vertices.data()), int(sizeof(kr::Vec3)));
    shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(tileArray.get(), true));
    btCollisionShape* tileShape = shapes.back().get();
    for (int i = 0; i < kPieces; ++i) {
      if (IsMeshPiece(i)) {
        Add(tileShape, btVector3(0, 0, PieceZ(i)), btCollisionObject::CF_STATIC_OBJECT);
      } else {
        // Bullet takes half extents: this is the engine course's 12 x 1 x 10 box.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(6, 0.5f, kPieceLength / 2)));
        Add(shapes.back().get(), btVector3(0, -0.5f, PieceZ(i)), btCollisionObject::CF_STATIC_OBJECT);
      }
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(6, 2, 1)));
      Add(shapes.back().get(), btVector3(0, 1.5f, PieceZ(i)),
          btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    for (int k = 0; k < kTraffic; ++k) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.75f, 2)));
      traffic.push_back(Add(shapes.back().get(), btVector3(TrafficX(k), 0.76f, TrafficZ(k)), btCollisionObject::CF_KINEMATIC_OBJECT));
      trafficDir.push_back(1);
    }
    // The car: the shell above the centre of mass, as the engine's compound body has it.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.25f, 2.1f)));
    chassisShape = std::make_unique<btCompoundShape>(true, 1);
    // The body's origin is the centre of mass, so the shell centre at 0.6 less the centre of mass
    // at 0.25 gives 0.35. The start height of 0.4 below is likewise 0.15 + 0.25.
    chassisShape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.35f, 0)), shapes.back().get());
    btVector3 inertia;
    chassisShape->calculateLocalInertia(1200, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(1200, nullptr, chassisShape.get(), inertia);
    ci.m_friction = 0.3f;
    auto c = std::make_unique<btRigidBody>(ci);
    chassis = c.get();
    chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 2)));
    // Bullet scales angular velocity by (1 - damping)^dt, so this value gives a decay of exp(-0.05
    // dt) whatever the sub-step length.
    chassis->setDamping(0, 1.0f - std::exp(-0.05f));
    // In a 0.01 s sub-step the car moves more than 0.125 m above 12.5 m/s (45 km/h); from there on
    // Bullet sweeps a sphere along its motion.
    chassis->setCcdMotionThreshold(0.125f);
    chassis->setCcdSweptSphereRadius(0.125f);
    chassis->setFlags(chassis->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis, 1, -1);
    bodies.push_back(std::move(c));
    raycaster = std::make_unique<RawRaycaster>(&world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    // btRaycastVehicle multiplies the suspension force by the chassis mass, so dividing by 1200
    // here leaves a spring of 35000 N/m per wheel. The damping below is divided for the same
    // reason.
    tuning.m_suspensionStiffness = 35000.0f / 1200;
    tuning.m_suspensionCompression = tuning.m_suspensionDamping = 4500.0f / 1200;
    tuning.m_frictionSlip = 2;
    tuning.m_maxSuspensionTravelCm = 30;
    tuning.m_maxSuspensionForce = 1e9f;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      const kr::Vec3& a = kWheelAt[i];
      // The 0.25 moves the wheel from the object's origin to the centre of mass. The hub starts
      // 0.6 m above the road, within the ray's 0.3 + 0.35 = 0.65 m, so the wheels touch from the
      // first step.
      vehicle->addWheel(btVector3(a.x, a.y - 0.25f, a.z), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.35f, tuning, i < 2);
    }
    // As an action, the vehicle is updated inside each sub-step, so Step never updates it itself.
    world.addAction(vehicle.get());
  }

  void Step() {
    // Traffic there and back along its route, as the waypoint movers drive it.
    for (int k = 0; k < kTraffic; ++k) {
      btTransform t = traffic[std::size_t(k)]->getWorldTransform();
      // 0.3 m per step. The direction flips only once an end is passed, so a car can overshoot by
      // up to one step before it turns back.
      float z = t.getOrigin().z() + trafficDir[std::size_t(k)] * kTrafficSpeed * 0.02f;
      if (z > TrafficZ(k) + kTrafficRoute) trafficDir[std::size_t(k)] = -1;
      if (z < TrafficZ(k)) trafficDir[std::size_t(k)] = 1;
      t.getOrigin().setZ(z);
      traffic[std::size_t(k)]->setWorldTransform(t);
    }
    const float speed = vehicle->getCurrentSpeedKmHour();
    // Four wheels at 1500 N push 1200 kg at up to 5 m/s². At top speed the force is cut rather
    // than the speed clamped, so the speed can hover around the limit.
    for (int i = 0; i < 4; ++i) vehicle->applyEngineForce(speed < kTopSpeed ? 1500.0f : 0.0f, i);
    // The slight excess keeps rounding from leaving the time just short of two 0.01 s sub-steps,
    // which would run only one. Over the whole run it adds up to about 0.006 s, less than a
    // further sub-step.
    world.stepSimulation(0.02f * 1.0001f, 2, 0.01f);
  }
};

void BM_CourseRawBullet(benchmark::State& state) {
  RawCourse course;
  course.Step();
  for (auto _ : state) course.Step();
  state.counters["bodies"] = double(course.world.getNumCollisionObjects());
  // The centre of mass is offset only in height, so this z compares directly with the engine car's
  // object position.
  state.counters["car_z"] = course.chassis->getWorldTransform().getOrigin().z();
  state.counters["car_kmh"] = course.vehicle->getCurrentSpeedKmHour();
}
BENCHMARK(BM_CourseRawBullet)->Unit(benchmark::kMicrosecond)->Iterations(kSteps);

}  // namespace

BENCHMARK_MAIN();
