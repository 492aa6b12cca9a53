/*
 * Turns anchors, pivot and size into the object's local position and a cached rectangle, on demand
 * and from the top of the hierarchy down. Setters only mark the element dirty; EnsureLayout walks
 * the ancestors and LayoutIn places each one. written_ holds the position layout last wrote, so
 * any difference from the object's own position is an outside move, which is folded into the
 * anchored position.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/surface/screen.h"
#include "engine/ui/canvas.h"

namespace kr {

Vec2 RectTransform::AnchoredPosition() const {
  if (!placed_) return anchored_;
  Vec3 lp = GetObject().LocalPosition();
  return anchored_ + Vec2{lp.x - written_.x, lp.y - written_.y};
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchored_ = v;
  // A move made by something else since the last layout is replaced, not added.
  if (placed_) written_ = GetObject().LocalPosition();
  dirty_ = true;
}

void RectTransform::FollowExternalMove() {
  if (!placed_) return;
  Vec3 lp = GetObject().LocalPosition();
  if (lp.x == written_.x && lp.y == written_.y) return;
  anchored_ = anchored_ + Vec2{lp.x - written_.x, lp.y - written_.y};
  written_ = lp;
  dirty_ = true;
}

void RectTransform::SetSize(Vec2 size) {
  EnsureLayout();
  // Size is anchor span plus delta, so asking for 300 across a 200 span stores 100. The parent
  // rectangle must be current, hence the layout first.
  Vec2 anchorSpan{laid_parent_rect_.w * (anchor_max_.x - anchor_min_.x), laid_parent_rect_.h * (anchor_max_.y - anchor_min_.y)};
  SetSizeDelta(size - anchorSpan);
}

bool RectTransform::LayoutIn(const UiRect& parent) {
  FollowExternalMove();
  const void* parentObj = GetObject().Parent();
  // The parent pointer is compared for identity only: moving under another parent forces a new
  // placement even if both rectangles are equal.
  if (!dirty_ && placed_ && parent == laid_parent_rect_ && parentObj == laid_parent_) return false;
  RectPlacement p = PlaceRect(parent, anchor_min_, anchor_max_, pivot_, anchored_, size_delta_);
  Object& o = GetObject();
  Vec3 lp = o.LocalPosition();
  Vec3 np{p.position.x, p.position.y, lp.z};
  if (!(np == lp)) o.SetLocalPosition(np);
  written_ = np;
  placed_ = true;
  dirty_ = false;
  laid_parent_rect_ = parent;
  laid_parent_ = parentObj;
  // Only the rectangle counts, so an element that merely moved returns false.
  bool changed = !(p.rect == rect_);
  rect_ = p.rect;
  return changed;
}

void RectTransform::EnsureLayout() {
  // The chain from the topmost canvas (or the topmost element) down to this element.
  std::vector<Object*> chain;
  std::size_t rootAt = std::size_t(-1);
  for (Object* o = &GetObject(); o; o = o->Parent()) {
    chain.push_back(o);
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) rootAt = chain.size() - 1;
  }
  UiRect r;
  std::size_t start = chain.size();
  if (rootAt != std::size_t(-1)) {
    auto* canvas = chain[rootAt]->GetComponent<Canvas>();
    auto* screen = GetEngine().GetService<ScreenInfo>();
    canvas->LayoutOnScreen(screen ? screen->width : int(canvas->referenceResolution.x),
                           screen ? screen->height : int(canvas->referenceResolution.y),
                           screen ? screen->ReservedEdges() : ScreenInsets{});
    r = canvas->Rect();
    start = rootAt;
  }
  // Parents come first because each child needs its parent's fresh rectangle. The canvas's own
  // object is left out, and objects without a RectTransform pass r through. With no canvas the top
  // element is placed in an empty rectangle, so its size is its delta alone.
  for (std::size_t i = start; i-- > 0;) {
    if (auto* rt = chain[i]->GetComponent<RectTransform>()) {
      rt->LayoutIn(r);
      r = rt->rect_;
    }
  }
}

UiRect RectTransform::Rect() {
  EnsureLayout();
  return rect_;
}

void RectTransform::ScreenCorners(Vec2 out[4]) {
  // Rect() may move the object or its ancestors, so it has to run before the matrix is read.
  UiRect r = Rect();
  const Mat4& m = GetObject().LocalToWorld();
  const Vec3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.h, 0}, {r.x + r.w, r.y + r.h, 0}, {r.x + r.w, r.y, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 w = m.TransformPoint(local[i]);
    out[i] = {w.x, w.y};
  }
}

Vec2 RectTransform::ScreenCenter() {
  UiRect r = Rect();
  Vec3 w = GetObject().LocalToWorld().TransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.5f, 0});
  return {w.x, w.y};
}

KR_REGISTER_COMPONENT(RectTransform) {
  t.Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin);
  t.Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax);
  t.Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot);
  t.Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
  t.Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

}  // namespace kr
