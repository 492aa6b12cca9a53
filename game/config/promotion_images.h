// PromotionImages: the pictures the configuration loader fetches for the menu ads and the
// more-games entries, one slot per entry of MenuAdConfig's lists, empty (null) until that picture
// has arrived. They live in memory only and are fetched again on every start. Each list keeps the
// name of the AdManager field it stands for.
#pragma once

#include <vector>

#include "engine/surface/texture.h"

namespace kickramp {

struct PromotionImages {
  std::vector<kr::TexturePtr> MenuAdTextures;  // parallel to MenuAdImgLink
  std::vector<kr::TexturePtr> MgImgList;       // parallel to MgImgLinkList; a repeated address shares its picture
};

}  // namespace kickramp
