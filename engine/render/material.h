// Material: how a mesh surface looks. Lit by the scene's directional light and ambient colours;
// drawn blended after the opaque pass when its colour's alpha is below 1.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace kr {

struct Material {
  Color color = Color::White();  // multiplies the texture
  std::string texture;           // content path of a PNG; empty: plain colour
  Vec2 textureOffset{0, 0};      // main texture offset, in texture units (scrolled by game code)
  Vec2 textureScale{1, 1};       // tiling
  bool castShadows = true;

  bool operator==(const Material&) const = default;
  bool Transparent() const { return color.a < 0.999f; }
};

// A strict weak order over every member, so materials can key a std::map (static batches).
bool operator<(const Material& a, const Material& b);

}  // namespace kr
