/*
 * Builds the policy of an ad slot from settings keyed "ads.<slot>.<field>", starting from defaults
 * and replacing one field at a time. Each value is checked for a known field, a field that suits
 * the slot, the right type and the allowed range before it is stored. Problems become messages in
 * the caller's list rather than stopping the read, so a bad value costs only its own field. A
 * separate pass over the settings reports ad keys that no slot or network-wide setting recognises.
 */
#include "engine/ads/ad_policy.h"

#include <array>
#include <cmath>
#include <sstream>

namespace kr {

namespace {

// Indexed by the numeric value of AdSlot, so the order must follow the enum. The names are also
// part of the settings keys, so renaming one changes which keys are read.
constexpr std::array<const char*, kAdSlotCount> kSlotNames = {
    "primary.interstitial", "primary.rewarded", "primary.banner", "secondary.interstitial", "secondary.rewarded"};

// Network-wide keys, read by AdsService rather than per slot.
constexpr std::array<const char*, 3> kNetworkKeys = {"ads.seed", "ads.secondary.supported", "ads.secondary.retry_s"};

// A new field needs an entry here, a rule in SlotHasField and a branch in ApplyPolicyField;
// without the entry it is rejected as unknown.
constexpr std::array<const char*, 9> kFields = {"policy",  "fill_rate", "latency_s",     "length_s",   "auto_close",
                                                "outcome", "placement", "reward_amount", "reward_type"};

std::string Key(AdSlot slot, std::string_view field) {
  return std::string("ads.") + AdSlotName(slot) + "." + std::string(field);
}

// Decides which fields mean something for a slot: the first three suit all slots, while the rest
// depend on whether the ad fills the screen, which network it belongs to and whether it gives a
// reward.
bool SlotHasField(AdSlot slot, std::string_view f) {
  if (f == "policy" || f == "fill_rate" || f == "latency_s") return true;
  if (f == "length_s" || f == "auto_close") return IsFullScreen(slot);
  if (f == "outcome") return slot == AdSlot::PrimaryRewarded || IsSecondary(slot);
  if (f == "placement") return IsSecondary(slot);
  if (f == "reward_amount" || f == "reward_type") return slot == AdSlot::PrimaryRewarded;
  return false;
}

// The article is part of the result because callers put it straight after "is" in a message.
const char* TypeName(const Settings::Value& v) {
  if (std::holds_alternative<long long>(v)) return "an integer";
  if (std::holds_alternative<double>(v)) return "a number";
  if (std::holds_alternative<bool>(v)) return "a boolean";
  return "a string";
}

// Integers are widened, so a setting of 1 works as well as 1.0. Booleans and strings are refused
// and leave the output untouched.
bool GetNumber(const Settings::Value& v, double& out) {
  if (auto* d = std::get_if<double>(&v)) {
    out = *d;
    return true;
  }
  if (auto* i = std::get_if<long long>(&v)) {
    out = double(*i);
    return true;
  }
  return false;
}

}  // namespace

const char* AdSlotName(AdSlot slot) { return kSlotNames[std::size_t(slot)]; }

// Matches the whole name exactly, including case; on failure the output keeps its old value.
bool ParseAdSlot(std::string_view name, AdSlot& out) {
  for (int i = 0; i < kAdSlotCount; ++i)
    if (name == kSlotNames[std::size_t(i)]) {
      out = AdSlot(i);
      return true;
    }
  return false;
}

bool IsFullScreen(AdSlot slot) { return slot != AdSlot::PrimaryBanner; }
bool IsSecondary(AdSlot slot) { return slot == AdSlot::SecondaryInterstitial || slot == AdSlot::SecondaryRewarded; }

AdPolicy DefaultPolicy(AdSlot slot) {
  AdPolicy p;
  // The secondary network's own names for its two standard placements.
  if (slot == AdSlot::SecondaryInterstitial) p.placement = "video";
  if (slot == AdSlot::SecondaryRewarded) p.placement = "rewardedVideo";
  return p;
}

// Returns false with an error that begins with the full key, and leaves the policy as it was,
// since each branch assigns only after its checks pass. On success the error string is not
// touched.
bool ApplyPolicyField(AdSlot slot, std::string_view field, const Settings::Value& value, AdPolicy& policy,
                      std::string& error) {
  const std::string key = Key(slot, field);
  // Sets the message and yields false, so each check can report and leave in one statement.
  auto fail = [&](const std::string& why) {
    error = key + ": " + why;
    return false;
  };
  bool known = false;
  for (const char* f : kFields) known = known || field == f;
  if (!known) return fail("unknown key");
  // Tested after the unknown-key check, so a real field on the wrong slot, such as length_s on the
  // banner, gets a message that says so.
  if (!SlotHasField(slot, field)) return fail(std::string("does not apply to ") + AdSlotName(slot) + " ads");

  const auto* text = std::get_if<std::string>(&value);
  double number = 0;
  const bool isNumber = GetNumber(value, number);

  if (field == "policy") {
    if (!text) return fail(std::string("is ") + TypeName(value) + ", expected \"fill\", \"no_fill\" or \"rate\"");
    if (*text == "fill") policy.fill = AdFill::Fill;
    else if (*text == "no_fill") policy.fill = AdFill::NoFill;
    else if (*text == "rate") policy.fill = AdFill::Rate;
    else return fail("unknown policy \"" + *text + "\", expected \"fill\", \"no_fill\" or \"rate\"");
    return true;
  }
  if (field == "outcome") {
    if (!text) return fail(std::string("is ") + TypeName(value) + ", expected \"completed\", \"skipped\" or \"failed\"");
    // "failed" is accepted only for secondary slots; the primary rewarded slot gets its own
    // message rather than being told the word is unknown.
    if (*text == "completed") policy.outcome = AdOutcome::Completed;
    else if (*text == "skipped") policy.outcome = AdOutcome::Skipped;
    else if (*text == "failed" && IsSecondary(slot)) policy.outcome = AdOutcome::Failed;
    else if (*text == "failed") return fail("\"failed\" applies to the secondary network only");
    else return fail("unknown outcome \"" + *text + "\", expected \"completed\", \"skipped\" or \"failed\"");
    return true;
  }
  if (field == "placement" || field == "reward_type") {
    if (!text) return fail(std::string("is ") + TypeName(value) + ", expected a string");
    if (text->empty()) return fail("must not be empty");
    (field == "placement" ? policy.placement : policy.rewardType) = *text;
    return true;
  }
  if (field == "auto_close") {
    const auto* b = std::get_if<bool>(&value);
    if (!b) return fail(std::string("is ") + TypeName(value) + ", expected true or false");
    policy.autoClose = *b;
    return true;
  }
  // The numeric fields.
  if (!isNumber) return fail(std::string("is ") + TypeName(value) + ", expected a number");
  // Must come before the range checks: NaN compares false with both bounds and would pass as a
  // valid rate.
  if (!std::isfinite(number)) return fail("must be a finite number");
  if (field == "fill_rate") {
    if (number < 0 || number > 1) {
      std::ostringstream os;
      os << number << " is outside 0..1";
      return fail(os.str());
    }
    policy.fillRate = number;
    return true;
  }
  // Zero is allowed for the latency, the length and the reward amount. The last branch below takes
  // reward_amount without naming it, so a new numeric field needs its own test before it.
  if (number < 0) return fail("must not be negative");
  if (field == "latency_s") policy.latencySeconds = number;
  else if (field == "length_s") policy.lengthSeconds = number;
  else policy.rewardAmount = number;
  return true;
}

AdPolicy ReadPolicy(AdSlot slot, const Settings& settings, std::vector<std::string>& errors) {
  AdPolicy policy = DefaultPolicy(slot);
  const auto& all = settings.All();
  // Goes through all fields, not just those that suit the slot, so that misplaced keys are
  // reported too.
  for (const char* field : kFields) {
    auto it = all.find(Key(slot, field));
    if (it == all.end()) continue;
    std::string error;
    // A rejected value leaves the field as DefaultPolicy set it, which is what the added text
    // tells the user.
    if (!ApplyPolicyField(slot, field, it->second, policy, error)) errors.push_back(error + "; using its default");
  }
  return policy;
}

void CheckUnknownAdKeys(const Settings& settings, std::vector<std::string>& errors) {
  for (const auto& [key, value] : settings.All()) {
    // Finding the prefix at position 0 limits the check to ad settings; other keys are passed
    // over.
    if (key.rfind("ads.", 0) != 0) continue;
    bool known = false;
    for (const char* k : kNetworkKeys) known = known || key == k;
    // A field counts as known on any slot, even one it does not suit, because ReadPolicy already
    // reports that case and the user would otherwise get two messages for one key.
    for (int s = 0; s < kAdSlotCount && !known; ++s)
      for (const char* f : kFields) known = known || key == Key(AdSlot(s), f);
    if (!known) errors.push_back(key + ": unknown key; ignored");
  }
}

}  // namespace kr
