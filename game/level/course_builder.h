// CourseBuilder: builds a level's course (a course file, game/level/course.h) into the game scene:
// road and rails as static boxes, trigger zones named as the vehicle expects them, checkpoints,
// fail volumes, the parking bay, finish bodies, boxes, save points, traffic, pedestrians and the
// helicopter (composite pieces come from templates under content/templates/course/).
//
// Which course: `course` when it is set, else the entry of `courses` (for the stored "SelectedLevel",
// 1 is the first, or as `choice` says), else the level list (content/levels/levels.json,
// game/level/level_list.h). From the list, `choice` SelectedLevel plays the level-session level whose
// scene is the one loading ("InGame7" plays level 7) and on "InGame" the one stored under
// "SelectedLevel"; PageLevel the page-state level stored under "SC_CurrentSelectedLevel" (held inside
// the list, game/level/course_choice.h); FreeRoam the free-roam level. A stored level
// without an entry builds level 1 and logs a warning. A level from the list also brings its look:
// the theme's sky, fog, ambient light and road colours, and the far clip of the scene's cameras.
//
// The course files are read and checked when the scene file sets these fields, so the content check
// reports a broken course file with the scene, object and field that name it. Building happens when
// the component is created, before any component of the scene starts: LevelManager gets the
// checkpoints and the level score, GameManager the start health, each bay's Parking its parkingTime.
// Solid parts carry their crash reaction (road, side rail or wall). The objects go under the
// builder's object: "Pieces" (a group per piece, "03 ramp") and "CheckPoints" ("CheckPoint 0" ...).
// The builder's object stays at the origin: the checkpoints' local poses are world poses.
//
// The fail zones and the parking bays are built at run time, so the scene wires their end of the
// run here: each gets the calls of `onCourseEnded` (the page flow of a scene without a level
// controller; a fail zone passes false, a held bay true).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "game/level/course.h"
#include "game/level/course_choice.h"
#include "game/level/level_list.h"

namespace kr {
class Object;
}

namespace kickramp {

struct CourseLayout;
struct LevelList;
struct LevelTheme;
struct Part;
class HelicopterController;

class CourseBuilder : public kr::Component {
 public:
  kr::AssetRef course;
  std::vector<kr::AssetRef> courses;
  CourseChoice choice = CourseChoice::SelectedLevel;
  kr::EventList onCourseEnded;  // handed to the fail zones and parking bays built

  void OnCreate() override;

  // The course that was built (empty file name before the build or when none could be built).
  const Course& Built() const { return built_; }
  // The level list's entry it was built from; null when a course field chose the course.
  const LevelEntry* BuiltLevel() const { return fromList_ ? &level_ : nullptr; }
  kr::Object* CourseRoot() const { return root_.Get(); }

  // Field setters used by the registry: false with `error` set when a file does not read.
  bool SetCourse(const kr::AssetRef& file, std::string& error);
  bool SetCourses(const std::vector<kr::AssetRef>& files, std::string& error);

 private:
  bool Choose(Course& out);
  const LevelEntry* ChooseFromList(const LevelList& list) const;
  void ApplyLevelLook();
  kr::Color Tinted(kr::Color base, const std::string& partName) const;
  void Build(const Course& c, const CourseLayout& layout);
  kr::Object* MakePart(const Part& p, kr::Object* parent, const Course& c);
  kr::Object* MakeSolid(const Part& p, kr::Object* parent);  // road slabs and rails
  kr::Object* MakeSavePoint(const Part& p, kr::Object* parent);
  kr::Object* MakeTrafficVehicle(const Part& p, kr::Object* parent);
  kr::Object* MakeHelicopter(const Part& p, kr::Object* parent);

  Course course_;                // parsed `course`
  std::vector<Course> courses_;  // parsed `courses`
  Course built_;
  LevelEntry level_;
  bool fromList_ = false;
  const LevelTheme* theme_ = nullptr;
  kr::Ref<kr::Object> root_;
  std::vector<kr::Ref<kr::Object>> checkpoints_;
  std::vector<kr::Ref<kr::Object>> routes_;
  kr::Ref<HelicopterController> helicopter_;  // the last one built, which its move point follows
};

}  // namespace kickramp
