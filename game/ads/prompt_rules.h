// Which prompt the level-complete page of level n raises, by the rules the ad orchestration
// applies, both only while online. The level-complete page raises the rating prompt at a rating
// level while unrated and the review switch is on (the prompt then hands over to the store's review
// flow), otherwise the share prompt at a sharing level while unshared. The rating request with a
// callback opens the star prompt only with the switch off. Each is answered once per installation.
#pragma once

#include <vector>

namespace kickramp {

enum class PromptKind { None, Rate, Share };

struct PromptConditions {
  int level = 0;
  bool online = false;
  int IsAppReviewOn = 0;
  bool isRated = false;     // "IsRated"
  bool isShared = false;    // "IsFBShared"
  std::vector<int> rateLevels;
  std::vector<int> shareLevels;
};

// The level-complete page's choice.
PromptKind LevelCompletePrompt(const PromptConditions& c);
// The rating request with a callback: true when the rating prompt opens, false when the callback
// is to be called at once.
bool RatingRequestOpensPrompt(const PromptConditions& c);

}  // namespace kickramp
