// UiService: lays out the active canvases, draws them into the screen overlay and brings the
// pointer to their elements.
//
// Frame hooks:
//  - Update (after every service's BeginFrame, so layers above the interface have taken the
//    pointer actions that land on them): this frame's pointer actions from the InputService, in
//    order. A press goes to the topmost raycast target under the pointer: its control (the nearest
//    enabled Button or Dropdown above it, else the hit element itself) and the elements between
//    get OnPointerDown; the release gets OnPointerUp, and a release over the same control that did
//    not turn into a drag gets OnPointerClick. A press that moves past the drag threshold drags
//    the nearest scroll view or swipe selector above the pressed element.
//  - EndFrame, when drawing: lays out what changed and fills ScreenInfo's overlay, canvases in
//    sort order, elements depth first. Headless runs that do not draw lay out only when the
//    pointer or a script needs positions, and rasterise no text.
//
// An element is hit only where it is on screen: inactive, disabled, zero-sized or zero-scaled
// elements, elements clipped away by a RectMask and elements under a CanvasGroup that blocks no
// raycasts are not hit. A control that cannot be used (not interactable, disabled, under a
// non-interactable group) still covers what lies beneath; it just does not react.
//
// Settings: ui.font_dir (folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf, default
// /usr/share/fonts/truetype/dejavu; content/fonts is tried next), ui.drag_threshold (pixels, 10).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/input/pointer_action.h"
#include "engine/ui/font.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_layout.h"

namespace kr {

class Canvas;
class Component;
class DragHandler;
class Engine;
class Graphic;
class Object;
class Selectable;
class SpriteCache;
enum class FontStyle;

class UiService : public Service {
 public:
  explicit UiService(Engine& engine);
  ~UiService() override;
  UiService(const UiService&) = delete;
  UiService& operator=(const UiService&) = delete;

  void Update() override;
  void EndFrame() override;
  void BeforeSceneSwitch() override;
  // Lays the new scene's interface out and fills the overlay once, behind the loading page: its
  // texts are rasterised and its sprites made there, and the renderer, whose switch hook runs
  // after this one, uploads them, so the first frame shown does not.
  void AfterSceneSwitch() override;

  // Whether EndFrame fills the overlay (window runs, runs that take screenshots).
  void SetDrawing(bool on) { drawing_ = on; }
  bool Drawing() const { return drawing_; }

  // Lays out every active canvas now, so positions read by code are current.
  void ForceRebuildLayout();

  // --- the pointer, as a press would find things (screen pixels, origin bottom left, y up) ---
  // The topmost raycast target at the point; null when none.
  Object* HitTest(Vec2 screen);
  // The object a press on `hit` is for: its nearest enabled control above it, else `hit`.
  Object* EventReceiver(Object* hit) const;
  // The centre of an element's rectangle on the screen; false when it has no RectTransform.
  bool ScreenCenter(Object& element, Vec2& out);
  // Why a press at the element's centre would not reach it, or "" when it would: "destroyed",
  // "inactive", "not on an active canvas", "not interactable", "has no RectTransform", "scaled to
  // zero", "off screen at (x, y)", "not a raycast target", "covered by /Path/Of/Other".
  std::string WhyNotClickable(Object& element);
  // Clicks the element as the mouse does: move to its centre, press and release, applied in the
  // next frame. Returns WhyNotClickable's answer; nothing is sent unless it is "".
  std::string Click(Object& element);

  // --- resources of the interface's graphics ---
  // Null (logged once) when the font file cannot be read.
  const Font* FontFor(FontStyle style);
  // The same, shared: for what keeps the font beyond this call (a text texture's source).
  std::shared_ptr<const Font> SharedFont(FontStyle style);
  SpriteCache& Sprites() { return *sprites_; }
  Engine& GetEngine() const { return engine_; }

  // --- called by Canvas when it becomes active or inactive ---
  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);

  // Graphics in draw order after the last layout (tests, benchmarks).
  std::size_t ElementCount() const { return items_.size(); }

 private:
  struct Item {
    Graphic* graphic;
    Object* object;
    UiRect rect;
    Mat4 world;
    Vec2 corners[4];  // screen, y up: bottom left, top left, top right, bottom right
    float alpha;
    bool blocks;
    bool clipped;
    UiRect clip;  // screen, y up
    float canvasScale;
  };
  struct Walk {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    bool clipped = false;
    UiRect clip;
    float canvasScale = 1;
  };
  struct Press {
    int pointerId = -1;
    PointerButton button = PointerButton::Primary;
    Vec2 pressPos, lastPos;
    Ref<Object> hit, receiver;
    std::vector<Ref<Object>> chain;  // from the hit up to the receiver
    Ref<Component> drag;             // the drag handler candidate
    Ref<Selectable> control;
    bool dragging = false;
    bool eligible = true;  // still a click when released over the receiver
  };

  void Refresh();
  // Lays out and fills the overlay list with this frame's quads (drawing runs only).
  void FillOverlay();
  void EnsureFresh() {
    if (stale_) Refresh();
  }
  void Visit(Object& o, const UiRect& parentRect, Walk w, bool isRoot);
  const Item* TopItem(Vec2 p) const;
  Component* DragTarget(Object* hit) const;
  std::vector<Ref<Object>> Chain(Object* hit, Object* receiver) const;
  void Handle(const PointerAction& a);
  void Drag(Press& p, Vec2 pos);
  void UpdateHover(Vec2 pos);
  PointerEvent EventFor(const Press& p, Vec2 pos, Vec2 delta) const;
  enum class Hook { Down, Up, Click };
  void Dispatch(const std::vector<Ref<Object>>& chain, Hook hook, const PointerEvent& e);
  void ScreenSize(int& w, int& h) const;

  Engine& engine_;
  bool drawing_ = false;
  bool stale_ = true;  // items_ may not match the scene: walk again before hit testing
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Item> items_;
  std::vector<Press> presses_;
  Ref<Selectable> hovered_;
  float drag_threshold_ = 10;
  FontPtr fonts_[2];
  bool font_tried_[2] = {false, false};
  std::unique_ptr<SpriteCache> sprites_;
  long long frames_ = 0;
};

}  // namespace kr
