/*
 * Checks which element a pointer hits, which elements hear of it, and why a click may be refused.
 * The fixture lays a small front element over a large back one and collects button clicks and
 * pointer hooks in two lists. Input calls only queue actions; the frame that follows turns them
 * into hooks and clicks, so a test checks its lists after that frame. Hit tests and the questions
 * about clickability are answered at once, from the current state of the objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "ui_world.h"

namespace kr {
namespace {

// Notes every pointer hook it receives as "Object:Hook".
class PointerProbe : public Component {
 public:
  // Borrowed, not owned; while it is null the probe stays silent.
  std::vector<std::string>* log = nullptr;
  void Note(const char* h) {
    if (log) log->push_back(GetObject().Name() + ":" + h);
  }
  void OnPointerDown(const PointerEvent&) override { Note("Down"); }
  void OnPointerUp(const PointerEvent&) override { Note("Up"); }
  void OnPointerClick(const PointerEvent&) override { Note("Click"); }
};

// In canvas units from the centre, back covers x from -400 to 400 and front x from 0 to 200 and y
// from -50 to 50. A point such as (100, 0) thus lies on both, and (-300, 0) on back alone.
class PointerTest : public ::testing::Test {
 protected:
  PointerTest() {
    canvas = w.MakeCanvas();
    back = w.Element("Back", canvas, {0, 0}, {800, 600});
    front = w.Element("Front", canvas, {100, 0}, {200, 100});
  }
  // The listener captures the object and asks for its name when the click arrives. The captured
  // this ties it to the fixture, whose list it fills.
  Button* AddButton(Object* o) {
    auto* b = o->AddComponent<Button>();
    b->onClick.AddListener([this, o] { clicks.push_back(o->Name()); });
    return b;
  }
  // All probes share one list, so the entries show the order of hooks across objects.
  PointerProbe* Probe(Object* o) {
    auto* p = o->AddComponent<PointerProbe>();
    p->log = &hooks;
    return p;
  }
  static Vec2 At(float x, float y) { return {960 + x, 540 + y}; }  // canvas units to screen pixels at 1920x1080

  test::UiWorld w;
  Object* canvas;
  Object* back;
  Object* front;
  std::vector<std::string> clicks, hooks;
};

TEST_F(PointerTest, TheTopmostRaycastTargetIsHit) {
  EXPECT_EQ(w.ui->HitTest(At(100, 0)), front);  // later siblings draw, and are hit, on top
  EXPECT_EQ(w.ui->HitTest(At(-300, 0)), back);
  EXPECT_EQ(w.ui->HitTest(At(1000, 0)), nullptr);

  // Each change must let the pointer through to the element behind, not merely stop front from
  // being hit.
  struct Case {
    const char* what;
    void (*change)(Object* front);
  } passThrough[] = {
      {"inactive", [](Object* f) { f->SetActive(false); }},
      {"scaled to zero", [](Object* f) { f->SetLocalScale({0, 0, 1}); }},
      {"flattened in y", [](Object* f) { f->SetLocalScale({1, 0, 1}); }},
      {"not a raycast target", [](Object* f) { f->GetComponent<Image>()->raycastTarget = false; }},
      {"image disabled", [](Object* f) { f->GetComponent<Image>()->SetEnabled(false); }},
      {"group blocks no raycasts", [](Object* f) { f->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
      {"zero size", [](Object* f) { f->GetComponent<RectTransform>()->SetSizeDelta({0, 100}); }},
  };
  // The changes are never undone, so each case gets a world of its own, laid out like the
  // fixture's.
  for (auto& c : passThrough) {
    test::UiWorld fresh;
    Object* cv = fresh.MakeCanvas();
    Object* b = fresh.Element("Back", cv, {0, 0}, {800, 600});
    Object* f = fresh.Element("Front", cv, {100, 0}, {200, 100});
    c.change(f);
    EXPECT_EQ(fresh.ui->HitTest(At(100, 0)), b) << c.what;
  }
}

TEST_F(PointerTest, RotatedAndClippedElementsAreHitOnlyWhereTheyShow) {
  // The turn is about front's centre (100, 0). The point (10, 45) is offset by (-90, 45), inside
  // the upright box; turned back by 45 degrees that is about (-32, 95), beyond the half height of
  // 50.
  front->SetLocalEulerAngles({0, 0, 45});
  // A corner of the unrotated box is outside the rotated one.
  EXPECT_EQ(w.ui->HitTest(At(10, 45)), back);
  EXPECT_EQ(w.ui->HitTest(At(100, 0)), front);

  front->SetLocalEulerAngles({0, 0, 0});
  back->AddComponent<RectMask>();
  back->GetComponent<RectTransform>()->SetSizeDelta({300, 600});  // clips x beyond 150
  // Front keeps its anchored offset under the new parent, and since back is centred on the canvas,
  // front still covers x from 0 to 200. At 180 it is past the mask's edge at 150, and so is back
  // itself, which leaves nothing to hit.
  front->SetParent(back, false);
  EXPECT_EQ(w.ui->HitTest(At(120, 0)), front);
  EXPECT_EQ(w.ui->HitTest(At(180, 0)), nullptr);  // front extends there, clipped away
}

TEST_F(PointerTest, ClickRunsListenersOnlyForAPressAndReleaseOnTheSameControl) {
  AddButton(front);
  AddButton(back);
  w.Click(At(100, 0));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));

  // Pressed on one control, released on another: no click for either.
  clicks.clear();
  // All four calls are queued before a single frame, so the press and the release must each keep
  // the position they were made at. If both used the last position, back would count as clicked.
  w.input->MovePointer(At(100, 0));
  w.input->PressPointer(0);
  w.input->MovePointer(At(-300, 0));
  w.input->ReleasePointer(0);
  w.Frame();
  EXPECT_TRUE(clicks.empty());

  // Secondary button presses do not click.
  w.input->MovePointer(At(100, 0));
  w.input->PressPointer(1);
  w.input->ReleasePointer(1);
  w.Frame();
  EXPECT_TRUE(clicks.empty());

  // A finger taps as the mouse does.
  w.input->BeginTouch(0, At(-300, 0));
  w.input->EndTouch(0, At(-300, 0));
  w.Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

TEST_F(PointerTest, EventsGoToTheControlAndTheElementsBetween) {
  AddButton(front);
  Object* label = w.Element("Label", front, {0, 0}, {150, 60}, false);
  label->AddComponent<Text>()->text = "Play";
  Probe(label);
  Probe(front);
  Probe(back);
  w.Click(At(100, 0));
  EXPECT_EQ(w.ui->HitTest(At(100, 0)), label);
  // The label is what the pointer hits, but it has no button; the search goes up through its
  // parents to the first control.
  EXPECT_EQ(w.ui->EventReceiver(label), front);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
  // Each kind of event runs from the hit element up to the control before the next kind starts.
  // Back hears nothing, being a sibling and not a parent.
  EXPECT_EQ(hooks, (std::vector<std::string>{"Label:Down", "Front:Down", "Label:Up", "Front:Up", "Label:Click", "Front:Click"}));

  // Without a control above it, the hit element alone is told.
  hooks.clear();
  // Back has no button in this test, yet it still gets the click hook; only the list of button
  // clicks would need one.
  w.Click(At(-300, 0));
  EXPECT_EQ(hooks, (std::vector<std::string>{"Back:Down", "Back:Up", "Back:Click"}));
}

TEST_F(PointerTest, ControlsThatCannotBeUsedIgnoreClicksButStillCover) {
  Button* b = AddButton(front);
  AddButton(back);
  // An unusable button still takes the hit. If it let the pointer through, a click on a greyed-out
  // control would trigger whatever lies behind it.
  b->interactable = false;
  w.Click(At(100, 0));
  EXPECT_TRUE(clicks.empty());  // covered back gets nothing either
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "not interactable");

  b->interactable = true;
  // The group sits on the canvas, so its setting has to reach the button through the parents; the
  // button's own flag is back on to show that the group alone is enough.
  auto* g = canvas->AddComponent<CanvasGroup>();
  g->interactable = false;
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "not interactable");
  w.Click(At(100, 0));
  EXPECT_TRUE(clicks.empty());
  g->interactable = true;

  // Switching off the button component gives the same reason as clearing its flag.
  b->SetEnabled(false);
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "not interactable");
}

TEST_F(PointerTest, WhyNotClickableCases) {
  AddButton(front);
  // It hides only 50x50 of front's 200x100, but it lies over front's centre, and that is enough to
  // count as covering.
  Object* cover = w.Element("Popup", canvas, {100, 0}, {50, 50});
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "covered by /Canvas/Popup");
  cover->SetActive(false);
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "");

  front->SetLocalScale({0, 0, 0});
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "scaled to zero");
  front->SetLocalScale({1, 1, 1});
  front->GetComponent<RectTransform>()->SetAnchoredPosition({5000, 0});
  // rfind with a start of 0 can match only at the beginning, so this compares the prefix and
  // leaves the reported coordinates open.
  EXPECT_EQ(w.ui->WhyNotClickable(*front).rfind("off screen at (", 0), 0u);
  front->GetComponent<RectTransform>()->SetAnchoredPosition({100, 0});
  // A front that takes no hits lets back be found at that point, and this is reported first. Its
  // own reason comes up only once back is gone too.
  front->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "covered by /Canvas/Back");
  back->SetActive(false);
  EXPECT_EQ(w.ui->WhyNotClickable(*front).rfind("not a raycast target", 0), 0u);
  // Front's own active flag is untouched; it is inactive through its parent.
  canvas->SetActive(false);
  EXPECT_EQ(w.ui->WhyNotClickable(*front), "inactive");
  // Created without a parent, it has no canvas above it at all, which is a different reason from
  // being inactive.
  Object* loose = w.Element("Loose", nullptr, {0, 0}, {10, 10});
  EXPECT_EQ(w.ui->WhyNotClickable(*loose), "not on an active canvas");
}

TEST_F(PointerTest, ScriptedClickGoesThroughThePointer) {
  AddButton(front);
  Probe(front);
  // An empty string means that the click was accepted and queued; otherwise the result is the
  // reason for the refusal.
  EXPECT_EQ(w.ui->Click(*front), "");
  EXPECT_TRUE(clicks.empty());  // applied in the next frame
  w.Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front"}));
  EXPECT_EQ(hooks, (std::vector<std::string>{"Front:Down", "Front:Up", "Front:Click"}));
  Object* cover = w.Element("Popup", canvas, {100, 0}, {50, 50});
  EXPECT_EQ(w.ui->Click(*front), "covered by /Canvas/Popup");
  w.Frame();
  // The refused click must queue nothing, so another frame leaves the count at one.
  EXPECT_EQ(clicks.size(), 1u);
  (void)cover;
}

TEST_F(PointerTest, ActionsTakenByALayerAboveAreLeftAlone) {
  AddButton(front);
  w.input->MovePointer(At(100, 0));
  w.input->PressPointer(0);
  w.input->ReleasePointer(0);
  // A service between input and the interface (an ad page) takes the press.
  struct Taker : Service {
    InputService* in;
    // This gets at the queued actions before the interface turns them into clicks in the same
    // frame, which is what the empty click list shows.
    void BeginFrame() override {
      for (std::size_t i = 0; i < in->PointerActions().size(); ++i) in->TakePointerAction(i);
    }
  };
  auto t = std::make_unique<Taker>();
  // Must be set before the next call, which hands the service to the engine and leaves t empty.
  t->in = w.input;
  w.engine->AddService(std::move(t));
  w.Frame();
  EXPECT_TRUE(clicks.empty());
}

// No listener is added in code: the button's target path, operation name and argument all come
// from the scene file, and the changed title text proves that they were resolved and run. Objects
// are looked up by path after the load, not through the fixture's pointers.
TEST_F(PointerTest, SceneFilesWireButtonsToOperationsWithAnArgument) {
  w.Write("scenes/menu.json", R"({
    "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Title", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [800, 100] },
            { "type": "Text", "text": "Menu", "alignment": "MiddleCenter" } ] },
        { "name": "Play", "components": [
            { "type": "RectTransform", "sizeDelta": [300, 120] },
            { "type": "Image", "shape": "RoundedRectangle", "color": "#2a9d8f" },
            { "type": "Button", "onClick": [ { "target": "/Canvas/Title", "op": "SetText", "arg": "Clicked" } ] } ] }
      ] }
    ]
  })");
  // The path has to be the one just written, and the name is what the load below asks for.
  w.engine->Scenes().Add({"Menu", "scenes/menu.json"});
  ASSERT_TRUE(w.engine->LoadSceneNow("Menu"));
  Object* play = w.engine->FindByPath("/Canvas/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(w.ui->Click(*play), "");
  // The click was only queued so far; the operation runs within this frame.
  w.Frame();
  EXPECT_EQ(w.engine->FindByPath("/Canvas/Title")->GetComponent<Text>()->text, "Clicked");
}

}  // namespace
}  // namespace kr
