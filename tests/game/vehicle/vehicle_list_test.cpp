// The vehicle list: its parser's errors, the check of the shipped list, the statistics from the
// handling, and the game scene's holder built from it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/vehicle/in_game_car_handler.h"
#include "game/vehicle/vehicle_controller.h"
#include "game/vehicle/vehicle_list.h"
#include "game/vehicle/vehicle_list_holder.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

// One complete, valid entry that the parser tests damage one field at a time through With. Because
// the rest stays valid, the error a case gets comes from its own change.
const std::string kEntry =
    R"({"name": "Rocket", "kind": "sports_car", "template": "templates/vehicles/rocket.json", "color": [1, 0, 0],
        "mass": 1150, "topSpeed": 160, "engineTorque": 6200, "brakeTorque": 8000, "maxSteerAngle": 36, "grip": 2.2,
        "camera": [[6, 2], [7, 2], [7, 2], [9, 3], [10, 3], [12, 6], [9, 3]], "price": 0,
        "sessionPrice": 0, "description": "A coupe.", "carousel": false})";

// Swaps the first occurrence of `from` in kEntry and wraps the result as a one-vehicle list.
// `from` must match the text of kEntry exactly, spaces included: otherwise find gives npos and
// replace throws std::out_of_range, so a stale case fails loudly instead of parsing an undamaged
// entry.
std::string With(const std::string& from, const std::string& to) {
  std::string s = kEntry;
  s.replace(s.find(from), from.size(), to);
  return R"({ "vehicles": [ )" + s + " ] }";
}

// Entries are counted from 0 in the messages, so a fault in the only entry reads "vehicle 0", and
// a repeated name is blamed on the second entry, "vehicle 1".
TEST(VehicleListTest, BadEntriesNameTheEntryAndTheField) {
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {R"({ "cars": [] })", "vehicles.json: expected { \"vehicles\": [ ... ] }"},
      {With(R"("price": 0)", R"("price": 0, "speed": 3)"), "vehicle 0 (Rocket): unknown field \"speed\""},
      {With(R"("grip": 2.2,)", ""), "vehicle 0 (Rocket): missing field \"grip\""},
      {With(R"("sports_car")", R"("hovercraft")"), "vehicle 0 (Rocket): kind: expected one of sports_car, "},
      {With("[1, 0, 0]", "[1, 0]"), "vehicle 0 (Rocket): color: expected [r, g, b] with each from 0 to 1"},
      {With(R"("topSpeed": 160)", R"("topSpeed": 900)"), "vehicle 0 (Rocket): topSpeed: expected a number from 60 to 400, got 900"},
      {With("[9, 3]]", "[9, -3]]"), "vehicle 0 (Rocket): camera: expected 7 presets"},
      {With(R"("price": 0)", R"("price": -5)"), "vehicle 0 (Rocket): price: expected a whole number of coins"},
      {R"({ "vehicles": [ )" + kEntry + ", " + kEntry + " ] }", "vehicle 1 (Rocket): name: \"Rocket\" appears twice"},
  };
  for (const Case& c : cases) {
    // The list and the error text are new for each case, so a message left by an earlier case
    // cannot satisfy a later one.
    VehicleList list;
    std::string error;
    EXPECT_FALSE(ParseVehicleList(c.text, "vehicles.json", list, error)) << c.text;
    // The wanted text only has to occur within the message. The kind case relies on this: it stops
    // after "sports_car, " and does not pin the rest of the list of kinds.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
  }
}

TEST(VehicleListTest, StatisticsFollowTheHandling) {
  VehicleList list;
  std::string error;
  ASSERT_TRUE(ParseVehicleList(R"({ "vehicles": [ )" + kEntry + " ] }", "v", list, error)) << error;
  // Both are copies of the parsed entry, so doubling one mass (1150 to 2300) or raising one top
  // speed leaves the other as it was.
  VehicleEntry quick = list.vehicles[0], heavy = list.vehicles[0];
  heavy.mass *= 2;
  const VehicleStats q = quick.Stats(), h = heavy.Stats();
  // A full speed bar stands for 200, so the entry's 160 gives 0.8.
  EXPECT_NEAR(q.speed, 160.0f / 200, 1e-5f);
  EXPECT_EQ(h.speed, q.speed) << "mass does not change the top speed";
  EXPECT_NEAR(h.acceleration, q.acceleration / 2, 1e-5f) << "twice the mass, half the pull";
  EXPECT_NEAR(h.brake, q.brake / 2, 1e-5f);
  // 390 / 200 would be 1.95, so this reaches the upper limit of the bar, which is exactly 1.
  quick.topSpeed = 390;
  EXPECT_EQ(quick.Stats().speed, 1.0f) << "a bar is full at most";
}

// Loads the shipped list into a new game world for every test, as gtest builds a fresh fixture
// each time. The ASSERT in SetUp keeps the test body from running on a list that failed to load.
class ShippedVehicles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(LoadVehicleList(w.E(), list, error)) << error;
  }
  test::GameWorld w{true};
  VehicleList list;
};

TEST_F(ShippedVehicles, TheShippedListHoldsAndAFaultIsNamed) {
  // The untouched list must give no messages at all; only then does a message found below prove
  // that the spoiling caused it.
  EXPECT_EQ(CheckVehicleList(w.E(), list), std::vector<std::string>{});
  ASSERT_EQ(list.Carousel().size(), 11u);
  // Carousel() returns pointers into list.vehicles, so the addresses are compared. Entry 0 is not
  // in the carousel, which is why carousel position 0 is entry 1.
  EXPECT_EQ(list.Carousel()[0], &list.vehicles[1]) << "carousel vehicle 1 is holder vehicle 1";

  struct Case {
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*spoil)(VehicleList&);
    std::string error;
  };
  const Case cases[] = {
      {[](VehicleList& l) { l.vehicles[12].carousel = true; }, "vehicle 12 (Nova): carousel: the carousel shows vehicles 1 to 11"},
      {[](VehicleList& l) { l.vehicles[3].templatePath = "templates/vehicles/none.json"; },
       "vehicle 3 (Interceptor): template: templates/vehicles/none.json does not load"},
      {[](VehicleList& l) { l.vehicles[3].kind = "bus"; }, "vehicle 3 (Interceptor): template: templates/vehicles/police_car.json is not built on the bus model"},
      {[](VehicleList& l) { l.vehicles.pop_back(); }, "35 vehicles, expected 36"},
  };
  for (const Case& c : cases) {
    // Each case spoils its own copy, so the faults do not pile up from one case to the next.
    VehicleList spoilt = list;
    c.spoil(spoilt);
    std::string all;
    // One spoilt field may raise several messages, so they are joined and searched for the wanted
    // one, whatever its position.
    for (const auto& e : CheckVehicleList(w.E(), spoilt)) all += e + "\n";
    EXPECT_NE(all.find(c.error), std::string::npos) << "got: " << all << "wanted: " << c.error;
  }
}

TEST_F(ShippedVehicles, TheHolderHasEveryVehicleAtItsIndex) {
  kr::Object* o = w.E().CreateObject("VehicleHolder");
  // The object is switched off while its components are added, so canControl is already false when
  // SetActive(true) brings them to life. The car array is read straight after that, so it has to
  // be filled by then.
  o->SetActive(false);
  auto* holder = o->AddComponent<InGameCarHandler>();
  o->AddComponent<VehicleListHolder>()->canControl = false;
  o->SetActive(true);
  ASSERT_EQ(holder->mg_inGameCarArray.size(), list.vehicles.size());
  // Entry i of the list must be car i of the array, while iVehicleNo counts from 1: the first car
  // has index 0 and number 1.
  for (std::size_t i = 0; i < list.vehicles.size(); ++i) {
    const VehicleEntry& e = list.vehicles[i];
    kr::Object* car = holder->mg_inGameCarArray[i].Get();
    ASSERT_NE(car, nullptr) << e.name;
    EXPECT_EQ(car->Name(), e.name);
    EXPECT_FALSE(car->ActiveSelf()) << e.name << " waits hidden";
    EXPECT_EQ(car->Parent(), o);
    EXPECT_EQ(car->Find("Model/Body")->GetComponent<kr::MeshRenderer>()->GetColor(), e.color) << e.name;
    auto* vpc = car->GetComponent<kr::VehiclePhysicsController>();
    EXPECT_EQ(vpc->topSpeed, e.topSpeed) << e.name;
    EXPECT_EQ(vpc->engineTorque, e.engineTorque);
    EXPECT_EQ(vpc->maxSteerAngle, e.maxSteerAngle);
    EXPECT_FALSE(vpc->canControl);
    EXPECT_EQ(car->GetComponent<kr::RigidBody>()->Mass(), e.mass);
    for (auto* wheel : car->GetComponentsInChildren<kr::WheelCollider>(true)) EXPECT_EQ(wheel->grip, e.grip);
    auto* vc = car->GetComponent<VehicleController>();
    EXPECT_EQ(vc->iVehicleNo, static_cast<int>(i) + 1);
    EXPECT_EQ(vc->_cameraVal[5], e.camera[5]);
  }
  // No child called Staging may be left under the holder once the cars are in place.
  EXPECT_EQ(o->Find("Staging"), nullptr);
}

}  // namespace
}  // namespace kickramp
