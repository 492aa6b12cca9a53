#include "engine/video/video_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "video_test_files.h"

namespace kr {
namespace {

using test::VideoFiles;

// Decodes from the current position to the end; returns the frame times.
std::vector<double> DecodeRest(VideoDecoder& d, VideoFrame& f, test::MeanColor* first = nullptr,
                               test::MeanColor* last = nullptr) {
  std::vector<double> times;
  while (d.Next(f)) {
    times.push_back(f.time);
    auto m = test::Mean(f.rgba.data(), f.width, f.height);
    if (first && times.size() == 1) *first = m;
    if (last) *last = m;
  }
  return times;
}

TEST(VideoDecoder, DecodesEveryFrameOfTheClip) {
  for (const std::string& path : {VideoFiles::Clip(), VideoFiles::ClipIndexFirst()}) {
    SCOPED_TRACE(path);
    VideoDecoder d;
    std::string err;
    ASSERT_TRUE(d.Open(path, err)) << err;
    EXPECT_EQ(d.Info().width, test::kClipWidth);
    EXPECT_EQ(d.Info().height, test::kClipHeight);
    EXPECT_DOUBLE_EQ(d.Info().frameRate, 24.0);
    EXPECT_EQ(d.Info().frameCount, test::kClipFrames);
    EXPECT_NEAR(d.Info().duration, 2.0, 1e-6);

    VideoFrame f;
    test::MeanColor first, last;
    auto times = DecodeRest(d, f, &first, &last);
    EXPECT_TRUE(d.Error().empty()) << d.Error();
    // The codec holds B-frames back; only draining it at the end gives the last ones.
    ASSERT_EQ(times.size(), std::size_t(test::kClipFrames));
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], double(i) / 24.0, 1e-3) << i;
    EXPECT_EQ(f.width, test::kClipWidth);
    EXPECT_EQ(f.rgba.size(), std::size_t(test::kClipWidth * test::kClipHeight * 4));
    EXPECT_TRUE(test::IsRed(first));
    EXPECT_TRUE(test::IsBlue(last));
    EXPECT_FALSE(d.Next(f)) << "the end stays the end";
    EXPECT_EQ(d.DamagedPackets(), 0);
  }
}

TEST(VideoDecoder, SeeksToTheFirstFrameAtOrAfterTheTime) {
  VideoDecoder d;
  std::string err;
  ASSERT_TRUE(d.Open(VideoFiles::Clip(), err)) << err;
  VideoFrame f;
  const struct {
    double to;
    double firstTime;
    bool blue;
  } cases[] = {
      {1.5, 1.5, true},         // on a frame, between key frames
      {0.26, 7 / 24.0, false},  // between frames: the next one
      {0, 0, false},
      {1.0, 1.0, true},  // the first blue frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    ASSERT_TRUE(d.Seek(c.to)) << d.Error();
    ASSERT_TRUE(d.Next(f)) << d.Error();
    EXPECT_NEAR(f.time, c.firstTime, 1e-3);
    EXPECT_EQ(test::IsBlue(test::Mean(f.rgba.data(), f.width, f.height)), c.blue);
  }
  // After a drained end the decoder starts over from a seek with every frame again.
  DecodeRest(d, f);
  ASSERT_TRUE(d.Seek(0));
  EXPECT_EQ(DecodeRest(d, f).size(), std::size_t(test::kClipFrames));
}

TEST(VideoDecoder, MissingCutAndCorruptFilesFailWithTheirPath) {
  VideoFiles files;
  const struct {
    std::string path;
    const char* errorHas;
  } cases[] = {
      {files.Path("absent.mp4"), "cannot open"},
      {files.Write("empty.mp4", ""), "cannot open"},
      {files.Write("text.mp4", "this is not a video at all, only some text\n"), "cannot open"},
      {files.RandomBytes("noise.mp4", 50000), "cannot open"},
      // Index at the end: the cut removes it.
      {files.Truncated(VideoFiles::Clip(), 0.5, "cut_index_last.mp4"), ""},
      // Index first: it survives the cut and points past the end.
      {files.Truncated(VideoFiles::ClipIndexFirst(), 0.5, "cut_index_first.mp4"), "file is truncated"},
      {files.Truncated(VideoFiles::ClipIndexFirst(), 0.02, "cut_in_index.mp4"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    VideoDecoder d;
    std::string err;
    EXPECT_FALSE(d.Open(c.path, err));
    EXPECT_EQ(err.rfind(c.path + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.errorHas), std::string::npos) << err;
    VideoFrame f;
    EXPECT_FALSE(d.Next(f));
  }
}

std::shared_ptr<const std::string> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::make_shared<const std::string>(ss.str());
}

// A video inside the content archive is decoded from memory: the same frames, seeks and checks.
TEST(VideoDecoder, DecodesAndSeeksAClipHeldInMemory) {
  VideoDecoder d;
  std::string err;
  ASSERT_TRUE(d.OpenBytes(Bytes(VideoFiles::ClipIndexFirst()), "videos/clip.mp4", err)) << err;
  EXPECT_EQ(d.Info().frameCount, test::kClipFrames);
  VideoFrame f;
  EXPECT_EQ(DecodeRest(d, f).size(), std::size_t(test::kClipFrames));
  ASSERT_TRUE(d.Seek(1.5)) << d.Error();
  ASSERT_TRUE(d.Next(f)) << d.Error();
  EXPECT_NEAR(f.time, 1.5, 1e-3);
  EXPECT_TRUE(test::IsBlue(test::Mean(f.rgba.data(), f.width, f.height)));

  VideoFiles files;
  const struct {
    std::shared_ptr<const std::string> bytes;
    const char* errorHas;
  } bad[] = {
      {std::make_shared<const std::string>(), "cannot open"},
      {Bytes(files.Truncated(VideoFiles::ClipIndexFirst(), 0.5, "cut.mp4")), "file is truncated"},
  };
  for (const auto& c : bad) {
    VideoDecoder b;
    EXPECT_FALSE(b.OpenBytes(c.bytes, "videos/bad.mp4", err));
    EXPECT_EQ(err.rfind("videos/bad.mp4: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.errorHas), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace kr
