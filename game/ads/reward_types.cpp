/*
 * Registers the two reward enums with the engine as pairs of name and number.
 */
#include "game/ads/reward_types.h"

#include "engine/core/registry.h"

namespace kickramp {

// The pairs repeat the values in the header by hand, so a new or renumbered kind must be changed
// in both places.
KR_REGISTER_ENUM(RewardType, {{"WelcomeGift", 0},
                              {"Coins", 1},
                              {"DoubleCoins", 2},
                              {"Resume", 3},
                              {"WatchVideoAgain", 4},
                              {"fullNitro", 5}});

KR_REGISTER_ENUM(RewardDescType,
                 {{"WelcomeGift", 0}, {"WatchVideo", 1}, {"Sharing", 2}, {"Rating", 3}, {"Notification", 4}, {"Other", 5}});

}  // namespace kickramp
