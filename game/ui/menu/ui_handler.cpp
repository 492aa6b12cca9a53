/*
 * Turns button names, scene start-up and carousel movement into page routines, shared static
 * values and scene loads. OnButtonClick hands a press to the PageSet on the same object, whose
 * rows may call back into the operations registered at the end of the file. The Show and Close
 * routines pair a page reference with that set and leave the waiting and the state change to it.
 * OnCreate clears the shared state before OnStart opens the first page, and OnFrame follows the
 * carousel only in the level selection state.
 */
#include "game/ui/menu/ui_handler.h"

#include "engine/script/script_statics.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/swipe_selector.h"
#include "game/audio/listener_volume.h"
#include "game/audio/sounds_handler.h"
#include "game/engagement/daily_bonus_script.h"
#include "game/state/player_prefs.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/button_click_animation.h"
#include "game/ui/effects/pop_up_animation_handler.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {

constexpr const char* kLoadingScene = "LoadingScene";
// The play button's look on a locked level: white at half strength on every channel.
constexpr kr::Color kLockedTint{0.5f, 0.5f, 0.5f, 0.5f};
constexpr kr::Color kUnlockedTint{0, 1, 0, 1};

// Gives log lines a readable state. An enum that is not registered, or a value without a
// registered name, falls back to its number, so the text is never empty for lack of a name.
std::string StateName(eGameState s) {
  std::string name;
  if (const kr::EnumInfo* e = kr::TypeRegistry::Global().Enum(typeid(eGameState)))
    if (e->NameOf(static_cast<int>(s), name)) return name;
  return std::to_string(static_cast<int>(s));
}

}  // namespace

// The state is a static and outlives a scene, so it is cleared here; otherwise a value left from
// earlier could match a row before the first page has opened.
void UIHandler::OnCreate() {
  StaticVariables::mGameState = eGameState::None;
  FadeOut();
}

void UIHandler::OnActivate() {
  ApplySoundStatusToListener(GetEngine());
}

// The flag isShowLevelsPage picks which page opens first and is only read here, not reset. Both
// routines start with a delay of 0.
void UIHandler::OnStart() {
  checkForSoundButtons();
  if (StaticVariables::isShowLevelsPage)
    StartRoutine(ShowLevelsPage(0));
  else
    StartRoutine(ShowMenuPage(0));
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnChangeBGSound(eBGSoundSource::Menu);
}

// Polling is limited to the level page's own state, so the saved level cannot change while another
// page is up or while a page is still animating in.
void UIHandler::OnFrame() {
  if (StaticVariables::mGameState == eGameState::LevelSelection) UpdateLevelDetails();
}

// ---------------------------------------------------------------------------------------------
// Button dispatch: the row of the page set's table for the state and the name. A name without a
// row in the current state is ignored (the click sound still plays); None, FreeCash and every
// state without rows ignore everything.

void UIHandler::OnButtonClick(const std::string& _btnName) {
  // Taken before Press, because the row's steps run inside that call and may already have changed
  // the shared state when it returns.
  const eGameState state = StaticVariables::mGameState;
  Log().Info("UIHandler: state " + StateName(state) + ", button " + _btnName);
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
  PageSet* set = Pages().Get();
  if (!set) return;
  const PageTransition* row = set->Press(*this, _btnName);
  if (!row) return;
  // The page "Back" returns to from the coin shop is the state a remembering row left.
  for (const PageStep& step : row->steps) {
    // The return itself goes through the set's back stack; in this function mPrevState only serves
    // the log line below. It takes the state of the press, not the state the row has moved to.
    if (step.kind == PageStep::Kind::Push) mPrevState = state;
    if (step.kind == PageStep::Kind::Back) Log().Info("UIHandler: back from the shop to " + StateName(mPrevState));
  }
}

// Looked up anew on each call and handed out as a Ref, so a routine that waits can notice that the
// set has gone. With no set the Ref is null, and Open or Close then ends after its wait without
// effect.
kr::Ref<PageSet> UIHandler::Pages() {
  PageSet* set = GetObject().GetComponent<PageSet>();
  if (!set) Log().Error("UIHandler " + GetObject().Path() + ": no PageSet beside it; the menu has no pages");
  return kr::Ref<PageSet>(set);
}

// ---------------------------------------------------------------------------------------------
// Page routines

kr::Routine UIHandler::ShowMenuPage(float delay) {
  // Open runs as its own routine and waits the same delay in parallel, so the waits below count
  // from the same start. With a delay of 0.5 the page opens at 0.5 s and the bonus check comes at
  // 0.5 + 1.0 = 1.5 s.
  StartRoutine(PageSet::Open(Pages(), obj_Menu, delay));
  co_await kr::WaitSeconds(delay);
  if (!obj_Menu) co_return;
  co_await kr::WaitSeconds(kDailyBonusDelaySeconds);
  // Both values are read after the waits, so a change made in the meantime still counts. Only a
  // claimed state of 0 leads to the offer.
  if (DailyBonusScript::isDailyBonusAvaliable &&
      DailyBonusScript::i_DailyBonusClaimedState(PlayerPrefs(GetEngine())) == 0)
    StartRoutine(ShowDailyBonusPage(0));
}

// These wrappers only build the routine; the caller has to start it. Pages() is evaluated at the
// call, so a missing set is logged at once and not after the delay.
kr::Routine UIHandler::CloseMenuPage(float d) { return PageSet::Close(Pages(), obj_Menu, d); }
kr::Routine UIHandler::ShowModesPage(float d) { return PageSet::Open(Pages(), obj_Modes, d); }
kr::Routine UIHandler::CloseModesPage(float d) { return PageSet::Close(Pages(), obj_Modes, d); }
kr::Routine UIHandler::ShowLevelsPage(float d) { return PageSet::Open(Pages(), obj_LevelSelect, d); }
kr::Routine UIHandler::CloseLevelsPage(float d) { return PageSet::Close(Pages(), obj_LevelSelect, d); }
kr::Routine UIHandler::ShowSettingsPage(float d) { return PageSet::Open(Pages(), obj_Settings, d); }
kr::Routine UIHandler::CloseSettingsPage(float d) { return PageSet::Close(Pages(), obj_Settings, d); }
kr::Routine UIHandler::ShowShopPage(float d) { return PageSet::Open(Pages(), obj_Shop, d); }
kr::Routine UIHandler::CloseShopPage(float d) { return PageSet::Close(Pages(), obj_Shop, d); }
kr::Routine UIHandler::ShowDailyBonusPage(float d) { return PageSet::Open(Pages(), obj_DailyBonus, d); }
kr::Routine UIHandler::CloseDailyBonusPage(float d) { return PageSet::Close(Pages(), obj_DailyBonus, d); }
kr::Routine UIHandler::ShowFreeCashPage(float d) { return PageSet::Open(Pages(), obj_FreeCash, d); }
kr::Routine UIHandler::CloseFreeCashPage(float d) { return PageSet::Close(Pages(), obj_FreeCash, d); }
kr::Routine UIHandler::ShowRate1Page(float d) { return PageSet::Open(Pages(), obj_Rate1, d); }
kr::Routine UIHandler::CloseRate1Page(float d) { return PageSet::Close(Pages(), obj_Rate1, d); }
kr::Routine UIHandler::ShowRate2Page(float d) { return PageSet::Open(Pages(), obj_Rate2, d); }
kr::Routine UIHandler::CloseRate2Page(float d) { return PageSet::Close(Pages(), obj_Rate2, d); }

// ---------------------------------------------------------------------------------------------

void UIHandler::SetPlusButtonState(bool Visibility) {
  if (PageSet* set = Pages().Get()) set->SetPlusButtonState(Visibility);
}

void UIHandler::ChangeSoundState() {
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->ChangeSoundState();
}

void UIHandler::checkForSoundButtons() {
  // Only a stored status of exactly 1 counts as on; any other value shows the off label. The two
  // labels get opposite values, so one of them is meant to show at a time.
  const bool on = StaticVariables::iSoundStatus(PlayerPrefs(GetEngine())) == 1;
  PageSet::Show(txt_SoundOff, !on);
  PageSet::Show(txt_SoundOn, on);
}

void UIHandler::UpdateLevelDetails() {
  kr::SwipeSelector* carousel = _ctrl.Get();
  if (!carousel) return;
  const int i = carousel->CurrentValue();
  // Leaves early while the index stands still, so the preference write and the component look-ups
  // below happen once per change and not on every frame.
  if (i == currentVal) return;
  currentVal = i;
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // Carousel indices start at 0 and levels at 1. Index 4 saves level 5; with 3 levels unlocked, 5
  // <= 3 is false and the play button is locked.
  StaticVariables::iCurrentLevel(prefs, i + 1);
  const bool unlocked = StaticVariables::iCurrentLevel(prefs) <= StaticVariables::iUnlockLevels(prefs);

  kr::Object* play = obj_PlayBtn.Get();
  if (!play) return;
  if (auto* img = play->GetComponent<kr::Image>()) {
    img->color = unlocked ? kUnlockedTint : kLockedTint;
    // The image stops taking pointer hits as well, in step with the button and its click
    // animation, so a locked level gives no sign of a working button.
    img->raycastTarget = unlocked;
  }
  if (auto* button = play->GetComponent<kr::Button>()) {
    button->SetEnabled(unlocked);
    button->SetInteractable(unlocked);
  }
  if (auto* anim = play->GetComponent<ButtonClickAnimation>()) anim->SetEnabled(unlocked);
}

void UIHandler::FadeIn() { Fade(1); }
void UIHandler::FadeOut() { Fade(0); }

// Starts from the current alphaVal, so a fade that reverses halfway continues from the opacity on
// screen without a jump. The duration stays kFadeSeconds however short the remaining way is.
void UIHandler::Fade(float to) {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) {
    // Without a tween service the end value is applied directly, so the fade image still reaches
    // its target.
    OnValueChange(to);
    return;
  }
  // A new fade replaces a running one, so the image never flickers between two targets.
  if (fade_) tw->Stop(fade_);
  // The change is linear: from 1 to 0 over 0.25 s, the alpha is 0.5 after 0.125 s.
  fade_ = tw->Value(*this, alphaVal, to, {.time = kFadeSeconds, .ease = kr::Ease::Linear},
                    [this](float v) { OnValueChange(v); });
}

void UIHandler::OnValueChange(float valChange) {
  // Stored even when no image is set, because the next fade takes its starting value from here.
  alphaVal = valChange;
  if (kr::Image* img = _img.Get()) img->SetAlpha(valChange);
}

// Mode and target scene are stored before the load is requested, since the loading scene itself is
// the same for both ways of playing.
void UIHandler::LevelsPlay() {
  StaticVariables::mMode = eMODE::Levels;
  StaticVariables::str_SceneToLoad = "Levels";
  GetEngine().LoadScene(kLoadingScene);
}

void UIHandler::FreeRoamPlay() {
  StaticVariables::mMode = eMODE::FreeRoam;
  StaticVariables::str_SceneToLoad = "Game";
  GetEngine().LoadScene(kLoadingScene);
}

void UIHandler::OnSignedInResponse() {
  PageSet::Show(spr_SignIn, false);
  PageSet::Show(spr_SignOut, true);
}

void UIHandler::OnSignedOutResponse() {
  PageSet::Show(spr_SignIn, true);
  PageSet::Show(spr_SignOut, false);
}

void UIHandler::OnLangchange(int index) {
  const kr::Dropdown* d = _langSelec.Get();
  // An unset dropdown gives an empty caption, and the index is logged all the same.
  Log().Info("UIHandler: language " + std::to_string(index) + " " + (d ? d->CaptionText() : std::string()));
}

// Operations are found by their registered name, and the "call" steps of the transition rows hold
// such names as text. Renaming a method here therefore means changing the rows in the scenes that
// name it.
KR_REGISTER_COMPONENT(UIHandler) {
  KR_FIELDS(obj_Menu, obj_Modes, obj_LevelSelect, obj_Settings, obj_Shop, obj_DailyBonus, obj_FreeCash,
            obj_Rate1, obj_Rate2, mPrevState, currentVal, alphaVal, _img, _ctrl);
  KR_REQUIRED_FIELDS(obj_PlayBtn, obj_PlusButton);
  KR_FIELDS(txt_SoundOn, txt_SoundOff, spr_SignIn, spr_SignOut, _langSelec);
  KR_OP(OnButtonClick);
  // The page routines: a call starts the routine on the menu, as the button dispatch does.
  KR_OPS(ShowMenuPage, CloseMenuPage, ShowModesPage, CloseModesPage, ShowLevelsPage, CloseLevelsPage,
         ShowSettingsPage, CloseSettingsPage, ShowShopPage, CloseShopPage, ShowDailyBonusPage,
         CloseDailyBonusPage, ShowFreeCashPage, CloseFreeCashPage, ShowRate1Page, CloseRate1Page,
         ShowRate2Page, CloseRate2Page, SetPlusButtonState, ChangeSoundState, checkForSoundButtons,
         UpdateLevelDetails, FadeIn, FadeOut, OnValueChange, LevelsPlay, FreeRoamPlay, OnSignedInResponse,
         OnSignedOutResponse, OnLangchange);
}

}  // namespace kickramp
