/*
 * Keeps two banner views, a medium rectangle and a standard banner, that share one unit
 * identifier. Both are created, loaded and hidden at start, and the operations then switch their
 * visibility without loading again. Either view can be null when the run has no ad networks, so
 * each use tests it first.
 */
#include "game/ads/banner_ad.h"

#include "engine/script/script_statics.h"

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/ads/ad_error_log.h"

namespace kickramp {

namespace {
constexpr const char* kLog = "ads: banner: ";
}

std::unique_ptr<kr::PrimaryBannerView> bannerAd::MakeView(kr::AdSize size, kr::AdPosition position, const char* kind) {
  kr::AdsService* ads = GetEngine().GetService<kr::AdsService>();
  if (!ads) {
    LogAdError(Log(), "bannerAd.Start", "this run has no ad networks");
    return nullptr;
  }
  std::unique_ptr<kr::PrimaryBannerView> view = ads->Primary().NewBannerView(bannerId, size, position);
  // The view belongs to this component, so its handlers never outlive it.
  view->OnAdFailedToLoad += [this, kind](const kr::AdFailedToLoadArgs& a) {
    // The lambda keeps only the pointer to kind, so the text must live as long as the view; the
    // callers pass string literals.
    Log().Info(kLog + std::string(kind) + " failed to load: " + a.message);
  };
  view->LoadAd(kr::AdRequest{});
  return view;
}

void bannerAd::OnStart() {
  GuardAdCall(Log(), "bannerAd.Start", [&] {
    adMediumBanner = MakeView(kr::AdSize::MediumRectangle(), kr::AdPosition::TopLeft, "medium rectangle");
    adBanner = MakeView(kr::AdSize::Banner(), kr::AdPosition::Top, "standard banner");
    // Loading has already begun, so both are hidden at once and stay unseen until an operation
    // shows one.
    if (adMediumBanner) adMediumBanner->Hide();
    if (adBanner) adBanner->Hide();
  });
}

void bannerAd::OnDestroy() {
  if (adBanner) adBanner->Destroy();
  if (adMediumBanner) adMediumBanner->Destroy();
}

void bannerAd::showBanner() {
  GuardAdCall(Log(), "bannerAd.showBanner", [&] {
    if (adMediumBanner) adMediumBanner->Hide();
    // The standard banner follows after kShowBannerDelay, while the medium rectangle goes at once.
    Invoke(&bannerAd::ShowStandardBanner, kShowBannerDelay);
  });
}

void bannerAd::ShowStandardBanner() {
  // Logs under the name of the operation that scheduled it.
  GuardAdCall(Log(), "bannerAd.showBanner", [&] {
    if (adBanner) adBanner->Show();
  });
}

void bannerAd::showMediumBanner() {
  GuardAdCall(Log(), "bannerAd.showMediumBanner", [&] {
    if (adBanner) adBanner->Hide();
    if (adMediumBanner) adMediumBanner->Show();
  });
}

void bannerAd::HideBanner() {
  GuardAdCall(Log(), "bannerAd.HideBanner", [&] {
    // Acts on the standard banner alone; the medium rectangle keeps its state.
    if (adBanner) adBanner->Hide();
  });
}

KR_REGISTER_COMPONENT(bannerAd) {
  KR_FIELD(bannerId);
  KR_OPS(showBanner, showMediumBanner, HideBanner);
}

}  // namespace kickramp
