/*
 * Keeps a chosen index within the options, and builds the option list from ordinary UI objects
 * each time it opens, discarding them when it closes. Show makes a canvas-wide click blocker, a
 * panel and one button per option; a row's listener calls SetValue, then Hide. Value changes go
 * through SetValueWithoutNotify, which clamps the index and updates the caption. list_ is the only
 * record of the list being open.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace kr {

namespace {

RectTransform* Stretch(Object& o) {
  auto* rt = o.AddComponent<RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  return rt;
}

}  // namespace

std::string Dropdown::CaptionText() const {
  return value_ >= 0 && value_ < int(options.size()) ? options[std::size_t(value_)] : std::string();
}

void Dropdown::RefreshShownValue() {
  if (Text* t = captionText.Get()) t->text = CaptionText();
}

void Dropdown::SetValueWithoutNotify(int v) {
  // An empty list needs its own case, since std::clamp with an upper bound of -1 below 0 is
  // undefined. With three options, 7 becomes 2 and -1 becomes 0.
  value_ = options.empty() ? 0 : std::clamp(v, 0, int(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::SetValue(int v) {
  int before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping: with three options and value 2, SetValue(9) ends at 2 again and fires
  // nothing.
  if (value_ != before) onValueChanged.Invoke(&Log());
}

void Dropdown::OnStart() { SetValueWithoutNotify(value_); }

void Dropdown::OnPointerClick(const PointerEvent& e) {
  if (e.button != PointerButton::Primary || !IsInteractable()) return;
  if (IsExpanded()) Hide();
  else Show();
}

void Dropdown::OnDeactivate() { Hide(); }

void Dropdown::Hide() {
  if (Object* l = list_.Get()) GetEngine().Destroy(l);
  list_.Reset();
}

void Dropdown::Show() {
  if (IsExpanded() || options.empty()) return;
  Object* canvasObj = nullptr;
  // There is no break on a match: the walk goes on to the root, so the outermost enabled canvas
  // wins over nested ones.
  for (Object* o = &GetObject(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->Enabled()) canvasObj = o;
  auto* self = GetObject().GetComponent<RectTransform>();
  if (!canvasObj || !self) return;
  Engine& e = GetEngine();

  // The list lies over the whole canvas: a click outside its options lands on the blocker.
  Object* list = e.CreateObject("Dropdown List", canvasObj);
  Stretch(*list);
  auto* blocker = list->AddComponent<Image>();
  blocker->color = Color::Clear();
  auto* close = list->AddComponent<Button>();
  // The listeners hold a Ref and test it on each click instead of capturing a bare this.
  Ref<Dropdown> me(this);
  close->onClick.AddListener([me] {
    if (Dropdown* d = me.Get()) d->Hide();
  });

  // Where the dropdown is, in the canvas's space (centred, reference units).
  Vec2 corners[4];
  self->ScreenCorners(corners);  // bottom left, top left, top right, bottom right
  Object& cv = *canvasObj;
  Vec2 bl = cv.InverseTransformPointInPlane(corners[0]);
  Vec2 tl = cv.InverseTransformPointInPlane(corners[1]);
  Vec2 br = cv.InverseTransformPointInPlane(corners[3]);
  float width = br.x - bl.x, rowH = itemHeight > 0 ? itemHeight : tl.y - bl.y;
  float height = rowH * float(options.size());
  UiRect canvasRect = canvasObj->GetComponent<Canvas>()->Rect();

  Object* panel = e.CreateObject("Options", list);
  auto* prt = panel->AddComponent<RectTransform>();
  // With the canvas bottom at -540 and the dropdown's bottom at -400, five 40-unit rows would
  // reach -600, so the list opens upwards from the top left corner instead.
  bool below = bl.y - height >= canvasRect.y;
  prt->SetPivot(below ? Vec2{0, 1} : Vec2{0, 0});
  prt->SetAnchoredPosition(below ? Vec2{bl.x, bl.y} : Vec2{tl.x, tl.y});
  prt->SetSizeDelta({width, height});
  auto* bg = panel->AddComponent<Image>();
  bg->color = listColor;

  int fontSize = captionText ? captionText->fontSize : 32;
  for (std::size_t i = 0; i < options.size(); ++i) {
    Object* item = e.CreateObject("Option " + std::to_string(i), panel);
    auto* irt = item->AddComponent<RectTransform>();
    irt->SetAnchorMin({0, 1});
    irt->SetAnchorMax({1, 1});
    irt->SetPivot({0.5f, 1});
    // Rows hang from the panel's top edge with y up, hence the minus: with 40-unit rows, option 2
    // starts at -80.
    irt->SetAnchoredPosition({0, -rowH * float(i)});
    irt->SetSizeDelta({0, rowH});
    auto* img = item->AddComponent<Image>();
    img->color = int(i) == value_ ? selectedColor : listColor;
    auto* b = item->AddComponent<Button>();
    int index = int(i);
    b->onClick.AddListener([me, index] {
      if (Dropdown* d = me.Get()) {
        d->SetValue(index);
        d->Hide();
      }
    });
    Object* label = e.CreateObject("Label", item);
    auto* lrt = Stretch(*label);
    // A negative delta on stretched anchors narrows the label: 40 units less than a 200-unit row,
    // and at most 48 less on wide ones.
    lrt->SetSizeDelta({-2 * std::min(24.0f, width * 0.1f), 0});
    auto* t = label->AddComponent<Text>();
    t->text = options[i];
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleLeft;
    t->wrap = false;
    t->color = itemTextColor;
    t->raycastTarget = false;
  }
  list_ = list;
}

KR_REGISTER_COMPONENT(Dropdown) {
  t.Base<Selectable>();
  KR_FIELD(options);
  t.Property("value", &Dropdown::Value, &Dropdown::SetValueField);
  KR_FIELD(captionText);
  KR_FIELD(onValueChanged);
  KR_FIELD(itemHeight);
  KR_FIELD(listColor);
  KR_FIELD(selectedColor);
  KR_FIELD(itemTextColor);
  KR_OP(Show);
  KR_OP(Hide);
  KR_OP(SetValue);
}

}  // namespace kr
