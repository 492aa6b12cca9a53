// The controller on course pieces built as a level builder builds them (triangle meshes): a car
// retuned by a speed section clears a jump, and a car retuned by a loop's entry zone goes round it.
// A slow car fails both, so the pieces do test the tuning.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "car_fixture.h"

namespace kr::test {
namespace {

// A ribbon along a centre line c(u), `width` wide across x, sampled every `step` metres of u.
std::shared_ptr<TriangleMesh> Ribbon(const std::function<Vec3(float)>& c, float u0, float u1, float step, float width) {
  auto m = std::make_shared<TriangleMesh>();
  const int n = int(std::ceil((u1 - u0) / step));
  for (int i = 0; i <= n; ++i) {
    Vec3 p = c(u0 + (u1 - u0) * float(i) / float(n));
    m->vertices.push_back(p - Vec3{width / 2, 0, 0});
    m->vertices.push_back(p + Vec3{width / 2, 0, 0});
  }
  for (int i = 0; i < n; ++i) {
    int a = 2 * i;
    m->indices.insert(m->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return m;
}

class CourseTest : public CarFixture {
 protected:
  void Piece(const std::string& name, std::shared_ptr<TriangleMesh> mesh) {
    Make(name, {0, 0, 0})->AddComponent<MeshCollider>()->SetMesh(std::move(mesh));
  }
  // A speed section as course zones write it: top speed v, 2000..10000 rpm, 6000 and 8000 N m.
  static void SpeedSection(VehiclePhysicsController* c, float v) {
    c->topSpeed = v;
    c->minRpm = 2000;
    c->maxRpm = 10000;
    c->engineTorque = 6000;
    c->brakeTorque = 8000;
  }
  bool Upright(const VehiclePhysicsController* c) const { return c->GetObject().Up().y > 0.95f; }
};

TEST_F(CourseTest, ASpeedSectionCarClearsTheJumpAndASlowCarDoesNot) {
  // 150 m of run-up, a 12 m ramp rising 3 m, a 40 m gap, then the landing deck.
  Piece("Road", Ribbon([](float u) { return Vec3{0, 0, u}; }, -10, 150, 10, 8));
  Piece("Ramp", Ribbon([](float u) { return Vec3{0, 3 * (u - 150) / 12, u}; }, 150, 162, 1, 8));
  Piece("Deck", Ribbon([](float u) { return Vec3{0, 0, u}; }, 202, 900, 10, 8));
  struct Case {
    float topSpeed;
    bool clears;
  };
  for (Case c : {Case{300, true}, Case{60, false}}) {
    VehiclePhysicsController* car = MakeCar({0, 0.2f, 0});
    SpeedSection(car, c.topSpeed);
    car->throttle = 1;
    float highest = 0;
    int landedOnDeck = -1;
    for (int i = 0; i < 750 && landedOnDeck < 0; ++i) {
      Steps(1);
      const Vec3 p = car->GetObject().Position();
      highest = std::max(highest, p.y);
      if (p.z > 202 && car->GroundedWheels() == 4) landedOnDeck = i;
      if (p.y < -5) break;  // in the gap
    }
    if (!c.clears) {
      EXPECT_LT(landedOnDeck, 0) << "a 60 km/h car flew the gap";
      EXPECT_LT(car->GetObject().Position().y, -5);
    } else {
      ASSERT_GE(landedOnDeck, 0) << "did not land on the deck";
      EXPECT_GT(highest, 6);
      Steps(100);  // two seconds after the landing it still drives on, straight and upright
      const Vec3 p = car->GetObject().Position();
      EXPECT_TRUE(Upright(car));
      EXPECT_EQ(car->GroundedWheels(), 4);
      EXPECT_LT(std::fabs(p.x), 2.0f);
      EXPECT_NEAR(p.y, 0.1f, 0.2f);
      EXPECT_GT(car->currentSpeed, 150);
    }
    E().Destroy(&car->GetObject());
    Steps(1);
  }
}

TEST_F(CourseTest, ALoopEntryRetuneCarriesTheCarRoundAndASlowCarFalls) {
  // A 20 m loop that shifts 9 m sideways per turn (a helix, so the exit lane passes beside the
  // entry), 8 m wide, after 200 m of run-up.
  const float R = 20, lateral = 9, width = 8, z0 = 200;
  const float k = -lateral / (2 * kPi * R);
  const float around = 2 * kPi * R;
  auto centre = [&](float u) -> Vec3 {
    const float x = k * u;
    if (u < 0) return {x, 0, z0 + u};
    if (u > around) return {x, 0, z0 + (u - around)};
    const float th = u / R;
    return {x, R - R * std::cos(th), z0 + R * std::sin(th)};
  };
  Piece("LoopIn", Ribbon(centre, -z0 - 10, 0, 5, width));
  Piece("Loop", Ribbon(centre, 0, around, 0.5f, width));
  Piece("LoopOut", Ribbon(centre, around, around + 300, 5, width));
  struct Case {
    float runUpTopSpeed;
    bool retune;  // the "CircelEntry" zone: top speed 500, rpm and torque doubled
    bool goesRound;
  };
  for (Case c : {Case{200, true, true}, Case{60, false, false}}) {
    VehiclePhysicsController* car = MakeCar(centre(-z0) + Vec3{0, 0.2f, 0});
    car->GetObject().SetRotation(Quat::LookRotation({k, 0, 1}));
    car->RebuildWheels();
    SpeedSection(car, c.runUpTopSpeed);
    car->throttle = 1;
    bool retuned = false, upsideDownAtTop = false;
    for (int i = 0; i < 1200; ++i) {
      Steps(1);
      const Vec3 p = car->GetObject().Position();
      if (c.retune && !retuned && p.z > z0 - 20) {
        retuned = true;
        car->topSpeed = 500;
        car->minRpm *= 2;
        car->maxRpm *= 2;
        car->engineTorque *= 2;
      }
      if (p.y > 2 * R - 2 && car->GetObject().Up().y < -0.9f) upsideDownAtTop = true;
      if (upsideDownAtTop && p.z > z0 + 60) break;
      if (p.y < -5) break;
    }
    const Vec3 p = car->GetObject().Position();
    if (!c.goesRound) {
      EXPECT_FALSE(upsideDownAtTop && p.z > z0 + 60) << "a 60 km/h car went round";
    } else {
      ASSERT_TRUE(upsideDownAtTop) << "never reached the top the right way up for a loop";
      ASSERT_GT(p.z, z0 + 60) << "did not come out of the loop";
      EXPECT_TRUE(Upright(car));
      EXPECT_EQ(car->GroundedWheels(), 4);
      EXPECT_NEAR(p.y, 0.1f, 0.2f);
      // On the exit lane, which starts a full sideways shift from the entry.
      const float lane = k * (around + (p.z - z0));
      EXPECT_LT(std::fabs(p.x - lane), width / 2 - 1) << "x " << p.x << ", lane " << lane;
    }
    E().Destroy(&car->GetObject());
    Steps(1);
  }
}

}  // namespace
}  // namespace kr::test
