/*
 * Drives the remote configuration from address to applied values. The addresses are fixed at
 * creation; each file's routine then fetches its document, keeps it alive in a member and hands
 * its root element to a reader, and the downloads start from what was read. Routines share Common,
 * MenuAds and Images, so they copy addresses before waiting and check picture indexes again
 * afterwards. Consumers are reached through optional callbacks, each tested before it is called.
 */
#include "game/config/xml_load_handler.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "game/config/common_config_reader.h"
#include "game/config/config_addresses.h"
#include "game/config/menu_ad_config_reader.h"
#include "game/config/video_file_cache.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

namespace {

constexpr const char* kLog = "config: ";

// Without a net service the result is a default request, which the callers treat like any failed
// fetch. `dest` matters only for the File kind.
kr::WebRequest Request(kr::Engine& engine, kr::WebRequestKind kind, const std::string& url, const std::string& dest = {}) {
  kr::Net* net = engine.GetService<kr::Net>();
  if (!net) {
    engine.Log().Info(std::string(kLog) + "GET " + url + ": no net service is installed");
    return {};
  }
  switch (kind) {
    case kr::WebRequestKind::Text: return net->GetText(url);
    case kr::WebRequestKind::Image: return net->GetImage(url);
    case kr::WebRequestKind::File: return net->Download(url, dest);
    case kr::WebRequestKind::Bytes: break;
  }
  return net->GetBytes(url);
}

// A request that was never made has no error text of its own, so the message is built from the
// address instead.
std::string Failure(const kr::WebRequest& r, const std::string& url) {
  return r.Valid() ? r.Error() : "GET " + url + ": not requested";
}

}  // namespace

void XMLLoadHandler::OnCreate() {
  if (!DataHandlerRef) {
    // A DataHandler already on the object is reused, and one is added only when there is none. A
    // reference set beforehand is left alone.
    DataHandler* d = GetObject().GetComponent<DataHandler>();
    DataHandlerRef = d ? d : GetObject().AddComponent<DataHandler>();
  }
  // DataHandler reads the same settings and reports their faults.
  const ConfigAddresses a = ConfigAddresses::FromSettings(GetEngine().GetSettings(), GetEngine().GetPaths(), nullptr);
  // Both addresses must be in place before OnStart, whose routines read them.
  AllCommonUrl = a.AllCommonUrl();
  MenuAdUrl = a.MenuAdUrl(Game_Category);
}

void XMLLoadHandler::OnStart() {
  IsXmlDataLoaded = false;
  StartRoutine(LoadAllCommonXMLNew());
  StartRoutine(LoadMenuAdXML());
}

std::string XMLLoadHandler::DataDir() const { return GetEngine().GetPaths().data; }

std::string XMLLoadHandler::AppId() { return ApplicationId(GetEngine()); }

bool XMLLoadHandler::NetworkAvailable() {
  // The callback, when set, decides alone; the net service is asked only in its absence.
  if (Callbacks.isWifi_OR_Data_Availble) return Callbacks.isWifi_OR_Data_Availble();
  kr::Net* net = GetEngine().GetService<kr::Net>();
  if (!net) return false;
  const kr::Reachability r = net->GetReachability();
  return r == kr::Reachability::LocalArea || r == kr::Reachability::CarrierData;
}

// Called from two places with different expectations: the common file's read passes 0, the arrival
// of the first menu-ad picture passes 1. Slot 0 has a single value, so at most one of the two
// matches it. An unset IsWelcomePageShowing counts as not showing.
void XMLLoadHandler::OpenMenuIfReady(int slot0) {
  if (!Callbacks.OpenMenuScene) return;
  if (Callbacks.IsWelcomePageShowing && Callbacks.IsWelcomePageShowing()) return;
  if (!keys::IsGotWelcomeGift.Get(PlayerPrefs(GetEngine()))) return;
  if (Common.MenuAdInPages[0] != slot0) return;
  Callbacks.OpenMenuScene(0, true);
}

// ------------------------------------------------------------------ common file

kr::Routine XMLLoadHandler::LoadAllCommonXMLNew() {
  co_await kr::NextFrame();
  DataHandler* data = DataHandlerRef.Get();
  if (!data) {
    Log().Warning(std::string(kLog) + GetObject().Path() + " has no DataHandler; the common file is not fetched");
    co_return;
  }
  const LoadDataResult result = co_await data->LoadData(AllCommonUrl, false);
  if (result.error) {
    // A broken per-app file merges nothing: the built-in rotations are in force and restart, which
    // starts the secondary network when they use it.
    if (result.appFileUnreadable && Callbacks.SetInitialAdIndex) Callbacks.SetInitialAdIndex(true);
    co_return;
  }
  if (!result.document) {
    if (Callbacks.SetInitialAdIndex) Callbacks.SetInitialAdIndex(true);
    co_return;
  }
  // pugixml nodes are plain handles into their document, so the document has to be held for as
  // long as MainNode is used.
  commonDoc_ = result.document;
  MainNode = commonDoc_->child("GameData");
  ReadAllCommonXmlData();
}

void XMLLoadHandler::ReadAllCommonXmlData() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const std::string dir = DataDir();
  // The steps borrow the locals prefs and dir by reference, so they may only be called while this
  // method runs.
  CommonReadSteps steps;
  steps.MenuSceneCheck = [this] { OpenMenuIfReady(0); };
  steps.RestartRotations = [this] {
    if (Callbacks.SetInitialAdIndex) Callbacks.SetInitialAdIndex(true);
  };
  steps.VideoFileName = [this, &prefs, &dir](VideoAdKind kind, int n, const std::string& value) {
    const NumberedStringKey& key = kind == VideoAdKind::Game ? keys::GameVideoFileName : keys::MiniGameVideoFileName;
    std::string warning;
    const bool stored = StoreVideoFileName(prefs, dir, key, n, value, warning);
    if (!warning.empty()) Log().Warning(kLog + AllCommonUrl + ": " + key.Name(n) + ": " + warning);
    // Entry numbers start at 1 in the store and at 0 in the lists, hence n - 1. Names of the Game
    // kind are only stored here; no download is started for them.
    if (stored && kind == VideoAdKind::MiniGame) StartRoutine(DownloadVideo(n - 1));
  };
  steps.Warning = [this](const std::string& message) { Log().Warning(kLog + message); };
  if (std::optional<ConfigError> e = ReadCommonConfig(MainNode, AllCommonUrl, Common, steps)) {
    Log().Warning(kLog + e->Describe() + "; the read stopped there and the values before it stay");
    return;
  }
  IsXmlDataLoaded = true;
  Log().Info(std::string(kLog) + "common file " + AllCommonUrl + " applied");
}

// Reads the name back from the store rather than taking it as a parameter: index 0 looks up entry
// 1. An index enters MiniGameAdsDownloadedIndexList only when the file is already there or its
// download has succeeded.
kr::Routine XMLLoadHandler::DownloadVideo(int MiniGameAdIndex) {
  const std::string name = keys::MiniGameVideoFileName.Get(PlayerPrefs(GetEngine()), MiniGameAdIndex + 1);
  if (!IsPlainFileName(name)) {
    Log().Warning(kLog + keys::MiniGameVideoFileName.Name(MiniGameAdIndex + 1) + " \"" + name +
                  "\" is not a plain file name; the video is not fetched");
    co_return;
  }
  const std::string dir = DataDir();
  const std::string path = VideoFilePath(dir, name);
  std::error_code ec;
  // A file kept from an earlier run counts as downloaded, with no request and no need for an
  // address.
  if (std::filesystem::is_regular_file(path, ec)) {
    Common.MiniGameAdsDownloadedIndexList.push_back(MiniGameAdIndex);
    co_return;
  }
  const auto& links = Common.MiniGameAdsVidoLinkList;
  // A file name can be configured for an entry that has no link, so the index is checked against
  // the link list before it is used.
  if (MiniGameAdIndex < 0 || MiniGameAdIndex >= static_cast<int>(links.size()) || links[MiniGameAdIndex].empty()) {
    Log().Info(kLog + std::string("mini-game video ") + std::to_string(MiniGameAdIndex + 1) + " has no address");
    co_return;
  }
  // Copied because the list may change while the download is awaited.
  const std::string url = links[MiniGameAdIndex];
  kr::Paths::EnsureDir(dir);
  kr::WebRequest r = co_await Request(GetEngine(), kr::WebRequestKind::File, url, path);
  if (!r.Succeeded()) {
    Log().Info(kLog + Failure(r, url) + "; fetched again on the next start");
    co_return;
  }
  Common.MiniGameAdsDownloadedIndexList.push_back(MiniGameAdIndex);
}

// ------------------------------------------------------------------ menu-ad file

kr::Routine XMLLoadHandler::LoadMenuAdXML() {
  if (!NetworkAvailable()) {
    Log().Info(std::string(kLog) + "no network is reachable; the menu-ad file is not requested in this run");
    co_return;
  }
  kr::WebRequest r = co_await Request(GetEngine(), kr::WebRequestKind::Text, MenuAdUrl);
  if (!r.Succeeded()) {
    Log().Info(kLog + Failure(r, MenuAdUrl));
    co_return;
  }
  auto doc = std::make_shared<pugi::xml_document>();
  // load_buffer parses a private copy of the text, so the document does not depend on the request
  // staying alive.
  const pugi::xml_parse_result parsed = doc->load_buffer(r.Text().data(), r.Text().size());
  if (!parsed) {
    Log().Warning(kLog + MenuAdUrl + ": is not well-formed XML: " + parsed.description() + " at byte " +
                  std::to_string(parsed.offset));
    co_return;
  }
  // The document is replaced only after a successful parse, and the root node is taken again at
  // once because the old handle belongs to the old document.
  menuAdDoc_ = std::move(doc);
  MainMenuAdNode = menuAdDoc_->child("games");
  ReadMenuAdXmlData();
}

void XMLLoadHandler::ReadMenuAdXmlData() {
  // Cleared before the read, so a read that fails leaves no picture slots that could be matched to
  // the wrong ads.
  Images.MenuAdTextures.clear();
  const auto warn = [this](const std::string& message) { Log().Warning(kLog + message); };
  if (std::optional<ConfigError> e = ReadMenuAdConfig(MainMenuAdNode, MenuAdUrl, AppId(), Game_Resolution, MenuAds, warn)) {
    Log().Warning(kLog + e->Describe() + "; no menu ad, more-games entry or link is taken from it in this run");
    return;
  }
  if (MenuAds.HasMoreGames) {
    MoreGamesNode = MainMenuAdNode.child("moregames");
    // The null slots must exist before the first download starts, since DownloadImg returns at
    // once for an index outside this list.
    Images.MgImgList.assign(MenuAds.MgImgLinkList.size(), nullptr);
    if (!MenuAds.MgImgLinkList.empty()) {
      StartRoutine(DownloadImg(MenuAds.MgImgLinkList[0], 0));
    } else {
      Log().Info(kLog + MenuAdUrl + ": \"moregames\" names no picture; the more-games list is not built");
    }
  }
  Images.MenuAdTextures.assign(MenuAds.MenuAdImgLink.size(), nullptr);
  // Slot 0 is the gate: when it has no picture address, no menu-ad picture is fetched, even if
  // later slots have one.
  if (!MenuAds.MenuAdImgLink.empty() && !MenuAds.MenuAdImgLink[0].empty()) StartRoutine(LoadMenuAd(0));
}

kr::Routine XMLLoadHandler::LoadMenuAd(int Index) {
  if (Index < 0 || Index >= static_cast<int>(MenuAds.MenuAdImgLink.size())) co_return;
  const std::string url = MenuAds.MenuAdImgLink[Index];
  if (url.empty()) co_return;
  kr::WebRequest r = co_await Request(GetEngine(), kr::WebRequestKind::Image, url);
  if (!r.Succeeded()) {
    Log().Info(kLog + Failure(r, url) + (Index == 0 ? "; no other menu ad is fetched in this run" : ""));
    co_return;
  }
  // The slot list may have been cleared or resized during the wait, so the index is checked a
  // second time.
  if (Index >= static_cast<int>(Images.MenuAdTextures.size())) co_return;
  Images.MenuAdTextures[Index] = r.Image();
  // Only the first picture goes on to inform the consumers and start the rest; without this return
  // every later picture would start them all again.
  if (Index != 0) co_return;
  if (Callbacks.SetMenuAdImgNew) Callbacks.SetMenuAdImgNew(r.Image());
  if (Callbacks.SetCurrentMenuAdIndex) Callbacks.SetCurrentMenuAdIndex();
  // The picture and index are handed over first, so they are set by the time the menu may open.
  OpenMenuIfReady(1);
  for (int i = 1; i < static_cast<int>(MenuAds.MenuAdImgLink.size()); ++i) StartRoutine(LoadMenuAd(i));
}

// The address is taken by value so that the routine owns it across the wait, whatever happens to
// the list it came from.
kr::Routine XMLLoadHandler::DownloadImg(std::string url, int Index) {
  if (Index < 0 || Index >= static_cast<int>(Images.MgImgList.size())) co_return;
  // With addresses A, B, A, entry 2 finds entry 0 and shares its picture. Had the fetch for entry
  // 0 failed, its slot would be null, and entry 2 would request A itself.
  const int k = IsFoundMGLink(Index);
  NextMGIndex = Index + 1;
  if (k != -1) {
    Images.MgImgList[Index] = Images.MgImgList[k];
  } else if (url.empty()) {
    Log().Info(kLog + std::string("more-games entry ") + std::to_string(Index + 1) + " has no picture address");
  } else {
    kr::WebRequest r = co_await Request(GetEngine(), kr::WebRequestKind::Image, url);
    if (r.Succeeded() && Index < static_cast<int>(Images.MgImgList.size())) {
      Images.MgImgList[Index] = r.Image();
    } else if (!r.Succeeded()) {
      Log().Info(kLog + Failure(r, url) + "; the entry stays without a picture");
    }
  }
  // The chain runs over every picture slot (one per picture address), so a missing store link
  // neither ends it early nor keeps the list from being built. `next` is this link's own:
  // NextMGIndex has moved on once the next link started, and only the last link builds the list.
  const int next = Index + 1;
  const int count = static_cast<int>(Images.MgImgList.size());
  if (next < count) {
    StartRoutine(DownloadImg(MenuAds.MgImgLinkList[next], next));
    co_return;
  }
  // An unset IsCreatedMGList counts as not built. The count passed on includes entries whose
  // picture is missing, so the receiver has to expect null slots.
  const bool built = Callbacks.IsCreatedMGList && Callbacks.IsCreatedMGList();
  if (!built && Callbacks.CreateMGList) Callbacks.CreateMGList(count);
}

// The qualified name is needed: an unqualified call would find this member instead of the free
// function.
bool XMLLoadHandler::IsFoundInList(std::string Url) { return kickramp::IsFoundInList(AppId(), MenuAds.MenuAdLinkTo, Url); }

// The picture itself must be present, not just an equal address, so entries that failed or are
// still to come do not match. Entries with an empty address never get a picture and so never match
// each other.
int XMLLoadHandler::IsFoundMGLink(int Index) {
  const auto& urls = MenuAds.MgImgLinkList;
  if (Index < 0 || Index >= static_cast<int>(urls.size())) return -1;
  const int present = static_cast<int>(std::min(urls.size(), Images.MgImgList.size()));
  for (int j = 0; j < present; ++j)
    if (j != Index && Images.MgImgList[j] && urls[j] == urls[Index]) return j;
  return -1;
}

KR_REGISTER_COMPONENT(XMLLoadHandler) {
  KR_FIELDS(IsXmlDataLoaded, DataHandlerRef, NextMGIndex, Game_Category, Game_Resolution);
  KR_OPS(ReadAllCommonXmlData, ReadMenuAdXmlData, IsFoundInList, IsFoundMGLink);
}

}  // namespace kickramp
