// The scene flow: both loading pages with their bars, labels, silence and fallbacks, the level
// buttons, the drive-in intro and the start-up scene, on small scenes written for each test or on
// the game's own content.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_service.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager.h"
#include "game/engagement/welcome_page_handler.h"
#include "game/flow/intro_script.h"
#include "game/flow/load_current_level.h"
#include "game/flow/loading.h"
#include "game/flow/loading_page.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using test::GameWorld;

// Both loading scenes over a target scene of `objects` objects that loads one object per frame, so
// the load reports progress in steps of 1 / objects.
class LoadingScenes : public ::testing::Test {
 protected:
  // The scene files go to disk before the first call of w.E(), which creates the engine, so the
  // engine never runs without them.
  void SetUp() override {
    std::string big = R"({ "objects": [)";
    // Puts a comma before each element but the first, since JSON allows no trailing comma.
    for (int i = 0; i < kObjects; ++i) big += std::string(i ? "," : "") + R"({ "name": "O)" + std::to_string(i) + R"(" })";
    big += "] }";
    w.Write("scenes/big.json", big);
    w.Write("scenes/menu_page.json", R"({ "objects": [ { "name": "Menu" } ] })");
    w.Write("scenes/loading.json", R"({ "objects": [
      { "name": "Bar", "components": [ { "type": "Image" } ] },
      { "name": "Loading", "components": [ { "type": "Loading", "fillBar": "/Bar" } ] } ] })");
    w.Write("scenes/loading_scene.json", R"({ "objects": [
      { "name": "Bar", "components": [ { "type": "Image" } ] },
      { "name": "Label", "components": [ { "type": "Text" } ] },
      { "name": "LoadingPage", "components": [ { "type": "LoadingPage", "ProgressBarSlider": "/Bar",
                                                  "txt_Loading1": "/Label" } ] } ] })");
    w.Write("scenes/scenes.json", R"({ "scenes": [
      { "name": "Loading", "file": "scenes/loading.json" },
      { "name": "LoadingScene", "file": "scenes/loading_scene.json" },
      { "name": "MenuPage", "file": "scenes/menu_page.json" },
      { "name": "Big", "file": "scenes/big.json" } ] })");
    w.E().SetBackgroundBudget(1);
    // The engine takes ownership of the service. The fixture keeps a plain pointer, which is good
    // for as long as this engine lives.
    audio = w.E().AddService(std::make_unique<kr::AudioService>(w.E(), std::make_unique<kr::SilentAudioBackend>()));
  }
  // Both targets are static and outlive the GameWorld, so a test that left "Big" behind would
  // change where the next test in the same process goes. The locked-button test, for one, expects
  // to find "InGame" here.
  void TearDown() override {
    Loading::LevelToLoad = "InGame";
    StaticVariables::str_SceneToLoad = "MenuScene";
  }

  // The result of Find is used without a check, so call this only while one of the two loading
  // scenes is current. "Big" and "MenuPage" have no object called "Bar".
  kr::Image* Bar() { return w.E().Find("Bar")->GetComponent<kr::Image>(); }

  // With 100 objects the progress moves in steps of 0.01, which leaves about a dozen frames
  // between 0.87 and 1. A much smaller count could step over that window, and the check for a full
  // bar before the end would have nothing to look at.
  static constexpr int kObjects = 100;
  GameWorld w;
  kr::AudioService* audio = nullptr;
};

TEST_F(LoadingScenes, PathBFillsItsBarAheadOfTheLoadAndIsFullAt87Percent) {
  Loading::LevelToLoad = "Big";
  ASSERT_TRUE(w.E().LoadSceneNow("Loading"));
  Loading* page = Loading::Instance(w.E());
  ASSERT_NE(page, nullptr);
  bool sawFullBeforeDone = false, sawPartial = false;
  // Loading 100 objects at one per frame takes about 100 frames. The limit of 400 ends the loop if
  // the scene never changes, and the scene check after it then fails instead of the test hanging.
  for (int frame = 0; frame < 400 && w.E().CurrentSceneName() == "Loading"; ++frame) {
    // The bar shows the progress as it stood when the frame's updates ran; the load then advances
    // at the end of the frame.
    bool loading = page->AsyncOperationObj.Valid();
    float progress = page->AsyncOperationObj.Progress();
    w.Frames(1);
    // Skips two kinds of frame: those that began without a running load, whose progress says
    // nothing about the bar, and the one that switched scenes, after which Bar() has no object to
    // return.
    if (!loading || w.E().CurrentSceneName() != "Loading") continue;
    float fill = Bar()->fillAmount;
    // The bar shows progress times 1.15, capped at 1. At 0.86 that is 0.989, and at 0.87 it is
    // 1.0005, so 0.87 is the first step of 0.01 that fills the bar.
    if (progress >= 0.87f) {
      EXPECT_EQ(fill, 1.0f) << "at progress " << progress;
      sawFullBeforeDone = sawFullBeforeDone || progress < 1.0f;
    } else {
      EXPECT_NEAR(fill, progress * 1.15f, 1e-5f);
      // Records that a value from the middle of the load was compared. Without it the test would
      // pass even if the load jumped straight to its end and this branch saw nothing but zero.
      sawPartial = sawPartial || (progress > 0.1f && progress < 0.8f);
    }
  }
  EXPECT_EQ(w.E().CurrentSceneName(), "Big");
  EXPECT_TRUE(sawPartial);
  EXPECT_TRUE(sawFullBeforeDone) << "the bar reads full while the last 13 % still load";
}

// An empty target is replaced by "MenuPage", and the replacement is written back to the static
// field. That is why the second visit, which sets nothing, ends in the same scene.
TEST_F(LoadingScenes, PathBFallsBackToMenuPageAndKeepsItsLastTarget) {
  Loading::LevelToLoad = "";
  ASSERT_TRUE(w.E().LoadSceneNow("Loading"));
  w.Seconds(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "MenuPage");
  EXPECT_EQ(Loading::LevelToLoad, "MenuPage");
  // Loading "Loading" again without naming a target goes to the same scene.
  w.E().LoadScene("Loading");
  w.Seconds(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "MenuPage");
  // The name may be set in the same frame as the load of "Loading" is requested.
  w.E().LoadScene("Loading");
  Loading::LevelToLoad = "Big";
  // 4 s are 240 frames, enough for the roughly 100 that "Big" needs. The single-object menu scene
  // gets by with 1 s above.
  w.Seconds(4);
  EXPECT_EQ(w.E().CurrentSceneName(), "Big");
}

// The name is not empty, so the "MenuPage" fallback does not apply, and it is missing from
// scenes.json, so there is nothing to load. The page has to stay up rather than leave for some
// other scene.
TEST_F(LoadingScenes, PathBStaysOnAnUnknownScene) {
  Loading::LevelToLoad = "InGame99";
  ASSERT_TRUE(w.E().LoadSceneNow("Loading"));
  w.Seconds(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "Loading");
}

TEST_F(LoadingScenes, PathAIsSilentShowsZeroForTwoSecondsThenAtLeastTenPercent) {
  StaticVariables::str_SceneToLoad = "Big";
  ASSERT_TRUE(w.E().LoadSceneNow("LoadingScene"));
  // Read before any frame has run, so the volume must drop while the scene is being created and
  // not in a later update.
  EXPECT_EQ(audio->MasterVolume(), 0.0f) << "silent from the moment the page is created";
  kr::Text* label = w.E().Find("Label")->GetComponent<kr::Text>();
  // 1.95 s are 117 frames and the 0.1 s below adds six, so the two groups of checks stand at
  // frames 117 and 123, on either side of the two-second mark at frame 120.
  w.Seconds(1.95);
  EXPECT_EQ(label->text, "0 %");
  EXPECT_EQ(Bar()->fillAmount, 0.0f);
  EXPECT_EQ(w.E().CurrentSceneName(), "LoadingScene");
  w.Seconds(0.1);
  ASSERT_EQ(w.E().CurrentSceneName(), "LoadingScene");
  EXPECT_GE(Bar()->fillAmount, 0.1f);
  // Compares the label with the bar's own value instead of a fixed text, so the two must agree
  // whatever progress has been reached by this frame.
  EXPECT_EQ(label->text, LoadingPage::PercentLabel(Bar()->fillAmount));
  w.Seconds(3);
  EXPECT_EQ(w.E().CurrentSceneName(), "Big");
}

// Unlike the other loading page, this one has no fallback scene for an empty target. The wait of 4
// s is twice the time the page holds at zero, so a label still at "0 %" shows that no load began
// afterwards.
TEST_F(LoadingScenes, PathAWithAnEmptyTargetStaysOnItsPage) {
  StaticVariables::str_SceneToLoad = "";
  ASSERT_TRUE(w.E().LoadSceneNow("LoadingScene"));
  w.Seconds(4);
  EXPECT_EQ(w.E().CurrentSceneName(), "LoadingScene");
  EXPECT_EQ(w.E().Find("Label")->GetComponent<kr::Text>()->text, "0 %");
}

TEST(LoadingPageTest, TheLabelTruncatesTheBarsPercentage) {
  struct Case {
    float fill;
    const char* label;
  };
  // The values sit where rounding and truncating differ: 0.995 would round up to 100 but must read
  // 99. The float 0.57f is slightly below 0.57. Its product with 100 is 57 in float arithmetic but
  // 56.9999993 in double, which would truncate to 56, so the precision of the calculation matters
  // here.
  for (const Case& c : {Case{0, "0 %"}, Case{0.1f, "10 %"}, Case{0.57f, "57 %"}, Case{0.999f, "99 %"},
                        Case{0.995f, "99 %"}, Case{1, "100 %"}}) {
    EXPECT_EQ(LoadingPage::PercentLabel(c.fill), c.label) << c.fill;
  }
}

// The level buttons on a small menu with one locked and one unlocked button.
class LevelButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    // The raw string needs its own delimiter because names such as "Level (3)" contain a bracket
    // followed by a quote, which would end a plain raw string. Both buttons call their lock
    // "Lock", and each has to find its own child, as the tests expect one lock on and the other
    // off.
    w.Write("scenes/menu.json", R"json({ "objects": [
      { "name": "Level (3)", "components": [ { "type": "LoadCurrentLevel", "levelNum": 3, "lockImg": "Lock" } ],
        "children": [ { "name": "Lock", "components": [ { "type": "Image" } ] } ] },
      { "name": "Level (5)", "components": [ { "type": "LoadCurrentLevel", "levelNum": 5, "lockImg": "Lock" } ],
        "children": [ { "name": "Lock", "components": [ { "type": "Image" } ] } ] } ] })json");
    // This "Loading" scene has no Loading component, so nothing acts on LevelToLoad and the world
    // stays here for the checks.
    w.Write("scenes/loading.json", R"({ "objects": [ { "name": "Loading" } ] })");
    w.Write("scenes/scenes.json", R"({ "scenes": [ { "name": "Menu", "file": "scenes/menu.json" },
      { "name": "Loading", "file": "scenes/loading.json" } ] })");
    // Stored before the menu loads, so the buttons find the values when they set their locks.
    // Three unlocked levels put button 3 right at the limit and button 5 beyond it.
    keys::UnlockedLevels.Set(w.P(), 3);
    keys::SelectedLevel.Set(w.P(), 1);
    ASSERT_TRUE(w.E().LoadSceneNow("Menu"));
    w.Frames(1);
  }
  void TearDown() override { Loading::LevelToLoad = "InGame"; }
  LoadCurrentLevel* Button(int n) {
    return w.E().Find("Level (" + std::to_string(n) + ")")->GetComponent<LoadCurrentLevel>();
  }
  GameWorld w;
};

TEST_F(LevelButtons, ALockedButtonShowsItsLockAndLoadsNothing) {
  LoadCurrentLevel* locked = Button(5);
  EXPECT_TRUE(locked->lockImg->Enabled());
  locked->LoadLevel();
  // An unlocked button changes the scene within one frame, so two frames are enough to show that
  // no load was requested.
  w.Frames(2);
  EXPECT_EQ(w.E().CurrentSceneName(), "Menu");
  // Still the 1 from SetUp: a refused click must not change the stored selection or the loading
  // target.
  EXPECT_EQ(keys::SelectedLevel.Get(w.P()), 1);
  EXPECT_EQ(Loading::LevelToLoad, "InGame");
  EXPECT_TRUE(w.E().Log().Contains("cannot load this level"));
}

TEST_F(LevelButtons, AnUnlockedButtonStoresItsLevelAndLoadsItThroughLoading) {
  LoadCurrentLevel* open = Button(3);
  EXPECT_FALSE(open->lockImg->Enabled()) << "level 3 with 3 unlocked";
  open->LoadLevel();
  EXPECT_EQ(keys::SelectedLevel.Get(w.P()), 3);
  // The scene name is "InGame" with the level number appended, here 3.
  EXPECT_EQ(Loading::LevelToLoad, "InGame3");
  // This selection has its own preference, which must still read 1 after SelectedLevel has become
  // 3.
  EXPECT_EQ(StaticVariables::iCurrentLevel(w.P()), 1) << "the other family's selection is untouched";
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "Loading");
}

TEST(IntroScriptTest, TheCarDrivesInToZeroAndTakesOverThere) {
  GameWorld w;
  kr::Engine& e = w.E();
  kr::Object* intro = e.CreateObject("Intro");
  intro->SetPosition({3, 1, -50});
  kr::Object* dummy = e.CreateObject("Dummy", intro);
  kr::Object* wheels = e.CreateObject("Wheels", dummy);
  kr::Object* car = e.CreateObject("Car", intro);
  car->SetLocalPosition({0, 0.5f, 0});
  auto* body = car->AddComponent<kr::RigidBody>();
  // The real car waits inactive, kinematic and without gravity while the dummy is shown. The
  // script has to reverse all three on arrival, so the test starts from the opposite of what it
  // checks at the end.
  body->SetKinematic(true);
  body->SetUseGravity(false);
  car->SetActive(false);
  auto* script = intro->AddComponent<IntroScript>();
  script->car = car;
  script->carDummy = dummy;
  script->objRotator = wheels;
  w.Seconds(2.5);
  // From -50 to 0 in 5 s is 10 units per second, so -25 after 2.5 s. The tolerance of 0.5 equals
  // 0.05 s of travel, or three frames.
  EXPECT_NEAR(intro->Position().z, -25.0f, 0.5f) << "linear over 5 s";
  EXPECT_NEAR(intro->Position().x, 3.0f, 1e-5f);
  EXPECT_NEAR(intro->Position().y, 1.0f, 1e-5f);
  EXPECT_FALSE(car->ActiveSelf());
  EXPECT_GT(kr::Angle(wheels->LocalRotation(), kr::Quat::Identity()), 1.0f) << "the wheels spin";
  // Brings the total to 5.1 s, a few frames past the arrival at 5 s, so the hand-over has run.
  w.Seconds(2.6);
  EXPECT_NEAR(intro->Position().z, 0.0f, 1e-4f);
  EXPECT_TRUE(car->ActiveSelf());
  EXPECT_FALSE(dummy->ActiveSelf());
  EXPECT_EQ(car->Parent(), nullptr) << "detached where it stands";
  // The tolerance is wider than the intro object's because the body is under physics by now. Its
  // height is not checked, since gravity may already be pulling it down.
  EXPECT_NEAR(car->Position().z, 0.0f, 0.05f);
  EXPECT_FALSE(body->IsKinematic());
  EXPECT_TRUE(body->UseGravity());
}

TEST(FirstSceneTest, ALaterLaunchOpensTheMenuAtIndexOneWithinFourSeconds) {
  GameWorld w(true);
  // Set before the first scene loads, this makes the run a later launch. Without it the welcome
  // page of a first run would be up, as in the test below.
  keys::IsGotWelcomeGift.Set(w.P(), true);
  ASSERT_TRUE(w.E().LoadSceneNow(w.E().Scenes().At(0)->name));
  EXPECT_EQ(w.E().Scenes().At(1)->name, "MenuPage");
  // The terms were accepted before, and no menu-ad picture arrives: the ad manager's 4 s cap.
  w.Seconds(3.9);
  EXPECT_EQ(w.E().CurrentSceneIndex(), 0);
  // Moves from 3.9 s to 4.1 s, so the scene change has to fall within these twelve frames around
  // the 4 s cap.
  w.Seconds(0.2);
  EXPECT_EQ(w.E().CurrentSceneIndex(), 1);
}

TEST(FirstSceneTest, ThePopUpRegistryHoldsThePopUpsAndNotTheHandlersThatStayActive) {
  GameWorld w(true);
  ASSERT_TRUE(w.E().LoadSceneNow(w.E().Scenes().At(0)->name));
  w.Frames(2);
  AdManager* ads = AdManager::instance.Get();
  ASSERT_NE(ads, nullptr);
  EXPECT_TRUE(AdManager::Checkanyactivepopupmethod()) << "the welcome page of a first run";
  // Accepting closes the welcome page, the one pop-up open at this point, so the registry should
  // then report none.
  WelcomePageHandler::instance->Acceptbuttonclicked();
  // The exit prompt's back-key handler, the review flow and the reminders stay active.
  EXPECT_FALSE(AdManager::Checkanyactivepopupmethod());
  ads->ShowSharePopUp();
  EXPECT_TRUE(AdManager::Checkanyactivepopupmethod()) << "the share prompt";
  AdManager::CloseAllactivepopups();
  EXPECT_FALSE(AdManager::Checkanyactivepopupmethod());
  // Closing all pop-ups switches off what the registry holds. If the exit prompt's object were
  // registered it would be inactive now, and its handler could no longer react to the back key.
  EXPECT_TRUE(w.E().FindByPath("/AdManager/PopUpCanvas/ExitPopUp")->ActiveSelf()) << "the back key still reaches the exit prompt";
}

}  // namespace
}  // namespace kickramp
