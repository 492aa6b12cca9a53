// CameraRotationHandler: the showroom's orbit rig, on a pivot whose first child is the camera.
// A one-finger drag inside the horizontal band [touchLeftLimit, touchRightLimit] turns the pivot
// at `response` degrees per pixel; the speed then decays per frame (yaw x 0.95, pitch x 0.9), so a
// flick keeps turning after the finger lifts. Pitch stays within [yMinLimit, yMaxLimit] degrees;
// two fingers do not rotate. The pivot glides to the local position `targetPos` (its parent's
// origin: nothing sets it) at `f_PosLerpSpeed` per second.
//
// Rates are per frame, as the drag is measured per frame. `Instance` is the rig created last.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kr {
class Object;
}

namespace kickramp {

class CameraRotationHandler : public kr::Component {
  KR_REGISTRY_ACCESS;

 public:
  KR_INSTANCE_SLOT(CameraRotationHandler, Instance, {.fill = kr::kAtCreate});

  float response = 0.1f;   // degrees per pixel of drag
  float yMinLimit = 10.0f; // degrees of pitch
  float yMaxLimit = 80.0f;

  // Read by tests and scripts: the current turn speeds in degrees per frame.
  float XOffset() { return xOffset; }
  float YOffset() { return yOffset; }
  bool IsSingleTouchEnabled() { return isSingleTouchEnabled; }

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  void ReadDrag();

  bool isSingleTouchEnabled = false;
  bool isMultiTouchEnabled = false;
  kr::Vec2 initialPos;  // pixels
  float xDiff = 0, yDiff = 0;
  float xOffset = 0, yOffset = 0;  // degrees per frame
  kr::Vec3 eulerAngle;             // degrees: pitch, yaw, roll
  float touchLeftLimit = 0;        // pixels
  float touchRightLimit = 0;
  kr::Vec3 targetPos;
  float f_PosLerpSpeed = 2.0f;  // per second
  kr::Ref<kr::Object> _cameraObj;
};

}  // namespace kickramp
