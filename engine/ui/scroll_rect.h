// ScrollRect: a scroll view. Dragging moves its content inside the viewport on the enabled axes;
// released, the content keeps its speed and slows down (inertia, decelerationRate is the share of
// speed left after one second), and, with Elastic movement, springs back when pulled past an end
// (elasticity is the spring's time in seconds). Clamped movement never passes the ends. The mouse
// wheel scrolls it too. Real time: scrolling is not slowed by the game's time scale.
//
// normalizedPosition is (0, 0) with the content at its left and bottom end and (1, 1) at its
// right and top end, per axis where the content is larger than the viewport.
//
// The content's parent is expected to be the viewport (or share its space), as in the usual
// viewport / content hierarchy; put a RectMask on the viewport to clip the content.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace kr {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect : public UiComponent, public DragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this element's own rectangle
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;  // wheel notches scroll 40 units each, times this
  EventList onValueChanged;     // after the content moved, at most once a frame

  Role UiRole() const override { return Role::Other; }

  Vec2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vec2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
  }
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float VerticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);
  Vec2 Velocity() const { return velocity_; }  // units per second
  void StopMovement() { velocity_ = {}; }
  bool Dragging() const { return dragging_; }

  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnScroll(const PointerEvent& e, Vec2 steps) override;
  void OnStart() override;
  void OnLateFrame() override;
  void OnDeactivate() override;

 private:
  RectTransform* View() const;
  bool Bounds(UiRect& view, UiRect& contentBounds) const;  // in the viewport's space; false without content
  Vec2 Offset(const UiRect& view, const UiRect& contentBounds, Vec2 delta) const;
  void SetContentPosition(Vec2 anchored);
  Vec2 LocalPointer(Vec2 screen) const;

  // Positions set before the content could be measured (scene files): applied when it starts.
  float pending_h_ = -1, pending_v_ = -1;
  bool dragging_ = false;
  bool scrolled_ = false;  // the wheel moved it this frame
  Vec2 pointer_start_, content_start_;
  Vec2 velocity_;
  Vec2 prev_position_;
  bool has_prev_ = false;
  bool settled_ = false;  // nothing to do until the content or the view changes
  UiRect settled_view_, settled_content_;
};

}  // namespace kr
