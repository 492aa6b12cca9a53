// The world around a course: ground, hills, lakes and a mountain backdrop, scenery along the road
// (trees, rocks, buildings, fences, signs, cones), the road's lane markings and kerbs, chevrons on
// ramps, rails round loops, arrows on speed sections and pillars under raised road, plus the
// level's theme (sky, sun, clouds, light, fog, ground colours). Visual only: nothing here has a
// collider, so the course plays as it is laid out.
//
// PlanScenery is the pure part (a list of placements, the same for the same seed);
// BuildCourseScenery makes the objects, all static, drawn from models/scenery.glb and
// models/props.glb with the palette texture so the whole set batches into a few draw calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine_fwd.h"
#include "engine/core/math.h"

namespace kickramp {

struct Course;
struct CourseLayout;

enum class CourseTheme { Day, Sunset, NightRain, Desert, Snow };

const char* CourseThemeName(CourseTheme t);

// The scenery theme of a level list theme name (game/level/level_list.h): Meadow, Forest, Coast and
// City are day; Dusk is sunset; Night is night with rain; Desert, Canyon and Volcano are desert;
// Snow is snow. An unknown name is day.
CourseTheme ThemeForName(const std::string& levelTheme);

// For a course built without a level list entry: levels 3, 5, 7 and 10 are the rainy ones (the
// weather shows rain there), so they are night with rain; the others go round day, sunset, desert
// and snow.
CourseTheme ThemeForLevel(int level);

struct SceneryItem {
  std::string part;  // a part of models/scenery.glb, or "Water" (a lake: a flat disc `scale` metres across)
  kr::Vec3 position; // on the ground
  float yaw = 0;     // degrees
  float scale = 1;
};

struct SceneryPlan {
  float groundY = 0;                // the ground's height: just under the lowest road
  kr::Vec3 boundsMin, boundsMax;    // of the road, on the ground plane
  std::vector<SceneryItem> items;
};

// Nothing lands on the road or within `kClearance` of its edge, nor in a fail volume.
constexpr float kSceneryClearance = 2.5f;

SceneryPlan PlanScenery(const CourseLayout& layout, float roadWidth, CourseTheme theme, std::uint32_t seed);

// Builds everything under a new object "Scenery" below `parent` and applies the theme to the
// scene's RenderSettings (sky, sun, clouds, fog) and first Light. The seed is the course's level, so
// a level always looks the same. A level list theme applied afterwards keeps its own sky colours.
void BuildCourseScenery(kr::Engine& e, const Course& course, const CourseLayout& layout, CourseTheme theme,
                        kr::Object* parent);

}  // namespace kickramp
