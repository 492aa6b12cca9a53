/*
 * Pushes hand-made SDL events into SDL's own queue and checks that one engine frame turns them
 * into input state, and a quit event into a quit request.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"

namespace kr {
namespace {

// The window path: events SDL delivers to a real (driver "dummy") window reach the same state as
// injected ones, with window points turned into drawable pixels, y up.
class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its video driver while initialising, so the hint has to be set before that.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    window = SDL_CreateWindow("input test", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    engine = std::make_unique<Engine>(Paths{"/nonexistent", "/tmp", "/tmp", "/tmp"}, Settings{});
    engine->Log().SetConsoleLevel(LogLevel::Off);
    screen = engine->AddService(std::make_unique<ScreenInfo>());
    screen->width = 1280;  // a high-density drawable, twice the window's points
    screen->height = 720;
    input = engine->AddService(std::make_unique<InputService>(*engine));
  }
  void TearDown() override {
    // The engine goes first, while the window and SDL video still exist. Both pointers may be null
    // here, since TearDown also runs after SetUp has skipped or failed.
    engine.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // SDL_PushEvent copies the event, so passing a local is fine; it returns 1 when queued, 0 when a
  // filter dropped it and a negative value on error.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  SDL_Window* window = nullptr;
  std::unique_ptr<Engine> engine;
  ScreenInfo* screen = nullptr;
  InputService* input = nullptr;
};

TEST_F(SdlEventsTest, MouseKeysFingersAndQuit) {
  // Creating the window may queue events of its own; collecting and discarding them leaves just
  // the ones pushed below.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Push(Button(SDL_MOUSEBUTTONDOWN, 100, 50));
  Push(Button(SDL_MOUSEBUTTONDOWN, 300, 300, SDL_TOUCH_MOUSEID));  // a finger's echo: ignored
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  Push(key);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  Push(finger);
  engine->Frame(1.0 / 60);

  EXPECT_TRUE(input->GetPointerButtonDown(0));
  // Window point (100, 50) doubles to pixel (200, 100), and turning y upwards gives 720 - 100 =
  // 620.
  EXPECT_FLOAT_EQ(input->PointerPosition().x, 200);
  EXPECT_FLOAT_EQ(input->PointerPosition().y, 720 - 100);
  EXPECT_TRUE(input->GetKeyDown(Key::A));
  EXPECT_FLOAT_EQ(input->GetAxisRaw("Horizontal"), -1);
  ASSERT_EQ(input->TouchCount(), 2);  // the mouse's touch and the finger
  // SDL's finger id 77 is not passed on: the mouse's touch has 0, so the finger gets 1.
  EXPECT_EQ(input->GetTouch(1).fingerId, 1);
  // SDL gives finger positions as fractions of the window with y down: 0.25 * 1280 = 320 and (1 -
  // 0.75) * 720 = 180.
  EXPECT_FLOAT_EQ(input->GetTouch(1).position.x, 320);
  EXPECT_FLOAT_EQ(input->GetTouch(1).position.y, 180);
  // One press from the mouse and one from the finger; the ignored echo adds none.
  ASSERT_EQ(input->PointerActions().size(), 2u);
  EXPECT_FALSE(engine->QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  engine->Frame(1.0 / 60);
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace kr
