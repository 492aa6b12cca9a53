/*
 * Fits a canvas to the screen and registers it with UiService while it is active. LayoutOnScreen
 * removes the reserved edges, picks a scale, derives the rectangle in reference units and then
 * places the object so that those units land on screen pixels. The last scale and rectangle are
 * kept to report whether a layout changed anything.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_service.h"

namespace kr {

bool Canvas::IsRootCanvas() const {
  // Disabled canvases above are passed over and do not stop this one from being a root.
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

bool Canvas::LayoutOnScreen(int width, int height, const ScreenInsets& reserved) {
  const ScreenInsets edges = coverReservedEdges ? ScreenInsets{} : reserved;
  // Negative insets count as zero, and at least one pixel remains, so the sizes stay positive for
  // the divisions below.
  const float w = std::max(1.0f, float(width) - std::max(0.0f, edges.left) - std::max(0.0f, edges.right));
  const float h = std::max(1.0f, float(height) - std::max(0.0f, edges.top) - std::max(0.0f, edges.bottom));
  float s = CanvasScaleFactor(int(std::lround(w)), int(std::lround(h)), referenceResolution, matchWidthOrHeight);
  if (!edges.Empty()) {
    // A smaller scale shows more units: 640 pixels with a minimum of 1280 caps the scale at 0.5.
    if (minimumSize.x > 0) s = std::min(s, w / minimumSize.x);
    if (minimumSize.y > 0) s = std::min(s, h / minimumSize.y);
  }
  UiRect r{-w / (2 * s), -h / (2 * s), w / s, h / s};
  Object& o = GetObject();
  // Screen pixels, y up: the bottom edge's band is below the covered area.
  Vec3 centre{std::max(0.0f, edges.left) + w * 0.5f, std::max(0.0f, edges.bottom) + h * 0.5f, 0};
  if (!o.Parent()) {
    if (!(o.LocalPosition() == centre)) o.SetLocalPosition(centre);
    if (!(o.LocalRotation() == Quat::Identity())) o.SetLocalRotation(Quat::Identity());
    if (!(o.LocalScale() == Vec3{s, s, s})) o.SetLocalScale({s, s, s});
  } else {
    // Under a 3D parent the canvas still covers the screen: undo the parent's placement.
    if (Distance(o.Position(), centre) > 1e-3f) o.SetPosition(centre);
    if (Angle(o.Rotation(), Quat::Identity()) > 1e-3f) o.SetRotation(Quat::Identity());
    // Dividing by the parent's scale cancels it: for s = 1 under a parent scaled by 2, the local
    // scale is 0.5. A zero component falls back to s.
    Vec3 ps = o.Parent()->LossyScale();
    Vec3 want{ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s};
    if (!(o.LocalScale() == want)) o.SetLocalScale(want);
  }
  // The first layout counts as a change even if it matches the defaults.
  bool changed = !laid_ || s != scale_ || !(r == rect_);
  scale_ = s;
  rect_ = r;
  laid_ = true;
  return changed;
}

void Canvas::OnActivate() {
  if (auto* ui = GetEngine().GetService<UiService>()) ui->AddCanvas(this);
}

void Canvas::OnDeactivate() {
  if (auto* ui = GetEngine().GetService<UiService>()) ui->RemoveCanvas(this);
}

KR_REGISTER_COMPONENT(Canvas) {
  KR_FIELD(sortOrder);
  KR_FIELD(referenceResolution);
  KR_FIELD(matchWidthOrHeight);
  KR_FIELD(coverReservedEdges);
  KR_FIELD(minimumSize);
}

}  // namespace kr
