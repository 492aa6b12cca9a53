/*
 * Checks how a picture is fitted into a screen and how the video service plays clips over
 * successive engine frames. The fixture runs a real Engine holding a ScreenInfo and a Video; each
 * simulated frame empties the overlay and advances the engine by 1/60 s, after which the tests
 * read back the quads drawn and the player's clock. Preparing a clip takes an unknown number of
 * frames, so the waiting loops are capped at 600 frames and a clip that never starts fails the
 * test instead of hanging it.
 */
#include "engine/video/video.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/surface/screen.h"
#include "engine/video/fit.h"
#include "video_test_files.h"

namespace kr {
namespace {

using test::VideoFiles;

// The expected sizes come from the smaller of the two scales: 96x64 in 1280x720 gives min(13.33,
// 11.25) = 11.25, so 1080x720 with (1280 - 1080) / 2 = 100 left on each side. A zero or negative
// size gives an all-zero rectangle.
TEST(FitInside, KeepsTheAspectRatioCentred) {
  const struct {
    int cw, ch, aw, ah;
    FitRect want;
  } cases[] = {
      {96, 64, 1280, 720, {100, 0, 1080, 720}},  // wider screen: bars left and right
      {1920, 1080, 1280, 1024, {0, 152, 1280, 720}},  // taller screen: bars top and bottom
      {1280, 720, 1280, 720, {0, 0, 1280, 720}},
      {10, 10, 4000, 100, {1950, 0, 100, 100}},
      {0, 10, 100, 100, {0, 0, 0, 0}},
      {10, 10, 100, -1, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    FitRect r = FitInside(c.cw, c.ch, c.aw, c.ah);
    SCOPED_TRACE(std::to_string(c.cw) + "x" + std::to_string(c.ch) + " in " + std::to_string(c.aw) + "x" +
                 std::to_string(c.ah));
    EXPECT_FLOAT_EQ(r.x, c.want.x);
    EXPECT_FLOAT_EQ(r.y, c.want.y);
    EXPECT_FLOAT_EQ(r.w, c.want.w);
    EXPECT_FLOAT_EQ(r.h, c.want.h);
  }
}

// The engine owns both services; screen_ and video_ are plain pointers to them and must not be
// used once engine_ is gone.
class VideoServiceTest : public ::testing::Test {
 protected:
  VideoServiceTest() : engine_(MakePaths(), Settings{}) {
    engine_.Log().SetConsoleLevel(LogLevel::Off);
    screen_ = engine_.AddService(std::make_unique<ScreenInfo>());
    video_ = engine_.AddService(std::make_unique<Video>(engine_));
  }
  static Paths MakePaths() {
    Paths p;
    p.content = p.data = p.config = p.state = "/tmp";
    return p;
  }
  // One frame, with the overlay emptied first as the interface does each frame.
  void Frame() {
    screen_->overlay.Clear();
    engine_.Frame(1.0 / 60.0);
    // Engine time moves by a fixed step whatever the clock says, so this pause adds real time
    // only: 600 frames allow at least 0.6 s of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  Engine engine_;
  ScreenInfo* screen_ = nullptr;
  Video* video_ = nullptr;
};

TEST_F(VideoServiceTest, FullScreenClipIsFittedOnBlackUntilItEnds) {
  auto clip = video_->PlayFullScreen(VideoFiles::Clip());
  EXPECT_TRUE(video_->FullScreenActive());
  Frame();
  ASSERT_GE(screen_->overlay.quads.size(), 1u) << "black from the first frame, while it prepares";
  const OverlayQuad& black = screen_->overlay.quads[0];
  EXPECT_EQ(black.texture, nullptr);
  EXPECT_EQ(black.color, (Color{0, 0, 0, 1}));
  EXPECT_FLOAT_EQ(black.p[2].x, 1280);
  EXPECT_FLOAT_EQ(black.p[2].y, 720);

  // Starts at 1 for the frame already run above; both loops share this count and its cap.
  int frames = 1;
  while (!clip->IsPlaying() && frames < 600) {
    Frame();
    ++frames;
  }
  ASSERT_TRUE(clip->IsPlaying()) << clip->Error();
  ASSERT_EQ(screen_->overlay.quads.size(), 2u);
  const OverlayQuad& picture = screen_->overlay.quads[1];
  EXPECT_EQ(picture.texture, clip->GetTexture());
  EXPECT_FLOAT_EQ(picture.p[0].x, 100);
  EXPECT_FLOAT_EQ(picture.p[0].y, 0);
  EXPECT_FLOAT_EQ(picture.p[2].x, 1180);
  EXPECT_FLOAT_EQ(picture.p[2].y, 720);

  // Two seconds of real frame time, plus slack for a slow decoder.
  while (video_->FullScreenActive() && frames < 600) {
    Frame();
    ++frames;
  }
  EXPECT_FALSE(video_->FullScreenActive());
  EXPECT_TRUE(clip->IsFinished());
  EXPECT_NEAR(clip->Time(), 2.0, 1e-3);
  // 2 s of clip at 60 steps a second needs at least 120 frames.
  EXPECT_GE(frames, 120) << "it plays in real time";
  Frame();
  EXPECT_TRUE(screen_->overlay.quads.empty());
}

TEST_F(VideoServiceTest, FullScreenFailureLeavesAndKeepsTheError) {
  auto clip = video_->PlayFullScreen("/nonexistent/SplashVideo.mp4");
  for (int i = 0; i < 600 && video_->FullScreenActive(); ++i) Frame();
  EXPECT_FALSE(video_->FullScreenActive());
  EXPECT_TRUE(clip->HasFailed());
  EXPECT_TRUE(engine_.Log().Contains("/nonexistent/SplashVideo.mp4: cannot open"));
}

TEST_F(VideoServiceTest, PlayersAdvanceWithRealTimeWhileHeld) {
  auto p = video_->CreatePlayer();
  p->Prepare(VideoFiles::Clip());
  p->Play();
  engine_.SetTimeScale(0);  // slow motion or pause does not hold the picture
  for (int i = 0; i < 600 && !p->IsPlaying(); ++i) Frame();
  ASSERT_TRUE(p->IsPlaying());
  for (int i = 0; i < 30; ++i) Frame();
  // 30 frames of 1/60 s make 0.5 s, counted from the frame in which playing began, although the
  // time scale is 0.
  EXPECT_NEAR(p->Time(), 0.5, 1e-6);
  std::weak_ptr<VideoPlayer> gone = p;
  p.reset();
  Frame();
  EXPECT_TRUE(gone.expired()) << "the service holds no player alive";
}

}  // namespace
}  // namespace kr
