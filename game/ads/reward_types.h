// The reward kinds of the rewarded videos and coin rewards, known in code as AdManager::RewardType
// and AdManager::RewardDescType. The numbers are those scene files and scripts use.
#pragma once

namespace kickramp {

// What a finished video or an AddCoins call rewards.
enum class RewardType : int {
  WelcomeGift = 0,      // the welcome page's gift; AddCoins announces nothing for it
  Coins = 1,            // coins announced by the coin-claim pop-up
  DoubleCoins = 2,      // the page that asked pays itself; the default video reward gives nothing
  Resume = 3,           // likewise
  WatchVideoAgain = 4,  // the coin-claim pop-up's second video; AddCoins announces nothing for it
  fullNitro = 5,        // not used
};

// The reason the coin-claim pop-up names.
enum class RewardDescType : int {
  WelcomeGift = 0,
  WatchVideo = 1,
  Sharing = 2,
  Rating = 3,
  Notification = 4,
  Other = 5,
};

}  // namespace kickramp
