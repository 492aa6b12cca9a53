/*
 * Decides when ads, prompts and the menu scene come up, and leaves the showing to AllAdsHandler,
 * Hooks and the engine. OnCreate and OnStart read the addresses, put callbacks into the loader and
 * the ad handler, and start the way from the first scene to the menu. After that RunActions turns
 * page events into menu ads, delayed interstitial calls, prompts and one-time markers. RequestAd
 * and ShowAd share the rotation index, the session limit and LastAdShownTime. OnDestroy has to
 * take the callbacks back, since they hold a bare pointer to this component.
 */
#include "game/ads/ad_manager.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "engine/video/video.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/all_ads_handler.h"
#include "game/ads/first_run_page.h"
#include "game/ads/prompt_rules.h"
#include "game/config/config_addresses.h"
#include "game/config/xml_load_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

namespace {

constexpr const char* kLog = "ads: ";

// Ad network codes (see common_config.h).
constexpr int kPrimary = 2;
constexpr int kSecondary = 3;
constexpr int kGameAd = 5;

// Slot i of AdInPages is on when it holds i + 1.
bool PageOn(const CommonConfig& c, int slot) { return c.AdInPages[slot] == slot + 1; }

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// With length 3 the index runs 0, 1, 2, 0. An empty list, or one that has become shorter than the
// index, gives 0, so callers still have to check the bounds before reading.
void Advance(int& index, std::size_t length) {
  ++index;
  if (index >= static_cast<int>(length)) index = 0;
}

// Level markers exist for levels 1 to 9; above that one key stands for all.
std::string LevelMarker(const NumberedIntKey& perLevel, const IntKey& above, int level) {
  return level <= 9 ? perLevel.Name(level) : std::string(above.name);
}

}  // namespace

// ------------------------------------------------------------------ configuration

CommonConfig& AdManager::Config() {
  // Looked up on each call and not stored, with builtIn_ as the fallback. Values written through
  // the reference, such as LastAdShownTime, live in whichever section was returned.
  return XMLLoadHandler::SectionOr(&XMLLoadHandler::Common, builtIn_);
}

const CommonConfig& AdManager::Config() const {
  return XMLLoadHandler::SectionOr(&XMLLoadHandler::Common, builtIn_);
}

const MenuAdConfig& AdManager::MenuAds() const {
  return XMLLoadHandler::SectionOr(&XMLLoadHandler::MenuAds, builtInMenuAds_);
}

PromotionImages& AdManager::Images() {
  return XMLLoadHandler::SectionOr(&XMLLoadHandler::Images, builtInImages_);
}

double AdManager::Now() const { return GetEngine().GetTime().time; }

// Means something only after OnStart has recorded firstScene_.
bool AdManager::LeftFirstScene() const { return GetEngine().CurrentSceneIndex() != firstScene_; }

// A missing key counts as the first session.
int AdManager::StoredSessionCount() { return PlayerPrefs(GetEngine()).GetInt(keys::SessionCount.name, 1); }

// Records that something happened at least once: a key that already exists keeps its value.
void AdManager::WriteMarker(const std::string& key) {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (!prefs.HasKey(key)) prefs.SetInt(key, 1);
}

// ------------------------------------------------------------------ lifecycle

void AdManager::OnCreate() {
  // One before the first slot, so that the first SetCurrentMenuAdIndex starts looking at 0. Until
  // then MenuAdRule finds no picture to open.
  CurrentMenuAdIndex = -1;
  Config().IsMoreGamesOn = 0;
  Sessionpopupopened = false;
  // Lets the first interstitial pass the gap check: with a delay of 30 this stores -30, and -30 +
  // 30 is 0, which the clock has already reached.
  Config().LastAdShownTime = -static_cast<float>(Config().AdDelay);
  const ConfigAddresses a = ConfigAddresses::FromSettings(GetEngine().GetSettings(), GetEngine().GetPaths(), nullptr);
  AllCommonUrl = a.AllCommonUrl();
  MenuAdUrl = a.MenuAdUrl(Game_Category);
  Privacypolicyurl = GetEngine().GetSettings().GetString(kPrivacyUrlSetting, kDefaultPrivacyUrl);
  Termofserviceurl = GetEngine().GetSettings().GetString(kTermsUrlSetting, kDefaultTermsUrl);
  // Comes after the addresses are filled in, because it copies them into the loader.
  WireNeighbours();
  // The listener holds a Ref and tests it, so a scene load after this component is gone does
  // nothing.
  kr::Ref<AdManager> self = this;
  sceneListener_ = GetEngine().AddSceneLoadedListener([self](int index) {
    if (self) self->OnSceneLoaded(index);
  });
  PlaySplashVideo();
  if (auto* host = GetEngine().GetService<kr::Host>()) host->SetScreenSleepAllowed(false);
}

void AdManager::OnStart() {
  // Recorded before anything can start OpenMenuScene from here, which compares the current scene
  // with it to tell whether the player has moved on.
  firstScene_ = GetEngine().CurrentSceneIndex();
  // The menu is prepared in the background now and switched to later, when OpenMenuScene releases
  // it.
  menuLoad_ = GetEngine().PrepareSceneAsync(kMenuSceneIndex);
  // The loader may have been created after this component; its routines start with it.
  WireNeighbours();
  SetLoadingShown(true);
  LoadFirstScene();

  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // Goes up once per start of this component. The ad checks read the stored value again instead of
  // relying on the field.
  keys::SessionCount.Set(prefs, keys::SessionCount.Get(prefs) + 1);
  SessionCount = keys::SessionCount.Get(prefs);

  GetObject().SetName("AdManager");
  // False only resets the rotations; the secondary network waits for the call that reports a
  // loaded configuration.
  SetInitialAdIndex(false);
  if (AllAdsHandler* ads = AllAdsHandler::instance.Get()) ads->SetIsThirdNetworkOn(0);

  Allpopups.clear();
  if (kr::Object* canvas = Canvasobj.Get()) {
    const std::size_t n = canvas->ChildCount();
    // Leaves out the last three children: with 8 children, 0 to 4 are registered, and with 3 or
    // fewer none. Adding to i avoids the wrap-around that n - 3 would have in unsigned arithmetic.
    for (std::size_t i = 0; i + 3 < n; ++i) Allpopups.emplace_back(canvas->Child(i));
  }
  keys::LevelsPageNavigationCount.Set(prefs, 0);
  keys::UpgradePageNavigationCount.Set(prefs, 0);
  Log().Info(std::string(kLog) + "launch " + std::to_string(SessionCount));
}

// The loader and the ad handler can outlive this component, and their callbacks capture a bare
// `this`, so each one set in WireNeighbours has to be cleared here. A callback added there needs
// its line here too.
void AdManager::OnDestroy() {
  GetEngine().RemoveSceneLoadedListener(sceneListener_);
  if (XMLLoadHandler* loader = XMLLoadHandler::Instance.Get()) {
    loader->Callbacks.SetInitialAdIndex = nullptr;
    loader->Callbacks.OpenMenuScene = nullptr;
    loader->Callbacks.SetCurrentMenuAdIndex = nullptr;
    loader->Callbacks.isWifi_OR_Data_Availble = nullptr;
  }
  if (AllAdsHandler* ads = AllAdsHandler::instance.Get()) {
    ads->Callbacks.setNextGameAdIndex = nullptr;
    ads->Callbacks.VideoWatchedSuccessfully = nullptr;
  }
}

// Runs from both OnCreate and OnStart, since either neighbour may not exist yet the first time. A
// second run just assigns the same callbacks again, and a loader that has already started keeps
// its addresses.
void AdManager::WireNeighbours() {
  if (XMLLoadHandler* loader = XMLLoadHandler::Instance.Get()) {
    // The category and the addresses are this component's scene values; the loader fetches with them.
    if (!loader->IsStarted()) {
      loader->Game_Category = Game_Category;
      loader->Game_Resolution = Game_Resolution;
      loader->AllCommonUrl = AllCommonUrl;
      loader->MenuAdUrl = MenuAdUrl;
    }
    loader->Callbacks.SetInitialAdIndex = [this](bool got) { SetInitialAdIndex(got); };
    loader->Callbacks.OpenMenuScene = [this](float wait, bool fromXml) { StartOpenMenuScene(wait, fromXml); };
    loader->Callbacks.SetCurrentMenuAdIndex = [this] { SetCurrentMenuAdIndex(); };
    loader->Callbacks.isWifi_OR_Data_Availble = [this] { return isWifi_OR_Data_Availble(); };
  }
  if (AllAdsHandler* ads = AllAdsHandler::instance.Get()) {
    ads->Callbacks.setNextGameAdIndex = [this] { setNextGameAdIndex(); };
    ads->Callbacks.VideoWatchedSuccessfully = [this](bool rewarded) { VideoWatchedSuccessfully(rewarded); };
  }
}

void AdManager::SetLoadingShown(bool shown) {
  if (kr::Object* o = Loading.Get()) o->SetActive(shown);
}

// A missing clip is an ordinary case and gets an info line. Without this check the player would be
// asked to open it and would log an error.
void AdManager::PlaySplashVideo() {
  const std::string path = GetEngine().Content().Root() + "/" + kSplashVideo;
  if (!GetEngine().Content().Exists(kSplashVideo)) {
    Log().Info(std::string(kLog) + "no start-up video at " + path);
    return;
  }
  if (auto* video = GetEngine().GetService<kr::Video>()) video->PlayFullScreen(path);
}

// ------------------------------------------------------------------ leaving the first scene

void AdManager::LoadFirstScene() {
  SetLoadingShown(false);
  // As long as the gift key is missing and there is a welcome page, this stops here without
  // starting the menu. With no page in the scene it carries on.
  if (!keys::IsGotWelcomeGift.Exists(PlayerPrefs(GetEngine()))) {
    if (FirstRunPage* welcome = welcomePage.Get()) {
      welcome->Open();
      return;
    }
  }
  if (IsMenuLoaded) return;
  SetLoadingShown(true);
  const std::vector<kr::TexturePtr>& pictures = Images().MenuAdTextures;
  // The hook's answer wins when it is set; otherwise only the first picture slot counts, even if a
  // later one is filled.
  const bool hasPicture = Hooks.HasMenuAdPicture ? Hooks.HasMenuAdPicture() : !pictures.empty() && pictures[0];
  const XMLLoadHandler* loader = XMLLoadHandler::Instance.Get();
  const bool xmlLoaded = loader && loader->IsXmlDataLoaded;
  // Waits only when there is no picture yet and one may still matter: the configuration has not
  // loaded, or it has and menu ads are not switched off for slot 0. A loaded configuration with 0
  // in that slot opens the menu without a wait.
  const float wait = !hasPicture && (!xmlLoaded || Config().MenuAdInPages[0] != 0) ? kMenuWaitSeconds : 0.f;
  StartOpenMenuScene(wait, false);
}

// Also called for loads this component did not ask for. A negative firstScene_ means OnStart has
// not run, and once IsMenuLoaded is set the welcome page is left alone.
void AdManager::OnSceneLoaded(int sceneIndex) {
  if (sceneIndex == kMenuSceneIndex) SetLoadingShown(false);
  if (firstScene_ < 0 || sceneIndex == firstScene_ || IsMenuLoaded) return;
  // A script or a tool took the player from the first scene before the terms were answered: the
  // page belongs to that scene's way out and does not stay over another scene. It opens again at
  // the next launch, since nothing was stored.
  FirstRunPage* welcome = welcomePage.Get();
  if (welcome && welcome->IsShowing()) {
    welcome->GetObject().SetActive(false);
    Log().Info(std::string(kLog) + "the first scene was left before the welcome page was answered; the page closes");
  }
}

void AdManager::StartOpenMenuScene(float waitTime, bool IsFromXml) { StartRoutine(OpenMenuScene(waitTime, IsFromXml)); }

// Several of these can be waiting at once: the timed one from LoadFirstScene and one the loader
// starts through its callback. The first to get past its wait sets IsMenuLoaded, and the others
// end at the check after theirs.
kr::Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  const double due = Now() + waitTime;
  // A script or a tool that loads another scene first has left the first scene its own way: the
  // wait ends with it, and the player is not taken from that scene to the menu.
  if (waitTime > 0) co_await kr::WaitUntil([this, due] { return Now() >= due || LeftFirstScene(); });
  if (IsMenuLoaded) co_return;
  if (LeftFirstScene()) {
    SetLoadingShown(false);
    Log().Info(std::string(kLog) + "the first scene was left before the menu was opened; the menu is not opened");
    co_return;
  }
  // Set before the switch is asked for, so another waiting routine cannot open the menu a second
  // time.
  IsMenuLoaded = true;
  Log().Info(std::string(kLog) + "opening the menu scene" + (IsFromXml ? " (the configuration is ready)" : ""));
  // The prepared menu switches once its build is complete; the overlay, with its bar, stays until
  // then (OnSceneLoaded). A script or tool that asked for another load meanwhile replaced the
  // prepared one: the menu then loads at the end of this frame, before anything is drawn.
  if (GetEngine().ReleaseScene(menuLoad_)) co_return;
  GetEngine().LoadScene(kMenuSceneIndex);
  SetLoadingShown(false);
}

// ------------------------------------------------------------------ page events

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int /*score*/) {
  // The guard keeps an exception from an ad call away from the page that reported the event. The
  // steps after the one that threw are skipped.
  GuardAdCall(Log(), "AdManager.RunActions", [&] {
    const CommonConfig& c = Config();
    switch (CurrentPage) {
      case PageType::Menu:
        MenuAdRule(0, IsMenuAdOpenedInMenu, false);
        // Slots 1 and 2 belong to the level selection and upgrade pages. Those pages only show an
        // ad, so it is requested here, one page ahead.
        if (PageOn(c, 1) || PageOn(c, 2)) RequestAd();
        RequestRewardVideo();
        WriteMarker(std::string(keys::MenuEvent.name));
        break;
      case PageType::LvlSelection:
        RequestRewardVideo();
        if (PageOn(c, 1)) Invoke(&AdManager::ShowAd, c.LsAdDelay);
        MenuAdRule(1, IsMenuAdOpenedInLvlSelection, false);
        WriteMarker(std::string(keys::LevelSelectionEvent.name));
        break;
      case PageType::Upgrade:
        RequestRewardVideo();
        // The upgrade page takes the level-selection delay; UpgradeAdDelay is not used.
        if (PageOn(c, 2)) Invoke(&AdManager::ShowAd, c.LsAdDelay);
        MenuAdRule(2, IsMenuAdOpenedInUpgrade, false);
        WriteMarker(std::string(keys::UpgradeEvent.name));
        break;
      case PageType::InGame:
        RequestRewardVideo();
        // The same idea for the end of a level: slots 3, 4 and 5 are shown by LC, PreLF and LF,
        // and one request during play serves whichever comes.
        if (PageOn(c, 3) || PageOn(c, 4) || PageOn(c, 5)) Invoke(&AdManager::RequestAd, c.AdCallDelay);
        WriteMarker(LevelMarker(keys::LevelStartEvent, keys::StartEvent, LvlNo));
        break;
      case PageType::LC:
        // The result is not used, so a prompt and an interstitial can both be scheduled for the
        // same level.
        CheckAndDisplayPopUp(LvlNo);
        if (PageOn(c, 3)) Invoke(&AdManager::ShowAd, c.LcAdDelay);
        break;
      case PageType::LF:
        if (PageOn(c, 5)) Invoke(&AdManager::ShowAd, c.LfAdDelay);
        break;
      case PageType::PreLF:
        if (PageOn(c, 4)) Invoke(&AdManager::ShowAd, c.PreLfAdDelay);
        break;
      case PageType::LCPage:
        WriteMarker(LevelMarker(keys::LevelCompleteEvent, keys::CompleteEvent, LvlNo));
        // True means once for as long as the flag stays set, whatever IsMenuAdOnlyOnce says. The
        // first three slots follow that setting.
        MenuAdRule(3, IsMenuAdOpenedInLC, true);
        break;
      case PageType::LFPage:
        WriteMarker(LevelMarker(keys::LevelFailEvent, keys::FailEvent, LvlNo));
        MenuAdRule(4, IsMenuAdOpenedInLF, true);
        break;
      case PageType::Requestad:
      case PageType::PLFToLF:
      case PageType::PLFToGame:
      case PageType::PauseReset:
        break;
    }
  });
}

// The flag is set only after the hook has been called, so a page visited before its picture
// arrived does not use up its one opening. Here 1 means on for every slot, unlike AdInPages, where
// slot i holds i + 1.
void AdManager::MenuAdRule(int slot, bool& flag, bool onlyOnceAlways) {
  if (Config().MenuAdInPages[slot] != 1 || flag) return;
  const std::vector<kr::TexturePtr>& pictures = Images().MenuAdTextures;
  if (CurrentMenuAdIndex < 0 || CurrentMenuAdIndex >= static_cast<int>(pictures.size())) return;
  const kr::TexturePtr& picture = pictures[CurrentMenuAdIndex];
  if (!picture || !Hooks.OpenMenuAd) return;
  Hooks.OpenMenuAd(picture);
  if (onlyOnceAlways || Config().IsMenuAdOnlyOnce == 1) flag = true;
}

// ------------------------------------------------------------------ interstitials

void AdManager::RequestAd() {
  if (!isWifi_OR_Data_Availble()) return;
  // Drops a request still waiting, so repeated calls leave at most one pending.
  CancelInvoke(&AdManager::RequestAdWithDelay);
  // With the last ad at 100, a delay of 30 and the clock at 110, the gap ends at 130 and the
  // request goes out 10 seconds from now, at 120.
  const double gapEnd = Config().LastAdShownTime + Config().AdDelay;
  const double now = Now();
  if (now < gapEnd) {
    // Half the remaining gap: the load is done before the next turn may show.
    Invoke(&AdManager::RequestAdWithDelay, (gapEnd - now) * 0.5);
  } else {
    RequestAdWithDelay();
  }
}

// Loads for the entry whose turn is next and does not move the rotation. Only the primary network
// and game ads are loaded ahead; the secondary code requests nothing here.
void AdManager::RequestAdWithDelay() {
  GuardAdCall(Log(), "AdManager.RequestAdWithDelay", [&] {
    SessionCount = StoredSessionCount();
    const CommonConfig& c = Config();
    if (SessionCount < c.AdsStartFromSession) return;
    const std::vector<int>& rotation = c.RotationAdsList;
    if (AdIndexAtRAdsList < 0 || AdIndexAtRAdsList >= static_cast<int>(rotation.size())) return;
    const int code = rotation[AdIndexAtRAdsList];
    if (code == kPrimary) {
      if (AllAdsHandler* ads = AllAdsHandler::instance.Get()) ads->RequestPrimaryInterstitial();
    } else if (code == kGameAd && !c.GameAdsVidoLinkList.empty()) {
      if (Hooks.LoadGameAd) Hooks.LoadGameAd();
    }
  });
}

// Shows the entry whose turn it is, if every limit allows it: the session number, the start delay,
// a valid index and the gap since the last turn. A refused call changes neither the index nor the
// time, so the same entry is tried next time.
void AdManager::ShowAd() {
  GuardAdCall(Log(), "AdManager.ShowAd", [&] {
    SessionCount = StoredSessionCount();
    CommonConfig& c = Config();
    if (SessionCount < c.AdsStartFromSession) return;
    const double now = Now();
    // The start delay applies to the first session alone: with a delay of 60, a call at 45 s shows
    // nothing in session 1 but may go on in session 2.
    if (SessionCount == 1 && now < c.AdStartdelay) return;
    const std::vector<int>& rotation = c.RotationAdsList;
    // An index past the end (the list was shortened by a later read) counts like a negative one.
    if (AdIndexAtRAdsList < 0 || AdIndexAtRAdsList >= static_cast<int>(rotation.size())) return;
    if (now < c.LastAdShownTime + c.AdDelay) return;
    const int code = rotation[AdIndexAtRAdsList];
    AllAdsHandler* ads = AllAdsHandler::instance.Get();
    if (ads) {
      if (code == kPrimary) ads->ShowPrimaryInterstitial();
      else if (code == kSecondary) ads->ShowSecondaryAd();
      else if (code == kGameAd) ads->ShowGameAd();
    }
    Log().Info(std::string(kLog) + "interstitial turn " + std::to_string(AdIndexAtRAdsList) + " (code " +
               std::to_string(code) + ")");
    // The turn is spent and the gap starts again whether or not the network had an ad to show, and
    // even without an AllAdsHandler. An exception from the show call skips both steps.
    c.LastAdShownTime = static_cast<float>(now);
    setNextInterstitialAdIndex();
  });
}

void AdManager::RequestRewardVideo() {
  GuardAdCall(Log(), "AdManager.RequestRewardVideo", [&] {
    AllAdsHandler* ads = AllAdsHandler::instance.Get();
    if (!ads) return;
    // Asks once per matching entry, so a list of 2, 3, 2 makes two requests to the primary
    // network.
    for (int code : Config().RotationVideoAdsList)
      if (code == kPrimary) ads->RequestPrimaryRewardedVideo();
  });
}

// ------------------------------------------------------------------ rotations

void AdManager::SetInitialAdIndex(bool IsGotXmlData) {
  GuardAdCall(Log(), "AdManager.SetInitialAdIndex", [&] {
    // The indexes are reset before the handler is looked up, so this happens even when there is no
    // handler.
    AdIndexAtRAdsList = 0;
    AdIndexAtVideoRAdsList = 0;
    GameAdIndex = 0;
    AllAdsHandler* ads = AllAdsHandler::instance.Get();
    if (!ads) return;
    ads->IsEnableSecondaryInterstitial = Contains(Config().RotationAdsList, kSecondary);
    ads->IsEnableSecondaryReward = Contains(Config().RotationVideoAdsList, kSecondary);
    // Needs both a loaded configuration and a rotation that lists the secondary network, so a
    // network that is not used is not started from here.
    if (IsGotXmlData && (ads->IsEnableSecondaryInterstitial || ads->IsEnableSecondaryReward)) ads->InitSecondaryNetwork();
  });
}

// The list size is read at each step, so a configuration loaded in between takes effect here.
void AdManager::setNextInterstitialAdIndex() { Advance(AdIndexAtRAdsList, Config().RotationAdsList.size()); }
void AdManager::setNextVideoAdIndex() { Advance(AdIndexAtVideoRAdsList, Config().RotationVideoAdsList.size()); }
void AdManager::setNextGameAdIndex() { Advance(GameAdIndex, Config().GameAdsVidoLinkList.size()); }

// Moves to the next slot that has a picture, wrapping round. With pictures in slots 0 and 2 of
// three, the index goes 0, 2, 0; with a single picture it comes back to the same slot.
void AdManager::SetCurrentMenuAdIndex() {
  const std::vector<kr::TexturePtr>& pictures = Images().MenuAdTextures;
  // The loop below ends only if some slot is filled, so this check has to stay ahead of it.
  if (std::none_of(pictures.begin(), pictures.end(), [](const kr::TexturePtr& p) { return p != nullptr; })) return;
  const int n = static_cast<int>(pictures.size());
  int i = CurrentMenuAdIndex;
  do {
    i = i + 1 >= n ? 0 : i + 1;
  } while (!pictures[i]);
  CurrentMenuAdIndex = i;
}

bool AdManager::isWifi_OR_Data_Availble() {
  kr::Net* net = GetEngine().GetService<kr::Net>();
  // Without a network service the game counts as offline, so RequestAd does nothing.
  if (!net) return false;
  const kr::Reachability r = net->GetReachability();
  return r == kr::Reachability::LocalArea || r == kr::Reachability::CarrierData;
}

// ------------------------------------------------------------------ prompts

PromptConditions AdManager::PromptsFor(int LvlNo) {
  // Collects the connection, the stored answers and the configured levels in one struct; the rules
  // that choose a prompt get their input from it and are not written here.
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const CommonConfig& c = Config();
  PromptConditions p;
  p.level = LvlNo;
  p.online = isWifi_OR_Data_Availble();
  p.IsAppReviewOn = c.IsAppReviewOn;
  p.isRated = keys::IsRated.Get(prefs);
  p.isShared = keys::IsFBShared.Get(prefs);
  p.rateLevels = c.RatingPopInLevels;
  p.shareLevels = c.SharingPopInLevels;
  return p;
}

// True means a prompt has been scheduled, not that it is already on screen: it opens after
// PopUpDelayTime.
bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  switch (LevelCompletePrompt(PromptsFor(LvlNo))) {
    case PromptKind::Rate: Invoke(&AdManager::ShowRatePopUp, PopUpDelayTime); return true;
    case PromptKind::Share: Invoke(&AdManager::ShowSharePopUp, PopUpDelayTime); return true;
    case PromptKind::None: break;
  }
  return false;
}

void AdManager::ShowRatePopWithCallback(int LvlNo, RatePopupCallback SuccessCallback) {
  // Stored before the check, because a check that opens no prompt completes the callback at once.
  // A callback still waiting from an earlier call is replaced without being called.
  RateSuccessEvent = std::move(SuccessCallback);
  CheckAndDisplayRatePopUp(LvlNo);
}

bool AdManager::CheckAndDisplayRatePopUp(int LvlNo) {
  if (RatingRequestOpensPrompt(PromptsFor(LvlNo))) {
    Invoke(&AdManager::ShowRatePopUp, PopUpDelayTime);
    return true;
  }
  // No prompt will open, so whoever waits for the answer is released now.
  RatePopupCheckDone();
  return false;
}

void AdManager::RatePopupCheckDone() {
  // Cleared before the call: the callback may ask for the next prompt.
  RatePopupCallback done = std::move(RateSuccessEvent);
  // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
  RateSuccessEvent = nullptr;
  if (done) done();
}

void AdManager::ShowRatePopUp() {
  if (Hooks.OpenRatePopUp) Hooks.OpenRatePopUp();
}

void AdManager::ShowSharePopUp() {
  if (Hooks.OpenSharePopUp) Hooks.OpenSharePopUp();
}

// Static, so it works through the current instance and does nothing when there is none. Registered
// objects that have since been destroyed come back null and are skipped.
void AdManager::CloseAllactivepopups() {
  AdManager* self = instance.Get();
  if (!self) return;
  kr::Object* rate = self->Hooks.RatePopUpObject ? self->Hooks.RatePopUpObject() : nullptr;
  for (const kr::Ref<kr::Object>& ref : self->Allpopups) {
    kr::Object* popup = ref.Get();
    if (!popup) continue;
    if (popup->ActiveInHierarchy()) popup->SetActive(false);
    // Closing the rate prompt completes a rate callback waiting for it, showing or not.
    if (popup == rate && self->Hooks.CloseRatePopUp) self->Hooks.CloseRatePopUp();
  }
}

bool AdManager::Checkanyactivepopupmethod() {
  const AdManager* self = instance.Get();
  if (!self) return false;
  return std::any_of(self->Allpopups.begin(), self->Allpopups.end(),
                     [](const kr::Ref<kr::Object>& p) { return p.Get() && p.Get()->ActiveInHierarchy(); });
}

void AdManager::ShowSocialBtns() {
  if (Hooks.OpenSocialBtns) Hooks.OpenSocialBtns();
}
void AdManager::HideSocialBtns() {
  if (Hooks.CloseSocialBtns) Hooks.CloseSocialBtns();
}
void AdManager::ShowLCMoreGames() {
  if (Hooks.OpenMoreGames) Hooks.OpenMoreGames();
}
void AdManager::HideLCMoreGames() {
  if (Hooks.CloseMoreGames) Hooks.CloseMoreGames();
}

void AdManager::GoToPush() { GetEngine().LoadScene("PushController"); }

KR_REGISTER_COMPONENT(AdManager) {
  KR_FIELD(Loading).Required();
  KR_FIELDS(Game_Category, Game_Resolution, AllCommonUrl, MenuAdUrl, IsMenuLoaded, SessionCount,
            AdIndexAtRAdsList, AdIndexAtVideoRAdsList, GameAdIndex, CurrentMenuAdIndex, IsMenuAdOpenedInMenu,
            IsMenuAdOpenedInLvlSelection, IsMenuAdOpenedInUpgrade, IsMenuAdOpenedInLC, IsMenuAdOpenedInLF,
            IsMenuadloaded, PopUpDelayTime, Sessionpopupopened);
  KR_REQUIRED_FIELDS(Canvasobj, welcomePage);
  KR_OP(RunActions);
// Turns one name into both the script property and the CommonConfig field behind it, so the two
// cannot drift apart. It relies on `t` from the registration around it and is undefined again
// after the list.
#define KR_AD_CONFIG_VALUE(name) \
  t.Property(#name, &AdManager::ConfigValue<&CommonConfig::name>, &AdManager::SetConfigValue<&CommonConfig::name>)
  KR_AD_CONFIG_VALUE(AdsStartFromSession);
  KR_AD_CONFIG_VALUE(AdDelay);
  KR_AD_CONFIG_VALUE(AdStartdelay);
  KR_AD_CONFIG_VALUE(LastAdShownTime);
  KR_AD_CONFIG_VALUE(LcAdDelay);
  KR_AD_CONFIG_VALUE(LfAdDelay);
  KR_AD_CONFIG_VALUE(PreLfAdDelay);
  KR_AD_CONFIG_VALUE(LsAdDelay);
  KR_AD_CONFIG_VALUE(UpgradeAdDelay);
  KR_AD_CONFIG_VALUE(AdCallDelay);
  KR_AD_CONFIG_VALUE(RotationAdsList);
  KR_AD_CONFIG_VALUE(RotationVideoAdsList);
  KR_AD_CONFIG_VALUE(MiniGameAdsDownloadedIndexList);
  KR_AD_CONFIG_VALUE(IsMenuAdOnlyOnce);
  KR_AD_CONFIG_VALUE(IsAppReviewOn);
  KR_AD_CONFIG_VALUE(RatingPopInLevels);
  KR_AD_CONFIG_VALUE(SharingPopInLevels);
  KR_AD_CONFIG_VALUE(IsMoreGamesOn);
#undef KR_AD_CONFIG_VALUE
  KR_OPS(LoadFirstScene, SetInitialAdIndex, setNextInterstitialAdIndex, setNextVideoAdIndex,
         setNextGameAdIndex, RequestAd, RequestAdWithDelay, ShowAd, RequestRewardVideo, SetCurrentMenuAdIndex,
         isWifi_OR_Data_Availble, CheckAndDisplayPopUp, CheckAndDisplayRatePopUp, RatePopupCheckDone,
         ShowRatePopWithCallback, ShowRatePopUp, ShowSharePopUp, ShowSocialBtns, HideSocialBtns,
         ShowLCMoreGames, HideLCMoreGames, GoToPush);
  // Adds further operations to the same type description, so it has to run inside this block,
  // where `t` exists.
  AdManager::RegisterRewardOps(t);
}

// The pop-up registry, as Static.AdManager.CloseAllactivepopups().
KR_SCRIPT_STATIC_OP("AdManager.CloseAllactivepopups", AdManager::CloseAllactivepopups);
// Registered apart from the component because the method is static: a script can call it without
// holding an AdManager, and it answers false when there is no instance.
KR_SCRIPT_STATIC_OP("AdManager.Checkanyactivepopupmethod", AdManager::Checkanyactivepopupmethod);

}  // namespace kickramp
