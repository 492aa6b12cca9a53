/*
 * The idle spin comes first and needs no input service. Button presses then set flags and a shared
 * origin, and each action whose flag is set moves the camera by the pointer's offset from that
 * origin.
 */
#include "game/camera/camerarotation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"

namespace kickramp {

KR_REGISTER_COMPONENT(camerarotation) {
  KR_FIELDS(turnSpeed, panSpeed, zoomSpeed, isRotating, isPanning, isZooming, mouseOrigin);
}

void camerarotation::OnFrame() {
  kr::Object& o = GetObject();
  o.Rotate({0, kIdleSpin, 0});
  const auto* input = GetEngine().GetService<kr::InputService>();
  if (!input) return;
  bool* const action[3] = {&isRotating, &isPanning, &isZooming};
  for (int b = 0; b < 3; ++b) {
    if (input->GetPointerButtonDown(b)) {
      // One origin serves all three actions, so pressing a second button in mid-drag restarts the
      // first one's offset from zero.
      mouseOrigin = input->PointerPosition();
      *action[b] = true;
    }
    if (!input->GetPointerButton(b)) *action[b] = false;
  }
  if (!isRotating && !isPanning && !isZooming) return;

  const auto* screen = GetEngine().GetService<kr::ScreenInfo>();
  // The floor of 1 prevents division by zero on a screen without size.
  const float w = screen ? static_cast<float>(std::max(screen->width, 1)) : 1.0f;
  const float h = screen ? static_cast<float>(std::max(screen->height, 1)) : 1.0f;
  const kr::Vec2 d = input->PointerPosition() - mouseOrigin;
  const kr::Vec2 off{d.x / w, d.y / h};
  // At speed 4, a pointer held a quarter of the width from the origin turns 1 degree per frame.
  if (isRotating) o.Rotate({0, off.x * turnSpeed, 0}, true);
  if (isPanning) o.Translate({off.x * panSpeed, off.y * panSpeed, 0});
  if (isZooming) o.Translate(o.Forward() * (off.y * zoomSpeed), true);
}

}  // namespace kickramp
