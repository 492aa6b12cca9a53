#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/swipe_selector.h"
#include "engine/ui/text.h"
#include "ui_world.h"

namespace kr {
namespace {

Vec2 At(float x, float y) { return {960 + x, 540 + y}; }

// A 400x300 horizontal scroll view over 1200 units of content that starts at its left end.
class ScrollTest : public ::testing::Test {
 protected:
  ScrollTest() {
    Object* canvas = w.MakeCanvas();
    view = w.Element("Scroll", canvas, {0, 0}, {400, 300});
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    Object* c = w.Element("Content", view, {0, 0}, {1200, 300}, false);
    content = c->GetComponent<RectTransform>();
    content->SetAnchorMin({0, 0.5f});
    content->SetAnchorMax({0, 0.5f});
    content->SetPivot({0, 0.5f});
    scroll->content = content;
    scroll->vertical = false;
    scroll->onValueChanged.AddListener([this] { ++changes; });
    Object* item = w.Element("Item", c, {0, 0}, {100, 100});
    auto* b = item->AddComponent<Button>();
    b->onClick.AddListener([this] { ++clicks; });
    auto* rt = item->GetComponent<RectTransform>();
    rt->SetAnchorMin({0, 0.5f});
    rt->SetAnchorMax({0, 0.5f});
    rt->SetAnchoredPosition({100, 0});  // its centre on screen: At(-100, 0)
    w.Frame();
  }
  float X() { return content->AnchoredPosition().x; }

  test::UiWorld w;
  Object* view;
  ScrollRect* scroll;
  RectTransform* content;
  int changes = 0, clicks = 0;
};

TEST_F(ScrollTest, NormalisedPositionMapsTheScrollRange) {
  EXPECT_FLOAT_EQ(scroll->HorizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(X(), -800, 1e-3);
  EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 1, 1e-5);
  scroll->SetNormalizedPosition({0.25f, 0.9f});
  EXPECT_NEAR(X(), -200, 1e-3);
  EXPECT_EQ(content->AnchoredPosition().y, 0);  // content no taller than the view: nothing to scroll
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DragMovesTheContentAndKeepsGoingAfterRelease) {
  w.Drag(At(100, 0), At(-100, 0), 5);  // 40 pixels a frame, the first of them before the drag starts
  float released = X();
  // 160 by the drag, and a first step of the speed it had (1200 units a second) in the release frame.
  EXPECT_NEAR(released, -180, 1);
  w.Frame(10);
  EXPECT_LT(X(), released - 20);  // inertia
  w.Frame(300);
  float rest = X();
  w.Frame(10);
  EXPECT_FLOAT_EQ(X(), rest);  // and then it stops
  EXPECT_NEAR(scroll->Velocity().x, 0, 1e-6);
  EXPECT_GE(rest, -800);  // never past the far end once settled
  EXPECT_GT(changes, 5);
  EXPECT_EQ(clicks, 0);
}

// Interface entrances leave elements without depth (z scale 0); the view maps the pointer in the plane.
TEST_F(ScrollTest, AViewFlatInDepthDragsAsFar) {
  view->SetLocalScale({1, 1, 0});
  w.Frame();
  w.Drag(At(100, 0), At(-100, 0), 5);
  EXPECT_NEAR(X(), -180, 1);
}

TEST_F(ScrollTest, ElasticSpringsBackAndClampedStopsAtTheEnd) {
  w.Drag(At(-100, 0), At(100, 0), 5);  // pull past the left end
  EXPECT_GT(X(), 10);
  EXPECT_LT(X(), 160);  // rubber band: less than the pointer moved
  w.Frame(90);
  EXPECT_NEAR(X(), 0, 0.5);

  scroll->movementType = ScrollMovement::Clamped;
  w.Drag(At(-100, 0), At(100, 0), 5);
  EXPECT_NEAR(X(), 0, 1e-3);
  scroll->horizontal = false;
  w.Drag(At(100, 0), At(-100, 0), 5);
  EXPECT_NEAR(X(), 0, 1e-3);
}

TEST_F(ScrollTest, ATapOnItsItemStillClicksAndTheWheelScrolls) {
  w.Click(At(-100, 0));
  EXPECT_EQ(clicks, 1);
  w.Drag(At(-100, 0), At(-200, 0), 4);  // a drag that begins on the item is a scroll
  EXPECT_EQ(clicks, 1);
  scroll->StopMovement();
  scroll->movementType = ScrollMovement::Clamped;
  scroll->SetHorizontalNormalizedPosition(0);
  w.input->MovePointer(At(0, 0));
  w.input->ScrollPointer({0, -2});  // towards the user: on to later items
  w.Frame();
  EXPECT_NEAR(X(), -80, 1e-3);
}

class SwipeTest : public ::testing::Test {
 protected:
  SwipeTest() {
    Object* canvas = w.MakeCanvas();
    Object* strip = w.Element("Levels", canvas, {0, 0}, {1920, 400});
    swipe = strip->AddComponent<SwipeSelector>();
    Object* c = w.Element("Content", strip, {0, 0}, {100, 100}, false);
    for (int i = 0; i < 5; ++i) w.Element("Level " + std::to_string(i + 1), c, {0, 0}, {300, 300});
    swipe->content = c->GetComponent<RectTransform>();
    swipe->spacing = 400;
    swipe->onValueChanged.AddListener([this] { seen.push_back(swipe->CurrentValue()); });
    w.Frame();
  }
  test::UiWorld w;
  SwipeSelector* swipe;
  std::vector<int> seen;
};

TEST_F(SwipeTest, ItemsAreLaidOutAndTheCentredIndexFollowsTheSwipe) {
  EXPECT_EQ(swipe->ItemCount(), 5);
  EXPECT_EQ(w.ui->HitTest(At(400, 0))->Name(), "Level 2");
  w.Drag(At(0, 0), At(-300, 0), 6);
  EXPECT_EQ(swipe->CurrentValue(), 1);  // more than half way: the next one
  w.Frame(60);
  EXPECT_EQ(swipe->CurrentValue(), 1);
  EXPECT_EQ(w.ui->HitTest(At(0, 0))->Name(), "Level 2");
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST_F(SwipeTest, ShortSlowSwipeReturnsAndAFlickMovesOnByOne) {
  w.Drag(At(0, 0), At(-100, 0), 20);  // 300 pixels a second
  w.Frame(60);
  EXPECT_EQ(swipe->CurrentValue(), 0);
  w.Drag(At(0, 0), At(-120, 0), 2);  // 3600 pixels a second
  w.Frame(60);
  EXPECT_EQ(swipe->CurrentValue(), 1);
  w.Drag(At(0, 0), At(120, 0), 2);
  w.Frame(60);
  EXPECT_EQ(swipe->CurrentValue(), 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 0}));
}

TEST_F(SwipeTest, EndsHoldAndTheValueCanBeSet) {
  swipe->SetCurrentValue(9);
  EXPECT_EQ(swipe->CurrentValue(), 4);
  w.Drag(At(0, 0), At(-600, 0), 6);
  w.Frame(60);
  EXPECT_EQ(swipe->CurrentValue(), 4);
  swipe->MoveTo(2);
  w.Frame(60);
  EXPECT_EQ(swipe->CurrentValue(), 2);
  EXPECT_NEAR(swipe->content->AnchoredPosition().x, -800, 1e-3);
}

class DropdownTest : public ::testing::Test {
 protected:
  DropdownTest() {
    Object* canvas = w.MakeCanvas();
    Object* o = w.Element("Language", canvas, {0, 0}, {300, 60});
    dd = o->AddComponent<Dropdown>();
    dd->options = {"English", "Deutsch", "Fran\xc3\xa7" "ais"};
    caption = w.Element("Caption", o, {0, 0}, {280, 60}, false)->AddComponent<Text>();
    caption->raycastTarget = false;
    dd->captionText = caption;
    dd->onValueChanged.AddListener([this] { ++changes; });
    w.Frame();
  }
  test::UiWorld w;
  Dropdown* dd;
  Text* caption;
  int changes = 0;
};

TEST_F(DropdownTest, ChoosingAnOptionSetsTheValueAndTheCaption) {
  EXPECT_EQ(caption->text, "English");
  w.Click(At(0, 0));
  ASSERT_TRUE(dd->IsExpanded());
  Object* third = dd->List()->Find("Options/Option 2");
  ASSERT_NE(third, nullptr);
  Vec2 c;
  ASSERT_TRUE(w.ui->ScreenCenter(*third, c));
  EXPECT_NEAR(c.y, At(0, -30 - 60 * 2 - 30).y, 1e-3);  // rows of the dropdown's height, below it
  EXPECT_EQ(w.ui->Click(*third), "");
  w.Frame();
  EXPECT_EQ(dd->Value(), 2);
  EXPECT_EQ(caption->text, "Fran\xc3\xa7" "ais");
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(dd->IsExpanded());
}

TEST_F(DropdownTest, ClickingElsewhereClosesWithoutAChange) {
  w.Click(At(0, 0));
  ASSERT_TRUE(dd->IsExpanded());
  w.Click(At(800, 400));
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->Value(), 0);
  EXPECT_EQ(changes, 0);
  dd->SetValue(0);
  EXPECT_EQ(changes, 0);
  dd->SetValue(10);
  EXPECT_EQ(dd->Value(), 2);
  EXPECT_EQ(changes, 1);
  dd->interactable = false;
  w.Click(At(0, 0));
  EXPECT_FALSE(dd->IsExpanded());
}

// Values a scene file sets before the widgets have started (their content not yet measured, their
// listeners not yet meant to hear) take effect when they start, silently.
TEST(WidgetsBeforeStart, ValuesSetAtLoadApplyWhenTheyStart) {
  test::UiWorld w;
  Object* canvas = w.MakeCanvas();
  canvas->SetActive(false);
  Object* view = w.Element("Scroll", canvas, {0, 0}, {400, 300});
  auto* scroll = view->AddComponent<ScrollRect>();
  auto* content = w.Element("Content", view, {0, 0}, {1200, 300}, false)->GetComponent<RectTransform>();
  content->SetAnchorMin({0, 0.5f});
  content->SetAnchorMax({0, 0.5f});
  content->SetPivot({0, 0.5f});
  scroll->content = content;
  scroll->SetHorizontalNormalizedPosition(0.5f);

  auto* dd = w.Element("Language", canvas, {0, -300}, {300, 60})->AddComponent<Dropdown>();
  dd->options = {"a", "b", "c"};
  int changes = 0;
  dd->onValueChanged.AddListener([&] { ++changes; });
  dd->SetValueField(2);

  Object* strip = w.Element("Strip", canvas, {0, 300}, {1920, 300});
  auto* swipe = strip->AddComponent<SwipeSelector>();
  Object* items = w.Element("Items", strip, {0, 0}, {100, 100}, false);
  for (int i = 0; i < 4; ++i) w.Element("Item", items, {0, 0}, {200, 200});
  swipe->content = items->GetComponent<RectTransform>();
  swipe->SetCurrentValue(3);

  canvas->SetActive(true);
  w.Frame();
  EXPECT_NEAR(content->AnchoredPosition().x, -400, 1e-3);
  EXPECT_EQ(dd->Value(), 2);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(swipe->CurrentValue(), 3);
  EXPECT_NEAR(swipe->content->AnchoredPosition().x, -1200, 1e-3);
  dd->SetValueField(0);  // once started, a write is a change like any other
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace kr
