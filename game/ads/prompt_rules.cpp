/*
 * Decides from a plain snapshot of conditions which prompt may open, without reading or changing
 * any stored state.
 */
#include "game/ads/prompt_rules.h"

#include <algorithm>

namespace kickramp {

namespace {
bool Contains(const std::vector<int>& levels, int level) {
  return std::find(levels.begin(), levels.end(), level) != levels.end();
}
}  // namespace

PromptKind LevelCompletePrompt(const PromptConditions& c) {
  if (!c.online) return PromptKind::None;
  // With level 5 in both lists and nothing answered, switch 1 gives Rate and switch 0 falls
  // through to Share.
  if (c.IsAppReviewOn == 1 && Contains(c.rateLevels, c.level) && !c.isRated) return PromptKind::Rate;
  if (Contains(c.shareLevels, c.level) && !c.isShared) return PromptKind::Share;
  return PromptKind::None;
}

bool RatingRequestOpensPrompt(const PromptConditions& c) {
  return c.online && Contains(c.rateLevels, c.level) && !c.isRated && c.IsAppReviewOn == 0;
}

}  // namespace kickramp
