// InitialCameraMovement: prepares the camera placeholder when a level starts. It moves to the
// current checkpoint (0.01 s after start, like the vehicle), sets its camera's far clip distance by
// the stored "SelectedLevel" (100 m above level 5, else 300 m) and can fly `obj_CameraIniitalPt`
// through the children of a points object, one leg of 3.5 s each, before play.
//
// The fly-through plays at most once per launch (StaticVariables::IsShowCameraInStart, cleared at
// every start) and only through points: the children of the object named "LevelCameraPoints" unless
// SetLevelPoints gave others. The level session's scenes leave that object empty, since play begins
// there as soon as the scene starts; the page-state game scenes fill it from the course
// (CourseCameraPoints) and fly over the course behind the vehicle selection page. OnSkip (the skip
// button) begins play through the in-game page flow: `onSkipped`, which the scene wires to the
// page flow's ShowInGameAfterLevelsShown.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace kr {
class Object;
}

namespace kickramp {

class InitialCameraMovement : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  // Far clip plane in metres for a stored "SelectedLevel".
  static float FarClipForLevel(int selectedLevel);

  kr::Ref<kr::Object> obj_CameraIniitalPt;  // moved along the points
  kr::Ease mEasytype = kr::Ease::Linear;    // easing of each leg
  kr::EventList onSkipped;                  // after OnSkip has ended the flight

  void InstantiatePlayer();
  void MoveToNextPoint();
  // The skip button: the flight stops at the last point and play begins.
  void OnSkip();

  void SetLevelPoints(kr::Object* points) { obj_levelPoints = points; }
  int CameraPoint() const { return cameraPt; }

  void OnStart() override;

 private:
  kr::Ref<kr::Object> obj_levelPoints;
  int cameraPt = 0;
};

}  // namespace kickramp
