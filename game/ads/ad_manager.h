// AdManager: the one component that decides when an ad shows. It lives on the persistent ad object
// of the first scene beside AllAdsHandler and XMLLoadHandler, so every scene reaches the same
// instance through `instance`; a caller checks that it is set and does nothing otherwise.
//
// Start-up. When it starts it counts the launch ("SessionCount" + 1), restarts the rotations and
// decides how to leave the first scene (LoadFirstScene): while "IsGotWelcomeGift" is absent the
// welcome page opens and calls LoadFirstScene again when it closes (without a welcome page in the
// scene the start goes on); then the menu scene (scene number 1) opens as soon as the first
// menu-ad picture has arrived or the common file has been read, and at the latest 4 s later.
// Whichever OpenMenuScene finishes its wait first opens the menu; later ones do nothing. The
// loading overlay shows while the menu is awaited and goes with the switch to scene number 1. The
// menu scene is built in the background from the start (held until it is opened), so the
// overlay's bar shows its real build progress and the menu opens without a further load. A
// script or tool that leaves the first scene another way ends the wait: the overlay goes and the
// menu is not opened over that scene, and a welcome page still waiting for its answer closes.
//
// Page events (RunActions) schedule the page's interstitial, show the menu ad, pre-load ads and
// raise the rate or share prompt. Interstitials are paced: none before launch AdsStartFromSession,
// none in the first AdStartdelay seconds of the first launch, at least AdDelay seconds between two
// turns. A turn is spent whatever the network managed to show (codes 1 and 4 show nothing but
// still restart the gap and move the rotation on). All times are game time in seconds.
//
// Configuration values. The fields the common file overwrites (AdDelay, RotationAdsList, AdInPages,
// ...) are those of XMLLoadHandler::Instance->Common, and the menu-ad lists and pictures those of
// its MenuAds and Images; Config(), MenuAds() and Images() reach them. Without a loader (a scene
// started on its own) this component's own built-in values hold. The registry names the pacing,
// rotation and prompt values under their own names (ConfigValue), so scenes and scripts set them
// as if they were fields.
//
// Ownership: it sets the loader's and the wrapper's callbacks to itself while it lives and takes
// them back when it is destroyed. The pages it opens (menu-ad page, prompts, more-games list,
// social buttons) are reached through Hooks, which they fill in when they are created.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/surface/texture.h"
#include "engine/script/script_statics.h"
#include "game/ads/ad_page_type.h"
#include "game/ads/reward_types.h"
#include "game/config/common_config.h"
#include "game/config/game_category.h"
#include "game/config/menu_ad_config.h"
#include "game/config/promotion_images.h"

namespace kr {
class Object;
template <class T>
class TypeBuilder;
}

namespace kickramp {

class FirstRunPage;
struct PromptConditions;

class AdManager : public kr::Component {
 public:
  using PageType = AdPageType;
  using RatePopupCallback = std::function<void()>;

  // What the pages around the ad manager do for it. An entry left unset is skipped, as a missing
  // singleton is.
  struct PageHooks {
    // MenuAdPageHandler: MenuAdImgNew takes `picture`, then Open() runs.
    std::function<void(const kr::TexturePtr& picture)> OpenMenuAd;
    // MenuAdPageHandler.MenuAdImgNew holds a picture; unset: the first menu-ad picture has arrived.
    std::function<bool()> HasMenuAdPicture;
    // VideoController.LoadGameAd(): the current game ad's video made present as a local file.
    std::function<void()> LoadGameAd;
    // RatePopHandler.Open(), RatePopHandler.Close() and SharePopHandler.Open().
    std::function<void()> OpenRatePopUp;
    std::function<void()> CloseRatePopUp;
    std::function<void()> OpenSharePopUp;
    // The object that carries the rate prompt, so that closing every pop-up closes it properly.
    std::function<kr::Object*()> RatePopUpObject;
    // SocialBtnsController.Open()/Close() and MoreGamesHandler.Open()/Close().
    std::function<void()> OpenSocialBtns;
    std::function<void()> CloseSocialBtns;
    std::function<void()> OpenMoreGames;
    std::function<void()> CloseMoreGames;

    // A hook that runs `op` on `page` while the page lives and does nothing once it is gone.
    template <class T>
    static std::function<void()> WhileAlive(T* page, void (T::*op)()) {
      return [self = kr::Ref<T>(page), op] {
        if (T* p = self.Get()) (p->*op)();
      };
    }
  };

  KR_INSTANCE_SLOT(AdManager, instance, {.fill = kr::kAtCreate});
  static constexpr int kMenuSceneIndex = 1;
  static constexpr float kMenuWaitSeconds = 4;  // the longest the first scene waits for a menu ad
  static constexpr const char* kSplashVideo = "videos/SplashVideo.mp4";  // content path
  // Settings that give the privacy-policy and terms-of-service pages.
  static constexpr const char* kPrivacyUrlSetting = "app.privacy_url";
  static constexpr const char* kDefaultPrivacyUrl = "https://kickramp.example.com/privacy";
  static constexpr const char* kTermsUrlSetting = "app.terms_url";
  static constexpr const char* kDefaultTermsUrl = "https://kickramp.example.com/terms";

  // --- launch and scenes ---
  kr::Ref<kr::Object> Loading;  // the loading overlay
  GameCategory Game_Category = GameCategory::Driving;        // given to the loader: the menu-ad file
  GameResolution Game_Resolution = GameResolution::LandScape;  // given to the loader: its orientation
  std::string AllCommonUrl;  // set when created from the settings
  std::string MenuAdUrl;     // set when created from Game_Category
  bool IsMenuLoaded = false;  // this component has opened the menu scene
  int SessionCount = 0;       // the launch number of this run, from 1

  // --- rotations: the current turn of each ---
  int AdIndexAtRAdsList = 0;
  int AdIndexAtVideoRAdsList = 0;
  int GameAdIndex = 0;  // entry of GameAdsVidoLinkList

  // --- menu ads ---
  int CurrentMenuAdIndex = -1;  // the menu ad to show next; -1: none yet
  bool IsMenuAdOpenedInMenu = false;
  bool IsMenuAdOpenedInLvlSelection = false;
  bool IsMenuAdOpenedInUpgrade = false;
  bool IsMenuAdOpenedInLC = false;
  bool IsMenuAdOpenedInLF = false;
  bool IsMenuadloaded = false;  // the menu-ad page is open (the page sets it)

  // --- prompts ---
  float PopUpDelayTime = 1;            // seconds from the level-complete event to its prompt
  RatePopupCallback RateSuccessEvent;  // waits for the rate prompt to close

  // --- shared with the pages ---
  bool Sessionpopupopened = false;  // the upgrade offer has shown in this run
  kr::Ref<kr::Object> Canvasobj;    // the pop-up canvas; its last three children are not pop-ups
  kr::Ref<FirstRunPage> welcomePage;  // the welcome page on that canvas (game/engagement)
  std::vector<kr::Ref<kr::Object>> Allpopups;

  PageHooks Hooks;

  // The configuration values in force (see above).
  CommonConfig& Config();
  const CommonConfig& Config() const;
  const MenuAdConfig& MenuAds() const;
  PromotionImages& Images();
  // One configuration value, for the registry: scenes and scripts read and write AdDelay,
  // RotationAdsList and the like under their own names as if they were fields of this component.
  template <auto Member>
  auto ConfigValue() const {
    return Config().*Member;
  }
  template <auto Member>
  void SetConfigValue(std::remove_cvref_t<decltype(std::declval<CommonConfig&>().*Member)> value) {
    Config().*Member = std::move(value);
  }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // The page event. Returns at once; its ads follow by scheduled calls. `score` is not used.
  void RunActions(PageType CurrentPage, int LvlNo, int score);

  void LoadFirstScene();
  // Waits `waitTime` game seconds, then opens the menu scene unless this component has already.
  // `IsFromXml` only says who asked.
  kr::Routine OpenMenuScene(float waitTime, bool IsFromXml);
  // Starts OpenMenuScene on this component (the loader's way in).
  void StartOpenMenuScene(float waitTime, bool IsFromXml);

  // Restarts the three rotations; with `IsGotXmlData` starts the secondary network when a rotation
  // uses it.
  void SetInitialAdIndex(bool IsGotXmlData);
  void setNextInterstitialAdIndex();
  void setNextVideoAdIndex();
  void setNextGameAdIndex();

  void RequestAd();
  void RequestAdWithDelay();
  void ShowAd();
  // Pre-loads the rewarded videos: the primary one for each code 2 of the rewarded rotation.
  void RequestRewardVideo();

  void SetCurrentMenuAdIndex();
  bool isWifi_OR_Data_Availble();

  // --- rate and share prompts ---
  bool CheckAndDisplayPopUp(int LvlNo);
  void ShowRatePopWithCallback(int LvlNo, RatePopupCallback SuccessCallback);
  bool CheckAndDisplayRatePopUp(int LvlNo);
  void RatePopupCheckDone();
  void ShowRatePopUp();
  void ShowSharePopUp();

  // --- pop-up registry (over the instance's Allpopups) ---
  static void CloseAllactivepopups();
  static bool Checkanyactivepopupmethod();

  void ShowSocialBtns();
  void HideSocialBtns();
  void ShowLCMoreGames();
  void HideLCMoreGames();

  void GoToPush();  // the scene "PushController"

  // --- rewarded videos and coin rewards (ad_manager_rewards.cpp) ---
  // A page asks for a rewarded video with ShowRewardVideo (the default video reward pays it as
  // coins) or ShowRewardVideoWithCallback (the page rewards the player itself). The rewarded
  // rotation picks the network and moves on one turn per request, whatever played. The wrapper
  // reports the end of every video that played to VideoWatchedSuccessfully; a request with nothing
  // to play reports nothing, and a callback then stays registered until a later video ends.
  using RewardType = kickramp::RewardType;
  using RewardDescType = kickramp::RewardDescType;
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  int VideoRewardCoins = 0;                        // the reward of the last ShowRewardVideo
  RewardType VideoRewardType = RewardType::Coins;  // and its kind
  // The one callback waiting for the end of a rewarded video; replaced by the next
  // ShowRewardVideoWithCallback, cleared only when a video ends.
  RewardVideoCallback RewardSuccessEvent;
  int RewardToWatchAnotherVideo = 0;  // coins named for the coin-claim pop-up's second video
  int WelcomeGiftReward = 0;          // coins of the welcome page's gift
  std::string Privacypolicyurl;       // from the settings when created
  std::string Termofserviceurl;

  void ShowRewardVideo(int coins, RewardType type);
  // `owner` is the component (a page) the callback belongs to: when it is gone by the time the
  // video ends, the callback is dropped instead of invoked. Null: the callback has no owner.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback, kr::Component* owner = nullptr);
  void VideoWatchedSuccessfully(bool isRewarded);
  // The default video reward: a rewarded video of kind Coins pays VideoRewardCoins.
  void VideoRewardCallback(bool isRewarded);
  // Waits `waitTime` game seconds, then AddCoins(coins, TypeofDesc, Coins).
  kr::Routine AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
  void StartAddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
  // The reward announcement: the coin-claim pop-up, and the coins paid (reward_coins.h). Nothing
  // for WelcomeGift and WatchVideoAgain, whose callers pay and announce themselves.
  void AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType);

  void FacebookShare(int rewardCoins);
  void ShareIT();
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void FBLike(int rewardCoins);
  void InstagramFollow(int rewardCoins);
  void ShowMoreGames();
  void Privacypolicybuttonfunction();
  void Termsofserviceuttonfunction();
  // Accepted and ignored: the game has no toasts, leaderboards or achievements.
  void ShowToast(std::string msg);
  void ShowLeaderBoards();
  void ShowAchievements();
  void SubmitScore(int score);
  void UnlockAchievements(int LvlNo);

  // The upgrade offer's pending callback, run once when the offer closes.
  std::function<void()> UpgradeUnlockPopupCallback;
  void UpgradeUnlockPopupCheckDone();

  // Registers the operations above (called from this component's registration).
  static void RegisterRewardOps(kr::TypeBuilder<AdManager>& t);

 private:
  // The loader's and the wrapper's callbacks point here; safe to run again.
  void WireNeighbours();
  void SetLoadingShown(bool shown);
  void PlaySplashVideo();
  // The menu-ad rule of `slot`; `flag` turns true per the page's once-rule.
  void MenuAdRule(int slot, bool& flag, bool onlyOnceAlways);
  // Writes int 1 under `key` when it is absent.
  void WriteMarker(const std::string& key);
  // The prompt rules' view of level `LvlNo`: the configuration, the store and the network.
  PromptConditions PromptsFor(int LvlNo);
  // The launch number as stored, 1 when nothing is stored.
  int StoredSessionCount();
  double Now() const;
  // The scene this component started in is no longer the current one.
  bool LeftFirstScene() const;
  // Every scene switch while this component lives.
  void OnSceneLoaded(int sceneIndex);

  CommonConfig builtIn_;
  MenuAdConfig builtInMenuAds_;
  PromotionImages builtInImages_;
  int firstScene_ = -1;  // the scene index this component started in
  kr::SceneLoadHandle menuLoad_;  // the menu scene, built while the first scene waits
  kr::Ref<kr::Component> rewardOwner_;  // the owner RewardSuccessEvent was registered with
  bool rewardOwned_ = false;            // it was registered with an owner
  std::uint64_t sceneListener_ = 0;
};

}  // namespace kickramp
