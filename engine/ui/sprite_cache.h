// SpriteCache: the textures images draw. PNG sprites from the content folder are decoded once per
// path; generated shapes (rounded rectangles, ellipses) are drawn once per pixel size, so pages
// look finished without artwork and stay sharp at any window size. Owned by the UiService.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/surface/texture.h"

namespace kr {

class ContentFiles;
class Logger;

enum class SpriteShape { RoundedRectangle, Ellipse };

class SpriteCache {
 public:
  SpriteCache(const ContentFiles& content, Logger& log) : content_(content), log_(log) {}

  // Null when the file is missing or not an image (logged once, naming the file).
  TexturePtr Load(const std::string& contentPath);
  // White, with the shape's coverage (anti-aliased) in alpha; tint it with the image colour.
  // Sizes are pixels, clamped to 1..4096; the radius to half the shorter side.
  TexturePtr Shape(SpriteShape shape, int width, int height, int radius);
  // Forgets generated shapes that no image used since the last Trim.
  void Trim();
  std::size_t ShapeCount() const { return shapes_.size(); }

  // The pixels of a shape, for tests and tools.
  static void DrawShape(SpriteShape shape, int width, int height, int radius, Texture& out);

 private:
  struct Entry {
    TexturePtr texture;
    bool used = true;
  };
  const ContentFiles& content_;
  Logger& log_;
  std::unordered_map<std::string, TexturePtr> files_;  // null entries: files that failed
  std::map<std::tuple<int, int, int, int>, Entry> shapes_;
};

}  // namespace kr
