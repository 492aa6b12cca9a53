#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_service.h"

namespace kr {

bool Canvas::IsRootCanvas() const {
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

bool Canvas::LayoutOnScreen(int width, int height) {
  float s = CanvasScaleFactor(width, height, referenceResolution, matchWidthOrHeight);
  UiRect r{-width / (2 * s), -height / (2 * s), width / s, height / s};
  Object& o = GetObject();
  Vec3 centre{width * 0.5f, height * 0.5f, 0};
  if (!o.Parent()) {
    if (!(o.LocalPosition() == centre)) o.SetLocalPosition(centre);
    if (!(o.LocalRotation() == Quat::Identity())) o.SetLocalRotation(Quat::Identity());
    if (!(o.LocalScale() == Vec3{s, s, s})) o.SetLocalScale({s, s, s});
  } else {
    // Under a 3D parent the canvas still covers the screen: undo the parent's placement.
    if (Distance(o.Position(), centre) > 1e-3f) o.SetPosition(centre);
    if (Angle(o.Rotation(), Quat::Identity()) > 1e-3f) o.SetRotation(Quat::Identity());
    Vec3 ps = o.Parent()->LossyScale();
    Vec3 want{ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s};
    if (!(o.LocalScale() == want)) o.SetLocalScale(want);
  }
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
  t.Field("sortOrder", &Canvas::sortOrder);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

}  // namespace kr
