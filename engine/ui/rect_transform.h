// RectTransform: an interface element's rectangle, placed in its parent's rectangle by anchors,
// pivot, anchored position and size delta (see rect_layout.h). Rotation and scale are the object's
// own local rotation and scale, applied about the pivot.
//
// The layout writes the object's local position (the pivot in the parent's space), so the object
// transform stays the truth for everything else; when something else moves the object (a move
// tween, code setting the local position) the anchored position follows the move.
//
// Layout is lazy: a setter marks the element dirty; the interface service lays out dirty elements
// before it draws or hit tests, and Rect() brings the element (and the chain above it) up to date
// on demand.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_component.h"

namespace kr {

class RectTransform : public UiComponent {
 public:
  Role UiRole() const override { return Role::Transform; }

  Vec2 AnchorMin() const { return anchor_min_; }
  void SetAnchorMin(Vec2 v) { anchor_min_ = v; dirty_ = true; }
  Vec2 AnchorMax() const { return anchor_max_; }
  void SetAnchorMax(Vec2 v) { anchor_max_ = v; dirty_ = true; }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 v) { pivot_ = v; dirty_ = true; }
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  Vec2 SizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vec2 v) { size_delta_ = v; dirty_ = true; }
  // Sets sizeDelta so that the element is `size` units large under its current anchors.
  void SetSize(Vec2 size);

  // The rectangle relative to the pivot, reference units; lays out what is out of date first.
  UiRect Rect();
  Vec2 Size() { return Rect().Size(); }
  // Screen corners (pixels, y up): bottom left, top left, top right, bottom right.
  void ScreenCorners(Vec2 out[4]);
  Vec2 ScreenCenter();

  // Lays the element out in `parent` (its parent's rectangle); true when its rectangle changed.
  // Does nothing when neither the element nor the parent rectangle changed since the last time.
  bool LayoutIn(const UiRect& parent);
  // The last laid-out rectangle, without bringing it up to date.
  const UiRect& LaidRect() const { return rect_; }
  // Brings this element and the elements above it up to date.
  void EnsureLayout();

  void OnActivate() override { dirty_ = true; }

 private:
  void FollowExternalMove();

  Vec2 anchor_min_{0.5f, 0.5f}, anchor_max_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 anchored_{0, 0}, size_delta_{100, 100};
  UiRect rect_;
  UiRect laid_parent_rect_;
  const void* laid_parent_ = nullptr;
  Vec3 written_;          // the local position the layout last wrote
  bool placed_ = false;   // written_ is meaningful
  bool dirty_ = true;
};

}  // namespace kr
