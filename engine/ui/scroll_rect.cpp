/*
 * Moves a content rectangle inside a view rectangle by writing the content's anchored position.
 * Bounds measures both in the view's space, and Offset turns that into the correction that brings
 * overrun content back to its end. Drag and wheel events place the content at once; OnLateFrame
 * then takes the speed from how far a drag moved it, or, with nothing held, runs the spring or the
 * inertia. Once everything rests it records both rectangles and skips further work until they, the
 * position or a drag wake it.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace kr {

namespace {

constexpr float kUnitsPerNotch = 40;

// Distance shown for a pull past an end: close to 0.55 of a small pull, and approaching viewSize
// without reaching it. With a view of 400, a pull of 200 gives (1 - 1 / 1.275) * 400, about 86.
// The sign follows overStretching.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (velocity kept between calls).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps an elasticity of 0 from dividing by zero; the spring then arrives almost at
  // once.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime, x = omega * dt;
  // Approximates exp(-x). It stays between 0 and 1 for any positive step, so a long frame cannot
  // make the spring blow up.
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // The two tests agree when the step reached or passed the target, from either side. Stopping
  // there keeps the spring from swinging over the end.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

float Axis(Vec2 v, int i) { return i == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int i, float f) { (i == 0 ? v.x : v.y) = f; }

}  // namespace

// Can still be null, when neither the reference nor this object supplies a RectTransform; callers
// check.
RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetObject().GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(UiRect& view, UiRect& cb) const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return false;
  view = v->Rect();
  UiRect r = c->Rect();
  const Object& co = c->GetObject();
  // All four corners go through world space into the view's, so scaled or rotated content is
  // measured by the box that encloses it.
  const Vec3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.h, 0}, {r.x + r.w, r.y + r.h, 0}, {r.x + r.w, r.y, 0}};
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vec3& p : local) {
    const Vec3 w = co.TransformPoint(p);
    const Vec2 q = v->GetObject().InverseTransformPointInPlane({w.x, w.y});
    x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
  }
  cb = {x0, y0, x1 - x0, y1 - y0};
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vec2 pivot = c->Pivot();
  // With a view of 300, content 100 wide at x = -50 and pivot 0.5 becomes x = -150, w = 300. Both
  // ends then ask for the same correction, which gives small content one resting place.
  if (cb.w < view.w) {
    cb.x -= (view.w - cb.w) * pivot.x;
    cb.w = view.w;
  }
  if (cb.h < view.h) {
    cb.y -= (view.h - cb.h) * pivot.y;
    cb.h = view.h;
  }
  return true;
}

// The move that closes the gap at an end once the content has shifted by `delta`; zero when there
// is none. With the view at 0 and content at x = 20, off.x is -20. Bounds makes content at least
// view-sized, so an axis cannot gape at both ends beyond rounding, and the 0.001 tolerance absorbs
// that.
Vec2 ScrollRect::Offset(const UiRect& view, const UiRect& cb, Vec2 delta) const {
  Vec2 off;
  if (movementType == ScrollMovement::Unrestricted) return off;
  if (horizontal) {
    float minOff = view.x - (cb.x + delta.x), maxOff = view.x + view.w - (cb.x + cb.w + delta.x);
    if (minOff < -0.001f) off.x = minOff;
    else if (maxOff > 0.001f) off.x = maxOff;
  }
  if (vertical) {
    float minOff = view.y - (cb.y + delta.y), maxOff = view.y + view.h - (cb.y + cb.h + delta.y);
    if (maxOff > 0.001f) off.y = maxOff;
    else if (minOff < -0.001f) off.y = minOff;
  }
  return off;
}

// Disabled axes keep their current value, so callers may pass a full position. Only a real change
// wakes a settled view.
void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 cur = c->AnchoredPosition();
  if (!horizontal) p.x = cur.x;
  if (!vertical) p.y = cur.y;
  if (!(p == cur)) {
    c->SetAnchoredPosition(p);
    settled_ = false;
  }
}

Vec2 ScrollRect::LocalPointer(Vec2 screen) const {
  RectTransform* v = View();
  if (!v) return screen;
  return v->GetObject().InverseTransformPointInPlane(screen);
}

float ScrollRect::HorizontalNormalizedPosition() const {
  UiRect view, cb;
  if (!Bounds(view, cb)) return 0;
  // Content that fits has no range to divide by, so the result is just one end or the other.
  // Otherwise it is the hidden share on the left: view at 0 and 300 wide, content at -100 and 500
  // wide, gives 100 / 200 = 0.5.
  if (cb.w <= view.w + 0.001f) return view.x > cb.x ? 1.0f : 0.0f;
  return (view.x - cb.x) / (cb.w - view.w);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  UiRect view, cb;
  if (!IsStarted() || !Bounds(view, cb)) {
    pending_h_ = v;
    return;
  }
  // The getter's formula turned round: 0.5 with 200 units of hidden width puts the content's left
  // edge at -100. The position is written directly, not through SetContentPosition, so this also
  // works on an axis the user cannot scroll.
  float newMin = view.x - v * (cb.w - view.w);
  float delta = newMin - cb.x;
  if (std::fabs(delta) > 0.01f) {
    Vec2 p = content->AnchoredPosition();
    content->SetAnchoredPosition({p.x + delta, p.y});
    settled_ = false;
  }
}

float ScrollRect::VerticalNormalizedPosition() const {
  UiRect view, cb;
  if (!Bounds(view, cb)) return 0;
  if (cb.h <= view.h + 0.001f) return view.y > cb.y ? 1.0f : 0.0f;
  return (view.y - cb.y) / (cb.h - view.h);
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  UiRect view, cb;
  if (!IsStarted() || !Bounds(view, cb)) {
    pending_v_ = v;
    return;
  }
  float newMin = view.y - v * (cb.h - view.h);
  float delta = newMin - cb.y;
  if (std::fabs(delta) > 0.01f) {
    Vec2 p = content->AnchoredPosition();
    content->SetAnchoredPosition({p.x, p.y + delta});
    settled_ = false;
  }
}

void ScrollRect::OnStart() {
  // Copied and cleared first, because a setter that still cannot measure the content stores its
  // value here again. Negative means nothing is waiting.
  float h = pending_h_, v = pending_v_;
  pending_h_ = pending_v_ = -1;
  if (h >= 0) SetHorizontalNormalizedPosition(h);
  if (v >= 0) SetVerticalNormalizedPosition(v);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
  if (!content || e.button != PointerButton::Primary) return;
  // Grabbing moving content stops it. The drag is then computed from these two start points, not
  // from step to step, so errors do not add up.
  velocity_ = {};
  dragging_ = true;
  pointer_start_ = LocalPointer(e.position);
  content_start_ = content->AnchoredPosition();
  settled_ = false;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !content) return;
  Vec2 pos = content_start_ + (LocalPointer(e.position) - pointer_start_);
  UiRect view, cb;
  if (!Bounds(view, cb)) return;
  // Bounds sees the content where it is now, so the planned move goes in as the delta.
  Vec2 off = Offset(view, cb, pos - content->AnchoredPosition());
  pos = pos + off;
  // pos now sits exactly at the end, where Clamped leaves it. Elastic gives back part of the
  // overrun: 200 units too far shows as about 86 in a view of 400.
  if (movementType == ScrollMovement::Elastic) {
    if (off.x != 0) pos.x -= RubberDelta(off.x, view.w);
    if (off.y != 0) pos.y -= RubberDelta(off.y, view.h);
  }
  SetContentPosition(pos);
}

// velocity_ is left alone, so the content glides on from the speed of the drag.
void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnDeactivate() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::OnScroll(const PointerEvent&, Vec2 steps) {
  if (!content) return;
  // Notches towards the later content: the wheel turned towards the user, or tilted right.
  float along = std::fabs(steps.y) >= std::fabs(steps.x) ? -steps.y : steps.x;
  Vec2 d{-steps.x, -steps.y};
  // With one axis enabled the stronger wheel direction drives it, so a plain vertical wheel also
  // scrolls a horizontal list: steps (0, -1) moves it 40 units left at sensitivity 1.
  if (vertical && !horizontal) d = {0, along};
  if (horizontal && !vertical) d = {-along, 0};
  Vec2 pos = content->AnchoredPosition() + d * (kUnitsPerNotch * scrollSensitivity);
  if (movementType == ScrollMovement::Clamped) {
    UiRect view, cb;
    if (Bounds(view, cb)) pos = pos + Offset(view, cb, pos - content->AnchoredPosition());
  }
  SetContentPosition(pos);
  scrolled_ = true;
}

void ScrollRect::OnLateFrame() {
  RectTransform* c = content.Get();
  if (!c) return;
  UiRect view, cb;
  if (settled_ && !dragging_) {
    // Cheap check first: nothing moved and nothing was resized.
    RectTransform* v = View();
    // LaidRect does not trigger a layout, which keeps a resting view cheap. The position test
    // catches other code moving the content.
    if (v && c->LaidRect() == settled_content_ && v->LaidRect() == settled_view_ && c->AnchoredPosition() == prev_position_) return;
  }
  if (!Bounds(view, cb)) return;
  float dt = float(GetEngine().GetTime().unscaledDeltaTime);
  Vec2 pos = c->AnchoredPosition();
  Vec2 off = Offset(view, cb, {});
  if (!dragging_ && (off.x != 0 || off.y != 0 || velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
    for (int axis = 0; axis < 2; ++axis) {
      float o = Axis(off, axis), v = Axis(velocity_, axis), p = Axis(pos, axis);
      // Past an end the spring replaces inertia and takes over its speed. After a wheel step it is
      // three times slower for this frame.
      if (movementType == ScrollMovement::Elastic && o != 0) {
        float smooth = scrolled_ ? elasticity * 3 : elasticity;
        p = SmoothDamp(p, p + o, v, smooth, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 drops
        // to about 367 after half a second. Below 1 unit per second it is cut to zero, or the view
        // would not settle.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
      SetAxis(pos, axis, p);
      SetAxis(velocity_, axis, v);
    }
    if (movementType == ScrollMovement::Clamped) pos = pos + Offset(view, cb, pos - c->AnchoredPosition());
    SetContentPosition(pos);
    // Read back, since a disabled axis did not take the new value.
    pos = c->AnchoredPosition();
  }
  if (dragging_ && inertia && dt > 0 && has_prev_) {
    // Blends towards the latest speed, by 16% in a 16 ms frame. Holding the pointer still before
    // release therefore lets the speed fade.
    Vec2 fresh = (pos - prev_position_) / dt;
    velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10);
  }
  scrolled_ = false;
  if (has_prev_ && !(pos == prev_position_)) onValueChanged.Invoke(&Log());
  prev_position_ = pos;
  has_prev_ = true;
  if (!dragging_ && velocity_.x == 0 && velocity_.y == 0) {
    // cb was measured before this frame's move, so content just brought back from an end is
    // measured again next frame before it counts as settled.
    Vec2 rest = Offset(view, cb, pos - c->AnchoredPosition());
    if (rest.x == 0 && rest.y == 0 && c->AnchoredPosition() == pos) {
      settled_ = true;
      settled_content_ = c->Rect();
      if (RectTransform* v = View()) settled_view_ = v->Rect();
    }
  }
}

KR_REGISTER_ENUM(ScrollMovement, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}});

KR_REGISTER_COMPONENT(ScrollRect) {
  KR_FIELD(content);
  KR_FIELD(viewport);
  KR_FIELD(horizontal);
  KR_FIELD(vertical);
  KR_FIELD(movementType);
  KR_FIELD(elasticity);
  KR_FIELD(inertia);
  KR_FIELD(decelerationRate);
  KR_FIELD(scrollSensitivity);
  KR_FIELD(onValueChanged);
  t.Property("normalizedPosition", &ScrollRect::NormalizedPosition, &ScrollRect::SetNormalizedPosition);
  t.Property("horizontalNormalizedPosition", &ScrollRect::HorizontalNormalizedPosition, &ScrollRect::SetHorizontalNormalizedPosition);
  t.Property("verticalNormalizedPosition", &ScrollRect::VerticalNormalizedPosition, &ScrollRect::SetVerticalNormalizedPosition);
  KR_OP(StopMovement);
}

}  // namespace kr
