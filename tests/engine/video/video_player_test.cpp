/*
 * Checks how a VideoPlayer's state, clock and texture change while a worker thread decodes ahead.
 * Prepare starts the work, and its outcome shows up only once Update runs on the test's own
 * thread, so the tests poll with Update(0), which leaves the playback time alone, and play with
 * Update(kStep). Pictures are told apart by colour: the clip lasts two seconds at 24 frames per
 * second, starts red and is blue from 1.0 s on, so a seek, a loop or a rewind can be seen in the
 * texture.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "video_test_files.h"

namespace kr {
namespace {

using test::VideoFiles;

constexpr double kStep = 1.0 / 48;  // two updates per clip frame: never two frames due at once

class VideoPlayerTest : public ::testing::Test {
 protected:
  // Only the console is silenced; messages can still be searched with Contains, which the bad-file
  // test depends on.
  VideoPlayerTest() { log_.SetConsoleLevel(LogLevel::Off); }

  // Calls Update(0) until `done` or 10 s of wall time pass.
  bool UpdateUntil(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline and before any Update, so one that already holds
    // returns at once.
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      player_.Update(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // One playback step, after waiting for the worker to have the next frame ready, so the test does
  // not depend on how fast the machine decodes.
  void Step(double seconds = kStep) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits without calling Update, so the clock stands still meanwhile. After 10 s it goes on
    // regardless and leaves the failure to the caller's own checks.
    while (player_.Buffered() == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    player_.Update(seconds);
  }
  // Returns void because the ASSERT macros leave with a plain return, which ends this helper and
  // not the test that called it.
  void Prepared(const std::string& path) {
    player_.Prepare(path);
    // Waits for the end of Preparing rather than for Ready, so a failed file ends the wait at once
    // and the next check prints its error.
    ASSERT_TRUE(UpdateUntil([&] { return player_.State() != VideoState::Preparing; }));
    ASSERT_EQ(player_.State(), VideoState::Ready) << player_.Error();
  }

  // Declared before player_, which is built with it, and therefore destroyed after it.
  Logger log_;
  VideoPlayer player_{log_};
};

TEST_F(VideoPlayerTest, PreparesInTheBackgroundAndShowsTheFirstFrame) {
  const TexturePtr tex = player_.GetTexture();
  player_.Prepare(VideoFiles::Clip());
  EXPECT_EQ(player_.State(), VideoState::Preparing) << "prepared is only seen on the main loop";
  EXPECT_FALSE(player_.IsPrepared());
  ASSERT_TRUE(UpdateUntil([&] { return player_.IsPrepared(); }));
  EXPECT_EQ(player_.State(), VideoState::Ready);
  EXPECT_EQ(player_.Width(), test::kClipWidth);
  EXPECT_EQ(player_.Height(), test::kClipHeight);
  EXPECT_NEAR(player_.Duration(), 2.0, 1e-6);
  EXPECT_EQ(player_.GetTexture(), tex) << "one texture for the player's life";
  EXPECT_TRUE(test::IsRed(*tex));
  EXPECT_EQ(player_.FramesShown(), 1);
}

TEST_F(VideoPlayerTest, PlaysEveryFrameToTheEndAndStartsOverOnPlay) {
  Prepared(VideoFiles::Clip());
  player_.Play();
  int steps = 0;
  // The cap is about twice the 96 steps needed, so a player that never finishes fails the test
  // instead of hanging it.
  while (!player_.IsFinished() && steps < 200) {
    Step();
    ++steps;
  }
  ASSERT_TRUE(player_.IsFinished()) << VideoStateName(player_.State());
  EXPECT_EQ(player_.FramesShown(), test::kClipFrames);
  EXPECT_NEAR(player_.Time(), 2.0, 1e-3);
  // 2.0 s in steps of 1/48 s makes 96; one step either way allows for rounding, as 1/48 has no
  // exact binary form.
  EXPECT_NEAR(steps, 96, 1);
  EXPECT_TRUE(test::IsBlue(*player_.GetTexture())) << "the last frame stays";

  player_.Play();
  EXPECT_TRUE(player_.IsPlaying());
  Step();
  EXPECT_TRUE(test::IsRed(*player_.GetTexture()));
  EXPECT_LT(player_.Time(), 0.1);
}

TEST_F(VideoPlayerTest, LoopingWrapsToTheStart) {
  Prepared(VideoFiles::Clip());
  player_.SetLooping(true);
  player_.Play();
  // 149 steps: 3.104 s, half a frame away from any frame's time.
  for (int i = 0; i < 149; ++i) Step();
  EXPECT_TRUE(player_.IsPlaying());
  EXPECT_EQ(player_.LoopsCompleted(), 1);
  EXPECT_NEAR(player_.Time(), 149 * kStep - 2.0, 1e-6);
  // 3.104 s less one pass of 2.0 s is 1.104 s, past the change to blue at 1.0 s.
  EXPECT_TRUE(test::IsBlue(*player_.GetTexture()));
  // The first frame at prepare, the other 47 of the first pass, frames 0 to 26 of the second.
  EXPECT_EQ(player_.FramesShown(), 1 + 47 + 27);
}

TEST_F(VideoPlayerTest, SeekShowsTheFrameWithoutPlayingAndStopRewinds) {
  Prepared(VideoFiles::Clip());
  player_.Seek(1.5);
  EXPECT_DOUBLE_EQ(player_.Time(), 1.5);
  // The time jumps inside Seek, but the picture follows through later updates. The first frame is
  // red, so blue can only come from the seek.
  ASSERT_TRUE(UpdateUntil([&] { return test::IsBlue(*player_.GetTexture()); }));
  EXPECT_EQ(player_.State(), VideoState::Ready);
  EXPECT_DOUBLE_EQ(player_.Time(), 1.5);

  player_.Play();
  for (int i = 0; i < 12; ++i) Step();
  // 12 steps of 1/48 s add 0.25 s to the 1.5 s set by the seek.
  EXPECT_NEAR(player_.Time(), 1.75, 1e-9);
  player_.Stop();
  EXPECT_EQ(player_.State(), VideoState::Ready);
  EXPECT_DOUBLE_EQ(player_.Time(), 0);
  ASSERT_TRUE(UpdateUntil([&] { return test::IsRed(*player_.GetTexture()); }));

  player_.Seek(99);
  EXPECT_LT(player_.Time(), 2.0) << "clamped to the last frame";
  player_.Seek(-3);
  EXPECT_DOUBLE_EQ(player_.Time(), 0);
}

TEST_F(VideoPlayerTest, PlayBeforePreparedStartsWhenPrepared) {
  player_.Prepare(VideoFiles::ClipIndexFirst());
  player_.Play();
  ASSERT_TRUE(UpdateUntil([&] { return player_.State() != VideoState::Preparing; }));
  EXPECT_TRUE(player_.IsPlaying());
}

TEST_F(VideoPlayerTest, BadFilesEndFailedOnTheMainLoop) {
  VideoFiles files;
  for (const std::string& path : {files.Path("absent.mp4"), files.Truncated(VideoFiles::ClipIndexFirst(), 0.6, "cut.mp4"),
                                  files.RandomBytes("noise.mp4", 20000)}) {
    SCOPED_TRACE(path);
    // Drops what the previous file logged, so the Contains checks match only this pass.
    log_.ClearRing();
    player_.Prepare(path);
    // Asked for while still preparing, as in the test above, but here the request must not hide
    // the failure.
    player_.Play();
    EXPECT_EQ(player_.State(), VideoState::Preparing);
    ASSERT_TRUE(UpdateUntil([&] { return player_.State() != VideoState::Preparing; }));
    EXPECT_TRUE(player_.HasFailed());
    EXPECT_EQ(player_.Error().rfind(path + ": ", 0), 0u) << player_.Error();
    EXPECT_TRUE(log_.Contains(player_.Error()));
    player_.Play();
    player_.Update(kStep);
    EXPECT_TRUE(player_.HasFailed());
    EXPECT_TRUE(log_.Contains("cannot play " + path));
  }
  // The same player prepares a good file afterwards.
  Prepared(VideoFiles::Clip());
  EXPECT_TRUE(player_.Error().empty());
}

TEST_F(VideoPlayerTest, PreparingAgainOrDestroyingMidPlayIsClean) {
  player_.Prepare(VideoFiles::Clip());
  // No Update runs between the two calls, so the first clip is replaced before its result could be
  // seen.
  player_.Prepare(VideoFiles::ClipIndexFirst());
  player_.Play();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(player_.Source(), VideoFiles::ClipIndexFirst());
  EXPECT_TRUE(player_.IsPlaying());
  {
    // The inner scope destroys this player without a single Update, while player_ is still playing
    // and sharing the same logger.
    VideoPlayer other(log_);
    other.Prepare(VideoFiles::Clip());
    other.SetLooping(true);
    other.Play();
  }  // joins a worker that may be anywhere in its work
}

}  // namespace
}  // namespace kr
