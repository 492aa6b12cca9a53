// bannerAd: the primary network's two banner views, made once when it starts and only shown and
// hidden afterwards. One instance (`instance`, set when it starts), on the persistent ad object
// after AllAdsHandler, whose start initialises the primary client the views load from.
//
//  - adBanner: the standard banner (320 x 50 dp), at the top centre. showBanner hides the medium
//    rectangle and shows it kShowBannerDelay seconds of game time later; HideBanner hides it.
//  - adMediumBanner: the medium rectangle (300 x 250 dp), at the top left. showMediumBanner hides
//    the standard banner and shows it at once.
// At most one of the two shows at a time, unless a showBanner is pending: its standard banner still
// shows when the delay runs out, whatever came in between.
//
// Failures are caught and logged with kAdErrorPrefix (ad_error_log.h); a view that failed to load
// stays empty for the run, its calls still accepted.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/primary_client.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"

namespace kickramp {

class bannerAd : public kr::Component {
 public:
  KR_INSTANCE_SLOT(bannerAd, instance, {.fill = kr::kAtStart});

  static constexpr double kShowBannerDelay = 0.2;  // seconds of game time

  std::string bannerId;  // set in the scene: the primary network's banner unit

  // Owned; null before the component starts.
  std::unique_ptr<kr::PrimaryBannerView> adBanner;
  std::unique_ptr<kr::PrimaryBannerView> adMediumBanner;

  void OnStart() override;
  void OnDestroy() override;

  void showBanner();
  void showMediumBanner();
  void HideBanner();

 private:
  // The delayed half of showBanner.
  void ShowStandardBanner();
  std::unique_ptr<kr::PrimaryBannerView> MakeView(kr::AdSize size, kr::AdPosition position, const char* kind);
};

}  // namespace kickramp
