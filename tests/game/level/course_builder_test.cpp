// The course builder in an Engine: a level's course file becomes objects, colliders, named zones
// and the level's values; a broken course file fails the scene file that names it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/prefs/prefs.h"
#include "engine/vehicle/waypoint_mover.h"
#include "game/level/car_collision.h"
#include "game/level/car_trigger.h"
#include "game/level/character_ragdoll.h"
#include "game/level/course_builder.h"
#include "game/level/game_manager.h"
#include "game/level/helicopter_controller.h"
#include "game/level/parking.h"
#include "game/level/surprise_box.h"
#include "game/session/level_manager.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using kr::Object;

// Build sets up the controllers before the course, because the builder writes the level's values
// into them. It leaves them in lm and gm for the test to read, and a further call replaces both
// pointers.
class CourseBuilderTest : public ::testing::Test {
 protected:
  // A level's controllers and a builder of `course` (or of the course list when empty).
  CourseBuilder* Build(const std::string& course) {
    kr::Engine& e = w.E();
    lm = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
    gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
    // The start value differs from the 3 that level 2 is expected to bring, so a builder that
    // leaves the health alone is noticed.
    gm->playerHealth = 1;
    Object* o = e.CreateObject("Course");
    // The object stays inactive until its course is set, since activation is what starts the
    // building; a component added to an active object would start with no course.
    o->SetActive(false);
    auto* b = o->AddComponent<CourseBuilder>();
    std::string err;
    if (course.empty()) {
      std::vector<kr::AssetRef> all;
      // The order of the list matters: course number n is the entry at index n - 1, so number 1 is
      // levels/level1.json.
      for (int i = 1; i <= 5; ++i) all.push_back({"levels/level" + std::to_string(i) + ".json"});
      EXPECT_TRUE(b->SetCourses(all, err)) << err;
    } else {
      EXPECT_TRUE(b->SetCourse({course}, err)) << err;
    }
    o->SetActive(true);
    return b;
  }
  test::GameWorld w{true};
  LevelManager* lm = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(CourseBuilderTest, ALevelBecomesObjectsZonesAndTheLevelsValues) {
  Build("levels/level2.json");
  kr::Engine& e = w.E();
  EXPECT_EQ(lm->levelScore, 750);
  EXPECT_EQ(gm->playerHealth, 3.0f) << "the course gives the start health";
  // The count must hold before the loop, and the names then prove that the list runs in course
  // order from 0.
  ASSERT_EQ(lm->checkPoints.size(), 4u);
  for (std::size_t i = 0; i < lm->checkPoints.size(); ++i) {
    ASSERT_TRUE(lm->checkPoints[i]);
    EXPECT_EQ(lm->checkPoints[i]->Name(), "CheckPoint " + std::to_string(i));
  }
  // Zones are trigger boxes named as the vehicle expects them.
  for (const char* zone : {"CameraGoAway_Speed_Max_300", "Boosters_on", "RampEntryCamera", "RampExitCamera",
                           "JumpEntryCamera", "JumpExitCamera"}) {
    Object* z = e.FindByName(zone);
    ASSERT_NE(z, nullptr) << zone;
    ASSERT_NE(z->GetComponent<kr::BoxCollider>(), nullptr) << zone;
    EXPECT_TRUE(z->GetComponent<kr::BoxCollider>()->IsTrigger()) << zone;
  }
  Object* cp = e.FindByName("CheckpointTrigger 2");
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->GetComponent<CarTrigger>()->_triggerType, CarTrigger::triggerType::checkpoint);
  Object* help = e.FindByName("BluePrintHelp");
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetComponent<CarTrigger>()->_triggerType, CarTrigger::triggerType::boxTriggerHelp);
  // The bay carries the level's parking time and back flag; the lucky box its number.
  Parking* bay = e.FindFirst<Parking>();
  ASSERT_NE(bay, nullptr);
  EXPECT_EQ(bay->parkingTime, 2.0f);
  EXPECT_TRUE(bay->isBack);
  Object* lucky = e.FindByName("CollectableObjectLuckyBox");
  ASSERT_NE(lucky, nullptr);
  EXPECT_EQ(lucky->GetComponentInChildren<SurpriseBox>()->BoxNumber, 1);
  // Traffic goes round its route at the piece's speed, each car first towards the end of its lane.
  auto cars = e.FindAll<kr::WaypointMover>();
  ASSERT_EQ(cars.size(), 3u);
  for (auto* mover : cars) {
    // The mover works in metres per second, so the 40 km/h of the traffic become 40 / 3.6 = 11.11.
    EXPECT_NEAR(mover->speed, 40 / 3.6f, 1e-4f);
    ASSERT_EQ(mover->waypoints.size(), 4u);
    // The dot product is positive when the first waypoint lies ahead of the car and negative when
    // it lies behind, in which case the car would set off backwards.
    float toFirst = kr::Dot(mover->waypoints[0]->Position() - mover->GetObject().Position(), mover->GetObject().Forward());
    EXPECT_GT(toFirst, 0) << mover->GetObject().Name() << " heads the way it faces";
  }
  // Every fail volume carries the fail trigger, the floor under the course included.
  int fails = 0;
  for (auto* t : e.FindAll<CarTrigger>())
    if (t->_triggerType == CarTrigger::triggerType::lfTrigger) {
      ++fails;
      EXPECT_EQ(t->GetObject().Name(), "LevelFail");
    }
  EXPECT_EQ(fails, 2) << "the jump's gap and the floor";
}

TEST_F(CourseBuilderTest, SolidPartsReactToCrashesAndTheHelicopterAndPedestriansAreWired) {
  Build("levels/level3.json");
  kr::Engine& e = w.E();
  using Type = CarCollision::collisionType;
  // A missing object or a missing CarCollision comes back as hitObject. None of the checks below
  // expects that value, so an unwired part fails there instead of crashing the test.
  auto typeOf = [&](const char* path) {
    Object* o = e.FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->GetComponent<CarCollision>() ? o->GetComponent<CarCollision>()->_collisionType : Type::hitObject;
  };
  EXPECT_EQ(typeOf("/Course/Pieces/01 straight/Road"), Type::hitRoad);
  EXPECT_EQ(typeOf("/Course/Pieces/01 straight/RailLeft"), Type::hitSideGround);
  EXPECT_EQ(typeOf("/Course/Pieces/EndWall"), Type::hitCollider);
  auto* heli = e.FindFirst<HelicopterController>();
  ASSERT_NE(heli, nullptr);
  EXPECT_TRUE(heli->isMoveable);
  ASSERT_TRUE(heli->obj_MovePoint);
  EXPECT_NEAR(kr::Distance(heli->obj_MovePoint->Position(), heli->GetObject().Position()), 40.0f, 1e-3f);
  ASSERT_TRUE(heli->obj_trigger);
  EXPECT_EQ(heli->obj_trigger->Name(), "HeliTrigger");
  // Besides being wired, the zone must hang more than 10 m below the helicopter, where a vehicle
  // can drive into it.
  EXPECT_LT(heli->obj_trigger->Position().y, heli->GetObject().Position().y - 10) << "the zone is on the road";
  auto people = e.FindAll<CharacterRagdoll>();
  ASSERT_EQ(people.size(), 5u);
  int male = 0;
  for (auto* p : people) {
    // Exactly one of the two flags may be set; both true or both false fails alike.
    EXPECT_NE(p->isMale, p->isFemale);
    male += p->isMale ? 1 : 0;
  }
  EXPECT_EQ(male, 3);
}

TEST_F(CourseBuilderTest, TheSceneInGameBuildsTheStoredLevel) {
  struct Case {
    int stored;
    int expectedScore;
  };
  // 3 is inside the list of five, while 0 and 9 are not. Both of those give 500, so a number that
  // is too high does not end at the last course here, unlike page level 12 in the next test, which
  // gives 1500.
  for (const Case& c : {Case{3, 1000}, Case{0, 500}, Case{9, 500}}) {
    keys::SelectedLevel.Set(w.P(), c.stored);
    // Without this the message logged for stored level 0 would still be found when 9 is checked,
    // whether or not 9 logged its own.
    w.E().Log().ClearRing();
    Build("");
    EXPECT_EQ(lm->levelScore, c.expectedScore) << "stored level " << c.stored;
    // The message is expected exactly when the stored number lies outside 1 to 5, so a good number
    // must also stay silent.
    EXPECT_EQ(w.E().Log().Contains("no course for stored \"SelectedLevel\""), c.stored < 1 || c.stored > 5);
    // Each pass creates its own controllers and course, so the world is launched again to keep
    // those of the last pass out of the next.
    w.Launch();
  }
}

// The page-state game scenes read their own level and never "SelectedLevel".
TEST_F(CourseBuilderTest, PageStateScenesBuildThePageLevelOrTheFreeRoamCourse) {
  struct Case {
    CourseChoice choice;
    int pageLevel;
    int expectedScore;
  };
  // Page level 12 exceeds the five courses and ends at the last one, worth 1500. Free roam takes
  // that same course whatever the page level, here 2.
  for (const Case& c : {Case{CourseChoice::PageLevel, 3, 1000}, Case{CourseChoice::PageLevel, 12, 1500},
                        Case{CourseChoice::FreeRoam, 2, 1500}}) {
    // SelectedLevel names the first course while each case expects another one, so a builder that
    // reads the wrong key gives the wrong score.
    keys::SelectedLevel.Set(w.P(), 1);
    StaticVariables::iCurrentLevel(w.P(), c.pageLevel);
    kr::Engine& e = w.E();
    // Build is not used because it activates the course itself, and the choice has to be set
    // before that.
    lm = e.CreateObject("LevelManager")->AddComponent<LevelManager>();
    Object* o = e.CreateObject("Course");
    o->SetActive(false);
    auto* b = o->AddComponent<CourseBuilder>();
    std::string err;
    std::vector<kr::AssetRef> all;
    for (int i = 1; i <= 5; ++i) all.push_back({"levels/level" + std::to_string(i) + ".json"});
    ASSERT_TRUE(b->SetCourses(all, err)) << err;
    b->choice = c.choice;
    o->SetActive(true);
    EXPECT_EQ(lm->levelScore, c.expectedScore) << "page level " << c.pageLevel;
    w.Launch();
  }
}

// The page-state game scenes have no level controller: every fail zone and bay the builder makes
// ends the run through the page flow the scene wires to the builder.
TEST_F(CourseBuilderTest, PageStateScenesHandEveryFailZoneAndBayTheirCourseEnd) {
  for (const char* scene : {"Game", "Levels", "F_Game_New"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(w.E().LoadSceneNow(scene));
    std::vector<const kr::EventList*> ends;
    for (auto* t : w.E().FindAll<CarTrigger>(true))
      if (t->_triggerType == CarTrigger::triggerType::lfTrigger) ends.push_back(&t->onCourseEnded);
    for (auto* bay : w.E().FindAll<Parking>(true)) ends.push_back(&bay->onCourseEnded);
    EXPECT_GE(ends.size(), 2u) << "the floor's fail zone and a bay at least";
    for (const kr::EventList* end : ends) {
      // One call is the only right number: with none the run would not end, and with two it would
      // be ended twice.
      ASSERT_EQ(end->calls.size(), 1u);
      // The call keeps its target as a component, so the registered type name is joined with the
      // operation to give one readable string to compare.
      const kr::ComponentType* type = kr::TypeRegistry::Global().TypeOf(*end->calls[0].target.Get());
      ASSERT_NE(type, nullptr);
      EXPECT_EQ(type->name + "." + end->calls[0].op, "InGameUIHandler.OnCourseEnded");
    }
  }
}

TEST(CourseFieldTest, ABrokenCourseFileFailsTheSceneThatNamesIt) {
  test::GameWorld w;
  // Pieces are counted from zero, which makes the jump piece 1. Its angle of 60 is over the limit
  // of 25 and is the one thing wrong in the file.
  w.Write("levels/bad.json", R"({ "level": 1, "levelScore": 5,
    "pieces": [ {"type": "checkpoint"}, {"type": "jump", "angle": 60}, {"type": "parking"} ] })");
  w.Write("scenes/level.json", R"({ "objects": [
    { "name": "Course", "components": [ { "type": "CourseBuilder", "course": "levels/bad.json" } ] } ] })");
  std::vector<kr::SceneFileError> errors;
  EXPECT_FALSE(w.E().CheckSceneFile("scenes/level.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].file, "scenes/level.json");
  EXPECT_EQ(errors[0].objectPath, "/Course");
  EXPECT_EQ(errors[0].field, "CourseBuilder.course");
  EXPECT_NE(errors[0].message.find("levels/bad.json: piece 1 (jump): angle:"), std::string::npos) << errors[0].message;

  // This scene uses the list field with a course that was not written to the world, so a file that
  // cannot be found is reported under "courses" instead of "course".
  w.Write("scenes/missing.json", R"({ "objects": [
    { "name": "Course", "components": [ { "type": "CourseBuilder", "courses": ["levels/none.json"] } ] } ] })");
  // The vector is used again, and a leftover entry from the first check would upset the count and
  // the index below.
  errors.clear();
  EXPECT_FALSE(w.E().CheckSceneFile("scenes/missing.json", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].field, "CourseBuilder.courses");
}

}  // namespace
}  // namespace kickramp
