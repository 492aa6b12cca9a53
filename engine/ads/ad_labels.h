// AdLabels: the text of the simulated ads' test creatives ("Test ad", the network, the slot, the
// countdown), single lines rasterised through the interface's font into textures that tint to any
// colour. Internal to engine/ads; AdsService owns one and draws with it.
//
// Textures are kept by text and pixel size and dropped when unused for a while, so a countdown
// that changes every second does not pile them up.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/surface/texture.h"

namespace kr {

class Font;

class AdLabels {
 public:
  // White text on a transparent texture, `pixelSize` pixels per em; null without a font or text.
  TexturePtr Get(const Font* font, const std::string& text, int pixelSize);
  // Called once per drawn frame: labels not asked for in the last few hundred frames go.
  void EndFrame();

 private:
  struct Entry {
    TexturePtr texture;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::pair<std::string, int>, Entry> cache_;
  std::uint64_t frame_ = 0;
};

}  // namespace kr
