// Decoding of downloaded pictures (PNG and JPEG) into an RGBA8 texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/surface/texture.h"

namespace kr {

// Largest accepted width or height in pixels: a bigger header is refused before any allocation.
inline constexpr int kMaxImageSide = 8192;

// Decodes a PNG or JPEG file image into `out` (4 channels, top row first). False with `error` (the
// reason only; callers add the URL or file) when the bytes are not a PNG or JPEG or do not decode;
// `out` is then left unchanged.
bool DecodeImage(std::span<const std::uint8_t> bytes, Texture& out, std::string& error);

}  // namespace kr
