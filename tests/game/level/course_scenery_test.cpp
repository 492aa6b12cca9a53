/*
 * Lays out one winding test course and plans scenery around it, then checks the plan from several
 * sides: clearance from road and fail zones, repeatability by seed, and the parts each theme may
 * use. The layout and its road width come from Layout and go into PlanScenery together with a
 * theme and a seed. Two further tests cover how a level number or a theme name picks the theme. No
 * engine is needed, since layout and plan are plain data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/level/course.h"
#include "game/level/course_layout.h"
#include "game/level/course_scenery.h"

namespace kickramp {
namespace {

using kr::Vec3;

// A course with a turn, a jump, a loop, a fail zone beside the road and a road that comes back
// past itself, so scenery has to keep clear of road on both sides of it.
CourseLayout Layout(float& width) {
  const std::string text = R"({ "level": 1, "levelScore": 500, "pieces": [
    { "type": "checkpoint" },
    { "type": "straight", "length": 80 },
    { "type": "jump", "angle": 12, "takeoff": 16 },
    { "type": "straight", "length": 120, "turn": 180 },
    { "type": "fail", "offset": 14, "length": 40, "width": 12 },
    { "type": "straight", "length": 60 },
    { "type": "loop", "radius": 9 },
    { "type": "straight", "length": 90 },
    { "type": "parking" } ] })";
  Course c;
  std::string err;
  EXPECT_TRUE(ParseCourse(text, "levels/test.json", c, err)) << err;
  CourseLayout l;
  EXPECT_TRUE(LayOutCourse(c, l, err)) << err;
  width = c.width;
  return l;
}

// Ground distance from a point to a road slab's footprint.
float DistanceToSlab(const Part& p, float x, float z) {
  // The slab may be pitched, so its forward axis is flattened onto the ground. For a 12 degree
  // ramp flat is cos 12 = 0.978, and a 16 m slab covers only 15.65 m of ground.
  Vec3 d = p.rotation * Vec3{0, 0, 1};
  float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // A slab standing upright has no ground direction to divide by, so z is taken instead.
  float dx = flat > 1e-3f ? d.x / flat : 0, dz = flat > 1e-3f ? d.z / flat : 1;
  float rx = x - p.position.x, rz = z - p.position.z;
  // Distance beyond the slab's end, measured along its heading. Between the ends the difference is
  // negative and becomes 0, so a point over the slab gets a distance of 0 in total.
  float along = std::max(std::fabs(rx * dx + rz * dz) - p.size.z / 2 * flat, 0.0f);
  // The same across the heading, using the perpendicular on the ground; the width needs no
  // shortening for pitch.
  float across = std::max(std::fabs(rx * dz - rz * dx) - p.size.x / 2, 0.0f);
  return std::sqrt(along * along + across * across);
}

TEST(CourseScenery, NothingStandsOnTheRoadOrInAFailVolume) {
  float width = 0;
  CourseLayout l = Layout(width);
  for (CourseTheme theme : {CourseTheme::Day, CourseTheme::Desert, CourseTheme::Snow}) {
    SceneryPlan plan = PlanScenery(l, width, theme, 7);
    // An empty plan would pass the clearance loop without checking a thing, so more than 20 items
    // are required first.
    ASSERT_GT(plan.items.size(), 20u) << CourseThemeName(theme);
    for (const SceneryItem& it : plan.items) {
      if (it.part == "Fence") continue;  // a 4 m run: checked at its ends by the planner
      for (const PlacedPiece& piece : l.pieces)
        for (const Part& p : piece.parts) {
          const bool road = p.kind == PartKind::Road;
          // Only the volumes of fail pieces count. The one under a jump's gap belongs to another
          // piece type and is passed over.
          const bool fail = p.kind == PartKind::FailTrigger && piece.type == PieceType::FailZone;
          if (!road && !fail) continue;
          EXPECT_GE(DistanceToSlab(p, it.position.x, it.position.z), kSceneryClearance)
              << CourseThemeName(theme) << ": " << it.part << " at " << it.position.x << ", " << it.position.z << " on "
              << piece.name << " " << p.name;
        }
      EXPECT_FLOAT_EQ(it.position.y, plan.groundY);
    }
  }
}

TEST(CourseScenery, TheSameSeedPlacesTheSameAndAnotherSeedDiffers) {
  float width = 0;
  CourseLayout l = Layout(width);
  SceneryPlan a = PlanScenery(l, width, CourseTheme::Day, 3), b = PlanScenery(l, width, CourseTheme::Day, 3),
              c = PlanScenery(l, width, CourseTheme::Day, 4);
  // The loop indexes both lists with one counter, so unequal lengths have to stop the test here.
  ASSERT_EQ(a.items.size(), b.items.size());
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    EXPECT_EQ(a.items[i].part, b.items[i].part);
    EXPECT_EQ(a.items[i].position, b.items[i].position);
  }
  // A different number of items already settles it; otherwise the first position that differs ends
  // the search.
  bool differs = a.items.size() != c.items.size();
  for (std::size_t i = 0; !differs && i < a.items.size(); ++i) differs = a.items[i].position != c.items[i].position;
  EXPECT_TRUE(differs);
}

TEST(CourseScenery, EachThemeDressesTheCourseInItsOwnScenery) {
  float width = 0;
  CourseLayout l = Layout(width);
  struct Case {
    CourseTheme theme;
    std::set<std::string> has, hasNot;
  } cases[] = {
      {CourseTheme::Day, {"Tree", "Hill", "Mountain", "Fence"}, {"Cactus", "PineSnow", "Dune"}},
      {CourseTheme::Desert, {"Cactus", "Dune"}, {"Tree", "PineSnow", "Hill", "Fence"}},
      {CourseTheme::Snow, {"PineSnow", "Hill"}, {"Tree", "Cactus", "Pine"}},
      {CourseTheme::NightRain, {"Pine", "Tower"}, {"Cactus", "PineSnow"}},
  };
  for (const Case& c : cases) {
    // The set folds repeated parts into one entry, so the checks ask which parts occur and not how
    // often.
    std::set<std::string> parts;
    for (const SceneryItem& it : PlanScenery(l, width, c.theme, 11).items) parts.insert(it.part);
    for (const std::string& p : c.has) EXPECT_TRUE(parts.count(p)) << CourseThemeName(c.theme) << " lacks " << p;
    for (const std::string& p : c.hasNot) EXPECT_FALSE(parts.count(p)) << CourseThemeName(c.theme) << " has " << p;
  }
}

TEST(CourseScenery, RainyLevelsAreNightAndTheOthersGoRoundTheThemes) {
  // Among the levels that are not rainy, 1, 2, 4, 6 and 8 run through Day, Sunset, Desert, Snow
  // and back to Day, so a rainy level does not use up a turn. Level 0, below the first level, gets
  // Day.
  struct Case {
    int level;
    CourseTheme theme;
  } cases[] = {{1, CourseTheme::Day},       {2, CourseTheme::Sunset}, {3, CourseTheme::NightRain},
               {4, CourseTheme::Desert},    {5, CourseTheme::NightRain}, {6, CourseTheme::Snow},
               {7, CourseTheme::NightRain}, {8, CourseTheme::Day},    {10, CourseTheme::NightRain},
               {0, CourseTheme::Day}};
  for (const Case& c : cases) EXPECT_EQ(ThemeForLevel(c.level), c.theme) << "level " << c.level;
}

TEST(CourseScenery, LevelListThemesMapOntoTheSceneryThemes) {
  // Several names share a theme, as Canyon and Volcano do. Names match by exact case: "snow" is
  // unknown and falls back to Day, as the empty name does.
  struct Case {
    const char* name;
    CourseTheme theme;
  } cases[] = {{"Meadow", CourseTheme::Day},    {"City", CourseTheme::Day},         {"Dusk", CourseTheme::Sunset},
               {"Night", CourseTheme::NightRain}, {"Canyon", CourseTheme::Desert}, {"Volcano", CourseTheme::Desert},
               {"Snow", CourseTheme::Snow},     {"", CourseTheme::Day},             {"snow", CourseTheme::Day}};
  for (const Case& c : cases) EXPECT_EQ(ThemeForName(c.name), c.theme) << '"' << c.name << '"';
}

}  // namespace
}  // namespace kickramp
