/*
 * Turns content paths and shape parameters into shared textures, each kept in a map under what
 * produced it. Loaded files stay as long as the cache. Shapes carry a used mark that Shape sets
 * and Trim clears, so one is dropped when no request came between two Trims.
 */
#include "engine/ui/sprite_cache.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/content_files.h"
#include "engine/core/log.h"

namespace kr {

TexturePtr SpriteCache::Load(const std::string& contentPath) {
  auto it = files_.find(contentPath);
  if (it != files_.end()) return it->second;
  std::string bytes, error;
  int w = 0, h = 0, n = 0;
  unsigned char* px = nullptr;
  if (!content_.Read(contentPath, bytes, error))
    error = "cannot be read";
  else if (!(px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n, 4)))
    error = stbi_failure_reason() ? stbi_failure_reason() : "cannot be read";
  TexturePtr t;
  if (!px) {
    log_.Error("ui: sprite " + contentPath + ": " + error);
  } else {
    t = std::make_shared<Texture>();
    // Four channels were requested from the decoder, so the size is w * h * 4 whatever the file
    // held.
    t->SetPixels(w, h, std::vector<std::uint8_t>(px, px + std::size_t(w) * std::size_t(h) * 4));
    t->name = contentPath;
    t->KeepImageFile(std::make_shared<const std::string>(std::move(bytes)));
    stbi_image_free(px);
  }
  // Failures are stored as null too, so a bad path is neither read nor logged again.
  files_[contentPath] = t;
  return t;
}

void SpriteCache::DrawShape(SpriteShape shape, int w, int h, int radius, Texture& out) {
  std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4, 255);
  const float hx = w * 0.5f, hy = h * 0.5f;
  const float r = std::min<float>(float(radius), std::min(hx, hy));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px0 = x + 0.5f - hx, py0 = y + 0.5f - hy, dist;
      if (shape == SpriteShape::Ellipse) {
        float nx = px0 / hx, ny = py0 / hy;
        // Exact for a circle; for other ellipses an approximation scaled by the shorter half axis.
        dist = (std::sqrt(nx * nx + ny * ny) - 1) * std::min(hx, hy);
      } else {
        // Signed distance to the rounded outline, negative inside. In a 10 by 10 shape with radius
        // 2, the corner pixel has qx = qy = 1.5, so dist is about 0.12 and alpha 97.
        float qx = std::fabs(px0) - (hx - r), qy = std::fabs(py0) - (hy - r);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        dist = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
      }
      float a = std::clamp(0.5f - dist, 0.0f, 1.0f);
      px[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] = std::uint8_t(std::lround(a * 255));
    }
  out.SetPixels(w, h, std::move(px));
}

TexturePtr SpriteCache::Shape(SpriteShape shape, int width, int height, int radius) {
  int w = std::clamp(width, 1, 4096), h = std::clamp(height, 1, 4096);
  // Clamped before the key is built, so requests that would look the same share one entry.
  int r = std::clamp(radius, 0, std::min(w, h) / 2);
  if (shape == SpriteShape::Ellipse) r = 0;
  auto key = std::make_tuple(int(shape), w, h, r);
  auto it = shapes_.find(key);
  if (it != shapes_.end()) {
    it->second.used = true;
    return it->second.texture;
  }
  auto t = std::make_shared<Texture>();
  DrawShape(shape, w, h, r, *t);
  t->name = shape == SpriteShape::Ellipse ? "ellipse" : "rounded rectangle";
  // Drawn again from its kind and corner radius after the renderer dropped its pixels.
  t->KeepSource([shape, r](int width, int height, std::vector<std::uint8_t>& rgba) {
    // The Texture is only a carrier for the pixels. Nothing here refers to the cache, so a texture
    // can redraw itself after Trim dropped its entry.
    Texture redrawn;
    DrawShape(shape, width, height, r, redrawn);
    rgba = std::move(redrawn.MutablePixels());
    return true;
  });
  shapes_[key] = {t, true};
  return t;
}

void SpriteCache::Trim() {
  for (auto it = shapes_.begin(); it != shapes_.end();) {
    if (!it->second.used) it = shapes_.erase(it);
    else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace kr
