/*
 * Loads the TestUI scene from the source tree's content folder into an engine with a silent audio
 * backend, then plays through it with UiService clicks and 1/60 s frames. Results are read from
 * scene components, the backend's play counts and the log. The steps share one engine, so counts
 * and log entries accumulate from the scene load to the end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animator.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"

namespace kr {
namespace {

// The shipped interface check scene, played headless as a script would.
TEST(TestUiScene, ButtonsSoundAndWidgetsWork) {
  const std::string content = std::string(KR_SOURCE_DIR) + "/content";
  Engine e(Paths{content, "/tmp", "/tmp", "/tmp"}, Settings{});
  e.Log().SetConsoleLevel(LogLevel::Off);
  auto* input = e.AddService(std::make_unique<InputService>(e));
  auto* audio = e.AddService(std::make_unique<AudioService>(e, std::make_unique<SilentAudioBackend>()));
  auto* ui = e.AddService(std::make_unique<UiService>(e));
  auto* screen = e.AddService(std::make_unique<ScreenInfo>());
  screen->width = 1280;
  screen->height = 720;
  e.Scenes().Add({"TestUI", "scenes/test_ui.json"});
  ASSERT_TRUE(e.LoadSceneNow("TestUI"));
  e.Frame(1.0 / 60);

  SilentAudioBackend* silent = audio->Silent();
  EXPECT_EQ(silent->CountPlays("sounds/music_menu.ogg"), 1u);
  Object* play = e.FindByPath("/Canvas/PlayButton");
  ASSERT_NE(play, nullptr);
  ASSERT_EQ(ui->Click(*play), "");
  e.Frame(1.0 / 60);
  e.Frame(1.0 / 60);
  EXPECT_EQ(e.FindByPath("/Canvas/Status")->GetComponent<Text>()->text, "Clicked!");
  EXPECT_EQ(silent->CountPlays("sounds/button.wav"), 1u);
  EXPECT_TRUE(e.FindByPath("/Canvas/Spinner")->GetComponent<Animator>()->IsPlaying());

  EXPECT_EQ(ui->WhyNotClickable(*e.FindByPath("/Canvas/LockedButton")), "not interactable");
  // rfind with position 0 returns 0 only if the reason starts with "covered by", so the name of
  // the covering element stays free to change.
  EXPECT_EQ(ui->WhyNotClickable(*e.FindByPath("/Canvas/List/Viewport/Content/Row 8")).rfind("covered by", 0), 0u);  // scrolled out

  auto* dd = e.FindByPath("/Canvas/Language")->GetComponent<Dropdown>();
  ASSERT_EQ(ui->Click(dd->GetObject()), "");
  e.Frame(1.0 / 60);
  ASSERT_TRUE(dd->IsExpanded());
  // The list is looked up only after a frame has run and IsExpanded holds. Option names count from
  // zero, so "Option 1" is the second row, whose text the caption must then show.
  ASSERT_EQ(ui->Click(*dd->List()->Find("Options/Option 1")), "");
  e.Frame(1.0 / 60);
  EXPECT_EQ(e.FindByPath("/Canvas/Language/Caption")->GetComponent<Text>()->text, "Deutsch");
  EXPECT_EQ(e.Log().CountContaining("error"), 0u);
  (void)input;
}

}  // namespace
}  // namespace kr
