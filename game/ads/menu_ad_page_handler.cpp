/*
 * Shows the menu ad and opens its store link on a tap. OnCreate puts callbacks into the ad manager
 * and the configuration loader, through which they drive the page: a picture goes to MenuAdImgNew,
 * Open records which ad is on show, and showMenuAd makes it visible. OpenedMenuAdIndex ties a tap
 * to the ad recorded at opening, and a tap ends in Close.
 */
#include "game/ads/menu_ad_page_handler.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/raw_image.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/ad_manager.h"
#include "game/config/xml_load_handler.h"
#include "game/ui/effects/pop_in.h"

namespace kickramp {

void MenuAdPageHandler::OnCreate() {
  if (AdManager* ads = AdManager::instance.Get()) {
    // Open comes before showMenuAd, so the index is recorded by the time the page can be tapped.
    ads->Hooks.OpenMenuAd = [this](const kr::TexturePtr& picture) {
      SetPicture(picture);
      Open();
      showMenuAd();
    };
    ads->Hooks.HasMenuAdPicture = [this] { return HasPicture(); };
  }
  if (XMLLoadHandler* loader = XMLLoadHandler::Instance.Get())
    loader->Callbacks.SetMenuAdImgNew = [this](const kr::TexturePtr& picture) { SetPicture(picture); };
  GetObject().SetActive(false);
}

// The callbacks capture this, so they are cleared before the component goes; a later call would
// reach a destroyed object.
void MenuAdPageHandler::OnDestroy() {
  if (AdManager* ads = AdManager::instance.Get()) {
    ads->Hooks.OpenMenuAd = nullptr;
    ads->Hooks.HasMenuAdPicture = nullptr;
  }
  if (XMLLoadHandler* loader = XMLLoadHandler::Instance.Get()) loader->Callbacks.SetMenuAdImgNew = nullptr;
}

void MenuAdPageHandler::SetPicture(const kr::TexturePtr& picture) {
  if (kr::RawImage* raw = MenuAdImgNew.Get()) raw->SetTexture(picture);
}

bool MenuAdPageHandler::HasPicture() const {
  const kr::RawImage* raw = MenuAdImgNew.Get();
  return raw && raw->texture;
}

// Only records the ad and leaves the showing to showMenuAd. Without an ad manager the index keeps
// its earlier value, -1 at first, which MenuAdClick treats as having no link.
void MenuAdPageHandler::Open() {
  AdManager* ads = AdManager::instance.Get();
  if (!ads) return;
  OpenedMenuAdIndex = ads->CurrentMenuAdIndex;
  ads->IsMenuadloaded = true;
}

void MenuAdPageHandler::showMenuAd() {
  GetObject().SetActive(true);
  auto* tweens = GetEngine().GetService<kr::TweenService>();
  if (kr::RawImage* img = MenuAdImg.Get()) {
    if (tweens) {
      // Made transparent before the first tween step, or the picture could flash at full strength.
      // The fade is linear, so alpha is 0.25 after a quarter of a second.
      img->SetAlpha(0);
      tweens->Value(*this, 0.0f, 1.0f, {.time = kFadeSeconds, .ease = kr::Ease::Linear, .realTime = true},
                    [this](float a) {
                      if (kr::RawImage* i = MenuAdImg.Get()) i->SetAlpha(a);
                    });
    } else {
      img->SetAlpha(1);
    }
  }
  GrowIn(GetEngine(), CloseBtn, kCloseGrowSeconds, kCloseDelaySeconds);
}

// Moves the manager on to its next ad and clears IsMenuadloaded, which Open had set.
void MenuAdPageHandler::Close() {
  AdManager* ads = AdManager::instance.Get();
  if (ads) ads->SetCurrentMenuAdIndex();
  GetObject().SetActive(false);
  if (ads) ads->IsMenuadloaded = false;
}

bool MenuAdPageHandler::IsOpen() const { return GetObject().ActiveInHierarchy(); }

void MenuAdPageHandler::MenuAdClick() {
  GuardAdCall(Log(), "MenuAdPageHandler.MenuAdClick", [&] {
    const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
    const std::vector<std::string>* links = config ? &config->MenuAds.MenuAdLinkTo : nullptr;
    if (links && OpenedMenuAdIndex >= 0 && OpenedMenuAdIndex < static_cast<int>(links->size())) {
      const std::string& link = (*links)[static_cast<std::size_t>(OpenedMenuAdIndex)];
      Log().Info("MenuAdLink=" + link);
      if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(link);
    } else {
      Log().Info("ads: menu ad " + std::to_string(OpenedMenuAdIndex + 1) + " has no store link");
    }
  });
  // Outside the guarded call, so the page also closes when there is no link or opening it failed.
  Close();
}

KR_REGISTER_COMPONENT(MenuAdPageHandler) {
  KR_REQUIRED_FIELDS(MenuAdImg, MenuAdImgNew, CloseBtn);
  KR_FIELD(OpenedMenuAdIndex);
  KR_OPS(Open, showMenuAd, Close, MenuAdClick, IsOpen, HasPicture);
}

}  // namespace kickramp
