// The primary ad network's client, as the game sees it: initialisation, interstitials, the one
// shared rewarded-video object and banner views. AdsService::Primary() hands out the simulated
// network behind this interface; game code uses nothing else of it.
//
// Every event fires on the main loop during AdsService::Update, after the call that caused it has
// returned. Loads take the network's latency in real seconds (not slowed by the time scale).
//
// Ownership: interstitials and banner views belong to the caller (unique_ptr); dropping one or
// calling Destroy() detaches it from the network, and its events never fire again. The rewarded
// video belongs to the client and lives as long as the AdsService.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_event.h"

namespace kr {

// A load request. The game sends an empty one: no targeting, no keywords.
struct AdRequest {};

struct AdFailedToLoadArgs {
  std::string message;  // for the diagnostic log only; never shown to the player
};

// What a completed rewarded video grants, as the network reports it.
struct Reward {
  std::string type;
  double amount = 0;
};

// Banner sizes in density-independent pixels (dp); ad_layout.h turns them into window pixels.
struct AdSize {
  int width = 0, height = 0;
  bool operator==(const AdSize&) const = default;
  static constexpr AdSize Banner() { return {320, 50}; }
  static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

// Where a banner sits on the screen; centred along the edge when no corner is named.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class PrimaryInterstitialAd {
 public:
  virtual ~PrimaryInterstitialAd() = default;

  AdEvent<> OnAdLoaded;
  AdEvent<const AdFailedToLoadArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;            // its full-screen page has opened
  AdEvent<> OnAdClosed;             // the page has closed; the object has served its one showing
  AdEvent<> OnAdLeavingApplication; // the viewer tapped the ad

  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Opens the page when loaded; otherwise nothing happens (and nothing fires).
  virtual void Show() = 0;
  // Detaches from the network: no event fires after this, a page it has open stays until closed.
  virtual void Destroy() = 0;
};

class PrimaryRewardedVideo {
 public:
  virtual ~PrimaryRewardedVideo() = default;

  AdEvent<> OnAdLoaded;
  AdEvent<const AdFailedToLoadArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<const Reward&> OnAdRewarded;  // the video was watched to its end; comes before OnAdClosed
  AdEvent<> OnAdClosed;                 // always the last event of a showing, rewarded or not
  AdEvent<> OnAdLeavingApplication;

  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
};

class PrimaryBannerView {
 public:
  virtual ~PrimaryBannerView() = default;

  AdEvent<> OnAdLoaded;
  AdEvent<const AdFailedToLoadArgs&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;             // the viewer tapped the banner
  AdEvent<> OnAdClosed;              // back from what the tap opened
  AdEvent<> OnAdLeavingApplication;

  // A banner view is visible from creation until Hide(); it is drawn once it has loaded.
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

class PrimaryAdsClient {
 public:
  virtual ~PrimaryAdsClient() = default;

  // Loads made before initialisation fail to load.
  virtual void Initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<PrimaryInterstitialAd> NewInterstitial(const std::string& adUnitId) = 0;
  // The same object on every call, for the whole run.
  virtual PrimaryRewardedVideo& RewardedVideo() = 0;
  virtual std::unique_ptr<PrimaryBannerView> NewBannerView(const std::string& adUnitId, AdSize size,
                                                           AdPosition position) = 0;
};

}  // namespace kr
