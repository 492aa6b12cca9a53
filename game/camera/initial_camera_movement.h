// InitialCameraMovement: prepares the camera placeholder when a level starts. It moves to the
// current checkpoint (0.01 s after start, like the vehicle), sets its camera's far clip distance by
// the stored "SelectedLevel" (100 m above level 5, else 300 m) and can fly `obj_CameraIniitalPt`
// through the children of a points object, one leg of 3.5 s each, before play.
//
// The fly-through plays at most once per launch (StaticVariables::IsShowCameraInStart, cleared at
// every start) and only with a points object. The level scenes give it none: play begins through
// the level controller as soon as the scene starts, with the follow camera on the vehicle, so a
// fly-through would only fight the follow camera. SetLevelPoints is there for a scene flow that
// holds play back until OnSkip.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace kr {
class Object;
}

namespace kickramp {

class InitialCameraMovement : public kr::Component {
 public:
  // Far clip plane in metres for a stored "SelectedLevel".
  static float FarClipForLevel(int selectedLevel);

  kr::Ref<kr::Object> obj_CameraIniitalPt;  // moved along the points
  kr::Ease mEasytype = kr::Ease::Linear;    // easing of each leg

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
