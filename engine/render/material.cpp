/*
 * Compares materials member by member, colour first and shadow flag last, through tied references,
 * so the texture string is not copied.
 */
#include "engine/render/material.h"

#include <tuple>

namespace kr {

bool operator<(const Material& a, const Material& b) {
  auto key = [](const Material& m) {
    return std::tie(m.color.r, m.color.g, m.color.b, m.color.a, m.texture, m.textureOffset.x, m.textureOffset.y,
                    m.textureScale.x, m.textureScale.y, m.castShadows);
  };
  return key(a) < key(b);
}

}  // namespace kr
