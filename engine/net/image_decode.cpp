/*
 * Turns PNG or JPEG bytes into RGBA pixels with stb_image. Cheap checks run first: signature, byte
 * length, then the dimensions in the header. Only then are the pixels decoded and handed to the
 * texture, so each failure returns before `out` is touched.
 */
#include "engine/net/image_decode.h"

#include <stb_image.h>

#include <cstring>

namespace kr {

namespace {

bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), kSig, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

std::string StbReason() {
  const char* r = stbi_failure_reason();
  return r ? r : "unknown reason";
}

}  // namespace

bool DecodeImage(std::span<const std::uint8_t> bytes, Texture& out, std::string& error) {
  if (!IsPng(bytes) && !IsJpeg(bytes)) {
    error = "not a PNG or JPEG image (" + std::to_string(bytes.size()) + " bytes)";
    return false;
  }
  // stb_image takes the length as an int; this bound keeps the cast below from losing bits.
  if (bytes.size() > std::size_t(INT32_MAX)) {
    error = "image too large to decode";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = int(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = "corrupt image header: " + StbReason();
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    error = "image size " + std::to_string(w) + "x" + std::to_string(h) + " is outside 1.." +
            std::to_string(kMaxImageSide) + " pixels";
    return false;
  }
  // The final 4 forces RGBA output, while `channels` still receives the file's own count. The copy
  // below must therefore use 4: a 2x3 RGB picture gives 24 bytes, not 18.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    error = "image does not decode: " + StbReason();
    return false;
  }
  std::vector<std::uint8_t> rgba(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(pixels);
  out.SetPixels(w, h, std::move(rgba));
  return true;
}

}  // namespace kr
