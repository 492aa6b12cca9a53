/*
 * Each frame a touch is turned into yaw and pitch speeds, which decay and are added to the stored
 * angles; those angles then overwrite the pivot's local rotation. A turn given to the pivot by
 * other code is therefore lost on the next frame.
 */
#include "game/camera/camera_rotation_handler.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"

namespace kickramp {

namespace {
constexpr float kYawDecay = 0.95f;    // per frame
constexpr float kPitchDecay = 0.9f;   // per frame
constexpr float kMinDiff = 0.01f;     // pixels; smaller moves keep the last speed
}  // namespace

KR_REGISTER_COMPONENT(CameraRotationHandler) {
  KR_FIELDS(response, yMinLimit, yMaxLimit, _cameraObj, eulerAngle, f_PosLerpSpeed, initialPos,
            isMultiTouchEnabled, isSingleTouchEnabled, targetPos, touchLeftLimit, touchRightLimit, xDiff,
            xOffset, yDiff, yOffset);
  KR_OPS(XOffset, YOffset, IsSingleTouchEnabled);
}

void CameraRotationHandler::OnCreate() {
  kr::Object& o = GetObject();
  if (o.ChildCount() > 0) _cameraObj = o.Child(0);
}

void CameraRotationHandler::OnStart() {
  touchLeftLimit = 0;
  const auto* screen = GetEngine().GetService<kr::ScreenInfo>();
  // With no screen service the band has no width and its strict bounds admit no touch, so dragging
  // does nothing.
  touchRightLimit = screen ? static_cast<float>(screen->width) : 0.0f;
  // Starting from the scene's angles avoids a jump on the first frame, unless the pitch lies
  // outside its limits.
  eulerAngle = GetObject().LocalEulerAngles();
}

void CameraRotationHandler::ReadDrag() {
  const auto* input = GetEngine().GetService<kr::InputService>();
  if (!input) return;
  const auto inBand = [this](const kr::Touch& t) {
    return t.position.x > touchLeftLimit && t.position.x < touchRightLimit;
  };
  if (input->TouchCount() != 1) {
    // Only a Began phase sets this again, so a finger left over from a two-finger touch turns
    // nothing until it is put down anew.
    isSingleTouchEnabled = false;
    isMultiTouchEnabled = input->TouchCount() == 2 && inBand(input->GetTouch(0)) && inBand(input->GetTouch(1));
    return;
  }
  const kr::Touch& t = input->GetTouch(0);
  if (!inBand(t)) {
    isSingleTouchEnabled = false;
    return;
  }
  if (t.phase == kr::TouchPhase::Began) {
    initialPos = t.position;
    isSingleTouchEnabled = true;
  } else if (t.phase == kr::TouchPhase::Ended || t.phase == kr::TouchPhase::Canceled) {
    isSingleTouchEnabled = false;
  } else if (isSingleTouchEnabled) {
    xDiff = t.position.x - initialPos.x;
    yDiff = t.position.y - initialPos.y;
    // Moving the origin along makes the next difference one frame's movement, not the whole drag.
    initialPos = t.position;
    if (std::fabs(xDiff) > kMinDiff) xOffset = xDiff * response;
    if (std::fabs(yDiff) > kMinDiff) yOffset = yDiff * response;
  }
}

void CameraRotationHandler::OnFrame() {
  ReadDrag();
  // Decay comes before use, so a 20 pixel move at response 0.1 sets 2 degrees but turns 1.9 in
  // that same frame.
  xOffset *= kYawDecay;
  yOffset *= kPitchDecay;
  eulerAngle.x = std::clamp(eulerAngle.x - yOffset, yMinLimit, yMaxLimit);
  eulerAngle.y += xOffset;
  eulerAngle.z = 0;
  kr::Object& o = GetObject();
  o.SetLocalEulerAngles(eulerAngle);
  const kr::Vec3 p = o.LocalPosition();
  if ((p - targetPos).Length() > 1e-5f) {
    const float dt = static_cast<float>(GetEngine().GetTime().deltaTime);
    o.SetLocalPosition(kr::Lerp(p, targetPos, kr::Clamp01(dt * f_PosLerpSpeed)));
  }
}

}  // namespace kickramp
