// Fixture of the ad manager tests: the game test world (a temporary content and data folder with a
// preference store, the tweening service) with a two-scene list (the first scene, then the menu as
// scene number 1), a reachable network, a headless host and the simulated ad networks whose loads
// resolve after 0.1 s
// and whose full-screen ads stay until the test ends them. Frames are the fixed 1/60 s of a
// headless run, so game time is frames / 60.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/host/host.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween_service.h"
#include "game/ads/ad_manager.h"
#include "game/ads/all_ads_handler.h"
#include "game/state/pref_keys.h"
#include "tests/game/game_world.h"

namespace kickramp::test {

class AdManagerWorld {
 public:
  AdManagerWorld() : world_(GameWorldOptions{.physics = false}) {
    Write("scenes/start.json", R"({ "objects": [ { "name": "Title" } ] })");
    Write("scenes/menu.json", R"({ "objects": [ { "name": "MenuTitle" } ] })");
    engine_ = &world_.E();
    engine_->Scenes().Add({"Start", "scenes/start.json"});
    engine_->Scenes().Add({"Menu", "scenes/menu.json"});
    engine_->Scenes().Add({"PushController", "scenes/start.json"});
    prefs_ = &world_.P();
    net_ = engine_->AddService(std::make_unique<kr::Net>(engine_->GetSettings(), engine_->Log()));
    net_->SetReachabilityOverride(kr::Reachability::LocalArea);
    engine_->AddService(std::make_unique<kr::Host>(*engine_, kr::HostOptions{true}));
    ads_ = engine_->AddService(std::make_unique<kr::AdsService>(*engine_));
    std::string err;
    for (const char* slot : {"primary.interstitial", "primary.rewarded", "secondary.interstitial", "secondary.rewarded"}) {
      EXPECT_TRUE(ads_->SetPolicyValue(std::string(slot) + ".latency_s", 0.1, err)) << err;
      EXPECT_TRUE(ads_->SetPolicyValue(std::string(slot) + ".auto_close", false, err)) << err;
    }
    EXPECT_TRUE(engine_->LoadSceneNow("Start"));
  }
  AdManagerWorld(const AdManagerWorld&) = delete;
  AdManagerWorld& operator=(const AdManagerWorld&) = delete;

  kr::Engine& E() { return *engine_; }
  kr::Prefs& P() { return *prefs_; }
  kr::Net& N() { return *net_; }
  kr::AdsService& Ads() { return *ads_; }

  // The persistent ad object as the first scene carries it: the wrapper first, then the ad
  // manager with a loading overlay. `wrapper` false leaves the wrapper out. Not started yet: the
  // next frame starts it.
  AdManager* AddAdObject(bool wrapper = true) {
    kr::Object* o = engine_->CreateObject("AdObject");
    o->SetSurvivesSceneLoad(true);
    o->SetActive(false);
    if (wrapper) {
      auto* w = o->AddComponent<AllAdsHandler>();
      w->PrimaryAdUnitID = "interstitial-unit";
      w->PrimaryRewardID = "rewarded-unit";
    }
    auto* m = o->AddComponent<AdManager>();
    m->Loading = engine_->CreateObject("Loading", o);
    o->SetActive(true);
    return m;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  double Now() const { return engine_->GetTime().time; }

  // The slot of the full-screen ad on screen, "" when none.
  std::string Shown() const {
    auto s = ads_->Shown();
    return s ? kr::AdSlotName(s->slot) : "";
  }
  int SceneIndex() const { return engine_->CurrentSceneIndex(); }
  void AcceptTerms() { keys::IsGotWelcomeGift.Set(*prefs_, true); }

  void Write(const std::string& rel, const std::string& text) { world_.Write(rel, text); }

 private:
  GameWorld world_;
  kr::Engine* engine_ = nullptr;
  kr::Prefs* prefs_ = nullptr;
  kr::Net* net_ = nullptr;
  kr::AdsService* ads_ = nullptr;
};

}  // namespace kickramp::test
