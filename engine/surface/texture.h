// Texture: an RGBA8 image in memory that the renderer uploads when it changes. Web images, video
// frames, generated sprites and font atlases all land here, so nothing outside engine/render
// touches the graphics API. Shared ownership: widgets and materials hold a shared_ptr.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kr {

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height) { Resize(width, height); }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  // Row-major RGBA8, top row first; size Width() * Height() * 4.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() { ++version_; return pixels_; }
  void Resize(int w, int h) {
    width_ = w;
    height_ = h;
    pixels_.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    ++version_;
  }
  void SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    ++version_;
  }
  // Bumped on every change; the renderer re-uploads when it differs from what it uploaded.
  std::uint64_t Version() const { return version_; }
  void Touch() { ++version_; }

  bool repeat = false;  // wrap (true) or clamp (false) texture coordinates
  bool linear = true;   // linear or nearest filtering
  std::string name;     // content path or a description, for messages

  // Renderer-private upload state.
  mutable std::uint32_t gpuId = 0;
  mutable std::uint64_t gpuVersion = 0;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace kr
