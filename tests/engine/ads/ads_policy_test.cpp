// Policies from the settings and from scripts: bad keys and values are named and fall back to the
// default; the fill rate draws from a seeded stream per slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "ads_world.h"

namespace kr::test {
namespace {

// Values that differ from the defaults show that each key reaches its field. The secondary
// interstitial is not mentioned and must keep its default placement.
TEST(AdsPolicy, SettingsSetEveryField) {
  AdsWorld w(R"(
[ads.primary.rewarded]
policy = "rate"
fill_rate = 0.25
latency_s = 2
length_s = 30
auto_close = false
outcome = "skipped"
reward_amount = 10
reward_type = "gems"
[ads.secondary.rewarded]
placement = "bonus"
outcome = "failed"
)");
  const AdPolicy& p = w.Ads().Policy(AdSlot::PrimaryRewarded);
  EXPECT_EQ(p.fill, AdFill::Rate);
  EXPECT_EQ(p.fillRate, 0.25);
  EXPECT_EQ(p.latencySeconds, 2);
  EXPECT_EQ(p.lengthSeconds, 30);
  EXPECT_FALSE(p.autoClose);
  EXPECT_EQ(p.outcome, AdOutcome::Skipped);
  EXPECT_EQ(p.rewardAmount, 10);
  EXPECT_EQ(p.rewardType, "gems");
  EXPECT_EQ(w.Ads().Policy(AdSlot::SecondaryRewarded).placement, "bonus");
  // Failed is an outcome that only secondary slots accept; a primary slot rejects it as a bad
  // setting.
  EXPECT_EQ(w.Ads().Policy(AdSlot::SecondaryRewarded).outcome, AdOutcome::Failed);
  EXPECT_EQ(w.Ads().Policy(AdSlot::SecondaryInterstitial).placement, "video");
  // Complaints about ad settings carry this prefix, so its absence means that every key above was
  // accepted.
  EXPECT_FALSE(w.E().Log().Contains("settings: ads."));
}

TEST(AdsPolicy, BadSettingsAreNamedAndKeepTheirDefault) {
  struct Case {
    const char* toml;
    const char* message;  // what the error line says, key first
    AdSlot slot;
  };
  // The rows cover unknown words, wrong types, values out of range, fields that a slot does not
  // have, and misspelt keys. Types are strict: the integer 1 does not pass for a boolean. A
  // message need only appear within the log, so most rows give just its beginning.
  const Case cases[] = {
      {"ads.primary.interstitial.policy = 'rte'", "ads.primary.interstitial.policy: unknown policy \"rte\"",
       AdSlot::PrimaryInterstitial},
      {"ads.primary.interstitial.policy = 1", "ads.primary.interstitial.policy: is an integer", AdSlot::PrimaryInterstitial},
      {"ads.primary.banner.fill_rate = 1.5", "ads.primary.banner.fill_rate: 1.5 is outside 0..1", AdSlot::PrimaryBanner},
      {"ads.secondary.rewarded.latency_s = -1", "ads.secondary.rewarded.latency_s: must not be negative",
       AdSlot::SecondaryRewarded},
      {"ads.primary.rewarded.length_s = 'long'", "ads.primary.rewarded.length_s: is a string, expected a number",
       AdSlot::PrimaryRewarded},
      {"ads.primary.rewarded.outcome = 'failed'", "ads.primary.rewarded.outcome: \"failed\" applies to the secondary",
       AdSlot::PrimaryRewarded},
      {"ads.primary.interstitial.outcome = 'skipped'", "ads.primary.interstitial.outcome: does not apply",
       AdSlot::PrimaryInterstitial},
      {"ads.primary.banner.length_s = 3", "ads.primary.banner.length_s: does not apply", AdSlot::PrimaryBanner},
      {"ads.secondary.interstitial.auto_close = 1", "ads.secondary.interstitial.auto_close: is an integer",
       AdSlot::SecondaryInterstitial},
      {"ads.secondary.interstitial.placement = ''", "ads.secondary.interstitial.placement: must not be empty",
       AdSlot::SecondaryInterstitial},
      {"ads.primary.interstitial.polcy = 'fill'", "ads.primary.interstitial.polcy: unknown key", AdSlot::PrimaryInterstitial},
      {"ads.secondary.retry_s = 0", "ads.secondary.retry_s: must be above 0", AdSlot::SecondaryInterstitial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toml);
    AdsWorld w(c.toml);
    EXPECT_TRUE(w.E().Log().Contains(c.message));
    const AdPolicy& got = w.Ads().Policy(c.slot);
    // Comparing with DefaultPolicy and not with literals keeps the test valid when a default
    // changes. The retry_s row belongs to the whole secondary network, so its slot only shows that
    // the policy was left alone.
    const AdPolicy want = DefaultPolicy(c.slot);
    EXPECT_EQ(got.fill, want.fill);
    EXPECT_EQ(got.fillRate, want.fillRate);
    EXPECT_EQ(got.latencySeconds, want.latencySeconds);
    EXPECT_EQ(got.lengthSeconds, want.lengthSeconds);
    EXPECT_EQ(got.autoClose, want.autoClose);
    EXPECT_EQ(got.outcome, want.outcome);
    EXPECT_EQ(got.placement, want.placement);
  }
}

TEST(AdsPolicy, ScriptsSetFieldsByKeyAndBadOnesChangeNothing) {
  AdsWorld w;
  std::string error;
  // Keys work with or without the leading "ads.", while errors name the full key in both cases.
  EXPECT_TRUE(w.Ads().SetPolicyValue("primary.banner.policy", std::string("no_fill"), error)) << error;
  // A whole number is accepted for a field that holds seconds, so scripts need not write 2.0.
  EXPECT_TRUE(w.Ads().SetPolicyValue("ads.primary.banner.latency_s", 2LL, error)) << error;
  EXPECT_EQ(w.Ads().Policy(AdSlot::PrimaryBanner).fill, AdFill::NoFill);
  EXPECT_EQ(w.Ads().Policy(AdSlot::PrimaryBanner).latencySeconds, 2);

  struct Bad {
    const char* key;
    Settings::Value value;
    const char* error;
  };
  const Bad bad[] = {
      {"tertiary.banner.policy", std::string("fill"), "ads.tertiary.banner.policy: unknown key"},
      {"primary", std::string("fill"), "ads.primary: unknown key"},
      {"primary.banner.colour", std::string("red"), "ads.primary.banner.colour: unknown key"},
      {"primary.banner.fill_rate", -0.5, "ads.primary.banner.fill_rate: -0.5 is outside 0..1"},
      {"primary.banner.policy", true, "ads.primary.banner.policy: is a boolean"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.key);
    // Clearing first makes sure that the text checked below comes from this call and not from the
    // previous row.
    error.clear();
    EXPECT_FALSE(w.Ads().SetPolicyValue(b.key, b.value, error));
    // Searching backwards from position 0 can match only at the start, so this asks whether
    // `error` begins with the expected text.
    EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
  }
  // The no_fill set at the top of the test survives the rejected boolean, and the rate is still
  // its default of 1 after the rejected -0.5.
  EXPECT_EQ(w.Ads().Policy(AdSlot::PrimaryBanner).fill, AdFill::NoFill);
  EXPECT_EQ(w.Ads().Policy(AdSlot::PrimaryBanner).fillRate, 1);
}

// The fill decisions of `loads` primary banner loads in a row under a fill rate of 0.5. With
// `interleave`, an interstitial under a fill rate loads between them.
std::vector<bool> FillSequence(const std::string& settings, int loads, bool interleave = false,
                               std::uint64_t reseed = 0) {
  // With no latency each load is settled in the one frame that follows it, so the result has one
  // entry per load, in order. `settings` joins the same TOML text and must not repeat a key set
  // here.
  AdsWorld w("ads.primary.banner.policy = 'rate'\nads.primary.banner.fill_rate = 0.5\n"
             "ads.primary.banner.latency_s = 0\nads.primary.interstitial.policy = 'rate'\n"
             "ads.primary.interstitial.latency_s = 0\n" + settings);
  // Zero means that the seed from the settings stays, so this parameter can't ask for a seed of 0.
  // Reseeding comes before the first load, so that no draw is taken from the old stream.
  if (reseed) w.Ads().SetSeed(reseed);
  w.Primary().Initialize("app");
  auto banner = w.Primary().NewBannerView("unit", AdSize::Banner(), AdPosition::Top);
  auto other = w.Primary().NewInterstitial("unit");
  std::vector<bool> fills;
  banner->OnAdLoaded += [&] { fills.push_back(true); };
  banner->OnAdFailedToLoad += [&](const AdFailedToLoadArgs&) { fills.push_back(false); };
  for (int i = 0; i < loads; ++i) {
    banner->LoadAd({});
    // The interstitial also has the rate policy, so its loads really do draw. Its results are not
    // recorded; only their effect on the banner's sequence matters.
    if (interleave) other->LoadAd({});
    w.Frames(1);
  }
  return fills;
}

TEST(AdsPolicy, FillRateDecisionsFollowTheSeed) {
  const auto a = FillSequence("ads.seed = 7", 400);
  ASSERT_EQ(a.size(), 400u);
  EXPECT_EQ(a, FillSequence("ads.seed = 7", 400));
  EXPECT_NE(a, FillSequence("ads.seed = 8", 400));
  const auto fills = std::count(a.begin(), a.end(), true);
  // At a rate of 0.5, 400 loads give 200 fills on average with a standard deviation of 10, so the
  // bounds lie five deviations away on both sides.
  EXPECT_GT(fills, 150);
  EXPECT_LT(fills, 250);
  // Another slot's loads draw from their own stream and leave this one's alone.
  EXPECT_EQ(a, FillSequence("ads.seed = 7", 400, true));
  // A script reseeds.
  EXPECT_EQ(a, FillSequence("ads.seed = 3", 400, false, 7));
}

}  // namespace
}  // namespace kr::test
