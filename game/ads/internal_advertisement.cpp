/*
 * Fills a more-games tile from the configuration and opens its store link on a tap. OnActivate
 * picks the entry, copies the links into Gamenavigationlinks and sets the picture; OpenGameLink
 * later reads only that copy and Gameindexvalue. Where a check in OnActivate fails, the object is
 * deactivated, so something else has to activate it again for another try.
 */
#include "game/ads/internal_advertisement.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/ui/raw_image.h"
#include "game/ads/ad_error_log.h"
#include "game/config/xml_load_handler.h"

namespace kickramp {

void Internaladvertisement::OnActivate() {
  const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
  if (!config || config->Common.IsMoreGamesOn == 0) {
    GetObject().SetActive(false);
    return;
  }
  GuardAdCall(Log(), "Internaladvertisement", [&] {
    const std::vector<std::string>& links = config->MenuAds.MgLinkToList;
    const std::vector<kr::TexturePtr>& pictures = config->Images.MgImgList;
    if (links.empty() || pictures.empty()) {
      GetObject().SetActive(false);
      return;
    }
    Gameindexvalue = static_cast<int>(Advertisementgames);
    // With 3 links, Game3 keeps index 2, while Game4, index 3, falls back to 0.
    if (Gameindexvalue >= static_cast<int>(links.size())) Gameindexvalue = 0;
    if (Gamenavigationlinks.size() < kLinks) Gamenavigationlinks.resize(kLinks);
    // At most five links are copied, and slots past the configured ones keep their earlier text.
    std::copy_n(links.begin(), std::min(links.size(), kLinks), Gamenavigationlinks.begin());
    const std::size_t i = static_cast<std::size_t>(Gameindexvalue);
    // The picture list can be shorter than the link list, or hold a null slot for a picture that
    // has not arrived.
    if (i >= pictures.size() || !pictures[i]) {
      LogAdError(Log(), "Internaladvertisement", "------ MoreGame Image not loaded yet");
      GetObject().SetActive(false);
      return;
    }
    if (kr::RawImage* raw = Gameimage.Get()) raw->SetTexture(pictures[i]);
  });
}

void Internaladvertisement::OpenGameLink() {
  GuardAdCall(Log(), "Internaladvertisement.OpenGameLink", [&] {
    if (Gameindexvalue < 0 || Gameindexvalue >= static_cast<int>(Gamenavigationlinks.size()) ||
        Gamenavigationlinks[static_cast<std::size_t>(Gameindexvalue)].empty()) {
      Log().Info("ads: more-games entry " + std::to_string(Gameindexvalue + 1) + " has no store link");
      return;
    }
    if (kr::Host* host = GetEngine().GetService<kr::Host>())
      host->OpenLink(Gamenavigationlinks[static_cast<std::size_t>(Gameindexvalue)]);
  });
}

// The numbers serve as zero-based list indices in OnActivate, so changing one changes the entry a
// tile shows.
KR_REGISTER_ENUM(Internaladvertisement::Games, {{"Game1", 0}, {"Game2", 1}, {"Game3", 2}, {"Game4", 3}, {"Game5", 4}});

KR_REGISTER_COMPONENT(Internaladvertisement) {
  KR_FIELD(Gameimage).Required();
  KR_FIELDS(Advertisementgames, Gamenavigationlinks, Gameindexvalue);
  KR_OP(OpenGameLink);
}

}  // namespace kickramp
