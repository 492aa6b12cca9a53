// AllAdsHandler: the ad network clients behind the few operations that the ad manager calls by ad
// network code: 2 the primary network, 3 the secondary network, 5 the game ad (codes 1 and 4 show
// nothing and never reach it). One instance (`instance`, set when it is created), on the
// persistent ad object with bannerAd and the game-ad page GameAdController
// (content/templates/ads/ads_object.json, below the ad object's root in the first scene).
//
// Interstitials:
//  - RequestPrimaryInterstitial: unless the current one is loaded, a new primary interstitial
//    object for PrimaryAdUnitID replaces it and loads with an empty request. The object lives
//    until it fails to load or is closed; then it is destroyed, so the next request starts afresh.
//  - ShowPrimaryInterstitial: the loaded primary one; else, while code 3 is in the interstitial
//    rotation (IsEnableSecondaryInterstitial), ShowSecondaryAd.
//  - ShowSecondaryAd: the secondary network's default placement, when it has an ad ready and none
//    of its interstitials is on screen. A secondary show that fails hands over to the loaded
//    primary one; a secondary ad that is not ready shows nothing, even with a primary one loaded.
//  - ShowGameAd: the game ad's local video through the video controller, and the game-ad rotation
//    moves on. The file is the data folder + "/" + the name stored under "GameVideoFileName_" +
//    (GameAdController.CurrentGameAdIndex + 1). Without the file, the page or the video controller
//    the turn goes to ShowPrimaryInterstitial instead (and from there to the secondary network).
// Rewarded videos:
//  - RequestPrimaryRewardedVideo: loads the shared primary video with PrimaryRewardID unless a
//    load is pending or done. A failed load is retried once at once (RequestCount); later retries
//    wait for the next request.
//  - ShowPrimaryRewardedVideo: the loaded primary video; else, while code 3 is in the rewarded
//    rotation (IsEnableSecondaryReward), ShowSecondaryRewardedVideoAd.
//  - ShowSecondaryRewardedVideoAd: placement SecondaryPlacementId, without a readiness check; one
//    that is not ready comes back failed, and then the loaded primary video shows instead.
//  Nothing shows while a rewarded video is on screen. Every rewarded video that played reports its
//  end once to Callbacks.VideoWatchedSuccessfully (true when it earned its reward); a request with
//  nothing ready shows nothing and reports nothing.
//
// Every call returns at once; the networks' events and results arrive later, on the main loop.
// Errors are caught and logged with kAdErrorPrefix (ad_error_log.h), a failed load's message at
// information level; nothing reaches the player.
//
// The secondary network's game identifier and the third network's switch and placements are
// configuration values: they are read from and written to XMLLoadHandler::Instance->Common, where
// the common file and the per-app override put them. Without a configuration loader (a scene
// started on its own) the built-in values of common_config.h hold.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ads/primary_client.h"
#include "engine/ads/secondary_client.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/script/script_statics.h"
#include "game/ads/ad_callbacks.h"
#include "game/config/common_config.h"

namespace kr {
class AdsService;
}

namespace kickramp {

// The secondary network's standard name of its rewarded placement.
inline constexpr const char* kSecondaryRewardedPlacement = "rewardedVideo";

class AllAdsHandler : public kr::Component {
 public:
  KR_INSTANCE_SLOT(AllAdsHandler, instance, {.fill = kr::kAtCreate});

  // Owned; null when there is none. Its handlers die with it.
  std::unique_ptr<kr::PrimaryInterstitialAd> PrimaryInterstitial;
  // The primary client's one rewarded-video object for the whole run (the client owns it), taken
  // when this component starts; null before.
  kr::PrimaryRewardedVideo* PrimaryRewardedVideo = nullptr;

  // --- set in the scene ---
  std::string PrimaryAdUnitID;  // interstitial unit; also the identifier the primary client is initialised with
  std::string PrimaryRewardID;  // rewarded unit
  std::string SecondaryPlacementId = kSecondaryRewardedPlacement;

  // --- state ---
  // Code 3 occurs in the interstitial or the rewarded rotation (the ad manager sets them): only
  // then may the secondary network stand in for the primary one.
  bool IsEnableSecondaryInterstitial = false;
  bool IsEnableSecondaryReward = false;
  bool IsSecondaryAdRequested = false;           // a secondary interstitial is on screen
  bool IsSecondaryVideoRequested = false;        // a secondary rewarded video is on screen
  bool IsRewardVideoRequested = false;           // some rewarded video is on screen
  bool IsRequestedPrimaryRewardedVideo = false;  // a primary rewarded load is pending or has completed
  bool IsVideoRewarded = false;                  // the primary video now playing has earned its reward
  int RequestCount = 0;                          // 1: the one automatic retry of a failed rewarded load is used

  AdCallbacks Callbacks;

  // --- configuration values (see above) ---
  std::string SecondaryGameID() const;  // 7 decimal digits
  void SetSecondaryGameID(std::string id);
  int IsThirdNetworkOn() const;  // nonzero keeps code 4 in the rotations
  void SetIsThirdNetworkOn(int on);
  std::string ThirdInterstitialID() const;  // stored only: no client of the third network is called
  void SetThirdInterstitialID(std::string id);
  std::string ThirdRewardedID() const;
  void SetThirdRewardedID(std::string id);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // Initialises the secondary network with SecondaryGameID when the platform supports it.
  void InitSecondaryNetwork();
  kr::AdRequest CreateAdRequest() const;  // empty: no targeting

  void RequestPrimaryInterstitial();
  void ShowPrimaryInterstitial();
  void ShowSecondaryAd();
  void ShowGameAd();

  void RequestPrimaryRewardedVideo();
  void ShowPrimaryRewardedVideo();
  void ShowSecondaryRewardedVideoAd();

  // --- primary interstitial events ---
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const kr::AdFailedToLoadArgs& args);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeftApplication();

  // --- primary rewarded video events ---
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const kr::AdFailedToLoadArgs& args);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const kr::Reward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  // --- secondary network results ---
  void AdCallbackhandler(kr::ShowResult result);       // interstitials
  void VideoAdCallbackhandler(kr::ShowResult result);  // rewarded videos

 private:
  // The service, or null with an error line naming `where`.
  kr::AdsService* Ads(const char* where);
  bool PrimaryInterstitialLoaded() const;
  bool PrimaryVideoLoaded() const;
  // The current game ad's video file when it can play now; otherwise "" and `why` says why not.
  std::string GameAdVideoPath(std::string& why);
  CommonConfig& NetworkConfig();
  const CommonConfig& NetworkConfig() const;
  // Tells the ad manager that a rewarded video that played has ended.
  void ReportVideoEnd(bool isRewarded);
  void DetachRewardedHandlers();

  CommonConfig builtIn_;  // the configuration values without a loader
  // Handler ids on the shared rewarded video, in the order of its seven events.
  std::array<std::uint64_t, 7> rewardedHandlers_{};
  bool rewardedAttached_ = false;
};

}  // namespace kickramp
