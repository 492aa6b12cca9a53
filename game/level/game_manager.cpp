/*
 * Runs one attempt at a level: it counts hits, opens and closes pages, switches music and stops or
 * restarts game time. Hits lower playerHealth until CallReview opens the resume offer, from which
 * LevelFailedCall can end the attempt; LevelCompleteCall ends it with success. The flags
 * isReviewShowing, isLevelFailed and isLevelComplete keep these outcomes from running over each
 * other. Interface, sound, ads, banner and camera are each looked up when needed and passed over
 * when absent, so a bare test scene still runs.
 */
#include "game/level/game_manager.h"

#include "engine/script/script_statics.h"

#include <sstream>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/prefs.h"
#include "game/ads/ad_manager.h"
#include "game/ads/banner_ad.h"
#include "game/audio/sound_manager.h"
#include "game/camera/camera_smooth_follow.h"
#include "game/flow/loading.h"
#include "game/level/in_game_ui_root.h"
#include "game/session/level_manager.h"
#include "game/state/menu_return.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/vehicle/vehicle_controller.h"

namespace kickramp {

namespace {
constexpr double kCrashGuardSeconds = 3.0;
constexpr double kSideWarningSeconds = 3.0;
// Divides playerHealth to give the health bar's fill, so 2 points show as about 0.67. A different
// starting playerHealth needs this changed with it.
constexpr float kFullHealth = 3.0f;
// Music tracks of the scene's sound manager.
constexpr int kDrivingMusic = 0;
constexpr int kCompletionMusic = 1;
constexpr int kFailureMusic = 2;

// The level controller plays and stops the music sources itself, whatever the stored music switch.
kr::AudioSource* Track(SoundManager& sm, int i) {
  return i < static_cast<int>(sm.bgMusic.size()) ? sm.bgMusic[static_cast<std::size_t>(i)].Get() : nullptr;
}
void StopTrack(SoundManager& sm, int i) {
  if (kr::AudioSource* a = Track(sm, i)) a->Stop();
}
void PlayTrack(SoundManager& sm, int i) {
  if (kr::AudioSource* a = Track(sm, i)) a->Play();
}
}  // namespace

void GameManager::OnStart() {
  kr::Engine& e = GetEngine();
  // Without a VehicleController (a course tried with a bare body) the body tagged "Player" is the
  // player.
  if (VehicleController* vc = e.FindFirst<VehicleController>()) player = &vc->GetObject();
  else player = e.FindWithTag("Player");
  obj_levelPoints = e.FindByName("LevelCameraPoints", true);
  ui_ = InGameUiRoot::FindIn(e);
  if (InGameUiRoot* ui = Ui()) ui->ShowInGameAfterLevelsShown();
  else Log().Warning("GameManager: the scene has no in-game interface root; pages will not open");
  if (AdManager* ads = AdManager::instance.Get())
    ads->RunActions(AdManager::PageType::InGame, keys::SelectedLevel.Get(PlayerPrefs(e)), 0);
  if (bannerAd* banner = bannerAd::instance.Get()) banner->showBanner();
  // PauseGame and the help page set the time scale to 0; a level that starts must not inherit
  // that.
  e.SetTimeScale(1);
}

InGameUiRoot* GameManager::Ui() const { return ui_.Get(); }

// Takes one point per crash: canHit shuts out further hits until WaitForNextCollision opens it
// again 3 seconds later, so one crash with many contacts counts once. Starting from 3, counted
// hits leave 2, 1 and 0, and the third opens the resume offer.
void GameManager::CheckPlayerHealth() {
  if (!canHit) return;
  canHit = false;
  playerHealth -= 1;
  if (InGameUiRoot* ui = Ui()) ui->SetHealthFill(playerHealth / kFullHealth);
  Invoke(&GameManager::WaitForNextCollision, kCrashGuardSeconds);
  std::ostringstream s;
  s << "player health " << playerHealth;
  Log().Info(s.str());
  if (playerHealth <= 0) {
    playerHealth = 0;
    CallReview();
  }
}

void GameManager::WaitForNextCollision() { canHit = true; }

void GameManager::CheckPlayerHealthOnSide() {
  if (kr::Object* w = sideColliderWarningObj.Get()) w->SetActive(true);
  Invoke(&GameManager::DisableSideWarningObj, kSideWarningSeconds);
}

void GameManager::DisableSideWarningObj() {
  if (kr::Object* w = sideColliderWarningObj.Get()) w->SetActive(false);
}

void GameManager::CallReview() {
  if (isLevelComplete || isLevelFailed) return;
  if (SoundManager* sm = SoundManager::_instance.Get()) StopTrack(*sm, kDrivingMusic);
  InGameUiRoot* ui = Ui();
  if (ui) ui->ShowHud(false);
  // Blocks LevelCompleteCall and the automatic pause from here on, and is what allows
  // LevelFailedCall to act.
  isReviewShowing = true;
  Log().Info("health over call review");
  if (ui) ui->ShowPage(InGameUiRoot::kResumeOfferPage, true);
}

// Acts only after CallReview has raised isReviewShowing, so a level cannot fail without the resume
// offer having been opened first.
void GameManager::LevelFailedCall() {
  if (isLevelComplete || !isReviewShowing) return;
  if (SoundManager* sm = SoundManager::_instance.Get()) {
    StopTrack(*sm, kDrivingMusic);
    PlayTrack(*sm, kFailureMusic);
  }
  InGameUiRoot* ui = Ui();
  if (ui) ui->ShowHud(false);
  isLevelFailed = true;
  // The checkpoint is static and outlives the scene, so without this reset it would carry over
  // into the next attempt.
  LevelManager::currentCheckPoint = 0;
  if (ui) ui->ShowPage(InGameUiRoot::kLevelFailedPage, true);
}

void GameManager::LevelCompleteCall() {
  if (isLevelFailed || isReviewShowing) return;
  // The vehicle freezes where it is only in a scene with its sound manager, as the music does.
  if (SoundManager* sm = SoundManager::_instance.Get()) {
    if (kr::Object* p = player.Get())
      if (auto* body = p->GetComponent<kr::RigidBody>()) body->SetKinematic(true);
    StopTrack(*sm, kDrivingMusic);
    PlayTrack(*sm, kCompletionMusic);
  }
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  int selected = keys::SelectedLevel.Get(prefs);
  int unlocked = keys::UnlockedLevels.Get(prefs);
  // Only finishing the newest unlocked level opens another: with 5 unlocked, finishing 5 stores 6,
  // while replaying 3 changes nothing.
  if (selected >= unlocked) keys::UnlockedLevels.Set(prefs, selected + 1);
  InGameUiRoot* ui = Ui();
  if (ui) ui->ShowHud(false);
  isLevelComplete = true;
  LevelManager::currentCheckPoint = 0;
  if (ui) ui->ShowPage(InGameUiRoot::kLevelCompletePage, true);
}

void GameManager::OnApplicationPause(bool paused) {
  // A time scale other than 1 means the pause or help page already holds the game. Coming back to
  // the application does not resume it; that is left to ResumeGame.
  if (!paused || isLevelComplete || isLevelFailed || isReviewShowing || GetEngine().TimeScale() != 1) return;
  PauseGame();
}

void GameManager::PauseGame() {
  InGameUiRoot* ui = Ui();
  if (ui) {
    ui->ShowHud(false);
    ui->ShowPage(InGameUiRoot::kPausePage, true);
  }
  if (bannerAd* banner = bannerAd::instance.Get()) banner->showMediumBanner();
  GetEngine().SetTimeScale(0);
}

void GameManager::ResumeGame() {
  GetEngine().SetTimeScale(1);
  if (InGameUiRoot* ui = Ui()) {
    ui->ShowHud(true);
    ui->ShowPage(InGameUiRoot::kPausePage, false);
  }
  ReportLeavingPause();
  if (bannerAd* banner = bannerAd::instance.Get()) banner->showBanner();
}

// Shared by the three ways out of the pause page: ResumeGame, RetryGame and Home.
void GameManager::ReportLeavingPause() {
  AdManager* ads = AdManager::instance.Get();
  if (!ads) return;
  ads->RunActions(AdManager::PageType::LC, keys::SelectedLevel.Get(PlayerPrefs(GetEngine())), 0);
  ads->RunActions(AdManager::PageType::Requestad, 1, 0);
}

void GameManager::RetryGame() {
  LevelManager::currentCheckPoint = 0;
  kr::Engine& e = GetEngine();
  // The pause page left game time at 0, so it is set running again before the scene is reloaded.
  e.SetTimeScale(1);
  e.LoadScene(e.CurrentSceneIndex());
  ReportLeavingPause();
}

void GameManager::Home() {
  LevelManager::currentCheckPoint = 0;
  kr::Engine& e = GetEngine();
  e.SetTimeScale(1);
  MenuReturn::fromLevelComplete = false;
  Loading::Load(e, "MenuPage");
  ReportLeavingPause();
}

void GameManager::ChangeCamera() {
  if (!_camScript) _camScript = CameraSmoothFollow::_instance;
  if (CameraSmoothFollow* cam = _camScript.Get()) cam->OnCameraButtonChnageCameraPoint();
}

// Stops game time but raises no flag and leaves the HUD as it is; CloseBluePrintHelp undoes both
// steps. The zero time scale also keeps OnApplicationPause from opening the pause page on top.
void GameManager::ShowBluePrintHelp() {
  GetEngine().SetTimeScale(0);
  if (InGameUiRoot* ui = Ui()) ui->ShowPage(InGameUiRoot::kBluePrintHelpPage, true);
}

void GameManager::CloseBluePrintHelp() {
  GetEngine().SetTimeScale(1);
  if (InGameUiRoot* ui = Ui()) ui->ShowPage(InGameUiRoot::kBluePrintHelpPage, false);
}

KR_REGISTER_COMPONENT(GameManager) {
  KR_FIELD(playerHealth);
  KR_FIELD(sideColliderWarningObj).Required();
  KR_FIELDS(_camScript, player, canHit, isLevelComplete, isLevelFailed, isReviewShowing);
  KR_OPS(IsLevelComplete, CheckPlayerHealth, WaitForNextCollision, CheckPlayerHealthOnSide,
         DisableSideWarningObj, CallReview, LevelFailedCall, LevelCompleteCall, PauseGame, ResumeGame,
         RetryGame, Home, ChangeCamera, ShowBluePrintHelp, CloseBluePrintHelp, IsLevelFailed, IsReviewShowing,
         CanHit);
}

}  // namespace kickramp
