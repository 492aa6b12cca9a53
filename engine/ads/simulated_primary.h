// SimulatedPrimaryClient: the primary network as this engine simulates it, behind
// PrimaryAdsClient. Internal to engine/ads; AdsService owns it.
//
// What each object does (the journal names in brackets, delivered in this order):
//  - interstitial: LoadAd waits the latency, then fills by policy [loaded | failed_to_load]. Show
//    opens the full-screen page [opening]; a tap on the ad [left_application]; the close button
//    works once the ad's length has run out, or the viewer closes it by itself with auto_close
//    [closed]. One showing per load.
//  - rewarded video: LoadAd as above. Show [opening, started]; at the end of the length, with
//    outcome completed [rewarded] and, with auto_close, [closed]; with outcome skipped the viewer
//    closes it then [closed] without a reward. Closing earlier also gives no reward.
//  - banner view: LoadAd as above; drawn at its size and position while loaded and shown; a tap
//    [opening, left_application, closed].
#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_simulation.h"
#include "engine/ads/primary_client.h"

namespace kr {

class SimulatedRewardedVideo;

class SimulatedPrimaryClient final : public PrimaryAdsClient {
 public:
  explicit SimulatedPrimaryClient(std::shared_ptr<AdSimulation> sim);
  ~SimulatedPrimaryClient() override;

  void Initialize(const std::string& appId) override;
  std::unique_ptr<PrimaryInterstitialAd> NewInterstitial(const std::string& adUnitId) override;
  PrimaryRewardedVideo& RewardedVideo() override;
  std::unique_ptr<PrimaryBannerView> NewBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;


 private:
  std::shared_ptr<AdSimulation> sim_;
  std::unique_ptr<SimulatedRewardedVideo> rewarded_;
};

}  // namespace kr
