// Texture: an RGBA8 image in memory that the renderer uploads when it changes. Web images, video
// frames, generated sprites and font atlases all land here, so nothing outside engine/render
// touches the graphics API. Shared ownership: widgets and materials hold a shared_ptr.
//
// Pictures decoded from a file (web images, content sprites and textures) keep the file, and shapes
// their parameters, and give their pixels up once uploaded; other generated ones (text, video
// frames) keep theirs.
#pragma once

#include <cstdint>
#include <functional>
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
  // Row-major RGBA8, top row first; size Width() * Height() * 4. Made again from the kept source
  // when they were dropped (see KeepSource); empty if that fails.
  const std::vector<std::uint8_t>& Pixels() const {
    if (pixels_.empty() && source_ && !Empty() && !source_(width_, height_, pixels_)) pixels_.clear();
    return pixels_;
  }
  std::vector<std::uint8_t>& MutablePixels() {
    Pixels();
    source_ = nullptr;  // the pixels stop being the source's
    ++version_;
    return pixels_;
  }
  void Resize(int w, int h) {
    width_ = w;
    height_ = h;
    pixels_.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    source_ = nullptr;
    ++version_;
  }
  void SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    source_ = nullptr;
    ++version_;
  }

  // Fills `rgba` with the width x height pixels the texture holds now; false when it cannot.
  using Source = std::function<bool(int width, int height, std::vector<std::uint8_t>& rgba)>;
  // Keeps what the current pixels were made from (an image file's bytes, a few kilobytes for a
  // flat-coloured picture against megabytes decoded; a generated shape's parameters), so DropPixels
  // may free them: the renderer does once it has uploaded them, and Pixels() makes them again for
  // whoever reads them later (a screenshot of the texture, an upload to another context). A change
  // of the pixels forgets the source.
  void KeepSource(Source source) { source_ = std::move(source); }
  // Keeps the image file the current pixels were decoded from (engine/surface/image_source.cpp).
  void KeepImageFile(std::shared_ptr<const std::string> file);
  // Frees the pixels when they can be made again; the version stays (nothing changed).
  void DropPixels() {
    if (source_) std::vector<std::uint8_t>().swap(pixels_);
  }
  bool PixelsHeld() const { return !pixels_.empty(); }
  // True when dropped pixels can be had again (a kept source and no change since).
  bool Redecodable() const { return static_cast<bool>(source_); }
  // Bumped on every change; the renderer re-uploads when it differs from what it uploaded.
  std::uint64_t Version() const { return version_; }
  void Touch() { ++version_; }

  bool repeat = false;  // wrap (true) or clamp (false) texture coordinates
  bool linear = true;   // linear or nearest filtering
  std::string name;     // content path or a description, for messages

  // Renderer-private upload state.
  mutable std::uint32_t gpuId = 0;
  mutable std::uint64_t gpuVersion = 0;
  mutable long long gpuDrawnFrame = 0;  // the renderer's frame that last drew it

 private:
  int width_ = 0, height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;  // made again on read when dropped
  Source source_;
  std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace kr
