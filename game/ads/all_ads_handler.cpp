/*
 * Decides which ad fills a request, from the primary network, the secondary network or a local
 * video, and tracks what is loading or on screen. A show call raises flags where overlap matters,
 * and the event or result that arrives later lowers them. OnStart must run before a rewarded video
 * can be requested, because it fetches the shared video object and attaches the handlers. A closed
 * rewarded video requests its successor by itself, while a closed interstitial is dropped and
 * waits for the next request.
 */
#include "game/ads/all_ads_handler.h"

#include "engine/script/script_statics.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/game_ad_controller.h"
#include "game/config/video_file_cache.h"
#include "game/config/xml_load_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

namespace {
constexpr const char* kLog = "ads: ";

// A page's request for an ad of `kind` ("interstitial", "rewarded video"): the primary network's
// when it has one loaded, otherwise the secondary network's when that stands in for the kind,
// otherwise nothing.
void ShowWithFallback(kr::Logger& log, const char* kind, bool primaryLoaded, bool secondaryStandsIn,
                      const std::function<void()>& showPrimary, const std::function<void()>& showSecondary) {
  // A loaded primary ad wins even when the secondary network may stand in. With primaryLoaded
  // false and secondaryStandsIn true, showSecondary runs; with both false, only the log line is
  // written and the request is not kept for later.
  if (primaryLoaded) {
    showPrimary();
  } else if (secondaryStandsIn) {
    log.Info(std::string(kLog) + "no primary " + kind + " is loaded; the secondary network stands in");
    showSecondary();
  } else {
    log.Info(std::string(kLog) + "no primary " + kind + " is loaded; nothing shows");
  }
}
}  // namespace

// ------------------------------------------------------------------ configuration values

CommonConfig& AllAdsHandler::NetworkConfig() {
  // The result is a reference, so the setters below change the chosen section itself, not a copy.
  return XMLLoadHandler::SectionOr(&XMLLoadHandler::Common, builtIn_);
}

const CommonConfig& AllAdsHandler::NetworkConfig() const {
  return XMLLoadHandler::SectionOr(&XMLLoadHandler::Common, builtIn_);
}

std::string AllAdsHandler::SecondaryGameID() const { return NetworkConfig().SecondaryGameID; }
void AllAdsHandler::SetSecondaryGameID(std::string id) { NetworkConfig().SecondaryGameID = std::move(id); }
int AllAdsHandler::IsThirdNetworkOn() const { return NetworkConfig().IsThirdNetworkOn; }
void AllAdsHandler::SetIsThirdNetworkOn(int on) { NetworkConfig().IsThirdNetworkOn = on; }
std::string AllAdsHandler::ThirdInterstitialID() const { return NetworkConfig().ThirdInterstitialID; }
void AllAdsHandler::SetThirdInterstitialID(std::string id) { NetworkConfig().ThirdInterstitialID = std::move(id); }
std::string AllAdsHandler::ThirdRewardedID() const { return NetworkConfig().ThirdRewardedID; }
void AllAdsHandler::SetThirdRewardedID(std::string id) { NetworkConfig().ThirdRewardedID = std::move(id); }

// ------------------------------------------------------------------ lifecycle

kr::AdsService* AllAdsHandler::Ads(const char* where) {
  // The service is looked up at every call, and callers must test for null, which is the normal
  // result in a run without ad networks.
  kr::AdsService* ads = GetEngine().GetService<kr::AdsService>();
  if (!ads) LogAdError(Log(), where, "this run has no ad networks");
  return ads;
}

void AllAdsHandler::OnCreate() {
  // The loader's value, when there is one, is the configuration's and stays as it is.
  builtIn_.IsThirdNetworkOn = 0;
  // OnStart leaves these two switches alone, so a value set between creation and start survives.
  IsEnableSecondaryInterstitial = false;
  IsEnableSecondaryReward = false;
}

void AllAdsHandler::OnStart() {
  GuardAdCall(Log(), "AllAdsHandler.Start", [&] {
    // Both flags are reset before the service lookup, so they are clear even when the run has no
    // ad networks.
    IsRequestedPrimaryRewardedVideo = false;
    IsRewardVideoRequested = false;
    kr::AdsService* ads = Ads("AllAdsHandler.Start");
    if (!ads) return;
    ads->Primary().Initialize(PrimaryAdUnitID);
    kr::PrimaryRewardedVideo& video = ads->Primary().RewardedVideo();
    // A borrowed pointer: while it is null, RequestPrimaryRewardedVideo logs an error and
    // PrimaryVideoLoaded answers false.
    PrimaryRewardedVideo = &video;
    // The video outlives this component: the handlers come off again in OnDestroy.
    rewardedHandlers_ = {
        video.OnAdLoaded.Add([this] { HandleRewardBasedVideoLoaded(); }),
        video.OnAdFailedToLoad.Add([this](const kr::AdFailedToLoadArgs& a) { HandleRewardBasedVideoFailedToLoad(a); }),
        video.OnAdOpening.Add([this] { HandleRewardBasedVideoOpened(); }),
        video.OnAdStarted.Add([this] { HandleRewardBasedVideoStarted(); }),
        video.OnAdRewarded.Add([this](const kr::Reward& r) { HandleRewardBasedVideoRewarded(r); }),
        video.OnAdClosed.Add([this] { HandleRewardBasedVideoClosed(); }),
        video.OnAdLeavingApplication.Add([this] { HandleRewardBasedVideoLeftApplication(); }),
    };
    // From here on the seven ids are real and DetachRewardedHandlers may use them.
    rewardedAttached_ = true;
  });
}

void AllAdsHandler::DetachRewardedHandlers() {
  if (!rewardedAttached_ || !PrimaryRewardedVideo) return;
  kr::PrimaryRewardedVideo& v = *PrimaryRewardedVideo;
  // The indices follow the order of the list in OnStart, for example 4 for OnAdRewarded. A new
  // event needs a change to the array size, to that list and to these lines.
  v.OnAdLoaded.Remove(rewardedHandlers_[0]);
  v.OnAdFailedToLoad.Remove(rewardedHandlers_[1]);
  v.OnAdOpening.Remove(rewardedHandlers_[2]);
  v.OnAdStarted.Remove(rewardedHandlers_[3]);
  v.OnAdRewarded.Remove(rewardedHandlers_[4]);
  v.OnAdClosed.Remove(rewardedHandlers_[5]);
  v.OnAdLeavingApplication.Remove(rewardedHandlers_[6]);
  // Makes a second call do nothing.
  rewardedAttached_ = false;
}

void AllAdsHandler::OnDestroy() {
  // The handlers capture this component, so they must leave the shared video before the component
  // is gone.
  DetachRewardedHandlers();
  if (PrimaryInterstitial) PrimaryInterstitial->Destroy();
  PrimaryInterstitial.reset();
}

void AllAdsHandler::InitSecondaryNetwork() {
  GuardAdCall(Log(), "AllAdsHandler.InitSecondaryNetwork", [&] {
    kr::AdsService* ads = Ads("AllAdsHandler.InitSecondaryNetwork");
    if (!ads) return;
    kr::SecondaryAdsClient& secondary = ads->Secondary();
    // A platform without the network is an expected case, so it is logged as information and
    // Initialize is skipped.
    if (!secondary.IsSupported()) {
      Log().Info(std::string(kLog) + "the secondary network is not supported on this platform");
      return;
    }
    // The identifier is read at this moment, so the configuration has to be in place before the
    // call. A later SetSecondaryGameID does not reach the client by itself.
    const std::string gameId = SecondaryGameID();
    secondary.Initialize(gameId);
    Log().Info(kLog + std::string("secondary network initialised with game ") + gameId);
  });
}

kr::AdRequest AllAdsHandler::CreateAdRequest() const { return kr::AdRequest{}; }

// A missing object counts as not loaded, so a true result also means that the pointer may be
// dereferenced.
bool AllAdsHandler::PrimaryInterstitialLoaded() const { return PrimaryInterstitial && PrimaryInterstitial->IsLoaded(); }

bool AllAdsHandler::PrimaryVideoLoaded() const { return PrimaryRewardedVideo && PrimaryRewardedVideo->IsLoaded(); }

// ------------------------------------------------------------------ interstitials

void AllAdsHandler::RequestPrimaryInterstitial() {
  GuardAdCall(Log(), "AllAdsHandler.RequestPrimaryInterstitial", [&] {
    // An object that is still loading does not count as loaded, so a repeated request replaces it.
    if (PrimaryInterstitialLoaded()) return;
    kr::AdsService* ads = Ads("AllAdsHandler.RequestPrimaryInterstitial");
    if (!ads) return;
    if (PrimaryInterstitial) PrimaryInterstitial->Destroy();
    PrimaryInterstitial = ads->Primary().NewInterstitial(PrimaryAdUnitID);
    kr::PrimaryInterstitialAd& ad = *PrimaryInterstitial;
    ad.OnAdLoaded += [this] { HandleOnAdLoaded(); };
    ad.OnAdFailedToLoad += [this](const kr::AdFailedToLoadArgs& a) { HandleOnAdFailedToLoad(a); };
    ad.OnAdOpening += [this] { HandleOnAdOpened(); };
    ad.OnAdClosed += [this] { HandleOnAdClosed(); };
    ad.OnAdLeavingApplication += [this] { HandleOnAdLeftApplication(); };
    // Loading starts only after the handlers are attached, so an early event finds them in place.
    ad.LoadAd(CreateAdRequest());
  });
}

void AllAdsHandler::ShowPrimaryInterstitial() {
  GuardAdCall(Log(), "AllAdsHandler.ShowPrimaryInterstitial", [&] {
    // The first lambda dereferences PrimaryInterstitial without a test because ShowWithFallback
    // runs it only when the loaded check was true. Both lambdas run before this call returns, so
    // capturing by reference is sound.
    ShowWithFallback(
        Log(), "interstitial", PrimaryInterstitialLoaded(), IsEnableSecondaryInterstitial,
        [&] { PrimaryInterstitial->Show(); }, [&] { ShowSecondaryAd(); });
  });
}

void AllAdsHandler::ShowSecondaryAd() {
  GuardAdCall(Log(), "AllAdsHandler.ShowSecondaryAd", [&] {
    // One secondary interstitial at a time; AdCallbackhandler lowers the flag when the result
    // arrives.
    if (IsSecondaryAdRequested) return;
    kr::AdsService* ads = Ads("AllAdsHandler.ShowSecondaryAd");
    if (!ads) return;
    kr::SecondaryAdsClient& secondary = ads->Secondary();
    // The flag is still down here, so an ad that is not ready does not block the next attempt.
    if (!secondary.IsReady()) {
      Log().Info(std::string(kLog) + "the secondary network has no interstitial ready; nothing shows");
      return;
    }
    // The result can arrive after this component is destroyed, so the callback holds a Ref and
    // checks it instead of capturing a bare pointer.
    kr::Ref<AllAdsHandler> self(this);
    // Raised before Show, so that a result delivered during the call is not overwritten
    // afterwards.
    IsSecondaryAdRequested = true;
    secondary.Show(kr::ShowOptions{[self](kr::ShowResult r) {
      if (AllAdsHandler* h = self.Get()) h->AdCallbackhandler(r);
    }});
  });
}

std::string AllAdsHandler::GameAdVideoPath(std::string& why) {
  GameAdController* page = GameAdController::Instance.Get();
  if (!page) {
    why = "there is no game-ad page";
    return {};
  }
  // The page counts from 0 and the stored keys from 1: CurrentGameAdIndex 2 reads the name stored
  // under number 3.
  const int n = page->CurrentGameAdIndex + 1;
  const std::string name = keys::GameVideoFileName.Get(PlayerPrefs(GetEngine()), n);
  if (name.empty()) {
    why = keys::GameVideoFileName.Name(n) + " names no video";
    return {};
  }
  // Only a plain name inside the data folder is ever opened.
  if (!IsPlainFileName(name)) {
    why = keys::GameVideoFileName.Name(n) + " \"" + name + "\" is not a plain file name";
    return {};
  }
  std::string path = VideoFilePath(GetEngine().GetPaths().data, name);
  std::error_code ec;
  // With the error code overload a file system error does not throw; it counts as a missing file.
  if (!std::filesystem::is_regular_file(path, ec)) {
    why = path + " is not present";
    return {};
  }
  // ShowGameAd calls Start_VideoClip without a test of its own and relies on this check: a path is
  // returned only when the callback is set.
  if (!Callbacks.Start_VideoClip) {
    why = "there is no video controller";
    return {};
  }
  return path;
}

void AllAdsHandler::ShowGameAd() {
  GuardAdCall(Log(), "AllAdsHandler.ShowGameAd", [&] {
    std::string why;
    const std::string path = GameAdVideoPath(why);
    // An empty path is the failure signal. The rotation does not move on in this branch, so the
    // same game ad is tried again on the next turn.
    if (path.empty()) {
      Log().Info(kLog + std::string("no game ad plays (") + why + "); the interstitials stand in");
      ShowPrimaryInterstitial();
      return;
    }
    Log().Info(kLog + std::string("game ad ") + path);
    Callbacks.Start_VideoClip(path);
    // Advances only after the clip was started, since the path was worked out from the current
    // index.
    if (Callbacks.setNextGameAdIndex) Callbacks.setNextGameAdIndex();
  });
}

void AllAdsHandler::HandleOnAdLoaded() {}

void AllAdsHandler::HandleOnAdFailedToLoad(const kr::AdFailedToLoadArgs& args) {
  GuardAdCall(Log(), "AllAdsHandler.HandleOnAdFailedToLoad", [&] {
    Log().Info(kLog + std::string("primary interstitial failed to load: ") + args.message);
    // Called from the object's own event, which allows its owner to drop it.
    if (PrimaryInterstitial) PrimaryInterstitial->Destroy();
    PrimaryInterstitial.reset();
  });
}

void AllAdsHandler::HandleOnAdOpened() {}

void AllAdsHandler::HandleOnAdClosed() {
  GuardAdCall(Log(), "AllAdsHandler.HandleOnAdClosed", [&] {
    if (PrimaryInterstitial) PrimaryInterstitial->Destroy();
    // No new load starts here; until RequestPrimaryInterstitial runs again,
    // PrimaryInterstitialLoaded stays false.
    PrimaryInterstitial.reset();
  });
}

void AllAdsHandler::HandleOnAdLeftApplication() {}

void AllAdsHandler::AdCallbackhandler(kr::ShowResult result) {
  GuardAdCall(Log(), "AllAdsHandler.AdCallbackhandler", [&] {
    // Lowered for every result, so a failed show does not block later ones.
    IsSecondaryAdRequested = false;
    Log().Info(kLog + std::string("secondary interstitial ") + kr::ShowResultName(result));
    // Shows the primary ad directly. Going through ShowPrimaryInterstitial could lead back to
    // ShowSecondaryAd when no primary ad is loaded, and so repeat the failure.
    if (result == kr::ShowResult::Failed && PrimaryInterstitialLoaded()) PrimaryInterstitial->Show();
  });
}

// ------------------------------------------------------------------ rewarded videos

void AllAdsHandler::ReportVideoEnd(bool isRewarded) {
  Log().Info(kLog + std::string("rewarded video ended, ") + (isRewarded ? "rewarded" : "not rewarded"));
  // The receiver is optional; without one the end is only logged.
  if (!Callbacks.VideoWatchedSuccessfully) return;
  // The receiver's failure must not keep the wrapper from loading the next video.
  GuardAdCall(Log(), "AdManager.VideoWatchedSuccessfully", [&] { Callbacks.VideoWatchedSuccessfully(isRewarded); });
}

void AllAdsHandler::RequestPrimaryRewardedVideo() {
  GuardAdCall(Log(), "AllAdsHandler.RequestPrimaryRewardedVideo", [&] {
    // The flag stays up after a successful load too, so a video that is waiting to be shown is not
    // requested twice.
    if (IsRequestedPrimaryRewardedVideo) return;
    if (!PrimaryRewardedVideo) {
      LogAdError(Log(), "AllAdsHandler.RequestPrimaryRewardedVideo", "the primary client is not set up yet");
      return;
    }
    // Raised before LoadAd, because a failure reported during the call lowers it again; raising it
    // afterwards would block every later request.
    IsRequestedPrimaryRewardedVideo = true;
    PrimaryRewardedVideo->LoadAd(CreateAdRequest(), PrimaryRewardID);
  });
}

void AllAdsHandler::ShowPrimaryRewardedVideo() {
  GuardAdCall(Log(), "AllAdsHandler.ShowPrimaryRewardedVideo", [&] {
    // This flag covers the videos of both networks, whereas IsSecondaryVideoRequested covers the
    // secondary one alone.
    if (IsRewardVideoRequested) {
      Log().Info(std::string(kLog) + "a rewarded video is on screen; this request is ignored");
      return;
    }
    ShowWithFallback(
        Log(), "rewarded video", PrimaryVideoLoaded(), IsEnableSecondaryReward,
        [&] {
          // Stays up until an event of this video lowers it.
          IsRewardVideoRequested = true;
          PrimaryRewardedVideo->Show();
        },
        [&] { ShowSecondaryRewardedVideoAd(); });
  });
}

void AllAdsHandler::ShowSecondaryRewardedVideoAd() {
  GuardAdCall(Log(), "AllAdsHandler.ShowSecondaryRewardedVideoAd", [&] {
    // Repeats the on-screen check because this operation can also be called directly, not only
    // through ShowPrimaryRewardedVideo.
    if (IsRewardVideoRequested || IsSecondaryVideoRequested) return;
    kr::AdsService* ads = Ads("AllAdsHandler.ShowSecondaryRewardedVideoAd");
    if (!ads) return;
    kr::Ref<AllAdsHandler> self(this);
    IsSecondaryVideoRequested = true;
    IsRewardVideoRequested = true;
    // A placement that cannot play comes back as Failed, and VideoAdCallbackhandler then tries the
    // primary video.
    ads->Secondary().Show(SecondaryPlacementId, kr::ShowOptions{[self](kr::ShowResult r) {
      if (AllAdsHandler* h = self.Get()) h->VideoAdCallbackhandler(r);
    }});
  });
}

void AllAdsHandler::HandleRewardBasedVideoLoaded() {}

void AllAdsHandler::HandleRewardBasedVideoFailedToLoad(const kr::AdFailedToLoadArgs& args) {
  GuardAdCall(Log(), "AllAdsHandler.HandleRewardBasedVideoFailedToLoad", [&] {
    Log().Info(kLog + std::string("primary rewarded video failed to load: ") + args.message);
    // Has to come before the retry, which would otherwise return at once as already requested.
    IsRequestedPrimaryRewardedVideo = false;
    // The first failure finds 0, requests again and leaves 1. A second failure finds 1 and stops,
    // but the request flag is down, so a later request can still load. An earned reward or a
    // closed video sets the count back to 0.
    if (RequestCount == 0) {
      RequestPrimaryRewardedVideo();
      RequestCount = 1;
    }
  });
}

// Clears the result of the previous video, so that an old reward is not reported for this one.
void AllAdsHandler::HandleRewardBasedVideoOpened() { IsVideoRewarded = false; }

void AllAdsHandler::HandleRewardBasedVideoStarted() { IsVideoRewarded = false; }

void AllAdsHandler::HandleRewardBasedVideoRewarded(const kr::Reward& reward) {
  GuardAdCall(Log(), "AllAdsHandler.HandleRewardBasedVideoRewarded", [&] {
    std::ostringstream line;
    line << kLog << "primary rewarded video earned " << reward.amount << " " << reward.type;
    Log().Info(line.str());
    // Only remembered here; the closed event passes it on through ReportVideoEnd.
    IsVideoRewarded = true;
    RequestCount = 0;
    IsRequestedPrimaryRewardedVideo = false;
    IsRewardVideoRequested = false;
  });
}

void AllAdsHandler::HandleRewardBasedVideoClosed() {
  GuardAdCall(Log(), "AllAdsHandler.HandleRewardBasedVideoClosed", [&] {
    // Reported before the next load is requested, while the flag still belongs to the video that
    // has just closed.
    ReportVideoEnd(IsVideoRewarded);
    RequestCount = 0;
    IsRequestedPrimaryRewardedVideo = false;
    IsRewardVideoRequested = false;
    // Works only because the request flag was lowered above; with it up the call would return
    // without loading.
    RequestPrimaryRewardedVideo();
  });
}

void AllAdsHandler::HandleRewardBasedVideoLeftApplication() {}

void AllAdsHandler::VideoAdCallbackhandler(kr::ShowResult result) {
  GuardAdCall(Log(), "AllAdsHandler.VideoAdCallbackhandler", [&] {
    // Both flags go down before the end is reported, so a receiver that asks for another video
    // from its callback is not refused.
    IsSecondaryVideoRequested = false;
    IsRewardVideoRequested = false;
    Log().Info(kLog + std::string("secondary rewarded video ") + kr::ShowResultName(result));
    // Skipped reports false and Finished reports true. Failed reports nothing here, and when no
    // primary video is loaded the request ends without a report.
    switch (result) {
      case kr::ShowResult::Skipped: ReportVideoEnd(false); break;
      case kr::ShowResult::Finished: ReportVideoEnd(true); break;
      case kr::ShowResult::Failed:
        // The primary video's closed event reports the end instead.
        if (PrimaryVideoLoaded()) {
          // Raised again because it was lowered at the top of this handler and a primary video now
          // takes the screen.
          IsRewardVideoRequested = true;
          PrimaryRewardedVideo->Show();
        }
        break;
    }
  });
}

KR_REGISTER_COMPONENT(AllAdsHandler) {
  KR_FIELDS(PrimaryAdUnitID, PrimaryRewardID, SecondaryPlacementId);
  // These four go through accessors because their values live in the configuration section, not in
  // a field of the component.
  t.Property("SecondaryGameID", &AllAdsHandler::SecondaryGameID, &AllAdsHandler::SetSecondaryGameID);
  t.Property("IsThirdNetworkOn", &AllAdsHandler::IsThirdNetworkOn, &AllAdsHandler::SetIsThirdNetworkOn);
  t.Property("ThirdInterstitialID", &AllAdsHandler::ThirdInterstitialID, &AllAdsHandler::SetThirdInterstitialID);
  t.Property("ThirdRewardedID", &AllAdsHandler::ThirdRewardedID, &AllAdsHandler::SetThirdRewardedID);
  KR_FIELDS(IsEnableSecondaryInterstitial, IsEnableSecondaryReward, IsSecondaryAdRequested,
            IsSecondaryVideoRequested, IsRewardVideoRequested, IsRequestedPrimaryRewardedVideo,
            IsVideoRewarded, RequestCount);
  // Operations that can be called by name; the event handlers are left out because the networks'
  // events call them directly.
  KR_OPS(InitSecondaryNetwork, RequestPrimaryInterstitial, ShowPrimaryInterstitial, ShowSecondaryAd,
         ShowGameAd, RequestPrimaryRewardedVideo, ShowPrimaryRewardedVideo, ShowSecondaryRewardedVideoAd);
}

}  // namespace kickramp
