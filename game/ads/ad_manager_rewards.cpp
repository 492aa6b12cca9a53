// AdManager's rewarded videos, coin rewards and share and social actions (see ad_manager.h).
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/host/link_policy.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/all_ads_handler.h"
#include "game/ads/coins_claim_pop_handler.h"
#include "game/ads/reward_coins.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

namespace {

// Runs the rewarded-video round trip and pays coins for videos and social actions. A request
// stores the reward, takes the network from the current rotation turn and returns; the later
// end-of-video report goes to the registered callback, or to the default coin reward when there is
// none. Request and report are linked only by member state, so a second request before the report
// replaces what the first one stored. Social actions open their page at once and pay through a
// delayed routine. Default video rewards and social rewards meet in AddCoins, which pays first and
// announces second.
constexpr const char* kLog = "ads: rewards: ";

// Ad network codes of the rewarded rotation (see common_config.h).
constexpr int kPrimary = 2;
constexpr int kSecondary = 3;

// The host's web-view class and its static share calls.
constexpr const char* kWebViewClass = "com.quillo.webviewhandler.WebViewActivity";
constexpr int kShareItReason = 2;  // RewardDescType::Sharing
// Game seconds between a share or follow action and its coins, passed to StartAddCoinsWithDelay.
constexpr float kSocialRewardDelaySeconds = 2;

// The publisher's pages on the four social services and its developer page on the store.
constexpr const char* kVideoChannelPage = "https://kickramp.example.com/social/video-channel";
constexpr const char* kMicroblogPage = "https://kickramp.example.com/social/microblog";
constexpr const char* kSocialNetworkPage = "https://kickramp.example.com/social/network";
constexpr const char* kPhotoSharingPage = "https://kickramp.example.com/social/photos";
// A market: link, which Android hands to the store app instead of a web page.
constexpr const char* kDeveloperPage = "market://search?q=pub:Pellomar";

}  // namespace

// The reward is stored before the rotation is checked, so it is replaced even when no video
// follows. VideoRewardCallback reads it when the end of a video is reported.
void AdManager::ShowRewardVideo(int coins, RewardType type) {
  VideoRewardCoins = coins;
  VideoRewardType = type;
  GuardAdCall(Log(), "AdManager.ShowRewardVideo", [&] {
    const std::vector<int>& rotation = Config().RotationVideoAdsList;
    // An index past the end (the list was shortened by a later read) counts like a negative one.
    if (AdIndexAtVideoRAdsList < 0 || AdIndexAtVideoRAdsList >= static_cast<int>(rotation.size())) {
      // With three entries the valid turns are 0 to 2; index 3, or any index into an empty list,
      // ends here before the list is read.
      Log().Info(std::string(kLog) + "the rewarded rotation has no turn; no video");
      return;
    }
    const int code = rotation[AdIndexAtVideoRAdsList];
    Log().Info(std::string(kLog) + "rewarded turn " + std::to_string(AdIndexAtVideoRAdsList) + " (code " +
               std::to_string(code) + ")");
    if (AllAdsHandler* ads = AllAdsHandler::instance.Get()) {
      // For a rotation of {2, 3, 1}, turn 0 asks the primary network, turn 1 the secondary one,
      // and turn 2 plays nothing.
      if (code == kPrimary) ads->ShowPrimaryRewardedVideo();
      else if (code == kSecondary) ads->ShowSecondaryRewardedVideoAd();
    }
    // Stands outside the handler check, so the turn is also spent when there is no AllAdsHandler
    // or the code matches neither network.
    setNextVideoAdIndex();
  });
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback, kr::Component* owner) {
  // Registered before the video is requested, so a report that arrives during the request already
  // finds its callback.
  RewardSuccessEvent = std::move(SuccessCallback);
  rewardOwner_ = owner;
  // A destroyed owner and a missing owner both read as null through the reference; this flag tells
  // them apart, so callbacks without an owner still run.
  rewardOwned_ = owner != nullptr;
  const int coins = VideoRewardCoins;
  const RewardType type = VideoRewardType;
  // Hands the stored reward back unchanged, because ShowRewardVideo overwrites both fields with
  // its arguments.
  ShowRewardVideo(coins, type);
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  GuardAdCall(Log(), "AdManager.VideoWatchedSuccessfully", [&] {
    Log().Info(std::string(kLog) + "a rewarded video ended " + (isRewarded ? "with its reward" : "without its reward"));
    // Without a callback the default reward applies; with one, the stored coins are not paid here
    // and the callback decides what the player gets.
    if (!RewardSuccessEvent) {
      VideoRewardCallback(isRewarded);
      return;
    }
    // Cleared before the call: the callback may ask for the next video.
    RewardVideoCallback done = std::move(RewardSuccessEvent);
    // A moved-from std::function has an unspecified value, so only this assignment makes the next
    // emptiness test reliable.
    RewardSuccessEvent = nullptr;
    // Must be worked out before the next two lines reset the fields it reads.
    const bool ownerGone = rewardOwned_ && !rewardOwner_.Get();
    // Reset before the callback runs; done afterwards, it would erase the owner of a video
    // requested from inside that callback.
    rewardOwner_ = nullptr;
    rewardOwned_ = false;
    if (ownerGone) {
      Log().Info(std::string(kLog) + "the page that asked for the video is gone; its reward is dropped");
      return;
    }
    // The callback also hears of an unrewarded end, as false, whereas the default path ignores it.
    done(isRewarded);
  });
}

void AdManager::VideoRewardCallback(bool isRewarded) {
  if (!isRewarded) return;
  if (VideoRewardType == RewardType::Coins) AddCoins(VideoRewardCoins, RewardDescType::WatchVideo, RewardType::Coins);
}

// The arguments are taken by value, so they stay valid while the routine is suspended.
kr::Routine AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await kr::WaitSeconds(waitTime);
  AddCoins(coins, TypeofDesc, RewardType::Coins);
}

void AdManager::StartAddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  StartRoutine(AddCoinsWithDelay(waitTime, coins, TypeofDesc));
}

void AdManager::AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType) {
  if (rewardType == RewardType::WelcomeGift || rewardType == RewardType::WatchVideoAgain) return;
  GuardAdCall(Log(), "AdManager.AddCoins", [&] {
    // Paid before the pop-up is looked up, so a scene without one loses only the announcement, not
    // the coins.
    PayRewardCoins(GetEngine(), coins);
    if (CoinsClaimPopHandler* pop = CoinsClaimPopHandler::instance.Get())
      pop->Open(coins, rewardDescType);
    else
      Log().Info(std::string(kLog) + "no coin-claim pop-up to announce " + std::to_string(coins) + " coins");
  });
}

// ------------------------------------------------------------------ share and social actions

namespace {

void OpenPage(kr::Engine& engine, const std::string& url) {
  if (kr::Host* host = engine.GetService<kr::Host>())
    host->OpenLink(url);
  else
    engine.Log().Info(std::string(kLog) + "no host to open " + url);
}

}  // namespace

void AdManager::FacebookShare(int rewardCoins) {
  GuardAdCall(Log(), "AdManager.FacebookShare", [&] {
    const std::string& link = Config().ShareUrl;
    // The link comes from the configuration server: only one the host would open is shared.
    const kr::LinkCheck check = kr::CheckLink(link);
    if (!check.allowed) {
      Log().Warning(std::string(kLog) + "share link refused: " + check.reason);
    } else if (kr::Host* host = GetEngine().GetService<kr::Host>()) {
      host->CallStatic(kWebViewClass, "FBShare", kr::Value(link));
    }
    // Zero or a negative amount starts no routine, so no coin announcement follows.
    if (rewardCoins > 0) StartAddCoinsWithDelay(kSocialRewardDelaySeconds, rewardCoins, RewardDescType::Sharing);
  });
}

void AdManager::ShareIT() {
  if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->CallStatic(kWebViewClass, "shareIt", kr::Value(kShareItReason));
}

namespace {

// Shared by the four social actions, which differ only in page and flag. YoutubeSubscribe(100)
// opens the channel page, sets YoutubeUsed and, 2 game seconds later, reaches AddCoins with 100
// coins described as Sharing. OpenPage returns no result, so the flag records the request, not a
// page that opened.
void Follow(AdManager& m, const char* page, const FlagKey& used, int rewardCoins) {
  OpenPage(m.GetEngine(), page);
  used.Set(PlayerPrefs(m.GetEngine()), true);
  if (rewardCoins > 0) m.StartAddCoinsWithDelay(kSocialRewardDelaySeconds, rewardCoins, RewardDescType::Sharing);
}

}  // namespace

void AdManager::YoutubeSubscribe(int rewardCoins) { Follow(*this, kVideoChannelPage, keys::YoutubeUsed, rewardCoins); }
void AdManager::TwitterFollow(int rewardCoins) { Follow(*this, kMicroblogPage, keys::TwitterUsed, rewardCoins); }
void AdManager::FBLike(int rewardCoins) { Follow(*this, kSocialNetworkPage, keys::FacebookUsed, rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) { Follow(*this, kPhotoSharingPage, keys::InstagramUsed, rewardCoins); }

void AdManager::ShowMoreGames() { OpenPage(GetEngine(), kDeveloperPage); }
void AdManager::Privacypolicybuttonfunction() { OpenPage(GetEngine(), Privacypolicyurl); }
void AdManager::Termsofserviceuttonfunction() { OpenPage(GetEngine(), Termofserviceurl); }

void AdManager::ShowToast(std::string msg) { Log().Info(std::string(kLog) + "toast: " + msg); }
void AdManager::ShowLeaderBoards() {}
void AdManager::ShowAchievements() {}
void AdManager::SubmitScore(int) {}
void AdManager::UnlockAchievements(int) {}

void AdManager::UpgradeUnlockPopupCheckDone() {
  // Moved out before it runs, so the callback can register a new one without it being cleared on
  // return. With nothing registered, the call does nothing.
  std::function<void()> done = std::move(UpgradeUnlockPopupCallback);
  UpgradeUnlockPopupCallback = nullptr;
  if (done) done();
}

// AddCoins, VideoRewardCallback and the RewardSuccessEvent field are not registered here; they are
// reached from C++ through the operations that are.
void AdManager::RegisterRewardOps(kr::TypeBuilder<AdManager>& t) {
  using Self = AdManager;
  KR_FIELD(VideoRewardCoins);
  KR_FIELD(VideoRewardType);
  KR_FIELD(RewardToWatchAnotherVideo);
  KR_FIELD(WelcomeGiftReward);
  KR_FIELD(Privacypolicyurl);
  KR_FIELD(Termofserviceurl);
  KR_OP(ShowRewardVideo);
  KR_OP(ShowRewardVideoWithCallback);
  KR_OP(VideoWatchedSuccessfully);
  KR_OP(FacebookShare);
  KR_OP(ShareIT);
  KR_OP(YoutubeSubscribe);
  KR_OP(TwitterFollow);
  KR_OP(FBLike);
  KR_OP(InstagramFollow);
  KR_OP(ShowMoreGames);
  KR_OP(Privacypolicybuttonfunction);
  KR_OP(Termsofserviceuttonfunction);
  KR_OP(ShowToast);
  KR_OP(ShowLeaderBoards);
  KR_OP(ShowAchievements);
  KR_OP(SubmitScore);
  KR_OP(UnlockAchievements);
  KR_OP(UpgradeUnlockPopupCheckDone);
}

}  // namespace kickramp
