// Test fixture: the generated clips and damaged copies of them in a temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/surface/texture.h"

namespace kr::test {

inline constexpr int kClipFrames = 48;  // 2 s at 24 frames per second
inline constexpr int kClipWidth = 96, kClipHeight = 64;

inline std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

class VideoFiles {
 public:
  VideoFiles() {
    char tmpl[] = "/tmp/kr_video_test_XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  ~VideoFiles() { std::filesystem::remove_all(dir_); }

  static std::string Clip() { return KR_TEST_CLIP; }            // index after the frames
  static std::string ClipIndexFirst() { return KR_TEST_CLIP_INDEX_FIRST; }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::string p = dir_ + "/" + name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // The first `fraction` of `source`, as a cut download leaves it.
  std::string Truncated(const std::string& source, double fraction, const std::string& name) const {
    std::string all = ReadAll(source);
    return Write(name, all.substr(0, std::size_t(double(all.size()) * fraction)));
  }
  std::string RandomBytes(const std::string& name, std::size_t n) const {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng() & 0xff);
    return Write(name, s);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// The mean colour of a picture, for telling the red half of the clip from the blue one.
struct MeanColor {
  double r = 0, g = 0, b = 0;
};
inline MeanColor Mean(const std::uint8_t* rgba, int w, int h) {
  MeanColor m;
  const std::size_t n = std::size_t(w) * h;
  for (std::size_t i = 0; i < n; ++i) {
    m.r += rgba[i * 4];
    m.g += rgba[i * 4 + 1];
    m.b += rgba[i * 4 + 2];
  }
  m.r /= n;
  m.g /= n;
  m.b /= n;
  return m;
}
inline bool IsRed(const MeanColor& m) { return m.r > 150 && m.b < 100; }
inline bool IsBlue(const MeanColor& m) { return m.b > 150 && m.r < 100; }
inline bool IsRed(const Texture& t) { return !t.Empty() && IsRed(Mean(t.Pixels().data(), t.Width(), t.Height())); }
inline bool IsBlue(const Texture& t) { return !t.Empty() && IsBlue(Mean(t.Pixels().data(), t.Width(), t.Height())); }

}  // namespace kr::test
