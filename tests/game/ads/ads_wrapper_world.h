// Fixture of the ad wrapper tests: the game test world (a temporary data folder with a preference
// store, an Engine with the tweening service), a headless host (links are recorded) and the simulated ad networks, run in
// fixed 1/60 s frames as a headless run is. Full-screen ads stay on screen until the test ends
// them (auto_close off), and every load resolves after 0.1 s.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/host/host.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_service.h"
#include "game/ads/all_ads_handler.h"
#include "tests/game/game_world.h"

namespace kickramp::test {

struct WorldOptions {
  std::string settings;  // TOML, read by the services when they are made
  bool ads = true;       // install the simulated ad networks
};

class AdsWrapperWorld {
 public:
  explicit AdsWrapperWorld(WorldOptions options = {}) : world_(GameWorldOptions{.physics = false}) {
    std::string error;
    EXPECT_TRUE(world_.S().LoadString(options.settings, "test.toml", error)) << error;
    engine_ = &world_.E();
    prefs_ = &world_.P();
    host_ = engine_->AddService(std::make_unique<kr::Host>(*engine_, kr::HostOptions{true}));
    if (options.ads) {
      ads_ = engine_->AddService(std::make_unique<kr::AdsService>(*engine_));
      std::string err;
      for (const char* slot : {"primary.interstitial", "primary.rewarded", "primary.banner", "secondary.interstitial",
                               "secondary.rewarded"}) {
        EXPECT_TRUE(ads_->SetPolicyValue(std::string(slot) + ".latency_s", 0.1, err)) << err;
        if (std::string(slot) != "primary.banner") {
          EXPECT_TRUE(ads_->SetPolicyValue(std::string(slot) + ".auto_close", false, err)) << err;
        }
      }
    }
  }
  AdsWrapperWorld(const AdsWrapperWorld&) = delete;
  AdsWrapperWorld& operator=(const AdsWrapperWorld&) = delete;

  kr::Engine& E() { return *engine_; }
  kr::AdsService& Ads() { return *ads_; }
  kr::Prefs& P() { return *prefs_; }
  kr::Host& H() { return *host_; }
  std::string DataDir() const { return world_.DataDir(); }

  // One policy field, as settings and scripts name it: Policy("primary.interstitial.policy", "no_fill").
  void Policy(const std::string& key, const kr::Settings::Value& value) {
    std::string err;
    EXPECT_TRUE(ads_->SetPolicyValue(key, value, err)) << err;
  }

  // The wrapper on an object of its own, started: the primary client is initialised.
  AllAdsHandler* AddWrapper() {
    kr::Object* o = engine_->CreateObject("AdManager");
    o->SetActive(false);
    auto* w = o->AddComponent<AllAdsHandler>();
    w->PrimaryAdUnitID = "interstitial-unit";
    w->PrimaryRewardID = "rewarded-unit";
    w->Callbacks.VideoWatchedSuccessfully = [this](bool rewarded) { ends.push_back(rewarded); };
    o->SetActive(true);
    Frames(1);
    return w;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

  // The slot of the full-screen ad on screen, "" when none.
  std::string Shown() const {
    auto s = ads_->Shown();
    return s ? kr::AdSlotName(s->slot) : "";
  }
  long Journaled(const std::string& name) const {
    const auto& j = ads_->Journal();
    return std::count(j.begin(), j.end(), name);
  }
  bool Logged(const std::string& text) const {
    for (const kr::LogLine& l : engine_->Log().Lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
  // A file in the data folder.
  void WriteDataFile(const std::string& name) { std::ofstream(DataDir() + "/" + name) << "video"; }

  // What the wrapper reported to the ad manager, in order.
  std::vector<bool> ends;

 private:
  GameWorld world_;
  kr::Engine* engine_ = nullptr;
  kr::Prefs* prefs_ = nullptr;
  kr::Host* host_ = nullptr;
  kr::AdsService* ads_ = nullptr;
};

}  // namespace kickramp::test
