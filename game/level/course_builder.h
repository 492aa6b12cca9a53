// CourseBuilder: builds a level's course (a course file, game/level/course.h) into the game scene:
// road and rails as static boxes, trigger zones named as the vehicle expects them, checkpoints,
// fail volumes, the parking bay, finish bodies, boxes, save points, traffic, pedestrians and the
// helicopter (composite pieces come from templates under content/templates/course/).
//
// Which course: `course` when it is set (the scenes "InGame1" ... build their own), otherwise the
// entry of `courses` for the stored "SelectedLevel" (1 is the first; the scene "InGame"). A stored
// level without a course builds the first one and logs a warning. `choice` picks the entry another
// way for the game scenes of the page-state family (game/level/course_choice.h).
//
// The course files are read and checked when the scene file sets these fields, so the content check
// reports a broken course file with the scene, object and field that name it. Building happens when
// the component is created, before any component of the scene starts: LevelManager gets the
// checkpoints and the level score, GameManager the start health, each bay's Parking its parkingTime.
// Solid parts carry their crash reaction (road, side rail or wall). The objects go under the
// builder's object: "Pieces" (a group per piece, "03 ramp") and "CheckPoints" ("CheckPoint 0" ...).
// The builder's object stays at the origin: the checkpoints' local poses are world poses.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "game/level/course.h"
#include "game/level/course_choice.h"

namespace kr {
class Object;
}

namespace kickramp {

struct CourseLayout;
struct Part;
class HelicopterController;

class CourseBuilder : public kr::Component {
 public:
  kr::AssetRef course;
  std::vector<kr::AssetRef> courses;
  CourseChoice choice = CourseChoice::SelectedLevel;

  void OnCreate() override;

  // The course that was built (empty file name before the build or when none could be built).
  const Course& Built() const { return built_; }
  kr::Object* CourseRoot() const { return root_.Get(); }

  // Field setters used by the registry: false with `error` set when a file does not read.
  bool SetCourse(const kr::AssetRef& file, std::string& error);
  bool SetCourses(const std::vector<kr::AssetRef>& files, std::string& error);

 private:
  const Course* Choose();
  void Build(const Course& c, const CourseLayout& layout);
  kr::Object* MakePart(const Part& p, kr::Object* parent, const Course& c);

  Course course_;                // parsed `course`
  std::vector<Course> courses_;  // parsed `courses`
  Course built_;
  kr::Ref<kr::Object> root_;
  std::vector<kr::Ref<kr::Object>> checkpoints_;
  std::vector<kr::Ref<kr::Object>> routes_;
  kr::Ref<HelicopterController> helicopter_;  // the last one built, which its move point follows
};

}  // namespace kickramp
