#include "game/config/common_config_reader.h"

#include <algorithm>
#include <array>
#include <vector>

#include "game/config/element_reader.h"
#include "game/config/media_url.h"

namespace kickramp {

namespace {

constexpr int kThirdNetworkCode = 4;
constexpr int kVideoAdsPerList = 3;

void Call(const std::function<void()>& f) {
  if (f) f();
}

std::vector<int> WithoutThirdNetwork(std::vector<int> rotation) {
  rotation.erase(std::remove(rotation.begin(), rotation.end(), kThirdNetworkCode), rotation.end());
  return rotation;
}

// Writes `values` over the slots from slot 0; slots beyond the list keep theirs. False when the
// list has more entries than there are slots (every slot is written first).
template <std::size_t N>
bool WriteSlots(const std::vector<int>& values, std::array<int, N>& slots) {
  std::copy_n(values.begin(), std::min(values.size(), N), slots.begin());
  return values.size() <= N;
}

std::string TooLong(std::size_t entries, std::size_t slots) {
  return "has " + std::to_string(entries) + " entries for " + std::to_string(slots) + " page slots";
}

// "video"N, "videoLink"N and "FileName"N of one video element (step 3 of the common file). Entry N
// keeps slot N - 1 of both lists whatever it lacks: a missing video or store link is an empty
// string, so entry N's store link is always entry N's. The lists run to the last entry that names
// any of the three.
void ReadVideoAds(pugi::xml_node gameData, const char* element, VideoAdKind kind, const std::string& fileUrl,
                  std::vector<std::string>& videos, std::vector<std::string>& links, const CommonReadSteps& steps) {
  videos.clear();
  links.clear();
  const pugi::xml_node node = gameData.child(element);
  if (!node) return;
  int count = 0;
  for (int n = 1; n <= kVideoAdsPerList; ++n)
    for (const char* prefix : {"video", "videoLink", "FileName"})
      if (node.attribute((prefix + std::to_string(n)).c_str())) count = n;
  for (int n = 1; n <= count; ++n) {
    const std::string name = "video" + std::to_string(n);
    std::string video;
    if (const pugi::xml_attribute a = node.attribute(name.c_str())) {
      std::string why;
      video = ResolveMediaUrl(fileUrl, a.value(), why);
      if (!why.empty() && steps.Warning)
        steps.Warning(fileUrl + ": element \"" + element + "\" attribute \"" + name + "\" \"" + a.value() +
                      "\" is not used: " + why);
    }
    videos.push_back(std::move(video));
    const pugi::xml_attribute link = node.attribute(("videoLink" + std::to_string(n)).c_str());
    links.push_back(link ? link.value() : "");
  }
  for (int n = 1; n <= count; ++n)
    if (const pugi::xml_attribute a = node.attribute(("FileName" + std::to_string(n)).c_str()))
      if (steps.VideoFileName) steps.VideoFileName(kind, n, a.value());
}

// The third network's switch and identifiers, the secondary network's game identifier.
std::optional<ConfigError> ReadAdNetworks(pugi::xml_node gameData, const std::string& fileUrl, CommonConfig& c) {
  {
    ElementReader e(fileUrl, gameData, "FBAds");
    if (!e.Present()) {
      c.IsThirdNetworkOn = 0;
    } else {
      if (!e.Int("On", c.IsThirdNetworkOn)) return e.Error();
      if (c.IsThirdNetworkOn == 1 && (!e.String("Normal", c.ThirdInterstitialID) || !e.String("Rewarded", c.ThirdRewardedID)))
        return e.Error();
    }
  }
  {
    // Only the first "UnityAds" counts: a per-app identifier appended after the file's own one is
    // therefore ignored.
    ElementReader e(fileUrl, gameData, "UnityAds");
    if (e.Present() && !e.String("ID", c.SecondaryGameID)) return e.Error();
  }
  return std::nullopt;
}

// The order in which the networks take turns, without the third one while it is off.
std::optional<ConfigError> ReadRotations(pugi::xml_node gameData, const std::string& fileUrl, CommonConfig& c) {
  ElementReader e(fileUrl, gameData, "AdType");
  std::vector<int> rotation;
  if (!e.List("RotationType", rotation)) return e.Error();
  c.RotationAdsList = c.IsThirdNetworkOn != 0 ? rotation : WithoutThirdNetwork(rotation);
  if (!e.List("RotationRewardType", rotation)) return e.Error();
  c.RotationVideoAdsList = c.IsThirdNetworkOn != 0 ? rotation : WithoutThirdNetwork(rotation);
  return std::nullopt;
}

// The seconds an ad waits on each page, and between ads.
std::optional<ConfigError> ReadAdDelays(pugi::xml_node gameData, const std::string& fileUrl, CommonConfig& c) {
  ElementReader e(fileUrl, gameData, "Addelay");
  if (!e.Decimal("lcaddelay", c.LcAdDelay) || !e.Decimal("lfaddelay", c.LfAdDelay) ||
      !e.Decimal("prelfdelay", c.PreLfAdDelay))
    return e.Error();
  // One attribute for both pages: the file has no level-selection delay of its own.
  float upgrade = 0;
  if (!e.Decimal("upldelay", upgrade)) return e.Error();
  c.LsAdDelay = upgrade;
  c.UpgradeAdDelay = upgrade;
  if (!e.OptionalDecimal("AdCallDelay", c.AdCallDelay) || !e.Int("Addelay", c.AdDelay) ||
      !e.Int("AdStartdelay", c.AdStartdelay))
    return e.Error();
  c.LastAdShownTime = -static_cast<float>(c.AdDelay);
  return std::nullopt;
}

// The pages that show an ad, and the session an ad may first show in.
std::optional<ConfigError> ReadAdPages(pugi::xml_node gameData, const std::string& fileUrl, CommonConfig& c,
                                       const CommonReadSteps& steps) {
  ElementReader e(fileUrl, gameData, "AdIn");
  std::vector<int> slots;
  if (!e.List("pages", slots)) return e.Error();
  if (!WriteSlots(slots, c.AdInPages)) {
    e.Fail("pages", TooLong(slots.size(), c.AdInPages.size()));
    return e.Error();
  }
  if (e.Has("MenuAdInPages")) {
    if (!e.List("MenuAdInPages", slots)) return e.Error();
    if (!WriteSlots(slots, c.MenuAdInPages)) {
      e.Fail("MenuAdInPages", TooLong(slots.size(), c.MenuAdInPages.size()));
      return e.Error();
    }
  }
  Call(steps.MenuSceneCheck);
  if (!e.Int("startFrom", c.AdsStartFromSession) || !e.OptionalInt("moregames", c.IsMoreGamesOn) ||
      !e.OptionalInt("IsMenuAdOnlyOnce", c.IsMenuAdOnlyOnce))
    return e.Error();
  Call(steps.RestartRotations);
  return std::nullopt;
}

}  // namespace

std::optional<ConfigError> ReadCommonConfig(pugi::xml_node gameData, const std::string& fileUrl, CommonConfig& c,
                                            const CommonReadSteps& steps) {
  if (!gameData) return ConfigError{fileUrl, "GameData", "", "is missing (the root element of the common file)"};

  {
    ElementReader e(fileUrl, gameData, "PopUpLvls");
    if (!e.List("RateInLvls", c.RatingPopInLevels) || !e.List("ShareInLvls", c.SharingPopInLevels) ||
        !e.List("Unlockupgradevideo", c.Watchvideoupgradelevelcomplete))
      return e.Error();
  }
  {
    ElementReader e(fileUrl, gameData, "Coins");
    if (!e.Int("RateCoins", c.RateCoins) || !e.Int("ShareCoins", c.ShareCoins)) return e.Error();
  }
  if (auto error = ReadAdNetworks(gameData, fileUrl, c)) return error;
  {
    ElementReader e(fileUrl, gameData, "AppReview");
    if (!e.Present()) {
      c.IsAppReviewOn = 0;
    } else if (!e.Int("On", c.IsAppReviewOn)) {
      return e.Error();
    }
  }
  if (auto error = ReadRotations(gameData, fileUrl, c)) return error;
  {
    ElementReader e(fileUrl, gameData, "Desc");
    if (!e.String("RateDesc", c.RateDesc) || !e.String("ShareDesc", c.ShareDesc)) return e.Error();
  }
  if (auto error = ReadAdDelays(gameData, fileUrl, c)) return error;
  {
    ElementReader e(fileUrl, gameData, "shareLink");
    if (!e.String("urlFB", c.ShareUrl)) return e.Error();
  }
  if (auto error = ReadAdPages(gameData, fileUrl, c, steps)) return error;

  ReadVideoAds(gameData, "GamesAds", VideoAdKind::Game, fileUrl, c.GameAdsVidoLinkList, c.GameAdsLinkToList, steps);

  c.MiniGameAdsVidoLinkList.clear();
  c.MiniGameAdsLinkToList.clear();
  c.MiniGameAdsDownloadedIndexList.clear();
  {
    ElementReader e(fileUrl, gameData, "MiniGamesAds");
    if (!e.OptionalInt("AdSessionStartCount", c.MiniAdStartFrmSession) ||
        !e.OptionalInt("AdStartdelay", c.MiniAdStartFrmTime))
      return e.Error();
  }
  ReadVideoAds(gameData, "MiniGamesAds", VideoAdKind::MiniGame, fileUrl, c.MiniGameAdsVidoLinkList,
               c.MiniGameAdsLinkToList, steps);
  return std::nullopt;
}

}  // namespace kickramp
