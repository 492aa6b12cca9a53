/*
 * Copies the prompts' settings out of the configuration loader into a new value on each call, so a
 * caller gets what the loader holds at that moment.
 */
#include "game/engagement/prompt_values.h"

#include "game/config/xml_load_handler.h"

namespace kickramp {

PromptValues CurrentPromptValues() {
  PromptValues v;
  XMLLoadHandler* config = XMLLoadHandler::Instance.Get();
  if (!config) return v;
  v.IsAppReviewOn = config->Common.IsAppReviewOn;
  v.RateDesc = config->Common.RateDesc;
  v.ShareDesc = config->Common.ShareDesc;
  v.RateCoins = config->Common.RateCoins;
  v.ShareCoins = config->Common.ShareCoins;
  v.ShareUrl = config->Common.ShareUrl;
  v.ExitLink = config->MenuAds.ExitLink;
  return v;
}

}  // namespace kickramp
