// CommonConfig: the values of the common configuration file ("ads2018/allcomman.xml", root
// "GameData"), with the values the ad manager and the ad network wrapper start with. Each field
// keeps the name of the AdManager or AllAdsHandler field it stands for; the comment says which.
// Until a file has been read (and when none can be), these defaults are in force.
//
// Ad network codes in the rotations: 1 none, 2 primary, 3 secondary, 4 third network (kept only
// while IsThirdNetworkOn is nonzero), 5 the game ad (interstitial rotation only).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace kickramp {

// Stand-ins for the network wrapper's built-in identifiers until the file supplies its own: a
// 7-digit game identifier and a placement of two groups of 15 digits joined by "_".
inline constexpr const char* kDefaultSecondaryGameID = "1000001";
inline constexpr const char* kDefaultThirdPlacementID = "100000000000001_100000000000001";

struct CommonConfig {
  // --- AdManager: rate and share prompts ---
  std::vector<int> RatingPopInLevels;               // "PopUpLvls" "RateInLvls": levels after which the rate prompt may show
  std::vector<int> SharingPopInLevels;              // "PopUpLvls" "ShareInLvls"
  std::vector<int> Watchvideoupgradelevelcomplete;  // "PopUpLvls" "Unlockupgradevideo"; stored only
  int RateCoins = 0;                                // "Coins": coins for rating
  int ShareCoins = 0;                               // coins for sharing
  int IsAppReviewOn = 0;                            // "AppReview" "On": which form the rate prompt takes
  std::string RateDesc;                             // "Desc": body texts of the prompts; empty keeps the authored text
  std::string ShareDesc;
  std::string ShareUrl;                             // "shareLink" "urlFB": the link handed to the share action

  // --- AllAdsHandler: networks ---
  int IsThirdNetworkOn = 0;                             // "FBAds" "On"; 0 when the element is absent
  std::string ThirdInterstitialID = kDefaultThirdPlacementID;  // "FBAds" "Normal"; stored only
  std::string ThirdRewardedID = kDefaultThirdPlacementID;      // "FBAds" "Rewarded"; stored only
  std::string SecondaryGameID = kDefaultSecondaryGameID;       // the first "UnityAds" "ID"

  // --- AdManager: rotations and pacing (seconds of game time) ---
  std::vector<int> RotationAdsList{1, 2, 3};       // "AdType" "RotationType": interstitial rotation
  std::vector<int> RotationVideoAdsList{1, 2, 3};  // "AdType" "RotationRewardType": rewarded rotation
  float LcAdDelay = 0;       // page event to interstitial: level complete
  float LfAdDelay = 0;       // level failed
  float PreLfAdDelay = 0;    // before level failed
  float LsAdDelay = 0;       // level selection, and the upgrade page too ("upldelay")
  float UpgradeAdDelay = 0;  // also "upldelay"; read but not used
  float AdCallDelay = 0.5f;  // pre-load at level start
  int AdDelay = 90;          // least gap between two interstitials
  int AdStartdelay = 60;     // no interstitial before this much play on the first launch
  // Game time of the last interstitial turn; minus AdDelay so that the first one is not held back.
  float LastAdShownTime = -90;

  // --- AdManager: pages ---
  // Slot i switches the interstitial on for its page when it holds i + 1: menu, level selection,
  // upgrade, level complete, before level failed, level failed.
  std::array<int, 6> AdInPages{1, 0, 0, 4, 0, 6};
  // 1 shows the menu ad: menu, level selection, upgrade, level complete, level failed.
  std::array<int, 5> MenuAdInPages{1, 0, 0, 0, 0};
  int AdsStartFromSession = 0;  // "AdIn" "startFrom": first launch number with interstitials
  int IsMoreGamesOn = 0;        // "AdIn" "moregames": nonzero shows the more-games tiles
  int IsMenuAdOnlyOnce = 1;     // 1: the menu ad shows once per page per run

  // --- AdManager: video ads (parallel lists by entry) ---
  std::vector<std::string> GameAdsVidoLinkList;      // "GamesAds" "video"N: video addresses
  std::vector<std::string> GameAdsLinkToList;        // "videoLink"N: store links they promote
  std::vector<std::string> MiniGameAdsVidoLinkList;  // "MiniGamesAds" "video"N
  std::vector<std::string> MiniGameAdsLinkToList;    // "videoLink"N
  // Zero-based entries of the mini-game lists whose video file is present, in the order they
  // became present. Filled by the video fetches, not by the file; emptied when the file is read.
  std::vector<int> MiniGameAdsDownloadedIndexList;
  int MiniAdStartFrmSession = 0;  // "MiniGamesAds" "AdSessionStartCount": first launch with a mini video on the menu
  int MiniAdStartFrmTime = 0;     // "MiniGamesAds" "AdStartdelay": seconds of play before one on the first launch
};

}  // namespace kickramp
