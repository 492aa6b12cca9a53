/*
 * Flattens the active canvases into one list of graphics in draw order and uses that list for both
 * drawing and pointer input. Refresh rebuilds the list by walking each root canvas with Visit;
 * FillOverlay reads it forwards to emit quads, and TopItem reads it backwards to find what the
 * pointer hits. Handle turns pointer actions into hover, press, drag, click and scroll calls,
 * keeping one Press per held pointer. Handlers may change the scene, so dispatching marks the list
 * stale and the next lookup walks again. Pointers into the list last only until the next Refresh.
 */
#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/sprite_cache.h"
#include "engine/ui/text.h"

namespace kr {

namespace {

constexpr int kTrimEveryFrames = 300;  // generated shapes unused this long are dropped

// Twice the signed area of triangle a, b, p: the sign tells which side of the line a-b the point
// is on, and zero means on it.
float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Inside a convex quadrilateral given in order (either winding); false for a degenerate one.
bool InsideQuad(const Vec2 q[4], Vec2 p) {
  float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
  if (std::fabs(area) < 1e-6f) return false;
  for (int i = 0; i < 4; ++i) {
    // A point exactly on an edge gives 0 and counts as inside. The sign to reject depends on the
    // winding, which the area's sign gives.
    float c = Cross(q[i], q[(i + 1) % 4], p);
    if ((area > 0 && c < 0) || (area < 0 && c > 0)) return false;
  }
  return true;
}

// The upright box around the quad, so a rotated mask clips to its bounding box and not to its
// slanted edges.
UiRect Bounds(const Vec2 q[4]) {
  float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, q[i].x), x1 = std::max(x1, q[i].x);
    y0 = std::min(y0, q[i].y), y1 = std::max(y1, q[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Areas that do not meet give a size of 0, not a negative one: FillOverlay uses a negative size to
// mean "no clip".
UiRect Intersect(const UiRect& a, const UiRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The corners go round the perimeter, as InsideQuad and Bounds' callers expect; a diagonal order
// would break the edge tests.
void Corners(const Mat4& m, const UiRect& r, Vec2 out[4]) {
  const Vec3 local[4] = {{r.x, r.y, 0}, {r.x, r.y + r.h, 0}, {r.x + r.w, r.y + r.h, 0}, {r.x + r.w, r.y, 0}};
  for (int i = 0; i < 4; ++i) {
    Vec3 w = m.TransformPoint(local[i]);
    out[i] = {w.x, w.y};
  }
}

std::string Point(Vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
  return buf;
}

}  // namespace

UiService::UiService(Engine& engine)
    : engine_(engine), sprites_(std::make_unique<SpriteCache>(engine.Content(), engine.Log())) {
  drag_threshold_ = float(engine.GetSettings().GetFloat("ui.drag_threshold", 10));
  // Canvases that became active before the service existed.
  for (Canvas* c : engine.FindAll<Canvas>())
    if (c->IsActiveAndEnabled()) AddCanvas(c);
}

UiService::~UiService() = default;

void UiService::AddCanvas(Canvas* c) {
  // The constructor's scan and a canvas's own call may both add the same canvas; a second entry
  // would lay out and draw it twice.
  for (auto& r : canvases_)
    if (r.Get() == c) return;
  canvases_.push_back(c);
  stale_ = true;
}

void UiService::RemoveCanvas(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
  stale_ = true;
}

void UiService::ScreenSize(int& w, int& h) const {
  if (auto* s = engine_.GetService<ScreenInfo>()) {
    w = s->width;
    h = s->height;
  } else {
    w = 1920;
    h = 1080;
  }
}

const Font* UiService::FontFor(FontStyle style) {
  int i = style == FontStyle::Bold ? 1 : 0;
  // Set before loading, so a failed font is neither retried nor logged again on later calls.
  if (!font_tried_[i]) {
    font_tried_[i] = true;
    const char* name = i ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string dir = engine_.GetSettings().GetString("ui.font_dir", "/usr/share/fonts/truetype/dejavu");
    std::string first = dir + "/" + name, second = std::string("fonts/") + name, err, bytes;
    // The configured folder wins when it has the file, and the content copy is used only when it
    // does not. With neither present the configured path is still tried, so that the error logged
    // comes from that load.
    if (std::filesystem::exists(first) || !engine_.Content().Exists(second)) fonts_[i] = Font::Load(first, err);
    else if (engine_.Content().Read(second, bytes, err)) fonts_[i] = Font::FromBytes(std::move(bytes), second, err);
    if (!fonts_[i])
      engine_.Log().Error("ui: " + err + " (install fonts-dejavu-core, or set ui.font_dir); texts in this style do not show");
  }
  return fonts_[i].get();
}

std::shared_ptr<const Font> UiService::SharedFont(FontStyle style) {
  // Called for its side effect: it loads the font on first use, so the slot below is filled if it
  // can be.
  FontFor(style);
  return fonts_[style == FontStyle::Bold ? 1 : 0];
}

// ---------------------------------------------------------------- layout walk

void UiService::Refresh() {
  stale_ = false;
  items_.clear();
  int sw, sh;
  ScreenSize(sw, sh);
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  std::vector<Canvas*> order;
  for (auto& r : canvases_)
    if (r->IsActiveAndEnabled() && r->IsRootCanvas()) order.push_back(r.Get());
  // Stable, so canvases with equal sortOrder keep the order in which they were added, and do not
  // swap between frames.
  std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  const auto* screen = engine_.GetService<ScreenInfo>();
  const ScreenInsets reserved = screen ? screen->ReservedEdges() : ScreenInsets{};
  for (Canvas* c : order) {
    c->LayoutOnScreen(sw, sh, reserved);
    Walk w;
    w.canvasScale = c->ScaleFactor();
    Visit(c->GetObject(), c->Rect(), w, true);
  }
}

void UiService::ForceRebuildLayout() { Refresh(); }

// The Walk is passed by value: what an object changes in it reaches its descendants but not its
// siblings. An inactive object ends the walk for its whole subtree.
void UiService::Visit(Object& o, const UiRect& parentRect, Walk w, bool isRoot) {
  if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
  RectTransform* rt = nullptr;
  CanvasGroup* group = nullptr;
  Selectable* control = nullptr;
  bool mask = false;
  Graphic* graphics[4];
  int graphicCount = 0;
  o.ForEachComponent([&](Component& c) {
    auto* u = dynamic_cast<UiComponent*>(&c);
    if (!u) return;
    switch (u->UiRole()) {
      case UiComponent::Role::Transform: rt = static_cast<RectTransform*>(u); break;
      case UiComponent::Role::Graphic:
        if (u->Enabled() && graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(u);
        break;
      case UiComponent::Role::Group:
        if (u->Enabled()) group = static_cast<CanvasGroup*>(u);
        break;
      case UiComponent::Role::Mask: mask = mask || u->Enabled(); break;
      case UiComponent::Role::Selectable:
        // The first control on the object is kept even when disabled, so its target is still
        // tinted for its state.
        if (!control) control = static_cast<Selectable*>(u);
        break;
      case UiComponent::Role::Canvas:
      case UiComponent::Role::Other: break;
    }
  });
  UiRect rect = parentRect;
  // The root canvas was already laid out by LayoutOnScreen. A child without a RectTransform passes
  // its parent's rectangle on to its own children.
  if (!isRoot && rt) {
    rt->LayoutIn(parentRect);
    rect = rt->LaidRect();
  }
  if (group) {
    // Nested groups combine: alpha 0.5 inside alpha 0.5 gives 0.25, and one group that blocks no
    // raycasts or is not interactable decides for everything below it.
    w.alpha *= group->alpha;
    w.blocks = w.blocks && group->blocksRaycasts;
    w.interactable = w.interactable && group->interactable;
  }
  // Comes after the group step, so a group on the control's own object also affects its state
  // colour.
  if (control)
    if (Graphic* g = control->Target()) g->SetTint(control->StateColor(w.interactable));
  const Mat4& m = o.LocalToWorld();
  for (int i = 0; i < graphicCount; ++i) {
    Item it{graphics[i], &o, rect, m, {}, w.alpha, w.blocks, w.clipped, w.clip, w.canvasScale};
    Corners(m, rect, it.corners);
    items_.push_back(it);
  }
  // Applied after this object's items were added, so a mask clips its descendants but not its own
  // graphics. Inside another mask only the overlap remains visible.
  if (mask) {
    Vec2 q[4];
    Corners(m, rect, q);
    UiRect b = Bounds(q);
    w.clip = w.clipped ? Intersect(w.clip, b) : b;
    w.clipped = true;
  }
  // Children follow their parent in the list and later siblings follow earlier ones, so they draw
  // on top and are hit first.
  for (std::size_t i = 0; i < o.ChildCount(); ++i) Visit(*o.Child(i), rect, w, false);
}

// ---------------------------------------------------------------- hit testing

const UiService::Item* UiService::TopItem(Vec2 p) const {
  // Backwards through draw order, so the first match is the topmost. Graphics that are no raycast
  // target let the pointer through to what lies below.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocks) continue;
    if (it->clipped && !it->clip.Contains(p)) continue;
    if (!InsideQuad(it->corners, p)) continue;
    return &*it;
  }
  return nullptr;
}

Object* UiService::HitTest(Vec2 screen) {
  // Walks again even when the list is not marked stale, because the calling code may have moved
  // things without telling the service.
  Refresh();
  const Item* it = TopItem(screen);
  return it ? it->object : nullptr;
}

Object* UiService::EventReceiver(Object* hit) const {
  for (Object* o = hit; o; o = o->Parent()) {
    // Tested before the canvas check, so a control on the root canvas object itself still counts.
    // Only Enabled is asked: a control that is not interactable still receives the press and
    // shields what is above it in the hierarchy.
    if (auto* s = o->GetComponent<Selectable>(); s && s->Enabled()) return o;
    if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
  }
  return hit;
}

// Both ends are included: for a label inside a button, the chain is the label, any objects
// between, then the button.
std::vector<Ref<Object>> UiService::Chain(Object* hit, Object* receiver) const {
  std::vector<Ref<Object>> out;
  for (Object* o = hit; o; o = o->Parent()) {
    out.push_back(o);
    if (o == receiver) break;
  }
  return out;
}

Component* UiService::DragTarget(Object* hit) const {
  for (Object* o = hit; o; o = o->Parent()) {
    for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
      // Returned as a Component so that a Press can keep it in a Ref; callers cast it back to
      // DragHandler. On one object the first active handler wins.
      Component* c = o->ComponentAt(i);
      if (c->IsActiveAndEnabled() && dynamic_cast<DragHandler*>(c)) return c;
    }
    if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) break;
  }
  return nullptr;
}

bool UiService::ScreenCenter(Object& element, Vec2& out) {
  auto* rt = element.GetComponent<RectTransform>();
  if (!rt) return false;
  Refresh();
  out = rt->ScreenCenter();
  return true;
}

std::string UiService::WhyNotClickable(Object& element) {
  if (element.IsDestroyed()) return "destroyed";
  if (!element.ActiveInHierarchy()) return "inactive";
  Canvas* root = nullptr;
  // Does not stop at the first canvas found: the last one assigned is the outermost, which is the
  // one that gets laid out.
  for (Object* o = &element; o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
  if (!root || !root->IsActiveAndEnabled()) return "not on an active canvas";
  if (auto* s = element.GetComponent<Selectable>(); s && !s->IsInteractable()) return "not interactable";
  auto* rt = element.GetComponent<RectTransform>();
  if (!rt) return "has no RectTransform";
  // The checks above need no layout; those below read screen positions and the item list, so the
  // walk must come first.
  Refresh();
  Vec2 q[4];
  rt->ScreenCorners(q);
  float area = Cross(q[0], q[1], q[2]) + Cross(q[0], q[2], q[3]);
  if (std::fabs(area) < 1e-6f) return "scaled to zero";
  Vec2 c = rt->ScreenCenter();
  int sw, sh;
  ScreenSize(sw, sh);
  if (c.x < 0 || c.y < 0 || c.x > float(sw) || c.y > float(sh)) return "off screen at " + Point(c);
  const Item* top = TopItem(c);
  if (!top) return "not a raycast target (nothing is hit at " + Point(c) + ")";
  // A label on top of its own button is fine, since its receiver is the button. A panel with a
  // button at its centre is not: the receiver is the child, and the press would go there.
  Object* receiver = EventReceiver(top->object);
  if (receiver == &element) return "";
  if (top->object == &element || top->object->IsChildOf(element))
    return "covered by its own child " + receiver->Path() + " (which takes the press)";
  return "covered by " + top->object->Path();
}

std::string UiService::Click(Object& element) {
  std::string why = WhyNotClickable(element);
  if (!why.empty()) return why;
  auto* input = engine_.GetService<InputService>();
  if (!input) return "no input service";
  Vec2 c;
  // The result can be ignored, as WhyNotClickable has already returned for an element without a
  // RectTransform.
  ScreenCenter(element, c);
  input->MovePointer(c);
  input->PressPointer(0);
  input->ReleasePointer(0);
  return "";
}

// ---------------------------------------------------------------- pointer dispatch

PointerEvent UiService::EventFor(const Press& p, Vec2 pos, Vec2 delta) const {
  PointerEvent e;
  e.position = pos;
  e.delta = delta;
  e.pressPosition = p.pressPos;
  e.button = p.button;
  e.pointerId = p.pointerId;
  e.target = p.receiver.Get();
  e.hit = p.hit.Get();
  return e;
}

void UiService::Dispatch(const std::vector<Ref<Object>>& chain, Hook hook, const PointerEvent& e) {
  // Targets are gathered before any handler runs, because a handler may disable, destroy or add
  // components while the chain is being walked. Each is checked again just before its call. The
  // order is from the hit element up to the receiver.
  std::vector<Ref<Component>> targets;
  for (auto& ro : chain)
    if (Object* o = ro.Get())
      o->ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled()) targets.push_back(&c);
      });
  for (auto& rc : targets) {
    Component* c = rc.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    switch (hook) {
      case Hook::Down: c->OnPointerDown(e); break;
      case Hook::Up: c->OnPointerUp(e); break;
      case Hook::Click: c->OnPointerClick(e); break;
    }
  }
  stale_ = true;  // the handlers may have opened or moved things
}

void UiService::UpdateHover(Vec2 pos) {
  EnsureFresh();
  const Item* top = TopItem(pos);
  Selectable* now = nullptr;
  if (top)
    if (Object* r = EventReceiver(top->object)) now = r->GetComponent<Selectable>();
  Selectable* before = hovered_.Get();
  if (now == before) return;
  // Only the hover flag changes; the pressed flag is handed back as it was, so sliding off a held
  // control does not release it here.
  if (before) before->SetPointerState(false, before->Pressed());
  if (now) now->SetPointerState(true, now->Pressed());
  hovered_ = now;
}

void UiService::Drag(Press& p, Vec2 pos) {
  Vec2 delta = pos - p.lastPos;
  p.lastPos = pos;
  auto* handler = dynamic_cast<DragHandler*>(p.drag.Get());
  // The handler went away or was disabled during the press. The drag stops without OnEndDrag, and
  // since eligible stays false the release is still no click.
  if (!handler || !p.drag->IsActiveAndEnabled()) {
    if (p.dragging) p.dragging = false;
    return;
  }
  PointerEvent e = EventFor(p, pos, delta);
  if (!p.dragging) {
    // Measured from the press position, not from the last move. With a threshold of 10 and moves
    // of 4 pixels, the distances are 4, 8 and 12, so the third move starts the drag, with a delta
    // of 4. That move calls OnBeginDrag and then OnDrag.
    if ((pos - p.pressPos).Length() < drag_threshold_) return;
    p.dragging = true;
    p.eligible = false;
    handler->OnBeginDrag(e);
  }
  handler->OnDrag(e);
}

void UiService::Handle(const PointerAction& a) {
  using K = PointerAction::Kind;
  auto find = [this](int id) {
    return std::find_if(presses_.begin(), presses_.end(), [id](const Press& p) { return p.pointerId == id; });
  };
  switch (a.kind) {
    case K::Move:
      if (a.pointerId == -1) {
        UpdateHover(a.position);
        for (Press& p : presses_)
          if (p.pointerId < 0) Drag(p, a.position);  // every held mouse button moves with the mouse
      } else if (auto it = find(a.pointerId); it != presses_.end()) {
        Drag(*it, a.position);
      }
      break;
    case K::Down: {
      // A second press with the same id replaces the first, so find has at most one match per
      // pointer.
      if (auto it = find(a.pointerId); it != presses_.end()) presses_.erase(it);
      EnsureFresh();
      const Item* top = TopItem(a.position);
      Press p;
      p.pointerId = a.pointerId;
      p.button = static_cast<PointerButton>(std::clamp(a.button, 0, 2));
      p.pressPos = p.lastPos = a.position;
      if (top) {
        Object* receiver = EventReceiver(top->object);
        p.hit = top->object;
        p.receiver = receiver;
        p.chain = Chain(top->object, receiver);
        p.drag = DragTarget(top->object);
        if (auto* s = receiver->GetComponent<Selectable>()) {
          p.control = s;
          if (p.button == PointerButton::Primary) s->SetPointerState(s->Hovered(), true);
        }
      }
      // Stored even when nothing was hit, so that the release finds its press. Dispatch works on
      // the local copy, so handlers that clear presses_ do not disturb it.
      presses_.push_back(p);
      if (top) Dispatch(p.chain, Hook::Down, EventFor(p, a.position, {}));
      break;
    }
    case K::Up:
    case K::Cancel: {
      auto it = find(a.pointerId);
      if (it == presses_.end()) break;
      // Copied and removed before any handler runs, so a handler that changes presses_ cannot
      // invalidate it. A release with no recorded press is ignored above, as after a scene switch.
      Press p = *it;
      presses_.erase(it);
      // A cancel uses the last known position, which makes its delta zero.
      Vec2 pos = a.kind == K::Cancel ? p.lastPos : a.position;
      PointerEvent e = EventFor(p, pos, pos - p.lastPos);
      // The pressed look is cleared and a drag is ended before the receiver is checked, so both
      // happen even if the receiver is gone.
      if (Selectable* s = p.control.Get()) s->SetPointerState(s->Hovered(), false);
      if (p.dragging)
        if (auto* handler = dynamic_cast<DragHandler*>(p.drag.Get())) handler->OnEndDrag(e);
      if (!p.receiver) break;
      Dispatch(p.chain, Hook::Up, e);
      if (a.kind == K::Up && p.eligible) {
        // The Up handlers may have moved or opened something, so the list is walked again. The
        // receiver must match, not the hit: pressing a button's label and releasing on its
        // background is a click.
        EnsureFresh();
        const Item* top = TopItem(pos);
        if (top && EventReceiver(top->object) == p.receiver.Get()) Dispatch(p.chain, Hook::Click, e);
      }
      break;
    }
    case K::Scroll: {
      EnsureFresh();
      const Item* top = TopItem(a.position);
      if (!top) break;
      // Scrolling goes straight to the nearest handler and needs no press; the event's target is
      // the hit element, not a control.
      if (auto* handler = dynamic_cast<DragHandler*>(DragTarget(top->object))) {
        PointerEvent e;
        e.position = a.position;
        e.hit = top->object;
        e.target = top->object;
        handler->OnScroll(e, a.scroll);
        stale_ = true;
      }
      break;
    }
  }
}

void UiService::Update() {
  auto* input = engine_.GetService<InputService>();
  if (!input) return;
  const auto& actions = input->PointerActions();
  // Marks only, without walking: a frame with no action to handle costs no layout here.
  stale_ = true;  // the frame's components may have changed the interface since the last walk
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (!input->PointerActionTaken(i)) Handle(actions[i]);
}

void UiService::BeforeSceneSwitch() {
  // The presses and the hover belong to the old scene. Dropping them means a button held across
  // the switch sends no release or click to the new one.
  presses_.clear();
  hovered_.Reset();
  stale_ = true;
}

// ---------------------------------------------------------------- drawing

void UiService::AfterSceneSwitch() { FillOverlay(); }  // stale since BeforeSceneSwitch

void UiService::EndFrame() {
  ++frames_;
  // Components may have changed since the pointer was handled. Without drawing, the mark simply
  // stays until something needs positions.
  stale_ = true;
  FillOverlay();
  if (drawing_ && frames_ % kTrimEveryFrames == 0) sprites_->Trim();
}

void UiService::FillOverlay() {
  if (!drawing_) return;
  auto* screen = engine_.GetService<ScreenInfo>();
  if (!screen) return;
  Refresh();
  auto& quads = screen->overlay.quads;
  quads.clear();
  GraphicDraw d;
  d.ui = this;
  d.screenHeight = screen->height;
  for (const Item& it : items_) {
    // Points into items_, so nothing called from AppendQuads may trigger a Refresh while this loop
    // runs.
    d.world = &it.world;
    d.rect = it.rect;
    Color tint = it.graphic->Tint();
    d.multiply = {tint.r, tint.g, tint.b, tint.a * it.alpha};
    d.canvasScale = it.canvasScale;
    if (it.clipped) {
      d.clip[0] = it.clip.x;
      // The overlay's clip counts y from the top. On a 1080 high screen, a clip at y 200 with
      // height 300 has its top edge at 500, so it starts at 1080 - 500 = 580.
      d.clip[1] = float(screen->height) - (it.clip.y + it.clip.h);
      d.clip[2] = it.clip.w;
      d.clip[3] = it.clip.h;
    } else {
      // d is reused for every item, so an unclipped one must reset the size left by the item
      // before it.
      d.clip[2] = d.clip[3] = -1;
    }
    // Fully transparent graphics emit no quads but stay in items_, so they can still be hit.
    if (d.multiply.a <= 0) continue;
    it.graphic->AppendQuads(d, quads);
  }
}

}  // namespace kr
