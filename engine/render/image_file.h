// Image files: PNG (and JPEG, BMP, TGA) into a Texture, and a Texture out to PNG. Content
// textures, screenshots and downloaded images all pass through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/surface/texture.h"

namespace kr {

// Reads an image file into `out` as RGBA8 (top row first). False with `error` naming the file
// and the reason; `out` is left as it was.
bool LoadImageFile(const std::string& path, Texture& out, std::string& error);
// The same from encoded bytes in memory (a web response); `what` names them in the error.
bool DecodeImage(const void* data, std::size_t size, const std::string& what, Texture& out, std::string& error);
// The next smaller mipmap level of `width` x `height` RGBA8 pixels into `out`: each side halved,
// rounded down, at least 1; a texel is the rounded mean of the 2x2 block it covers (an odd side's
// last row or column is left out, a side of 1 repeats its one row or column).
void HalveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out, int& outWidth,
               int& outHeight);
// Writes `image` as a PNG. False with `error` naming the file when it cannot be written.
bool WritePngFile(const std::string& path, const Texture& image, std::string& error);

}  // namespace kr
