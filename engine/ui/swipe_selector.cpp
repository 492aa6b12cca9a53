/*
 * Slides a row of items by moving their parent's x, which is 0 for the first item and one spacing
 * lower for each next one. Track derives the current index from that x and fires the change event,
 * whoever moved it. A drag writes x directly; its release picks a target, and OnFrame springs
 * towards it.
 */
#include "engine/ui/swipe_selector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace kr {

namespace {
constexpr float kEndStretch = 0.35f;  // share of a drag past either end that still moves the items
}

// Inactive and destroyed children do not count. Arrange and the scaling in OnFrame skip the same
// ones, so an index means the same item in each.
int SwipeSelector::ItemCount() const {
  RectTransform* c = content.Get();
  if (!c) return 0;
  int n = 0;
  Object& o = c->GetObject();
  for (std::size_t i = 0; i < o.ChildCount(); ++i)
    if (o.Child(i)->ActiveSelf() && !o.Child(i)->IsDestroyed()) ++n;
  return n;
}

void SwipeSelector::Arrange() {
  RectTransform* c = content.Get();
  if (!c) return;
  Object& o = c->GetObject();
  int k = 0;
  for (std::size_t i = 0; i < o.ChildCount(); ++i) {
    Object* item = o.Child(i);
    if (!item->ActiveSelf() || item->IsDestroyed()) continue;
    if (auto* rt = item->GetComponent<RectTransform>()) rt->SetAnchoredPosition({spacing * float(k), rt->AnchoredPosition().y});
    ++k;
  }
  arranged_ = k;
  // Removed items may leave the indices past the end. The inner max keeps the range valid when
  // there are no items.
  current_ = std::clamp(current_, 0, std::max(0, k - 1));
  target_ = std::clamp(target_, 0, std::max(0, k - 1));
}

float SwipeSelector::ContentX() const {
  RectTransform* c = content.Get();
  return c ? c->AnchoredPosition().x : 0;
}

void SwipeSelector::SetContentX(float x) {
  if (RectTransform* c = content.Get()) c->SetAnchoredPosition({x, c->AnchoredPosition().y});
}

int SwipeSelector::Nearest(float x) const {
  int n = ItemCount();
  if (n == 0 || spacing <= 0) return 0;
  // The content moves left for later items, hence the minus: with spacing 400, x = -950 gives
  // 2.375, so item 2.
  return std::clamp(int(std::lround(-x / spacing)), 0, n - 1);
}

float SwipeSelector::LocalX(Vec2 screen) const { return GetObject().InverseTransformPointInPlane(screen).x; }

void SwipeSelector::SetCurrentValue(int index) {
  if (!IsStarted() || !content) {
    // Set from a scene file before the items exist: applied when the selector starts.
    current_ = target_ = std::max(0, index);
    return;
  }
  int n = ItemCount();
  target_ = std::clamp(index, 0, std::max(0, n - 1));
  settling_ = false;
  glide_velocity_ = 0;
  // Only the position is set here; Track then updates current_ and fires the event if the index
  // changed.
  SetContentX(-spacing * float(target_));
  Track();
}

void SwipeSelector::MoveTo(int index) {
  target_ = std::clamp(index, 0, std::max(0, ItemCount() - 1));
  // The glide speed is kept, so a new target during a glide does not cause a jolt.
  settling_ = true;
}

void SwipeSelector::Track() {
  int now = Nearest(ContentX());
  if (now == current_) return;
  current_ = now;
  onValueChanged.Invoke(&Log());
}

void SwipeSelector::OnStart() {
  Arrange();
  SetCurrentValue(current_);
}

void SwipeSelector::OnFrame() {
  if (!content) return;
  if (ItemCount() != arranged_) Arrange();
  if (!dragging_ && settling_) {
    float goal = -spacing * float(target_);
    float dt = float(GetEngine().GetTime().unscaledDeltaTime);
    float x = ContentX();
    // A critically damped spring, as the scroll view's.
    float omega = 2 / std::max(0.0001f, snapTime), k = omega * dt;
    float e = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    float change = x - goal, temp = (glide_velocity_ + omega * change) * dt;
    glide_velocity_ = (glide_velocity_ - omega * temp) * e;
    x = goal + (change + temp) * e;
    // The spring only creeps up on its goal, so the last half unit is jumped to end the glide.
    if (std::fabs(x - goal) < 0.5f) {
      x = goal;
      settling_ = false;
      glide_velocity_ = 0;
    }
    SetContentX(x);
  }
  Track();
  if (sideScale != 1 && spacing > 0) {
    Object& o = content->GetObject();
    float x = ContentX();
    int k = 0;
    for (std::size_t i = 0; i < o.ChildCount(); ++i) {
      Object* item = o.Child(i);
      if (!item->ActiveSelf() || item->IsDestroyed()) continue;
      // Distance from the centre in spacings, at most 1. With spacing 400, x = -100 and sideScale
      // 0.8, item 1 is 0.75 away and gets scale 0.85.
      float d = Clamp01(std::fabs(spacing * float(k) + x) / spacing);
      float s = Lerp(1.0f, sideScale, d);
      item->SetLocalScale({s, s, 1});
      ++k;
    }
  }
}

void SwipeSelector::OnBeginDrag(const PointerEvent& e) {
  if (!content || e.button != PointerButton::Primary) return;
  dragging_ = true;
  settling_ = false;
  pointer_start_ = LocalX(e.position);
  content_start_ = last_x_ = ContentX();
  last_time_ = GetEngine().GetTime().unscaledTime;
  drag_velocity_ = 0;
  drag_start_index_ = current_;
}

void SwipeSelector::OnDrag(const PointerEvent& e) {
  if (!dragging_) return;
  float x = content_start_ + (LocalX(e.position) - pointer_start_);
  // With three items 400 apart lo is -800, and a drag to -900 shows at -835.
  float lo = -spacing * float(std::max(0, ItemCount() - 1)), hi = 0;
  if (x > hi) x = hi + (x - hi) * kEndStretch;
  if (x < lo) x = lo + (x - lo) * kEndStretch;
  double now = GetEngine().GetTime().unscaledTime;
  // Several events can share one frame's time. Skipping them avoids a division by zero, and
  // last_x_ stays put so the next sample covers the whole distance.
  if (now > last_time_) {
    float v = float((x - last_x_) / (now - last_time_));
    drag_velocity_ = drag_velocity_ * 0.3f + v * 0.7f;
    last_time_ = now;
    last_x_ = x;
  }
  SetContentX(x);
  Track();
}

void SwipeSelector::OnEndDrag(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  int to = Nearest(ContentX());
  // A fast swipe that ended on its starting item still moves on by one: leftwards to the next,
  // rightwards to the previous. MoveTo clamps the result at both ends.
  if (to == drag_start_index_ && std::fabs(drag_velocity_) > flickSpeed) to += drag_velocity_ < 0 ? 1 : -1;
  MoveTo(to);
}

KR_REGISTER_COMPONENT(SwipeSelector) {
  KR_FIELD(content);
  KR_FIELD(spacing);
  KR_FIELD(snapTime);
  KR_FIELD(flickSpeed);
  KR_FIELD(sideScale);
  KR_FIELD(onValueChanged);
  t.Property("currentValue", &SwipeSelector::CurrentValue, &SwipeSelector::SetCurrentValue);
  KR_OP(MoveTo);
}

}  // namespace kr
