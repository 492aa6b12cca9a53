// The values the prompts take from the remote configuration: the review switch, the description
// texts, the coin rewards, the share link and the exit link. They stand for the ad manager's fields
// of the same names, which the configuration loader fills; until it is in the scene (a scene
// started on its own), these are the configuration's defaults.
#pragma once

#include <string>

namespace kickramp {

struct PromptValues {
  int IsAppReviewOn = 0;
  std::string RateDesc;   // empty: keep the authored text
  std::string ShareDesc;  // empty: keep the authored text
  int RateCoins = 0;
  int ShareCoins = 0;
  std::string ShareUrl;
  std::string ExitLink;   // empty: none
};

PromptValues CurrentPromptValues();

}  // namespace kickramp
