/*
 * Turns an encoded image held in memory into a texture's pixel source, decoding it again whenever
 * dropped pixels are read.
 */
#include <stb_image.h>

#include "engine/surface/texture.h"

namespace kr {

void Texture::KeepImageFile(std::shared_ptr<const std::string> file) {
  if (!file) return KeepSource(nullptr);
  KeepSource([file = std::move(file)](int width, int height, std::vector<std::uint8_t>& rgba) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file->data()), int(file->size()), &w, &h, &n, 4);
    if (!px) return false;
    // The texture's size is already fixed, so a decode of another size is refused.
    const bool same = w == width && h == height;
    if (same) rgba.assign(px, px + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(px);
    return same;
  });
}

}  // namespace kr
