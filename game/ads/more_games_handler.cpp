/*
 * Shows the more-games page with one tile at a time, moving to the next on each opening. Wire
 * gives the configuration loader and the ad manager the callbacks through which they build, open
 * and close the page. CreateMGList puts the pictures on the tiles and sets MgListCount, which Open
 * uses to wrap the position it keeps in the preferences.
 */
#include "game/ads/more_games_handler.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/ui/raw_image.h"
#include "game/ads/ad_error_log.h"
#include "game/ads/ad_manager.h"
#include "game/config/xml_load_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

void MoreGamesHandler::OnCreate() {
  // Cleared before Wire, so the loader's query answers false until CreateMGList has run.
  IsCreatedMGList = false;
  Wire();
  GetObject().SetActive(false);
}

void MoreGamesHandler::OnStart() { Wire(); }

// Runs from OnCreate and again from OnStart: a loader or ad manager missing the first time can get
// its callbacks the second time, and setting them twice only replaces them.
void MoreGamesHandler::Wire() {
  if (XMLLoadHandler* loader = XMLLoadHandler::Instance.Get()) {
    loader->Callbacks.IsCreatedMGList = [this] { return IsCreatedMGList; };
    loader->Callbacks.CreateMGList = [this](int count) { CreateMGList(count); };
  }
  if (AdManager* ads = AdManager::instance.Get()) {
    ads->Hooks.OpenMoreGames = [this] { Open(); };
    ads->Hooks.CloseMoreGames = [this] { Close(); };
  }
}

// The callbacks capture this and must not outlive it.
void MoreGamesHandler::OnDestroy() {
  if (XMLLoadHandler* loader = XMLLoadHandler::Instance.Get()) {
    loader->Callbacks.IsCreatedMGList = nullptr;
    loader->Callbacks.CreateMGList = nullptr;
  }
  if (AdManager* ads = AdManager::instance.Get()) {
    ads->Hooks.OpenMoreGames = nullptr;
    ads->Hooks.CloseMoreGames = nullptr;
  }
}

void MoreGamesHandler::CreateMGList(int count) {
  MgListCount = count;
  IsCreatedMGList = true;
  const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
  if (!config) return;
  const std::vector<kr::TexturePtr>& pictures = config->Images.MgImgList;
  // Stops at the shorter list: with 6 pictures and 4 tiles, only the first 4 pictures are used.
  for (std::size_t i = 0; i < pictures.size() && i < MGList.size(); ++i) {
    kr::Object* tile = MGList[i].Get();
    if (!tile) continue;
    if (auto* raw = tile->GetComponentInChildren<kr::RawImage>(true)) raw->SetTexture(pictures[i]);
  }
  Log().Info("ads: more-games list built with " + std::to_string(count) + " entries");
}

void MoreGamesHandler::Open() {
  GuardAdCall(Log(), "MoreGamesHandler.Open", [&] {
    const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
    if (!config || config->Images.MgImgList.empty()) {
      Log().Info("ads: no more-games entry; the list does not open");
      return;
    }
    GetObject().SetActive(true);
    // All tiles go off first, so the one from the last opening does not stay beside the new one.
    for (const kr::Ref<kr::Object>& t : MGList)
      if (kr::Object* tile = t.Get()) tile->SetActive(false);
    kr::Prefs& prefs = PlayerPrefs(GetEngine());
    int n = keys::LastShownMGIndex.Get(prefs) + 1;
    // With 4 entries, a stored 2 gives 3, and a stored 3 gives 4, which wraps to 0. The wrap also
    // covers a list that has become shorter since the position was stored.
    if (n >= MgListCount || n < 0) n = 0;
    if (n < static_cast<int>(MGList.size()))
      if (kr::Object* tile = MGList[static_cast<std::size_t>(n)].Get()) tile->SetActive(true);
    keys::LastShownMGIndex.Set(prefs, n);
  });
}

void MoreGamesHandler::Close() { GetObject().SetActive(false); }

bool MoreGamesHandler::IsOpen() const { return GetObject().ActiveInHierarchy(); }

// The index counts from 0 and is checked against the links rather than the tiles, since a tile may
// have no configured link.
void MoreGamesHandler::MGBtnClick(int index) {
  GuardAdCall(Log(), "MoreGamesHandler.MGBtnClick", [&] {
    const XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
    const std::vector<std::string>* links = config ? &config->MenuAds.MgLinkToList : nullptr;
    if (!links || index < 0 || index >= static_cast<int>(links->size()) || (*links)[index].empty()) {
      Log().Info("ads: more-games entry " + std::to_string(index + 1) + " has no store link");
      return;
    }
    if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink((*links)[index]);
  });
}

KR_REGISTER_COMPONENT(MoreGamesHandler) {
  KR_FIELDS(MGList, IsCreatedMGList, MgListCount);
  KR_OPS(CreateMGList, Open, Close, MGBtnClick, IsOpen);
}

}  // namespace kickramp
