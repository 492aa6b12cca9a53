// AdPolicy: how a simulated network answers one kind of ad: whether a load fills, how long it
// takes, how long the viewer stays on a full-screen ad and how that viewing ends. One policy per
// network and kind (AdSlot), read from the settings keys ads.<network>.<kind>.<field>
// (docs/settings.md) and changed at run time by scripts through the same field names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/settings.h"

namespace kr {

// A network and a kind of ad. The secondary network's interstitial is its default placement.
enum class AdSlot { PrimaryInterstitial, PrimaryRewarded, PrimaryBanner, SecondaryInterstitial, SecondaryRewarded };
inline constexpr int kAdSlotCount = 5;

// "primary.interstitial", "primary.rewarded", "primary.banner", "secondary.interstitial",
// "secondary.rewarded": the prefix of the slot's settings keys and journal entries.
const char* AdSlotName(AdSlot slot);
bool ParseAdSlot(std::string_view name, AdSlot& out);
bool IsFullScreen(AdSlot slot);  // every slot but the banner
bool IsSecondary(AdSlot slot);

enum class AdFill { Fill, NoFill, Rate };

// How a viewing ends when the viewer stays the whole length. Completed: watched to the end (a
// rewarded video grants its reward, the secondary network reports finished). Skipped: closed at
// that moment, before the end. Failed (secondary network only): the show fails at once.
enum class AdOutcome { Completed, Skipped, Failed };

struct AdPolicy {
  AdFill fill = AdFill::Fill;
  double fillRate = 1;         // chance of a fill, 0..1, with AdFill::Rate
  double latencySeconds = 0.5; // real seconds from a load to its result
  double lengthSeconds = 5;    // real seconds the viewer stays on a full-screen ad
  bool autoClose = true;       // the viewer closes the page once the length has run out
  AdOutcome outcome = AdOutcome::Completed;
  std::string placement;       // secondary network: the placement id this slot answers to
  double rewardAmount = 1;     // primary rewarded video: what it grants
  std::string rewardType = "coins";
};

AdPolicy DefaultPolicy(AdSlot slot);

// Sets one field of `policy` by its key name: "policy" ("fill", "no_fill", "rate"), "fill_rate",
// "latency_s", "length_s", "auto_close", "outcome" ("completed", "skipped", "failed"),
// "placement", "reward_amount", "reward_type". A malformed value, a field the slot does not have,
// or an unknown field leaves `policy` as it was and returns false with an error that names the
// full key ("ads.primary.interstitial.fill_rate: ...").
bool ApplyPolicyField(AdSlot slot, std::string_view field, const Settings::Value& value, AdPolicy& policy,
                      std::string& error);

// The slot's policy from the settings: the defaults, then each ads.<slot>.<field> key present.
// Each bad key adds one line to `errors` and keeps its default.
AdPolicy ReadPolicy(AdSlot slot, const Settings& settings, std::vector<std::string>& errors);

// Settings keys under "ads." that no ads module reads (typos): one error line each.
void CheckUnknownAdKeys(const Settings& settings, std::vector<std::string>& errors);

}  // namespace kr
