// SimulatedSecondaryClient: the secondary network as this engine simulates it, behind
// SecondaryAdsClient. Internal to engine/ads; AdsService owns it.
//
// Two placements: the default one (slot secondary.interstitial, placement "video" unless the
// settings say otherwise) and the rewarded one (secondary.rewarded, "rewardedVideo"). Once
// initialised, each loads by itself: after the latency it fills by policy [<slot>.ready] or not
// [<slot>.no_fill], and a placement without a fill tries again after ads.secondary.retry_s (at
// once when its policy changes). Show opens the page [<slot>.started]; its result arrives when
// the page closes [<slot>.finished | <slot>.skipped], or at once when it cannot show
// [<slot>.failed, or secondary.failed for an unknown placement]. After a showing the placement
// loads its next ad.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_simulation.h"
#include "engine/ads/secondary_client.h"

namespace kr {

class SimulatedSecondaryClient final : public SecondaryAdsClient {
 public:
  explicit SimulatedSecondaryClient(std::shared_ptr<AdSimulation> sim);
  ~SimulatedSecondaryClient() override;

  bool IsSupported() const override;
  void Initialize(const std::string& gameId) override;
  bool IsInitialized() const override { return initialized_; }
  bool IsReady() const override;
  bool IsReady(const std::string& placementId) const override;
  void Show(const ShowOptions& options) override;
  void Show(const std::string& placementId, const ShowOptions& options) override;

 private:
  struct Placement {
    AdSlot slot;
    bool ready = false;
    bool loading = false;
    AdSimulation::TimerId retry = 0;  // a pending retry after no fill, 0 when none
  };
  Placement* Find(const std::string& placementId);
  const Placement* Find(const std::string& placementId) const;
  void Load(Placement& p);
  void PolicyChanged(AdSlot slot);
  void Fail(const std::string& journalName, const std::string& why, const ShowOptions& options);

  std::shared_ptr<AdSimulation> sim_;
  bool initialized_ = false;
  Placement placements_[2] = {{AdSlot::SecondaryInterstitial}, {AdSlot::SecondaryRewarded}};
};

}  // namespace kr
