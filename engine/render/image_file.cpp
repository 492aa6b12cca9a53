#include "engine/render/image_file.h"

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
  if (size > std::size_t(std::numeric_limits<int>::max())) {
    error = what + ": image data too large";
    return false;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &n, 4);
  return Take(px, w, h, what, out, error);
}

bool DecodeImagePixels(const std::string& encoded, int width, int height, std::vector<std::uint8_t>& rgba) {
  Texture t;
  std::string error;
  if (!DecodeImage(encoded.data(), encoded.size(), "", t, error) || t.Width() != width || t.Height() != height) return false;
  rgba = std::move(t.MutablePixels());
  return true;
}

bool WritePngFile(const std::string& path, const Texture& image, std::string& error) {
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

}  // namespace kr
