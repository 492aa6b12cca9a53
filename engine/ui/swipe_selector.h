// SwipeSelector: a horizontal carousel. The active children of `content` are its items, placed
// `spacing` units apart from left to right; a swipe moves them and, released, they settle with
// the nearest item centred (a quick flick moves on by one even when it did not travel half the
// way). currentValue is the zero-based index of the item centred now; it follows the swipe as it
// goes and fires onValueChanged on every change.
//
// The content's anchored position is expected to centre item 0 at x = 0 (content anchored in the
// selector's middle). Real time: settling is not slowed by the game's time scale.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/ui_component.h"

namespace kr {

class RectTransform;

class SwipeSelector : public UiComponent, public DragHandler {
 public:
  Ref<RectTransform> content;
  float spacing = 400;      // reference units between item centres
  float snapTime = 0.12f;   // seconds of the settling spring
  float flickSpeed = 900;   // units per second that turn a short swipe into a move by one
  float sideScale = 1;      // scale of an item one spacing from the centre (1: items keep their scale)
  EventList onValueChanged;

  Role UiRole() const override { return Role::Other; }
  int CurrentValue() const { return current_; }
  // Centres item `index` at once (clamped to the items).
  void SetCurrentValue(int index);
  // Glides to item `index`.
  void MoveTo(int index);
  int ItemCount() const;
  // Places the items `spacing` apart (done when the selector starts and when the count changes).
  void Arrange();

  void OnStart() override;
  void OnFrame() override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  float ContentX() const;
  void SetContentX(float x);
  int Nearest(float x) const;
  float LocalX(Vec2 screen) const;
  void Track();

  int current_ = 0;
  int target_ = 0;
  int arranged_ = -1;
  bool dragging_ = false;
  bool settling_ = false;
  float glide_velocity_ = 0;
  float drag_velocity_ = 0;
  float pointer_start_ = 0, content_start_ = 0, last_x_ = 0;
  double last_time_ = 0;
  int drag_start_index_ = 0;
};

}  // namespace kr
