/*
 * Feeds keys, axis values, touches, pointer moves and tilt into InputService and checks what a
 * game would read from it. Tests follow one rhythm: inject, run Frame, then read, since a frame
 * turns the injected input into that frame's state. Transitions such as key down or a touch's
 * Began last for a single frame, so a further Frame with no new input shows them cleared or moved
 * on. Key names are tested without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input_service.h"

namespace kr {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputTest() : engine(Paths{"/nonexistent", "/tmp", "/tmp", "/tmp"}, Settings{}) {
    engine.Log().SetConsoleLevel(LogLevel::Off);
    in = engine.AddService(std::make_unique<InputService>(engine));
  }
  // A fixed step of 1/60 second makes the axis easing below come out the same on each run.
  void Frame() { engine.Frame(1.0 / 60.0); }
  Engine engine;
  // The engine owns the service, having taken its unique_ptr in AddService; this pointer is good
  // as long as the engine lives.
  InputService* in;
};

TEST(KeyNames, RoundTripAndAliases) {
  for (int i = 1; i < kKeyCount; ++i) {
    // Starting back at None means a lookup that reports success without writing a key fails the
    // comparison.
    Key k = static_cast<Key>(i), back = Key::None;
    ASSERT_TRUE(KeyFromName(KeyName(k), back)) << KeyName(k);
    EXPECT_EQ(back, k);
  }
  Key k;
  // Names are found in lower and upper case alike, and "Back" and "Return" are second names for
  // Escape and Enter.
  ASSERT_TRUE(KeyFromName("escape", k));
  EXPECT_EQ(k, Key::Escape);
  ASSERT_TRUE(KeyFromName("Back", k));
  EXPECT_EQ(k, Key::Escape);
  ASSERT_TRUE(KeyFromName("RETURN", k));
  EXPECT_EQ(k, Key::Enter);
  EXPECT_FALSE(KeyFromName("Hyper", k));
  EXPECT_FALSE(KeyFromName("", k));
}

TEST_F(InputTest, KeyFlagsLastOneFrame) {
  in->PressKey(Key::P);
  Frame();
  EXPECT_TRUE(in->GetKey(Key::P));
  EXPECT_TRUE(in->GetKeyDown(Key::P));
  EXPECT_FALSE(in->GetKeyUp(Key::P));
  Frame();
  EXPECT_TRUE(in->GetKey(Key::P));
  EXPECT_FALSE(in->GetKeyDown(Key::P));
  in->ReleaseKey(Key::P);
  Frame();
  EXPECT_FALSE(in->GetKey(Key::P));
  EXPECT_TRUE(in->GetKeyUp(Key::P));
  Frame();
  EXPECT_FALSE(in->GetKeyUp(Key::P));
}

TEST_F(InputTest, TapWithinOneFrameReadsDownAndUp) {
  // One call stands for a full press and release of Escape, so down and up both read true in the
  // same frame while the key no longer reads as held.
  in->PressBack();
  Frame();
  EXPECT_TRUE(in->BackKeyDown());
  EXPECT_TRUE(in->GetKeyUp(Key::Escape));
  EXPECT_FALSE(in->GetKey(Key::Escape));
  Frame();
  EXPECT_FALSE(in->BackKeyDown());
}

TEST_F(InputTest, AxisEasesInSnapsOnReverseAndCombinesSources) {
  in->PressKey(Key::D);
  Frame();
  EXPECT_FLOAT_EQ(in->GetAxisRaw("Horizontal"), 1.0f);
  // The axis eases at 3 units per second, so one frame gives 3/60 = 0.05 and 20 frames reach 1.
  // The 30 further frames below also prove that it stops there.
  EXPECT_NEAR(in->GetAxis("Horizontal"), 3.0 / 60.0, 1e-5);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(in->GetAxis("Horizontal"), 1.0f);  // reached in 1/3 s and held there

  // Reversing goes through 0 at once, then eases towards -1.
  in->ReleaseKey(Key::D);
  in->PressKey(Key::Left);
  Frame();
  // Easing straight down from 1 would give 0.95 here; dropping to 0 first gives -0.05.
  EXPECT_NEAR(in->GetAxis("Horizontal"), -3.0 / 60.0, 1e-5);

  // Both directions held cancel.
  in->PressKey(Key::Right);
  Frame();
  EXPECT_FLOAT_EQ(in->GetAxisRaw("Horizontal"), 0.0f);
  in->ReleaseKey(Key::Left);
  in->ReleaseKey(Key::Right);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FLOAT_EQ(in->GetAxis("Horizontal"), 0.0f);

  // An injected value acts as a stick: as given, and the stronger source wins.
  ASSERT_TRUE(in->SetAxis("Vertical", -0.4f));
  Frame();
  EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), -0.4f);
  EXPECT_FLOAT_EQ(in->GetAxisRaw("Vertical"), -0.4f);
  in->PressKey(Key::W);
  Frame();
  // The raw value takes the key's full 1 over the stick's 0.4, while the eased key has reached
  // just 0.05 after one frame and loses to it.
  EXPECT_FLOAT_EQ(in->GetAxisRaw("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(in->GetAxis("Vertical"), -0.4f);  // the eased key is still weaker
  EXPECT_FALSE(in->SetAxis("Throttle", 1));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
  EXPECT_EQ(in->GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(in->GetAxisRaw("Mouse X"), 0.0f);
  EXPECT_EQ(engine.Log().CountContaining("unknown axis \"Mouse X\""), 1u);
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
  in->BeginTouch(3, {100, 200});
  Frame();
  ASSERT_EQ(in->TouchCount(), 1);
  EXPECT_EQ(in->GetTouch(0).fingerId, 3);
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Began);
  Frame();
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Stationary);
  in->MoveTouch(3, {110, 190});
  // Two moves in one frame merge: the delta runs from the last frame's position, (100, 200) to
  // (130, 180), giving (30, -20) and not the final step of (20, -10).
  in->MoveTouch(3, {130, 180});
  Frame();
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in->GetTouch(0).deltaPosition.x, 30);
  EXPECT_FLOAT_EQ(in->GetTouch(0).deltaPosition.y, -20);
  in->EndTouch(3, {130, 180});
  Frame();
  ASSERT_EQ(in->TouchCount(), 1);
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for one frame so that its last phase can be read, then it is gone.
  Frame();
  EXPECT_EQ(in->TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEnds) {
  in->BeginTouch(0, {5, 5});
  // Unlike a key, a touch has one phase per frame, so the end is held back: Began is reported
  // first and Ended a frame later. A cancel in the same frame waits likewise.
  in->EndTouch(0, {5, 5});
  Frame();
  ASSERT_EQ(in->TouchCount(), 1);
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Began);
  Frame();
  ASSERT_EQ(in->TouchCount(), 1);
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Ended);
  Frame();
  EXPECT_EQ(in->TouchCount(), 0);

  in->BeginTouch(1, {5, 5});
  in->CancelTouch(1);
  Frame();
  Frame();
  ASSERT_EQ(in->TouchCount(), 1);
  EXPECT_EQ(in->GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, MouseActsAsOneMoreTouchWithTheLowestFreeId) {
  in->BeginTouch(0, {1, 1});
  in->MovePointer({300, 400});
  in->PressPointer(0);
  Frame();
  ASSERT_EQ(in->TouchCount(), 2);
  // The finger holds id 0, so the mouse's touch gets 1.
  EXPECT_EQ(in->GetTouch(1).fingerId, 1);
  EXPECT_FLOAT_EQ(in->GetTouch(1).position.x, 300);
  EXPECT_TRUE(in->GetPointerButtonDown(0));
  in->MovePointer({320, 400});
  Frame();
  EXPECT_EQ(in->GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_TRUE(in->GetPointerButton(0));
  in->ReleasePointer(0);
  Frame();
  EXPECT_EQ(in->GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_TRUE(in->GetPointerButtonUp(0));

  // The secondary button is no touch.
  in->PressPointer(1);
  Frame();
  EXPECT_TRUE(in->GetPointerButton(1));
  // The touch still counted is finger 0, which was never lifted; the mouse's ended touch has left
  // the list.
  EXPECT_EQ(in->TouchCount(), 1);
}

TEST_F(InputTest, PointerActionsKeepOrderAndDoNotDoubleTheMouseTouch) {
  in->MovePointer({10, 20});
  in->PressPointer(0);
  in->MovePointer({15, 20});
  in->ReleasePointer(0);
  in->BeginTouch(4, {50, 60});
  Frame();
  // Read this before the next Frame, which empties the list.
  const auto& a = in->PointerActions();
  ASSERT_EQ(a.size(), 5u);
  using K = PointerAction::Kind;
  EXPECT_EQ(a[0].kind, K::Move);
  EXPECT_EQ(a[1].kind, K::Down);
  EXPECT_EQ(a[1].pointerId, -1);
  // Each action keeps the position it happened at: the press is at x = 10, although the pointer
  // had moved to 15 by the end of the frame.
  EXPECT_FLOAT_EQ(a[1].position.x, 10);
  EXPECT_EQ(a[2].kind, K::Move);
  EXPECT_EQ(a[3].kind, K::Up);
  EXPECT_FLOAT_EQ(a[3].position.x, 15);
  EXPECT_EQ(a[4].kind, K::Down);
  EXPECT_EQ(a[4].pointerId, 4);
  Frame();
  EXPECT_TRUE(in->PointerActions().empty());
}

TEST_F(InputTest, TiltFollowsInjectionElseTheHorizontalAxis) {
  Frame();
  EXPECT_FALSE(in->HasAccelerometer());
  EXPECT_FLOAT_EQ(in->Acceleration().z, -1.0f);  // lying face up, level
  in->SetAxis("Horizontal", 0.6f);
  Frame();
  EXPECT_FLOAT_EQ(in->Acceleration().x, 0.6f);
  // The vector keeps length 1: x = 0.6 leaves z = -sqrt(1 - 0.36) = -0.8.
  EXPECT_FLOAT_EQ(in->Acceleration().z, -0.8f);
  in->SetTilt({-0.3f, 0.1f, -0.9f});
  Frame();
  EXPECT_FLOAT_EQ(in->Acceleration().x, -0.3f);
  in->ClearTilt();
  Frame();
  // Injected tilt hid the axis without clearing it, so 0.6 is back once the tilt is cleared.
  EXPECT_FLOAT_EQ(in->Acceleration().x, 0.6f);
}

}  // namespace
}  // namespace kr
