// AdManager, the first scene: the launch count, the welcome page on a first run, and the three ways
// to the menu scene (the first menu-ad picture, the common file, the 4 s cap), of which only the
// first opens it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ad_manager_world.h"
#include "engine/core/log.h"
#include "game/config/xml_load_handler.h"
#include "game/engagement/welcome_page_handler.h"

namespace kickramp {
namespace {

using test::AdManagerWorld;

int MenuOpenings(kr::Engine& e) {
  int n = 0;
  for (const kr::LogLine& l : e.Log().Lines())
    if (l.text.find("opening the menu scene") != std::string::npos) ++n;
  return n;
}

// A configuration loader that never fetches (it is created, then disabled before it starts), so
// that a test gives its signals itself, as the loader does once a file or a picture has arrived.
XMLLoadHandler* AddIdleLoader(AdManagerWorld& w) {
  kr::Object* o = w.E().CreateObject("Config");
  o->SetSurvivesSceneLoad(true);
  auto* loader = o->AddComponent<XMLLoadHandler>();
  loader->SetEnabled(false);
  return loader;
}

TEST(AdManagerStartup, CountsTheLaunchAndOpensTheMenuAtTheLatestFourSecondsLater) {
  AdManagerWorld w;
  w.AcceptTerms();
  keys::SessionCount.Set(w.P(), 4);
  AdManager* m = w.AddAdObject(false);
  w.Frames(1);
  EXPECT_EQ(AdManager::instance.Get(), m);
  EXPECT_EQ(m->SessionCount, 5);
  EXPECT_EQ(keys::SessionCount.Get(w.P()), 5);
  EXPECT_EQ(m->GetObject().Name(), "AdManager");
  EXPECT_TRUE(m->Loading->ActiveSelf()) << "the overlay shows while the menu is awaited";
  w.Seconds(3.9);
  EXPECT_EQ(w.SceneIndex(), 0) << "no picture and no configuration: the cap holds";
  w.Seconds(0.2);
  EXPECT_EQ(w.SceneIndex(), 1);
  EXPECT_TRUE(m->IsMenuLoaded);
  EXPECT_FALSE(m->Loading->ActiveSelf());
  ASSERT_EQ(AdManager::instance.Get(), m) << "the ad object survives the load";
  // The welcome page closing later asks again: the menu is not opened twice.
  m->LoadFirstScene();
  w.Seconds(4.5);
  EXPECT_EQ(MenuOpenings(w.E()), 1);
}

TEST(AdManagerStartup, TheCommonFileOpensTheMenuBeforeTheCap) {
  AdManagerWorld w;
  w.AcceptTerms();
  XMLLoadHandler* loader = AddIdleLoader(w);
  AdManager* m = w.AddAdObject(false);
  w.Frames(1);
  ASSERT_TRUE(loader->Callbacks.OpenMenuScene);
  w.Seconds(1);
  // Read to "MenuAdInPages" with menu ads off on the menu: the loader's call.
  loader->Common.MenuAdInPages[0] = 0;
  loader->Callbacks.OpenMenuScene(0, true);
  w.Frames(1);
  EXPECT_EQ(w.SceneIndex(), 1);
  w.Seconds(4);
  EXPECT_EQ(MenuOpenings(w.E()), 1) << "the cap, when it runs out, does nothing";
  EXPECT_TRUE(m->IsMenuLoaded);
}

TEST(AdManagerStartup, TheFirstMenuAdPictureOpensTheMenuAndBecomesTheCurrentMenuAd) {
  AdManagerWorld w;
  w.AcceptTerms();
  XMLLoadHandler* loader = AddIdleLoader(w);
  AdManager* m = w.AddAdObject(false);
  w.Frames(1);
  w.Seconds(0.5);
  loader->Images.MenuAdTextures = {std::make_shared<kr::Texture>(4, 4), nullptr};
  loader->Callbacks.SetCurrentMenuAdIndex();
  loader->Callbacks.OpenMenuScene(0, true);
  w.Frames(1);
  EXPECT_EQ(m->CurrentMenuAdIndex, 0);
  EXPECT_EQ(w.SceneIndex(), 1);
}

TEST(AdManagerStartup, ConfigurationReadBeforeTheStepNeedsNoWaitWhenTheMenuShowsNoMenuAd) {
  AdManagerWorld w;
  w.AcceptTerms();
  XMLLoadHandler* loader = AddIdleLoader(w);
  loader->IsXmlDataLoaded = true;
  loader->Common.MenuAdInPages[0] = 0;
  w.AddAdObject(false);
  w.Frames(2);
  EXPECT_EQ(w.SceneIndex(), 1);
}

TEST(AdManagerStartup, AFirstRunWaitsForTheWelcomePageWhenTheSceneHasOne) {
  AdManagerWorld w;
  AdManager* m = w.AddAdObject(false);
  auto* welcome = w.E().CreateObject("Welcome", &m->GetObject())->AddComponent<WelcomePageHandler>();
  m->welcomePage = welcome;
  w.Frames(1);
  EXPECT_TRUE(welcome->IsShowing());
  EXPECT_FALSE(m->Loading->ActiveSelf());
  w.Seconds(5);
  EXPECT_EQ(w.SceneIndex(), 0) << "the menu waits until the terms are accepted";
  EXPECT_FALSE(m->IsMenuLoaded);

  w.AcceptTerms();
  m->LoadFirstScene();
  w.Seconds(4.1);
  EXPECT_EQ(w.SceneIndex(), 1);
}

TEST(AdManagerStartup, AFirstRunWithoutAWelcomePageGoesOnToTheMenu) {
  AdManagerWorld w;
  AdManager* m = w.AddAdObject(false);
  w.Frames(1);
  EXPECT_EQ(m->SessionCount, 1);
  w.Seconds(4.1);
  EXPECT_EQ(w.SceneIndex(), 1);
}

TEST(AdManagerStartup, AScriptThatLeavesTheFirstSceneItselfIsNotTakenToTheMenu) {
  AdManagerWorld w;
  w.AcceptTerms();
  w.Write("scenes/level.json", R"({ "objects": [ { "name": "Course" } ] })");
  w.E().Scenes().Add({"Level", "scenes/level.json"});
  AdManager* m = w.AddAdObject(false);
  w.Frames(1);
  ASSERT_TRUE(m->Loading->ActiveSelf());
  ASSERT_TRUE(w.E().LoadScene("Level"));
  w.Frames(2);
  EXPECT_FALSE(m->Loading->ActiveSelf()) << "the overlay goes with the first scene";
  w.Seconds(5);
  EXPECT_EQ(w.E().CurrentSceneName(), "Level");
  EXPECT_FALSE(m->IsMenuLoaded);
}

TEST(AdManagerStartup, LeavesTheLoaderAndTheWrapperWithoutCallbacksWhenItGoes) {
  AdManagerWorld w;
  XMLLoadHandler* loader = AddIdleLoader(w);
  AdManager* m = w.AddAdObject();
  w.Frames(1);
  AllAdsHandler* ads = AllAdsHandler::instance.Get();
  ASSERT_TRUE(ads->Callbacks.setNextGameAdIndex);
  w.E().Destroy(m);
  w.Frames(1);
  EXPECT_EQ(AdManager::instance.Get(), nullptr);
  EXPECT_FALSE(loader->Callbacks.OpenMenuScene);
  EXPECT_FALSE(loader->Callbacks.SetInitialAdIndex);
  EXPECT_FALSE(ads->Callbacks.setNextGameAdIndex);
}

}  // namespace
}  // namespace kickramp
