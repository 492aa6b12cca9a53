// Texture: an RGBA8 image in memory that the renderer uploads when it changes. Web images, video
// frames, generated sprites and font atlases all land here, so nothing outside engine/render
// touches the graphics API. Shared ownership: widgets and materials hold a shared_ptr.
//
// Pictures decoded from a file (web images, content sprites and textures) keep the file and give
// their decoded pixels up once uploaded; generated ones (text, shapes, video frames) keep theirs.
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
  // Row-major RGBA8, top row first; size Width() * Height() * 4. Decoded again from the kept image
  // file when they were dropped (see KeepEncoded); empty if that fails.
  const std::vector<std::uint8_t>& Pixels() const {
    if (pixels_.empty() && encoded_ && !Empty() && !decode_(*encoded_, width_, height_, pixels_)) pixels_.clear();
    return pixels_;
  }
  std::vector<std::uint8_t>& MutablePixels() {
    Pixels();
    encoded_ = nullptr;  // the pixels stop being the file's
    ++version_;
    return pixels_;
  }
  void Resize(int w, int h) {
    width_ = w;
    height_ = h;
    pixels_.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    encoded_ = nullptr;
    ++version_;
  }
  void SetPixels(int w, int h, std::vector<std::uint8_t> rgba) {
    width_ = w;
    height_ = h;
    pixels_ = std::move(rgba);
    encoded_ = nullptr;
    ++version_;
  }

  // Fills `rgba` with the width x height pixels of an image file's bytes; false when it does not
  // decode to that size.
  using Decoder = bool (*)(const std::string& encoded, int width, int height, std::vector<std::uint8_t>& rgba);
  // Keeps the image file the current pixels were decoded from (a few kilobytes for a flat-coloured
  // picture, against megabytes decoded), so DropPixels may free the decoded copy: the renderer does
  // once it has uploaded it, and Pixels() decodes it again for whoever reads it later (a screenshot
  // of the texture, an upload to another context). A change of the pixels forgets the file.
  void KeepEncoded(std::shared_ptr<const std::string> encoded, Decoder decode) {
    encoded_ = decode ? std::move(encoded) : nullptr;
    decode_ = decode;
  }
  // Frees the decoded pixels when they can be decoded again; the version stays (nothing changed).
  void DropPixels() {
    if (encoded_) std::vector<std::uint8_t>().swap(pixels_);
  }
  bool PixelsHeld() const { return !pixels_.empty(); }
  // True when dropped pixels can be had again (KeepEncoded and no change since).
  bool Redecodable() const { return encoded_ != nullptr; }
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
  mutable std::vector<std::uint8_t> pixels_;  // decoded again on read when dropped
  std::shared_ptr<const std::string> encoded_;
  Decoder decode_ = nullptr;
  std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace kr
