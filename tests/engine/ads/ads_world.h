// Shared fixture of the ads tests: an Engine with settings from a TOML text and an AdsService,
// optionally with a screen (drawing) and an input service (pointer) installed before it, run in
// fixed 1/60 s frames as a headless run is.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"

namespace kr::test {

struct WorldOptions {
  bool screen = false;
  bool input = false;
};

class AdsWorld {
 public:
  explicit AdsWorld(const std::string& toml = "", WorldOptions options = {}) {
    Settings settings;
    std::string error;
    EXPECT_TRUE(settings.LoadString(toml, "test.toml", error)) << error;
    Paths paths;
    paths.content = paths.config = paths.data = paths.state = "/nonexistent/kr_ads_test";
    engine_ = std::make_unique<Engine>(paths, settings);
    engine_->Log().SetConsoleLevel(LogLevel::Off);
    if (options.screen) screen_ = engine_->AddService(std::make_unique<ScreenInfo>());
    if (options.input) input_ = engine_->AddService(std::make_unique<InputService>(*engine_));
    ads_ = engine_->AddService(std::make_unique<AdsService>(*engine_));
  }

  Engine& E() { return *engine_; }
  AdsService& Ads() { return *ads_; }
  ScreenInfo& Screen() { return *screen_; }
  InputService& Input() { return *input_; }
  PrimaryAdsClient& Primary() { return ads_->Primary(); }
  SecondaryAdsClient& Secondary() { return ads_->Secondary(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

  // A click where the window pixel (origin top left) is, as the player makes it.
  void Click(Vec2 windowPixel) {
    input_->MovePointer({windowPixel.x, float(screen_->height) - windowPixel.y});
    input_->PressPointer(0);
    input_->ReleasePointer(0);
    Frames(1);
  }

 private:
  std::unique_ptr<Engine> engine_;
  ScreenInfo* screen_ = nullptr;
  InputService* input_ = nullptr;
  AdsService* ads_ = nullptr;
};

// What the game's handlers see, in the journal's words.
inline void Record(PrimaryInterstitialAd& ad, std::vector<std::string>& seen) {
  ad.OnAdLoaded += [&seen] { seen.push_back("primary.interstitial.loaded"); };
  ad.OnAdFailedToLoad += [&seen](const AdFailedToLoadArgs&) { seen.push_back("primary.interstitial.failed_to_load"); };
  ad.OnAdOpening += [&seen] { seen.push_back("primary.interstitial.opening"); };
  ad.OnAdClosed += [&seen] { seen.push_back("primary.interstitial.closed"); };
  ad.OnAdLeavingApplication += [&seen] { seen.push_back("primary.interstitial.left_application"); };
}

inline void Record(PrimaryRewardedVideo& ad, std::vector<std::string>& seen) {
  ad.OnAdLoaded += [&seen] { seen.push_back("primary.rewarded.loaded"); };
  ad.OnAdFailedToLoad += [&seen](const AdFailedToLoadArgs&) { seen.push_back("primary.rewarded.failed_to_load"); };
  ad.OnAdOpening += [&seen] { seen.push_back("primary.rewarded.opening"); };
  ad.OnAdStarted += [&seen] { seen.push_back("primary.rewarded.started"); };
  ad.OnAdRewarded += [&seen](const Reward&) { seen.push_back("primary.rewarded.rewarded"); };
  ad.OnAdClosed += [&seen] { seen.push_back("primary.rewarded.closed"); };
  ad.OnAdLeavingApplication += [&seen] { seen.push_back("primary.rewarded.left_application"); };
}

inline void Record(PrimaryBannerView& ad, std::vector<std::string>& seen) {
  ad.OnAdLoaded += [&seen] { seen.push_back("primary.banner.loaded"); };
  ad.OnAdFailedToLoad += [&seen](const AdFailedToLoadArgs&) { seen.push_back("primary.banner.failed_to_load"); };
  ad.OnAdOpening += [&seen] { seen.push_back("primary.banner.opening"); };
  ad.OnAdClosed += [&seen] { seen.push_back("primary.banner.closed"); };
  ad.OnAdLeavingApplication += [&seen] { seen.push_back("primary.banner.left_application"); };
}

// A secondary result callback that appends "secondary.<kind>.<result>" as the journal names it.
inline ShowOptions RecordResult(const std::string& slot, std::vector<std::string>& seen) {
  return {[&seen, slot](ShowResult r) { seen.push_back(slot + "." + ShowResultName(r)); }};
}

}  // namespace kr::test
