// The level session's rules, driven through an Engine with real physics: the vehicle is a
// kinematic body moved into the trigger volumes, as a driven car would enter them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_service.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"
#include "game/flow/loading.h"
#include "game/level/car_trigger.h"
#include "game/level/front_trigger.h"
#include "game/level/game_manager.h"
#include "game/level/in_game_ui_root.h"
#include "game/level/parking.h"
#include "game/level/plain_in_game_ui.h"
#include "game/level/reset_car_pos.h"
#include "game/level/surprise_box.h"
#include "game/session/level_manager.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/in_game_car_handler.h"
#include "tests/game/game_world.h"

namespace kickramp {
namespace {

using kr::Object;
using kr::Vec3;

// A game scene built in code: the interface root with its HUD and eight pages, the level
// controller, the checkpoints and a car tagged "Player" with its front and back markers.
class LevelSession : public ::testing::Test {
 protected:
  // The checkpoint index is static and outlives the engine, so it is cleared before the scene is
  // built and again in TearDown for whatever test runs next.
  void SetUp() override {
    LevelManager::currentCheckPoint = 0;
    Build();
  }
  void TearDown() override { LevelManager::currentCheckPoint = 0; }

  // Builds the interface, the level manager, the car and last the controller, then runs two frames
  // so they start with everything in place. It overwrites the fixture's pointers, so it can be
  // called again after a relaunch.
  void Build(int checkpoints = 3) {
    kr::Engine& e = w.E();
    Object* uiObj = e.CreateObject("UI");
    hud = e.CreateObject("Hud", uiObj);
    Object* health = e.CreateObject("HealthBar", hud);
    healthBar = health->AddComponent<kr::Image>();
    // The bar sits under a root of its own because the two change separately: the root is shown or
    // hidden while the image below it fills.
    Object* barRoot = e.CreateObject("ParkingBarRoot", hud);
    parkingBar = e.CreateObject("ParkingBar", barRoot)->AddComponent<kr::Image>();
    ui = uiObj->AddComponent<PlainInGameUi>();
    ui->Hud = hud;
    ui->healthBar = healthBar;
    ui->parkingBar = parkingBar;
    // Pages are found by their index in allPages, so they are added in order and up to kPageCount,
    // all hidden.
    for (int i = 0; i < InGameUiRoot::kPageCount; ++i) {
      Object* p = e.CreateObject("Page " + std::to_string(i), uiObj);
      p->SetActive(false);
      ui->allPages.push_back(p);
    }
    Object* lmObj = e.CreateObject("LevelManager");
    lm = lmObj->AddComponent<LevelManager>();
    for (int i = 0; i < checkpoints; ++i) {
      Object* cp = e.CreateObject("CheckPoint " + std::to_string(i), lmObj);
      // Checkpoints lie 100 apart along z, so three of them stand at 0, 100 and 200.
      cp->SetLocalPosition({0, 0, 100.0f * i});
      lm->checkPoints.push_back(cp);
    }
    car = e.CreateObject("Car");
    car->SetTag("Player");
    // The car waits far to the side of the zones, which the tests place at x = 0, so driving to
    // one is a real entry and not an overlap from the start.
    car->SetPosition({500, 0, 0});
    auto* body = car->AddComponent<kr::RigidBody>();
    // A kinematic body stays where DriveTo puts it, with no gravity or contact pushing it away.
    body->SetKinematic(true);
    car->AddComponent<kr::BoxCollider>()->SetSize({2, 1, 4});
    for (const char* tag : {"FrontTrigger", "BackTrigger"}) {
      Object* m = e.CreateObject(std::string(tag) + "Marker", car);
      m->SetTag(tag);
      // The markers sit at the two ends of the 4 long car: z = 2 for the tag that starts with F,
      // -2 for the other. The parking tests count on these offsets.
      m->SetLocalPosition({0, 0, tag[0] == 'F' ? 2.0f : -2.0f});
      auto* c = m->AddComponent<kr::BoxCollider>();
      c->SetSize({1, 0.5f, 0.3f});
      c->SetTrigger(true);
    }
    gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
    w.Frames(2);
  }

  // A trigger volume of `type` at `at`, 4 m deep.
  Object* Trigger(CarTrigger::triggerType type, Vec3 at, const std::string& name = "Zone") {
    Object* o = w.E().CreateObject(name);
    o->SetPosition(at);
    auto* c = o->AddComponent<kr::BoxCollider>();
    c->SetSize({12, 8, 4});
    c->SetTrigger(true);
    o->AddComponent<CarTrigger>()->_triggerType = type;
    return o;
  }

  // Puts the car at `p` and lets physics see it there.
  void DriveTo(Vec3 p) {
    // The car jumps and touches nothing on the way, so a test that needs it to leave a zone has to
    // name a stop outside. The three frames give physics time to report the entry or exit.
    car->SetPosition(p);
    w.Frames(3);
  }

  bool Page(int i) { return ui->PageVisible(i); }

  test::GameWorld w{true};
  PlainInGameUi* ui = nullptr;
  Object* hud = nullptr;
  kr::Image* healthBar = nullptr;
  kr::Image* parkingBar = nullptr;
  LevelManager* lm = nullptr;
  GameManager* gm = nullptr;
  Object* car = nullptr;
};

TEST_F(LevelSession, CrashesCostHealthAtMostOnceEveryThreeSeconds) {
  EXPECT_EQ(GameManager::_instance.Get(), gm);
  // The controller was given no player; it found the car while starting.
  EXPECT_EQ(gm->player.Get(), car);
  EXPECT_TRUE(hud->ActiveSelf());
  gm->CheckPlayerHealth();
  EXPECT_EQ(gm->playerHealth, 2.0f);
  // The bar shows the share of the full health, here 2 of 3.
  EXPECT_NEAR(healthBar->fillAmount, 2.0f / 3, 1e-6f);
  w.Seconds(1);
  gm->CheckPlayerHealth();  // inside the guard
  w.Seconds(1.9);
  gm->CheckPlayerHealth();  // still inside: 2.9 s after the counted crash
  EXPECT_EQ(gm->playerHealth, 2.0f);
  // Now 3.1 s after the counted crash. The refused calls at 1 s and 2.9 s did not extend the
  // guard.
  w.Seconds(0.2);
  gm->CheckPlayerHealth();
  EXPECT_EQ(gm->playerHealth, 1.0f);
  // At 1 health the run goes on; the offer comes with the third counted crash, when health reaches
  // 0.
  EXPECT_FALSE(Page(InGameUiRoot::kResumeOfferPage));
  w.Seconds(3.1);
  gm->CheckPlayerHealth();
  EXPECT_EQ(gm->playerHealth, 0.0f);
  EXPECT_EQ(healthBar->fillAmount, 0.0f);
  EXPECT_TRUE(Page(InGameUiRoot::kResumeOfferPage)) << "empty health opens the resume offer";
  EXPECT_FALSE(hud->ActiveSelf());
  EXPECT_TRUE(gm->IsReviewShowing());
}

TEST_F(LevelSession, TheCrashGuardWaitsWhileTheGameIsPaused) {
  gm->CheckPlayerHealth();
  gm->PauseGame();
  EXPECT_TRUE(Page(InGameUiRoot::kPausePage));
  // Five seconds would outlast the guard if it ran on real time. It is still closed afterwards, so
  // pausing cannot be used to wait it out.
  w.Seconds(5);
  EXPECT_FALSE(gm->CanHit());
  gm->ResumeGame();
  EXPECT_FALSE(Page(InGameUiRoot::kPausePage));
  EXPECT_TRUE(hud->ActiveSelf());
  w.Seconds(3.1);
  EXPECT_TRUE(gm->CanHit());
}

TEST_F(LevelSession, AFailTriggerOpensTheResumeOfferButNotAfterAnEnd) {
  Trigger(CarTrigger::triggerType::lfTrigger, {0, 0, 50}, "LevelFail");
  // Only the player's vehicle counts: another body passing through does nothing.
  Object* stray = w.E().CreateObject("Stray");
  // The stray starts outside the zone and gets a frame there, so its move is a true entry and the
  // missing reaction is due to what it is, not to a missed event.
  stray->SetPosition({300, 0, 0});
  stray->AddComponent<kr::RigidBody>()->SetKinematic(true);
  stray->AddComponent<kr::BoxCollider>();
  w.Frames(1);
  stray->SetPosition({0, 0, 50});
  w.Frames(3);
  EXPECT_FALSE(Page(InGameUiRoot::kResumeOfferPage));
  DriveTo({0, 0, 50});
  EXPECT_TRUE(Page(InGameUiRoot::kResumeOfferPage));
  EXPECT_TRUE(w.E().Log().Contains("+++trigger name Car"));
}

// What a scene without a level controller wires to a fail zone's end of the run.
struct CourseEndProbe : kr::Component {
  // Keeps each call with its argument, so the test can tell a single false from no call, a
  // repeated call or a true.
  std::vector<bool> ends;
  void End(bool reachedEnd) { ends.push_back(reachedEnd); }
};
// Registers End by name, since the zone's event refers to its target method with a string.
KR_REGISTER_COMPONENT_AS(CourseEndProbe, "LevelSessionCourseEndProbe") { KR_OP(End); }

TEST_F(LevelSession, WithoutALevelControllerAFailZoneEndsTheRunThroughItsEvent) {
  auto* probe = w.E().CreateObject("PageFlow")->AddComponent<CourseEndProbe>();
  Object* zone = Trigger(CarTrigger::triggerType::lfTrigger, {0, 0, 50}, "LevelFail");
  // The call is stored without arguments; the false that arrives is supplied by the zone.
  zone->GetComponent<CarTrigger>()->onCourseEnded.calls.push_back({probe, "End", {}});
  // The controller is removed and a frame run before the car enters, so the zone finds none and
  // has to use its event.
  w.E().Destroy(&gm->GetObject());
  w.Frames(1);
  DriveTo({0, 0, 50});
  EXPECT_EQ(probe->ends, std::vector<bool>{false}) << "the fail zone passes that the end was not reached";
  EXPECT_FALSE(Page(InGameUiRoot::kResumeOfferPage)) << "the resume offer is the level controller's";
}

TEST_F(LevelSession, NothingOpensTheResumeOfferOnceTheLevelIsComplete) {
  Trigger(CarTrigger::triggerType::lfTrigger, {0, 0, 50}, "LevelFail");
  gm->LevelCompleteCall();
  EXPECT_TRUE(Page(InGameUiRoot::kLevelCompletePage));
  DriveTo({0, 0, 50});
  EXPECT_FALSE(Page(InGameUiRoot::kResumeOfferPage));
  // Three crashes spaced past the guard would use up all 3 health and open the offer in a running
  // level.
  for (int i = 0; i < 3; ++i) {
    gm->CheckPlayerHealth();
    w.Seconds(3.1);
  }
  EXPECT_FALSE(Page(InGameUiRoot::kResumeOfferPage)) << "empty health after the end changes nothing";
  EXPECT_FALSE(gm->IsReviewShowing());
}

TEST_F(LevelSession, TheRunFailsOnlyFromTheResumeOffer) {
  LevelManager::currentCheckPoint = 2;
  // Without an open offer the call does nothing at all, and even the reached checkpoint is kept.
  gm->LevelFailedCall();
  EXPECT_FALSE(gm->IsLevelFailed());
  EXPECT_FALSE(Page(InGameUiRoot::kLevelFailedPage));
  EXPECT_EQ(LevelManager::currentCheckPoint, 2);

  gm->CallReview();
  // While the offer is open, completion is refused and failure allowed, the reverse of normal
  // play. After the failure neither the state nor the page can turn into a completion.
  gm->LevelCompleteCall();  // during the resume offer: ignored
  EXPECT_FALSE(gm->IsLevelComplete());
  EXPECT_FALSE(Page(InGameUiRoot::kLevelCompletePage));
  gm->LevelFailedCall();
  EXPECT_TRUE(gm->IsLevelFailed());
  EXPECT_TRUE(Page(InGameUiRoot::kLevelFailedPage));
  // A failed run gives up its progress, so the next one starts from the first checkpoint.
  EXPECT_EQ(LevelManager::currentCheckPoint, 0);
  gm->LevelCompleteCall();  // after the failure: ignored
  EXPECT_FALSE(gm->IsLevelComplete());
}

TEST_F(LevelSession, CompletionRaisesUnlockedLevelsOnlyFromTheHighestUnlockedLevel) {
  struct Case {
    int selected, unlocked, expected;
  };
  // The stored value becomes selected + 1 unless the selected level lies below it. Finishing 4
  // with 4 unlocked gives 5, replaying 2 with 4 unlocked leaves 4, and finishing 1 with 0 stored
  // gives 2.
  for (const Case& c : {Case{4, 4, 5}, Case{2, 4, 4}, Case{0, 0, 1}, Case{1, 0, 2}}) {
    keys::SelectedLevel.Set(w.P(), c.selected);
    keys::UnlockedLevels.Set(w.P(), c.unlocked);
    LevelManager::currentCheckPoint = 1;
    // Completion is final for a controller, so each case gets its own, created after the
    // preferences are set.
    GameManager* fresh = w.E().CreateObject("Run")->AddComponent<GameManager>();
    w.Frames(1);
    fresh->LevelCompleteCall();
    EXPECT_EQ(keys::UnlockedLevels.Get(w.P()), c.expected) << "level " << c.selected << " of " << c.unlocked;
    EXPECT_EQ(LevelManager::currentCheckPoint, 0);
    EXPECT_TRUE(fresh->IsLevelComplete());
    // A second completion (the bay's timed hold after its front trigger) raises nothing more.
    fresh->LevelCompleteCall();
    EXPECT_EQ(keys::UnlockedLevels.Get(w.P()), c.expected);
    // Removed before the next case, so one controller at a time follows the run.
    w.E().Destroy(&fresh->GetObject());
  }
  EXPECT_TRUE(Page(InGameUiRoot::kLevelCompletePage));
  EXPECT_FALSE(hud->ActiveSelf());
}

TEST_F(LevelSession, CheckpointsCountOnceEachAndHoldAtTheLast) {
  Object* first = Trigger(CarTrigger::triggerType::checkpoint, {0, 0, 100});
  Trigger(CarTrigger::triggerType::checkpoint, {0, 0, 200});
  Trigger(CarTrigger::triggerType::checkpoint, {0, 0, 300});
  // A raw pointer could not tell whether the object is gone; the reference turns false once it is
  // destroyed.
  kr::Ref<Object> firstRef(first);
  DriveTo({0, 0, 100});
  EXPECT_EQ(LevelManager::currentCheckPoint, 1);
  EXPECT_FALSE(firstRef) << "a counted checkpoint is removed";
  // Leaves the zone and comes back to the same place. The count stays at 1 because the first visit
  // used the checkpoint up.
  DriveTo({0, 0, 150});
  DriveTo({0, 0, 100});
  EXPECT_EQ(LevelManager::currentCheckPoint, 1);
  DriveTo({0, 0, 200});
  EXPECT_EQ(LevelManager::currentCheckPoint, 2);
  // The index starts at 0, so with three checkpoints 2 is the last valid one. Counting to 3 here
  // would send CurrentCheckPointObject past the end of the list.
  DriveTo({0, 0, 300});
  EXPECT_EQ(LevelManager::currentCheckPoint, 2) << "held at the last of 3 checkpoints";
  EXPECT_TRUE(w.E().Log().Contains("checkPoint 2"));
  EXPECT_EQ(lm->CurrentCheckPointObject(), lm->checkPoints[2].Get());
}

TEST_F(LevelSession, HomeStartsOverFromCheckpointZero) {
  LevelManager::currentCheckPoint = 2;
  // Going home from the pause page is the case that matters: the time scale has to return to 1, or
  // the next scene would start frozen.
  gm->PauseGame();
  gm->Home();
  EXPECT_EQ(LevelManager::currentCheckPoint, 0);
  EXPECT_EQ(w.E().TimeScale(), 1.0);
  EXPECT_EQ(Loading::LevelToLoad, "MenuPage");
  // The scene changes on the next frame, and first to "Loading", which takes its target from
  // LevelToLoad.
  w.Frames(1);
  EXPECT_EQ(w.E().CurrentSceneName(), "Loading");
  // LevelToLoad is static, so it is put back for the tests that follow.
  Loading::LevelToLoad = "InGame";
}

// The level controller's page events, as the ad manager of the first scene hears them: the level
// start (its first-visit marker), and resume, retry and home each reporting the level-complete
// event, whose interstitial (AdInPages slot 3 on by default) is then scheduled.
TEST(LevelSessionAds, TheLevelControllerReportsItsPageEventsToTheAdManager) {
  // Each way out is a pointer to a member function, so all three run through the same steps.
  struct Case {
    const char* what;
    void (GameManager::*leave)();
  } cases[] = {
      {"resume", &GameManager::ResumeGame},
      {"retry", &GameManager::RetryGame},
      {"home", &GameManager::Home},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so a marker or a scheduled ad from the last one cannot satisfy
    // the checks.
    test::GameWorld w{true};
    kr::Engine& e = w.E();
    keys::SelectedLevel.Set(w.P(), 3);
    Object* adObject = e.CreateObject("AdManager");
    // Leaving can load another scene, and the manager has to outlive the one it was created in.
    adObject->SetSurvivesSceneLoad(true);
    AdManager* ads = adObject->AddComponent<AdManager>();
    GameManager* gm = e.CreateObject("GameManager")->AddComponent<GameManager>();
    w.Frames(2);
    // The marker's key begins with the stored level, 3 here.
    EXPECT_EQ(w.P().GetInt("3_Start", 0), 1) << "the level start was reported for the stored level";
    gm->PauseGame();
    // Pausing alone schedules nothing, so the ad found after the call below comes from leaving.
    EXPECT_FALSE(ads->IsInvoking(&AdManager::ShowAd));
    (gm->*c.leave)();
    EXPECT_TRUE(ads->IsInvoking(&AdManager::ShowAd)) << "LC schedules the level-complete interstitial";
    Loading::LevelToLoad = "InGame";
  }
}

TEST_F(LevelSession, TheBlueprintHelpHoldsTheGame) {
  Trigger(CarTrigger::triggerType::boxTriggerHelp, {0, 0, 50}, "BluePrintHelp");
  DriveTo({0, 0, 50});
  // Entering the zone stops time altogether, and it stays stopped until the help page is closed.
  EXPECT_EQ(w.E().TimeScale(), 0.0);
  EXPECT_TRUE(Page(InGameUiRoot::kBluePrintHelpPage));
  gm->CloseBluePrintHelp();
  EXPECT_EQ(w.E().TimeScale(), 1.0);
  EXPECT_FALSE(Page(InGameUiRoot::kBluePrintHelpPage));
}

TEST_F(LevelSession, TheSideWarningShowsForThreeSecondsAndCostsNoHealth) {
  Object* warning = w.E().CreateObject("SideWarning");
  warning->SetActive(false);
  gm->sideColliderWarningObj = warning;
  gm->CheckPlayerHealthOnSide();
  EXPECT_TRUE(warning->ActiveSelf());
  // Checks at 2.9 s and 3.1 s bracket the three seconds. Health is read at the end, after the
  // whole warning has run its course.
  w.Seconds(2.9);
  EXPECT_TRUE(warning->ActiveSelf());
  w.Seconds(0.2);
  EXPECT_FALSE(warning->ActiveSelf());
  EXPECT_EQ(gm->playerHealth, 3.0f);
}

TEST_F(LevelSession, ASavePointBecomesTheVehicleHoldersSavepoint) {
  auto* holder = w.E().CreateObject("InGameCarHandler")->AddComponent<InGameCarHandler>();
  Object* save = w.E().CreateObject("SavePoint");
  save->SetPosition({0, 0, 80});
  auto* c = save->AddComponent<kr::BoxCollider>();
  c->SetSize({12, 8, 3});
  c->SetTrigger(true);
  save->AddComponent<ResetCarPos>();
  w.Frames(1);
  // The holder has no savepoint until the car enters the volume; creating or starting one does not
  // set it.
  EXPECT_FALSE(holder->Savepoint);
  DriveTo({0, 0, 80});
  EXPECT_EQ(holder->Savepoint.Get(), save);
}

// The game scene's sound manager (templates/audio/sound_manager.json) is there.
class WithSoundManager : public LevelSession {
 protected:
  // The audio service and the sound manager have to exist before Build starts the controller, so
  // this repeats the base steps in its own order instead of calling the base SetUp.
  void SetUp() override {
    LevelManager::currentCheckPoint = 0;
    w.E().AddService(std::make_unique<kr::AudioService>(w.E(), std::make_unique<kr::SilentAudioBackend>()));
    w.E().Instantiate("templates/audio/sound_manager.json");
    Build();
  }
  // The name must be that of an object in the sound manager template, as the result is used
  // directly.
  kr::AudioSource* Music(const char* name) { return w.E().Find(name)->GetComponent<kr::AudioSource>(); }
};

TEST_F(WithSoundManager, CompletionFreezesTheVehicleAndPlaysTheCompletionMusic) {
  Music("Music")->Play();
  // Build leaves the car kinematic, which would make the freeze check below pass without any
  // freezing.
  car->GetComponent<kr::RigidBody>()->SetKinematic(false);
  gm->LevelCompleteCall();
  EXPECT_TRUE(car->GetComponent<kr::RigidBody>()->IsKinematic()) << "the vehicle freezes where it is";
  EXPECT_FALSE(Music("Music")->IsPlaying());
  EXPECT_TRUE(Music("LevelCompleteMusic")->IsPlaying());
  EXPECT_FALSE(Music("LevelFailedMusic")->IsPlaying());
}

TEST_F(WithSoundManager, TheResumeOfferStopsTheMusicAndFailurePlaysItsOwn) {
  Music("Music")->Play();
  gm->CallReview();
  EXPECT_FALSE(Music("Music")->IsPlaying());
  // The offer only silences the level. The failure music waits for the run to fail, because the
  // player may still resume.
  EXPECT_FALSE(Music("LevelFailedMusic")->IsPlaying());
  gm->LevelFailedCall();
  EXPECT_TRUE(Music("LevelFailedMusic")->IsPlaying());
}

// The counterpart of the freeze test: the level still completes, but the car is frozen only when a
// sound manager is present.
TEST_F(LevelSession, WithoutASoundManagerCompletionLeavesTheVehicleFree) {
  car->GetComponent<kr::RigidBody>()->SetKinematic(false);
  gm->LevelCompleteCall();
  EXPECT_TRUE(gm->IsLevelComplete());
  EXPECT_FALSE(car->GetComponent<kr::RigidBody>()->IsKinematic());
}

// The real bay of the course templates.
class ParkingBay : public LevelSession {
 protected:
  void SetUp() override {
    LevelSession::SetUp();
    bay = w.E().Instantiate("templates/course/parking_bay.json", {0, 0, 400}, kr::Quat::Identity());
    ASSERT_NE(bay, nullptr);
    parking = bay->GetComponent<Parking>();
    // One second keeps the timed hold short: at 0.02 a frame it takes about 50 frames.
    parking->parkingTime = 1;
    w.Frames(2);
  }
  Object* bay = nullptr;
  Parking* parking = nullptr;
};

TEST_F(ParkingBay, TheFrontMarkerCompletesTheLevelAtOnce) {
  keys::SelectedLevel.Set(w.P(), 1);
  keys::UnlockedLevels.Set(w.P(), 1);
  // At z = 392 the markers stand at 394 and 390, before the bay. Starting here makes the next move
  // an entry.
  DriveTo({0, 0.5f, 392});  // the car on the approach: markers outside the bay
  // The front marker is now at 400 and the back one at 396: the car counts as parking, but the
  // front trigger is not reached.
  DriveTo({0, 0.5f, 398});  // in the bay, its front marker short of the far end
  EXPECT_TRUE(parking->isParking);
  EXPECT_FALSE(parking->isFront);
  EXPECT_FALSE(gm->IsLevelComplete());
  // The front marker moves to 403.6 and completes the level alone, with no timed hold. Level 1 was
  // the highest unlocked, so the stored value goes from 1 to 2.
  DriveTo({0, 0.5f, 401.6f});
  EXPECT_TRUE(parking->isFront);
  EXPECT_TRUE(gm->IsLevelComplete());
  EXPECT_TRUE(Page(InGameUiRoot::kLevelCompletePage));
  EXPECT_EQ(keys::UnlockedLevels.Get(w.P()), 2);
  DriveTo({0, 0.5f, 398});
  EXPECT_FALSE(parking->isFront) << "leaving clears the mark";
}

TEST_F(ParkingBay, TheTimedHoldFillsTheBarAndCompletesPastParkingTime) {
  kr::Object* barRoot = ui->ParkingBarParent();
  EXPECT_FALSE(barRoot->ActiveSelf()) << "hidden when the interface starts";
  // The two marks are set by hand, so the hold is tested apart from the triggers that normally set
  // them.
  parking->isFront = true;
  parking->isBack = true;
  // 25 frames of 0.02 make 0.5 of the 1 s parkingTime, so the bar is half full.
  w.Frames(25);
  EXPECT_TRUE(barRoot->ActiveSelf());
  EXPECT_NEAR(parkingBar->fillAmount, 0.5f, 1e-4f) << "0.02 per frame, whatever the frame time";
  // Losing one of the two marks is enough to hide the bar and drop the time gathered so far.
  parking->isBack = false;
  w.Frames(1);
  EXPECT_FALSE(barRoot->ActiveSelf());
  EXPECT_EQ(parking->Timer(), 0.0f) << "the hold starts over";
  parking->isBack = true;
  // 49 frames give 0.98, just short. The timer has to pass parkingTime, not just come near it, and
  // two more frames bring it to 1.02.
  w.Frames(49);
  EXPECT_FALSE(gm->IsLevelComplete());
  EXPECT_NEAR(parkingBar->fillAmount, 0.98f, 1e-4f);
  w.Frames(2);
  EXPECT_TRUE(gm->IsLevelComplete());
  EXPECT_FALSE(barRoot->ActiveSelf());
}

// The real boxes of the course templates.
class Boxes : public LevelSession {
 protected:
  SurpriseBox* PlaceLucky(int number, Vec3 at) {
    Object* o = w.E().Instantiate("templates/course/lucky_box.json", at, kr::Quat::Identity());
    auto* box = o->GetComponentInChildren<SurpriseBox>(true);
    // The number is set before the box's first frame, because a box whose number was collected
    // earlier hides itself when it starts.
    box->BoxNumber = number;
    w.Frames(2);
    return box;
  }
};

TEST_F(Boxes, ALuckyBoxIsCollectedOncePerInstall) {
  SurpriseBox* box = PlaceLucky(3, {0, 0, 60});
  EXPECT_TRUE(box->IsLuckyBox());
  kr::Ref<Object> boxObject(&box->GetObject());
  DriveTo({0, 0.5f, 60});
  // Collection is stored under the box's own number, which is what lets another box stay after the
  // relaunch.
  EXPECT_EQ(keys::SecondCar.Get(w.P(), 3), 1);
  EXPECT_TRUE(keys::DinoUnlocked.Get(w.P(), 1));
  EXPECT_TRUE(Page(InGameUiRoot::kLuckyCoinsPage));
  // The box disappears at once but is destroyed a second later, so the reference is still valid
  // here.
  EXPECT_FALSE(boxObject->ActiveSelf());
  w.Seconds(1.1);
  EXPECT_FALSE(boxObject) << "removed 1 s after collection";
  // The pop-up does not depend on the box: it is still open at 1.1 s, when the box is gone, and
  // closed at 2.1 s.
  EXPECT_TRUE(Page(InGameUiRoot::kLuckyCoinsPage));
  w.Seconds(1);
  EXPECT_FALSE(Page(InGameUiRoot::kLuckyCoinsPage)) << "the coins pop-up closes after 2 s";

  // The next launch: the same box number is gone at once, another one stays.
  w.Launch();
  // The relaunch leaves the old scene's pointers useless, so the scene is built again. The stored
  // preferences carry over, and they are what hides box 3.
  Build();
  SurpriseBox* again = PlaceLucky(3, {0, 0, 60});
  SurpriseBox* other = PlaceLucky(4, {0, 0, 80});
  EXPECT_FALSE(again->GetObject().ActiveSelf());
  EXPECT_TRUE(other->GetObject().ActiveSelf());
}

TEST_F(Boxes, ABlueprintBoxPaysOnceAndShowsItsPopUp) {
  Object* o = w.E().Instantiate("templates/course/surprise_box.json", {0, 0, 60}, kr::Quat::Identity());
  auto* box = o->GetComponent<SurpriseBox>();
  w.Frames(2);
  EXPECT_FALSE(box->IsLuckyBox());
  DriveTo({0, 0.5f, 60});
  EXPECT_EQ(keys::BluePrintCount.Get(w.P()), 100);
  EXPECT_TRUE(Page(InGameUiRoot::kBluePrintPage));
  // The visible box is swapped for its particle effect while the object with the trigger remains
  // for a while, which is why a second entry has to be guarded against.
  EXPECT_FALSE(box->box->ActiveSelf());
  EXPECT_TRUE(box->objectParticle->ActiveSelf());
  // Back out and in again before the box is removed: it pays nothing more.
  DriveTo({0, 0.5f, 50});
  DriveTo({0, 0.5f, 60});
  EXPECT_EQ(keys::BluePrintCount.Get(w.P()), 100);
  // A blueprint box leaves no collected mark under its number, unlike a lucky box.
  EXPECT_EQ(keys::SecondCar.Get(w.P(), 0), 0);
  w.Seconds(2.6);
  EXPECT_FALSE(Page(InGameUiRoot::kBluePrintPage));
}

}  // namespace
}  // namespace kickramp
