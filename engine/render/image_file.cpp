/*
 * Turns encoded images into RGBA8 textures and back through stb. Both readers ask stb for four
 * channels and hand the result to one helper, which either reports the failed decode or copies the
 * pixels into the texture. The PNG writer and the mipmap halving work on the same packed layout of
 * width * 4 bytes a row.
 */
#include "engine/render/image_file.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

// The implementations come from Debian's libstb (one shared copy for every module).
#include <stb_image.h>
#include <stb_image_write.h>

namespace kr {

namespace {

bool Take(unsigned char* px, int w, int h, const std::string& what, Texture& out, std::string& error) {
  if (!px) {
    error = what + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode the image");
    return false;
  }
  std::vector<std::uint8_t> rgba(px, px + std::size_t(w) * std::size_t(h) * 4);
  // The vector holds its own copy by now, so stb's buffer can go; both readers rely on this call
  // to release it.
  stbi_image_free(px);
  out.SetPixels(w, h, std::move(rgba));
  if (out.name.empty()) out.name = what;
  return true;
}

}  // namespace

bool LoadImageFile(const std::string& path, Texture& out, std::string& error) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  return Take(px, w, h, path, out, error);
}

bool DecodeImage(const void* data, std::size_t size, const std::string& what, Texture& out, std::string& error) {
  // stb takes the length as an int, so a larger size would be mangled by the conversion below.
  if (size > std::size_t(std::numeric_limits<int>::max())) {
    error = what + ": image data too large";
    return false;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &n, 4);
  return Take(px, w, h, what, out, error);
}

bool WritePngFile(const std::string& path, const Texture& image, std::string& error) {
  // stb is given only the dimensions, not the buffer's size, so a pixel count that disagrees with
  // them has to be refused here.
  if (image.Empty() || image.Pixels().size() != std::size_t(image.Width()) * std::size_t(image.Height()) * 4) {
    error = path + ": no image to write";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Pixels().data(), image.Width() * 4)) {
    error = path + ": cannot write the PNG (folder missing or not writable?)";
    return false;
  }
  return true;
}

void HalveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out, int& outWidth,
               int& outHeight) {
  outWidth = std::max(1, width / 2);
  outHeight = std::max(1, height / 2);
  out.resize(std::size_t(outWidth) * std::size_t(outHeight) * 4);
  const std::size_t row = std::size_t(width) * 4;
  for (int y = 0; y < outHeight; ++y) {
    const std::uint8_t* r0 = rgba + std::size_t(std::min(2 * y, height - 1)) * row;
    const std::uint8_t* r1 = rgba + std::size_t(std::min(2 * y + 1, height - 1)) * row;
    std::uint8_t* d = out.data() + std::size_t(y) * std::size_t(outWidth) * 4;
    for (int x = 0; x < outWidth; ++x) {
      const std::size_t a = std::size_t(std::min(2 * x, width - 1)) * 4, b = std::size_t(std::min(2 * x + 1, width - 1)) * 4;
      // The sum is made in int, so four 255s do not overflow, and the 2 rounds to nearest: 0, 0,
      // 1, 1 gives 4 / 4 = 1.
      for (int c = 0; c < 4; ++c) *d++ = std::uint8_t((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
    }
  }
}

}  // namespace kr
