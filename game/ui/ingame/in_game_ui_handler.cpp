/*
 * Runs a driving scene's interface around the shared state StaticVariables::mGameState. Presses go
 * from OnButtonClick to the PageSet's table, while page methods hold the state at None during a
 * change. OnPlayClick leads through the get-in animation to ShowInGameAfterLevelsShown, which sets
 * GamePlay. During play OnFrame and UpdateAirTime gather the damage and air-time figures;
 * OnCourseEnded then starts ShowResults, which turns them into coins and stores these in the
 * preferences. Several methods test the state before acting, so the order in which it is written
 * matters.
 */
#include "game/ui/ingame/in_game_ui_handler.h"

#include "engine/script/script_statics.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/host/host.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/vehicle/vehicle_physics_controller.h"
#include "game/audio/listener_volume.h"
#include "game/audio/sounds_handler.h"
#include "game/camera/camera_smooth_follow.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/button_click_animation.h"
#include "game/ui/effects/pop_up_animation_handler.h"
#include "game/ui/pages/page_set.h"
#include "game/ui/ingame/air_time_readout.h"
#include "game/ui/ingame/control_icon.h"
#include "game/ui/ingame/result_rewards.h"
#include "game/vehicle/camera_values.h"
#include "game/vehicle/in_game_car_handler.h"
#include "game/vehicle/mobile_control_buttons.h"
#include "game/vehicle/vehicle_controller.h"

namespace kickramp {

namespace {
constexpr float kPulseScale = 1.1f;
constexpr double kPulseSeconds = 0.25;
constexpr double kResultsBeatSeconds = 0.5;  // the page shows zeros this long before counting
constexpr double kOpenDoorDelaySeconds = 0.5;
constexpr double kGetInSeconds = 5.0;        // the driver's get-in animation, door open and shut
constexpr float kCourseEndResultsDelay = 1.5f;  // the bay held or a fail zone, to the results page
constexpr float kDoorOpenDegrees = 45;
constexpr int kPlayerIndexShare = 1;         // the vehicle the share reward owns
constexpr const char* kLoadingScene = "LoadingScene";

void SetLabel(const kr::Ref<kr::Text>& t, int v) {
  if (kr::Text* text = t.Get()) text->SetText(std::to_string(v));
}

// The results pages' air time: two digits before the point at least, "02.345 sec".
std::string ResultsAirTime(float seconds) {
  // Negative, infinite and not-a-number times read as zero, so the label shows no sign or text in
  // place of digits.
  const double s = std::isfinite(seconds) && seconds > 0 ? static_cast<double>(seconds) : 0.0;
  char buf[48];
  // The width of 6 counts the point and the three decimals, which leaves two digits in front:
  // 2.345 gives "02.345". Longer values are not cut, so 123.4 gives "123.400".
  std::snprintf(buf, sizeof buf, "%06.3f sec", s);
  return buf;
}
}  // namespace

KR_REGISTER_COMPONENT(InGameUIHandler) {
  KR_REQUIRED_FIELDS(Airtime_val, txt_AirTimeVal);
  KR_FIELD(img_DamageVal);  // may be unset: the fill is then skipped
  KR_FIELD(_GasImg);
  KR_FIELD(mImg_btnControl).Required();
  KR_FIELDS(msprite_Steering, msprite_Button);
  KR_FIELD(obj_InGame).Required();
  KR_FIELDS(mg_HelpObj, mg_TaskObj);
  // Only scenes with the vehicle selection page have the coin bar and its "+".
  KR_FIELD(obj_PlusButton);
  KR_FIELD(script_MobileControls).Required();
  KR_FIELDS(obj_VS, obj_CC, obj_Shop, obj_FreeCash, obj_Pause, obj_LC, obj_LF, obj_Rate, obj_Share,
            obj_CoinShop, obj_Free500, obj_Locked, obj_Unlocked, _Player, _camScript);
  KR_FIELD(obj_bestScore).Required();
  KR_FIELDS(_2XButton, txt_AirTimeRewards, txt_LevelsRewards, txt_DestructionRewards, txt_Rewards,
            txt_AirTimeRewards_LF, txt_LevelsRewards_LF, txt_DestructionRewards_LF, txt_Rewards_LF,
            txt_AirTimeLC, txt_AirTimeLF, i_AirtimeVal, _damageVal);
  KR_OP(OnButtonClick);
  // The page routines: a call starts the routine on the handler, as the page rows do.
  KR_FIELDS(_fTimerRewardTime, airtimeRewards, destructionRewards, levelRewards, mPrevState,
            obj_SelectedVehicle, rewards, selectedCarNo);
  KR_OPS(ShowPausePage, ClosePausePage, ShowShopPage, CloseShopPage, ShowFreeCashPage, CloseFreeCashPage,
         ShowVehicleSelectionPage, CloseVehicleSelectionPage, ShowRatePage, CloseRatePage, ShowSharePage,
         CloseSharePage, ShowLCPage, ShowLFPage, StartLCPage, StartLFPage, StartRatePage, StartSharePage,
         OnCourseEnded, LoadNextScene, OnNextClick, LoadLoadingScene, ReloadScene, SetTimeScale,
         SetShowLevelsPage, OpenMoreGames, ChangeCameraPoint, ShowInGameAfterLevelsShown, GamePlay,
         OnPlayClick, PlayOpenDoorAnimation, OnBuyClick, OnVideoSuccess, OnShareSuccess, OnTriggerCarEnter,
         OnTriggerCarExit, SetSocialButtonVisibility, SetSelectedCarNo, SelectedCarNo, on2XSuccess, Rewards,
         ChangeRewards, ChangeAirTimeRewards, ChangeLevelRewards, ChangeDestructionRewards, ChangeRewards_LF,
         ChangeAirTimeRewards_LF, ChangeLevelRewards_LF, ChangeDestructionRewards_LF, EnableAirTime,
         UpdateAirTime, DisableAirTime, UpdateDamageVal, UpdateProgressBarOfGas, ChangeImage, ControlsSet,
         ChangeControls, ShowInGame, DisableInGameUI, Close_HelpObj, Close_TaskObj, SetPlusButtonState);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void InGameUIHandler::OnCreate() {
  // The state is a static and keeps its value from the previous scene, so it is set afresh before
  // this scene's pages rely on it.
  StaticVariables::mGameState = eGameState::VehicleSelection;
}

void InGameUIHandler::OnActivate() {
  ApplySoundStatusToListener(GetEngine());
}

void InGameUIHandler::OnStart() {
  // Taken at start rather than creation: the holder is told the stored choice once, by whichever
  // of the interface root and this handler asks first.
  GamePlay();
  ControlsSet();
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnChangeBGSound(eBGSoundSource::GamePlay);
}

void InGameUIHandler::OnFrame() {
  if (StaticVariables::mGameState != eGameState::GamePlay) return;
  // Whole seconds only: the part of the frame past the second is dropped, as the figure is meant.
  _fTimerRewardTime += static_cast<float>(GetEngine().GetTime().deltaTime);
  // Adds at most one per frame: a single 3 s frame still counts 1, and a sum of exactly 1.0 waits
  // for the next frame. ShowResults passes the count to the reward figures as the damage.
  if (_fTimerRewardTime > 1.0f) {
    _fTimerRewardTime = 0;
    ++_damageVal;
  }
}

void InGameUIHandler::OnApplicationPause(bool paused) {
  // Leaving the app during play (a phone's home key, a call) pauses the run as its pause button
  // does, at once rather than through the page routine: the player comes back to the pause page.
  // Other pages only wait; game time is held while away either way. A handler without a pause page
  // (the level scenes, whose GameManager pauses) leaves it to the scene.
  if (paused && obj_Pause && StaticVariables::mGameState == eGameState::GamePlay) OpenPausePage();
}

// Despite its name this leaves the game state alone: it refreshes obj_SelectedVehicle from the
// holder, falling back to GetCharSelected when nothing is selected. Without a holder the earlier
// vehicle is kept. It runs at start, on the play click and again at the end of the get-in.
void InGameUIHandler::GamePlay() {
  InGameCarHandler* holder = InGameCarHandler::instance.Get();
  if (!holder) return;
  obj_SelectedVehicle = holder->Selected() ? holder->Selected() : holder->GetCharSelected();
}

// ---------------------------------------------------------------------------------------------
// Button dispatch: the row of the page set's table for the state and the name. A name without a row
// in the current state, and every state without rows (None while a page changes), only click.

void InGameUIHandler::OnButtonClick(const std::string& _btnName) {
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
  Log().Info("::" + _btnName);
  PageSet* set = Pages().Get();
  if (!set) return;
  // Copied before Press, because the row's steps may change the state and mPrevState needs the one
  // the button was pressed in.
  const eGameState state = StaticVariables::mGameState;
  const PageTransition* row = set->Press(*this, _btnName);
  if (!row) return;
  // The page the coin shop's "Back" returns to is the state a remembering row left.
  for (const PageStep& step : row->steps)
    if (step.kind == PageStep::Kind::Push) mPrevState = state;
}

// The silent lookup, for callers that can do without a page set, such as ShowResults and
// SetPlusButtonState. Pages() is the variant that logs an error.
PageSet* InGameUIHandler::FindPages() { return GetObject().GetComponent<PageSet>(); }

kr::Ref<PageSet> InGameUIHandler::Pages() {
  PageSet* set = FindPages();
  if (!set) Log().Error("InGameUIHandler " + GetObject().Path() + ": no PageSet beside it; its pages do not move");
  return kr::Ref<PageSet>(set);
}

void InGameUIHandler::OpenMoreGames() {
  if (kr::Host* host = GetEngine().GetService<kr::Host>()) host->OpenLink(kMoreGamesLink);
}

// The target is kept in a static because this handler goes with its scene; it is written before
// the load is requested.
void InGameUIHandler::LoadLoadingScene(const std::string& target) {
  StaticVariables::str_SceneToLoad = target;
  GetEngine().LoadScene(kLoadingScene);
}

void InGameUIHandler::ReloadScene() { GetEngine().LoadScene(GetEngine().CurrentSceneName()); }
void InGameUIHandler::SetTimeScale(float scale) { GetEngine().SetTimeScale(scale); }
void InGameUIHandler::SetShowLevelsPage(bool shown) { StaticVariables::isShowLevelsPage = shown; }

void InGameUIHandler::ChangeCameraPoint() {
  if (CameraSmoothFollow* cam = Camera()) cam->OnCameraButtonChnageCameraPoint();
}

void InGameUIHandler::LoadNextScene() {
  // Outside Levels mode str_SceneToLoad is not touched, so the loading scene is entered with the
  // target that was stored last.
  if (StaticVariables::mMode == eMODE::Levels) {
    StaticVariables::isShowLevelsPage = true;
    StaticVariables::str_SceneToLoad = "F_Menu";
  }
  GetEngine().LoadScene(kLoadingScene);
}

void InGameUIHandler::OnNextClick() { LoadLoadingScene("F_Upgrade"); }

// ---------------------------------------------------------------------------------------------
// Page routines

kr::Routine InGameUIHandler::ShowPausePage(float delay) {
  // Waited in game time, so the wait has to come before OpenPausePage sets the time scale to 0;
  // after that it would not run out.
  co_await kr::WaitSeconds(delay);
  OpenPausePage();
}

void InGameUIHandler::OpenPausePage() {
  StaticVariables::mGameState = eGameState::Pause;
  PageSet::Show(obj_Pause, true);
  GetEngine().SetTimeScale(0);
}

void InGameUIHandler::ClosePausePage() {
  // Sets the scale to 1 outright rather than to the value it had before the pause. Nothing waits
  // between here and the state change, so closing needs no None in between.
  GetEngine().SetTimeScale(1);
  PageSet::Show(obj_Pause, false);
  StaticVariables::mGameState = eGameState::GamePlay;
}

kr::Routine InGameUIHandler::ShowShopPage(float d) { return PageSet::Open(Pages(), obj_Shop, d); }
kr::Routine InGameUIHandler::CloseShopPage(float d) { return PageSet::Close(Pages(), obj_Shop, d); }
kr::Routine InGameUIHandler::ShowFreeCashPage(float d) { return PageSet::Open(Pages(), obj_FreeCash, d); }
kr::Routine InGameUIHandler::CloseFreeCashPage(float d) { return PageSet::Close(Pages(), obj_FreeCash, d); }

// The companion (the coin header) comes and goes with the page, without an animation of its own.
kr::Routine InGameUIHandler::ShowVehicleSelectionPage(float delay) {
  co_await kr::WaitSeconds(delay);
  PageSet::Show(obj_CC, true);
  if (PageSet* set = Pages().Get()) set->Enter(obj_VS);
}

kr::Routine InGameUIHandler::CloseVehicleSelectionPage(float delay) {
  // Set before the wait, so that presses during the close find no row. The routine does not set a
  // following state; whoever closes the page must do so, as ShowInGameAfterLevelsShown does after
  // the get-in.
  StaticVariables::mGameState = eGameState::None;
  co_await kr::WaitSeconds(delay);
  PageSet::Show(obj_VS, false);
  PageSet::Show(obj_CC, false);
}

// The rate and share pages open over the results page, which stays beneath; their buttons lead on
// to the next scene (LoadNextScene).
kr::Routine InGameUIHandler::ShowRatePage(float d) { return PageSet::Open(Pages(), obj_Rate, d); }
kr::Routine InGameUIHandler::CloseRatePage(float d) { return PageSet::Close(Pages(), obj_Rate, d); }
kr::Routine InGameUIHandler::ShowSharePage(float d) { return PageSet::Open(Pages(), obj_Share, d); }
kr::Routine InGameUIHandler::CloseSharePage(float d) { return PageSet::Close(Pages(), obj_Share, d); }

void InGameUIHandler::StartRatePage(float delay) {
  if (StaticVariables::mGameState != eGameState::LevelWin && StaticVariables::mGameState != eGameState::LevelFailed)
    return;
  // Cleared at once rather than in the routine: during the delay a second call, or one to
  // StartSharePage, then fails the test above, and one page opens instead of two.
  StaticVariables::mGameState = eGameState::None;
  StartRoutine(ShowRatePage(delay));
}

void InGameUIHandler::StartSharePage(float delay) {
  if (StaticVariables::mGameState != eGameState::LevelWin && StaticVariables::mGameState != eGameState::LevelFailed)
    return;
  // Clears the state for the same reason as StartRatePage; the two share one guard, so whichever
  // is called first wins.
  StaticVariables::mGameState = eGameState::None;
  StartRoutine(ShowSharePage(delay));
}

// ---------------------------------------------------------------------------------------------
// Results pages: the win page and the fail page differ only in these.

struct InGameUIHandler::ResultsPage {
  // Pointers to members, so one constant description fits any handler; ShowResults applies them
  // with this->*.
  kr::Ref<kr::Object> InGameUIHandler::*page;
  eGameState state;
  kr::Ref<kr::Text> InGameUIHandler::*airTime;
  void (InGameUIHandler::*showAirTime)(int);
  void (InGameUIHandler::*showLevel)(int);
  void (InGameUIHandler::*showDestruction)(int);
  void (InGameUIHandler::*showTotal)(int);
  // Works out the coins from the run; ShowResults calls it once per results page, after the
  // opening beat.
  RewardFigures (*figures)(eMODE mode, int level, float airTime, int damage);
  eEffectSoundSource sound;
  bool win;  // the best score in free roam and the next level's unlock
};

// Filled by position, so the entries must keep the order of ResultsPage. The four show functions
// share one type, and two of them swapped would still compile and count up in the wrong labels.
const InGameUIHandler::ResultsPage InGameUIHandler::kWinPage = {
    &InGameUIHandler::obj_LC, eGameState::LevelWin, &InGameUIHandler::txt_AirTimeLC,
    &InGameUIHandler::ChangeAirTimeRewards, &InGameUIHandler::ChangeLevelRewards,
    &InGameUIHandler::ChangeDestructionRewards, &InGameUIHandler::ChangeRewards,
    &WinRewards, eEffectSoundSource::LevelComplete, true};

// Uses the _LF labels throughout. With win false, ShowResults ends after the payout, before the
// best score and the level unlock.
const InGameUIHandler::ResultsPage InGameUIHandler::kFailPage = {
    &InGameUIHandler::obj_LF, eGameState::LevelFailed, &InGameUIHandler::txt_AirTimeLF,
    &InGameUIHandler::ChangeAirTimeRewards_LF, &InGameUIHandler::ChangeLevelRewards_LF,
    &InGameUIHandler::ChangeDestructionRewards_LF, &InGameUIHandler::ChangeRewards_LF,
    &FailRewards, eEffectSoundSource::LevelFail, false};

void InGameUIHandler::StartLCPage(float delay) { StartRoutine(ShowLCPage(delay)); }
void InGameUIHandler::StartLFPage(float delay) { StartRoutine(ShowLFPage(delay)); }
kr::Routine InGameUIHandler::ShowLCPage(float delay) { return ShowResults(kWinPage, delay); }
kr::Routine InGameUIHandler::ShowLFPage(float delay) { return ShowResults(kFailPage, delay); }

void InGameUIHandler::OnCourseEnded(bool reachedEnd) {
  if (StaticVariables::mGameState != eGameState::GamePlay) return;
  // Leaving GamePlay here makes the first report count: a bay held and a fail zone touched in the
  // same moment give one results page. It also stops OnFrame from adding damage during the 1.5 s
  // before the page.
  StaticVariables::mGameState = eGameState::None;
  Log().Info(reachedEnd ? "course end reached" : "course failed");
  if (reachedEnd) StartLCPage(kCourseEndResultsDelay);
  else StartLFPage(kCourseEndResultsDelay);
}

// `show` is one of the label setters below. ShowResults starts four of these together on this same
// handler, so earlier tweens must not be stopped here. Counting from 0 to 75, a step at 49.6 shows
// 50.
void InGameUIHandler::CountUp(int from, int to, void (InGameUIHandler::*show)(int)) {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) {
    (this->*show)(to);
    return;
  }
  // Whole coins: each step shows the value reached so far, the last one the figure exactly.
  tw->Value(*this, static_cast<float>(from), static_cast<float>(to), {.time = kCountUpSeconds, .ease = kr::Ease::Linear},
            [this, show](float v) { (this->*show)(static_cast<int>(std::lround(v))); });
}

kr::Routine InGameUIHandler::ShowResults(const ResultsPage& r, float delay) {
  // `r` is a reference used after the waits, so it must outlive the routine, as the static
  // kWinPage and kFailPage do; a temporary would dangle.
  co_await kr::WaitSeconds(delay);
  // Repeated here because StartLCPage and StartLFPage can be called without OnCourseEnded. From
  // this point OnFrame adds no more damage, so the figure read after the beat is final.
  StaticVariables::mGameState = eGameState::None;
  PageSet::Show(obj_InGame, false);
  PageSet::Show(Airtime_val, false);
  PageSet::Show(obj_CoinShop, true);
  PageSet::Show(obj_Free500, true);
  SetPlusButtonState(false);
  const kr::Ref<kr::Object>& page = this->*r.page;
  // Looked up without the error log, since a handler without a page set is provided for by the
  // branch below, which passes the state to EnterPage itself.
  if (PageSet* set = FindPages()) set->Enter(page);
  else if (kr::Object* p = page.Get()) EnterPage(*this, *p, r.state);  // a handler placed without pages
  // The air time appears in full at once; the four coin labels start at zero and are counted up
  // after the beat.
  if (kr::Text* t = (this->*r.airTime).Get()) t->SetText(ResultsAirTime(i_AirtimeVal));
  (this->*r.showAirTime)(0);
  (this->*r.showLevel)(0);
  (this->*r.showDestruction)(0);
  (this->*r.showTotal)(0);

  co_await kr::WaitSeconds(kResultsBeatSeconds);
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const RewardFigures f = r.figures(StaticVariables::mMode, StaticVariables::iCurrentLevel(prefs), i_AirtimeVal, _damageVal);
  // The figures are kept in members because they are needed after this routine ends: on2XSuccess
  // pays `rewards` a second time.
  levelRewards = f.level;
  airtimeRewards = f.airtime;
  destructionRewards = f.destruction;
  rewards = f.total;
  // Paid before the count-up starts, so leaving the page halfway through the animation costs no
  // coins. With 1200 coins and a reward of 350 the stored total is 1550 while the label still
  // reads 0.
  StaticVariables::iTotalCoins(prefs, StaticVariables::iTotalCoins(prefs) + rewards);
  if (r.win)
    Log().Info("results: level " + std::to_string(levelRewards) + ", air time " + std::to_string(airtimeRewards) +
               ", destruction " + std::to_string(destructionRewards) + ", paid " + std::to_string(rewards));
  CountUp(0, airtimeRewards, r.showAirTime);
  CountUp(0, levelRewards, r.showLevel);
  CountUp(0, destructionRewards, r.showDestruction);
  CountUp(0, rewards, r.showTotal);
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(r.sound);
  if (!r.win) co_return;
  // Strictly greater: a run that equals the stored best shows no best-score mark and writes
  // nothing.
  if (StaticVariables::mMode == eMODE::FreeRoam && keys::NewBest.Get(prefs) < rewards) {
    PageSet::Show(obj_bestScore, true);
    keys::NewBest.Set(prefs, rewards);
  }
  if (StaticVariables::mMode == eMODE::Levels) {
    const int unlocked = StaticVariables::iUnlockLevels(prefs);
    // Unlocks one more level only when the level just won is the highest one open. With 4
    // unlocked, winning level 4 opens 5, while replaying level 2 changes nothing; at iTotalLevels
    // the number stops growing.
    if (unlocked < StaticVariables::iTotalLevels && StaticVariables::iCurrentLevel(prefs) == unlocked)
      StaticVariables::iUnlockLevels(prefs, unlocked + 1);
  }
}

void InGameUIHandler::on2XSuccess() {
  PageSet::Show(_2XButton, false);
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // Adds the same reward once more and does not double the total: after 350 were paid, another 350
  // follow and the label counts from 350 to 700. `rewards` itself keeps the single amount.
  StaticVariables::iTotalCoins(prefs, StaticVariables::iTotalCoins(prefs) + rewards);
  CountUp(rewards, 2 * rewards, &InGameUIHandler::ChangeRewards);
}

// The setters must keep the form void(int), because ResultsPage and CountUp hold them as member
// pointers. This group writes the win page.
void InGameUIHandler::ChangeRewards(int Val) { SetLabel(txt_Rewards, Val); }
void InGameUIHandler::ChangeAirTimeRewards(int Val) { SetLabel(txt_AirTimeRewards, Val); }
void InGameUIHandler::ChangeLevelRewards(int Val) { SetLabel(txt_LevelsRewards, Val); }
void InGameUIHandler::ChangeDestructionRewards(int Val) { SetLabel(txt_DestructionRewards, Val); }
// The fail page's counterparts, reached through kFailPage.
void InGameUIHandler::ChangeRewards_LF(int Val) { SetLabel(txt_Rewards_LF, Val); }
void InGameUIHandler::ChangeAirTimeRewards_LF(int Val) { SetLabel(txt_AirTimeRewards_LF, Val); }
void InGameUIHandler::ChangeLevelRewards_LF(int Val) { SetLabel(txt_LevelsRewards_LF, Val); }
void InGameUIHandler::ChangeDestructionRewards_LF(int Val) { SetLabel(txt_DestructionRewards_LF, Val); }

// ---------------------------------------------------------------------------------------------
// Play and the in-game vehicle selection

CameraSmoothFollow* InGameUIHandler::Camera() {
  // Looked up on first use and again whenever the reference has become empty; a camera assigned by
  // the scene takes precedence. The result can still be null, so callers test it.
  if (!_camScript) _camScript = CameraSmoothFollow::_instance;
  return _camScript.Get();
}

void InGameUIHandler::ShowInGameAfterLevelsShown() {
  // Ends the None left by closing the selection page: button rows for play, the damage count and
  // OnCourseEnded depend on this value.
  StaticVariables::mGameState = eGameState::GamePlay;
  ShowInGame();
  if (StaticVariables::iCurrentLevel(PlayerPrefs(GetEngine())) == 1) PageSet::Show(mg_HelpObj, true);
  PageSet::Show(_Player, false);
  kr::Object* car = obj_SelectedVehicle.Get();
  VehicleController* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  if (car)
    if (auto* vpc = car->GetComponent<kr::VehiclePhysicsController>()) {
      vpc->SetEnabled(true);
      vpc->canControl = true;
    }
  CameraSmoothFollow* cam = Camera();
  if (cam) {
    cam->GetObject().SetActive(true);
    if (vc)
      if (std::optional<CameraValues> v = vc->CameraValue(camera_preset::JumpAndStart)) {
        cam->UpdateCameraDistanceVal(v->fDistance());
        cam->UpdateCameraHeightVal(v->fHeight());
      }
    cam->ChangeModeOfCamera(CameraSmoothFollow::eCameraMode::MoveCamera);
    cam->ChangeTarget(car);
  }
  // The door object is shown by OnPlayClick for the get-in and goes away again when play begins.
  if (vc) PageSet::Show(vc->_carDOOR, false);
  // The skip button begins play from the selection page itself; the page cannot stay over play.
  PageSet::Show(obj_VS, false);
  PageSet::Show(obj_CC, false);
  PageSet::Show(obj_CoinShop, false);
  PageSet::Show(obj_Free500, false);
}

void InGameUIHandler::OnPlayClick() {
  // Refreshed first, since the door, the driver's place and the camera target below are taken from
  // obj_SelectedVehicle.
  GamePlay();
  StartRoutine(CloseVehicleSelectionPage(0));
  PageSet::Show(obj_CoinShop, false);
  PageSet::Show(obj_Free500, false);
  kr::Object* car = obj_SelectedVehicle.Get();
  VehicleController* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  kr::Object* door = vc ? vc->_carOpenPos.Get() : nullptr;
  // Without a door the driver cannot get in; play begins at once rather than never.
  if (!door) {
    ShowInGameAfterLevelsShown();
    return;
  }
  if (kr::Object* driver = _Player.Get()) {
    driver->SetActive(true);
    driver->SetPosition(door->Position());
    driver->SetRotation(door->Rotation());
  }
  if (CameraSmoothFollow* cam = Camera()) {
    cam->GetObject().SetActive(true);
    // `vc` needs no test here: `door` comes from it, so a missing controller has already taken the
    // early return above.
    if (std::optional<CameraValues> v = vc->CameraValue(camera_preset::Speed300)) {
      cam->UpdateCameraDistanceVal(v->fDistance());
      cam->UpdateCameraHeightVal(v->fHeight());
    }
    cam->ChangeTarget(car);
  }
  PageSet::Show(vc->_carDOOR, true);
  // Half a second lets the driver stand at the door before the animation trigger is set.
  Invoke(&InGameUIHandler::PlayOpenDoorAnimation, kOpenDoorDelaySeconds);
}

void InGameUIHandler::PlayOpenDoorAnimation() {
  if (kr::Object* driver = _Player.Get())
    if (auto* anim = driver->GetComponent<kr::Animator>()) anim->SetTrigger("EntryCar");
  kr::Object* car = obj_SelectedVehicle.Get();
  VehicleController* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  kr::Object* door = vc ? vc->_carDOOR.Get() : nullptr;
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (door && tw) {
    // Both turns are requested now and kept apart by their delays. Counted from this call, the
    // door opens from 1 to 2 s, stays open, and closes from 3.5 to 4.5 s. Play begins at 5 s, so a
    // longer turn or delay also needs a larger kGetInSeconds.
    tw->RotateTo(*door, {0, kDoorOpenDegrees, 0},
                 {.time = 1, .ease = kr::Ease::Linear, .delay = 1, .space = kr::TweenSpace::Local, .axes = kr::Axes::Y});
    tw->RotateTo(*door, {0, 0, 0}, {.time = 1, .delay = 3.5, .space = kr::TweenSpace::Local, .axes = kr::Axes::Y});
  }
  // Asked for ahead of the call below with the same delay, so that the vehicle is read again
  // before play is set up for it.
  Invoke(&InGameUIHandler::GamePlay, kGetInSeconds);
  // The driver is in: play begins (nothing else would end the None of the get-in).
  Invoke(&InGameUIHandler::ShowInGameAfterLevelsShown, kGetInSeconds);
}

// Ownership is a string with one character per vehicle, '1' for owned, indexed from zero. The
// string grows when needed and never shrinks: "10" with index 3 becomes "1000" and then "1001". A
// negative index is ignored.
void InGameUIHandler::MarkOwned(int vehicleIndex) {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  std::string owned = StaticVariables::strUnlockedVehicles(prefs);
  if (vehicleIndex < 0) return;
  if (static_cast<std::size_t>(vehicleIndex) >= owned.size()) owned.resize(static_cast<std::size_t>(vehicleIndex) + 1, '0');
  owned[static_cast<std::size_t>(vehicleIndex)] = '1';
  StaticVariables::strUnlockedVehicles(prefs, owned);
  Log().Info("owned vehicles " + owned);
}

void InGameUIHandler::OnBuyClick() {
  // selectedCarNo counts from 1, while the price list and MarkOwned count from 0, hence the - 1
  // below. Zero or a number past the list does nothing.
  if (selectedCarNo < 1 || selectedCarNo > static_cast<int>(StaticVariables::_BuyCost.size())) return;
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  const int price = StaticVariables::_BuyCost[static_cast<std::size_t>(selectedCarNo - 1)];
  const int coins = StaticVariables::iTotalCoins(prefs);
  // Having exactly the price is enough and leaves 0 coins. With less, the purchase turns into a
  // press of the coin shop button, which takes the usual path through the page table, click sound
  // included.
  if (coins < price) {
    OnButtonClick("CoinShop");
    return;
  }
  StaticVariables::iTotalCoins(prefs, coins - price);
  MarkOwned(selectedCarNo - 1);
}

void InGameUIHandler::OnVideoSuccess() {
  if (selectedCarNo < 1 || selectedCarNo > static_cast<int>(StaticVariables::_VideoCount.size())) return;
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // The count is stored per vehicle under its number from 1, so views add up over several visits.
  // With 3 required, the first two are just stored and the third marks the vehicle as owned.
  const int seen = keys::VideoSeen.Get(prefs, selectedCarNo) + 1;
  keys::VideoSeen.Set(prefs, selectedCarNo, seen);
  if (seen == StaticVariables::_VideoCount[static_cast<std::size_t>(selectedCarNo - 1)]) MarkOwned(selectedCarNo - 1);
}

// The constant is already an index from zero, so this is the vehicle with selectedCarNo 2.
void InGameUIHandler::OnShareSuccess() { MarkOwned(kPlayerIndexShare); }

void InGameUIHandler::OnTriggerCarEnter(int) {}

void InGameUIHandler::OnTriggerCarExit() {
  PageSet::Show(obj_Locked, false);
  PageSet::Show(obj_Unlocked, false);
}

// ---------------------------------------------------------------------------------------------
// HUD

void InGameUIHandler::EnableAirTime() {
  kr::Object* readout = Airtime_val.Get();
  if (!readout) return;
  // Shown before the service is looked up, so the readout appears even when it cannot pulse.
  // DisableAirTime is what stops the looping pulse.
  readout->SetActive(true);
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  // One pulse at a time: a second jump while the first still pulses keeps the one running.
  if (tw->IsTweening(*readout, kr::TweenKind::Scale)) return;
  tw->ScaleTo(*readout, kr::Vec3::One() * kPulseScale,
              {.time = kPulseSeconds, .ease = kr::Ease::Linear, .loop = kr::LoopMode::PingPong});
}

void InGameUIHandler::UpdateAirTime(float val) {
  // Stored even without a label, because ShowResults pays for this value. Each call replaces the
  // last one, so the results use the time passed most recently.
  i_AirtimeVal = val;
  if (kr::Text* t = txt_AirTimeVal.Get()) t->SetText(FormatAirTime(val));
}

void InGameUIHandler::DisableAirTime() {
  // Stops the pulse and does not hide the readout; ShowResults hides it when the run is over.
  kr::Object* readout = Airtime_val.Get();
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (readout && tw && tw->IsTweening(*readout)) tw->StopAll(*readout);
}

void InGameUIHandler::UpdateDamageVal(float val) {
  // Passed on unchanged as the fill, so callers give a fraction from 0 to 1. It is separate from
  // _damageVal, which OnFrame counts and the rewards use.
  if (kr::Image* img = img_DamageVal.Get()) img->SetFillAmount(val);
}

void InGameUIHandler::UpdateProgressBarOfGas(float val) {
  if (kr::Image* img = _GasImg.Get()) img->SetFillAmount(val);
}

void InGameUIHandler::ChangeImage() {
  // Reads the control state as it stands, so call it after the scheme has been switched.
  ApplyControlIcon(mImg_btnControl.Get(), StaticVariables::mControlState, msprite_Steering, msprite_Button);
}

void InGameUIHandler::ControlsSet() {
  if (MobileControlButtons* c = script_MobileControls.Get()) c->ControlsSet();
}

void InGameUIHandler::ChangeControls() {
  if (MobileControlButtons* c = script_MobileControls.Get()) c->ChangeControls();
}

void InGameUIHandler::ShowInGame() { PageSet::Show(obj_InGame, true); }
void InGameUIHandler::DisableInGameUI() { PageSet::Show(obj_InGame, false); }
void InGameUIHandler::Close_HelpObj() { PageSet::Show(mg_HelpObj, false); }
void InGameUIHandler::Close_TaskObj() { PageSet::Show(mg_TaskObj, false); }

void InGameUIHandler::SetPlusButtonState(bool Visibility) {
  // The page set does the actual switching; a scene without one skips the call silently, which
  // ShowResults relies on.
  if (PageSet* set = FindPages()) set->SetPlusButtonState(Visibility);
}

}  // namespace kickramp
