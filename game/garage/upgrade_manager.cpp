#include "game/garage/upgrade_manager.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/listener_volume.h"
#include "game/audio/sounds_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/state/static_variables.h"
#include "game/ui/effects/page_anim_handler.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {

constexpr const char* kLoadingScene = "LoadingScene";
constexpr const char* kMenuScene = "F_Menu";
// The vehicle that the share control gives instead of a price.
constexpr int kSharedVehicle = 1;

void TweenIn(const kr::Ref<kr::Object>& page) {
  if (kr::Object* o = page.Get())
    if (auto* anim = o->GetComponent<PageAnimHandler>()) anim->Call_TweenIn();
}

void TweenOut(const kr::Ref<kr::Object>& page) {
  if (kr::Object* o = page.Get())
    if (auto* anim = o->GetComponent<PageAnimHandler>()) anim->Call_TweenOut();
}

void SetText(const kr::Ref<kr::Text>& label, int value) {
  if (kr::Text* t = label.Get()) t->SetText(std::to_string(value));
}

// The world x and z of `point` with `y` kept.
kr::Vec3 OnFloorOf(const kr::Object& point, float y) {
  const kr::Vec3 p = point.Position();
  return {p.x, y, p.z};
}

}  // namespace

bool UpgradeManager::IsUnlocked(const std::string& unlocks, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < unlocks.size() && unlocks[std::size_t(index)] == '1';
}

std::string UpgradeManager::WithUnlocked(std::string unlocks, int index) {
  if (index >= 0 && static_cast<std::size_t>(index) < unlocks.size()) unlocks[std::size_t(index)] = '1';
  return unlocks;
}

void UpgradeManager::OnStart() {
  Update_CoinsText();
  // The key is shared with the vehicle pages; a number past the showroom opens on its last vehicle.
  mi_VehicleID = std::clamp(keys::SelectedVehicle.Get(PlayerPrefs(GetEngine())), 0, kLastVehicle);
  Log().Info("UpgradeManager: showroom opens on vehicle " + std::to_string(mi_VehicleID));
  Call_Page(e_PageState::Upgrade);
  if (mi_VehicleID == 0) is_Next = true;
  // The loading page silenced the game.
  ApplySoundStatusToListener(GetEngine());
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnChangeBGSound(eBGSoundSource::Menu);
  activemaincam();
}

void UpgradeManager::Update_CoinsText() { SetText(Text_TotalCoins, StaticVariables::iTotalCoins(PlayerPrefs(GetEngine()))); }

void UpgradeManager::Call_Page(e_PageState mstate) {
  m_PageState = mstate;
  if (mstate == e_PageState::None) return;
  // The showroom vehicle stands on the upgrade page only, the level scroll on level selection only.
  PageSet::Show(mg_VehicleObj, mstate == e_PageState::Upgrade);
  PageSet::Show(mg_Scroll, mstate == e_PageState::LevelSelection);
  if (mstate == e_PageState::LevelSelection) StaticVariables::IsShowCameraInStart = true;
  const std::pair<const kr::Ref<kr::Object>*, e_PageState> pages[] = {
      {&mg_Levelselect, e_PageState::LevelSelection}, {&mg_Upgrade, e_PageState::Upgrade}, {&mg_Store, e_PageState::Store}};
  for (const auto& [page, state] : pages) state == mstate ? TweenIn(*page) : TweenOut(*page);
  // The upgrade page's buttons go out until its vehicle's details are set.
  if (mstate == e_PageState::Upgrade)
    DisplayVehicle();
  else
    TweenOut(mg_Btns);
}

void UpgradeManager::DisplayVehicle() {
  TweenOut(mg_Btns);
  PageSet::Show(mg_BtnNext, mi_VehicleID < kLastVehicle);
  if (kr::Object* prev = mg_BtnPrev.Get())
    if (auto* img = prev->GetComponent<kr::Image>()) img->SetEnabled(mi_VehicleID > 0);
  Invoke(&UpgradeManager::Set_Details, kDetailsDelaySeconds);
}

void UpgradeManager::OnBtnClick(const std::string& _str) {
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
  if (_str == "Btn_PrevUpgrade") {
    if (mi_VehicleID > 0) {
      is_Next = false;
      is_Prev = true;
      --mi_VehicleID;
      DisplayVehicle();
    }
  } else if (_str == "Btn_NextUpgrade") {
    if (mi_VehicleID < kLastVehicle) {
      is_Next = true;
      is_Prev = false;
      ++mi_VehicleID;
      DisplayVehicle();
    }
  } else if (_str == "Btn_Store") {
    Call_Page(e_PageState::Store);
  } else if (_str == "Bnt_Buy") {
    PurchaseCheck();
  } else if (_str == "Btn_FBShare") {
    Invoke(&UpgradeManager::OnShareSuccess, kShareSeconds);
  } else if (_str == "Btn_LSBack") {
    Call_Page(e_PageState::Upgrade);
  } else if (_str == "Btn_Play") {
    Call_Page(e_PageState::LevelSelection);
    Log().Info("---- Play ");
  } else if (_str == "Btn_UpBack") {
    PageSet::Show(mg_VehicleObj, false);
    StaticVariables::str_SceneToLoad = kMenuScene;
    GetEngine().LoadScene(kLoadingScene);
  }
}

void UpgradeManager::PurchaseCheck() {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // An owned vehicle is never sold twice (its buy control is hidden, but a second press may land
  // before the slide refreshes the controls); a vehicle without a price is not for sale.
  if (IsUnlocked(StaticVariables::strUnlockedVehicles(prefs), mi_VehicleID)) return;
  if (mi_VehicleID < 0 || static_cast<std::size_t>(mi_VehicleID) >= mi_VehicleCost.size()) {
    Log().Warning("UpgradeManager: vehicle " + std::to_string(mi_VehicleID) + " has no price");
    return;
  }
  const int cost = mi_VehicleCost[std::size_t(mi_VehicleID)];
  const int coins = StaticVariables::iTotalCoins(prefs);
  if (coins < cost) {
    Log().Info("---- Purchase failed: " + std::to_string(coins) + " coins for " + std::to_string(cost));
    return;
  }
  Log().Info("---- Purchase  Success");
  StaticVariables::iTotalCoins(prefs, coins - cost);
  Update_CoinsText();
  Unlock(mi_VehicleID);
  Set_Details();
}

void UpgradeManager::OnShareSuccess() {
  Unlock(kSharedVehicle);
  Set_Details();
}

void UpgradeManager::Unlock(int index) {
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  StaticVariables::strUnlockedVehicles(prefs, WithUnlocked(StaticVariables::strUnlockedVehicles(prefs), index));
}

kr::Object* UpgradeManager::Vehicle(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= mg_Vehicles.size()) return nullptr;
  return mg_Vehicles[std::size_t(index)].Get();
}

void UpgradeManager::SetStageSpinning(bool on) {
  kr::Object* stage = mg_Stage.Get();
  if (!stage) return;
  // By registered name: the turntable's spin belongs to the scenery, which this page only pauses.
  if (const kr::ComponentType* type = GetEngine().Types().Find("RotateObject"))
    if (kr::Component* spin = stage->GetComponent(*type)) spin->SetEnabled(on);
}

// The slide. The turntable stops at its resting turn while vehicles move; the shown vehicle comes
// in from the entry point (after a step forward), or back from where it stands (after a step back),
// or, on a first display past vehicle 0, with every earlier vehicle parked at the exit point. The
// one it replaces leaves towards the exit (forward) or the entry (back) and is hidden once there.
void UpgradeManager::Set_Details() {
  SetStageSpinning(false);
  if (kr::Object* stage = mg_Stage.Get()) stage->SetLocalEulerAngles({0, kStageYaw, 0});

  const int id = mi_VehicleID;
  kr::Object* shown = Vehicle(id);
  if (is_Next) {
    if (shown) {
      shown->SetActive(true);
      if (kr::Object* st = mt_StPoint.Get()) shown->SetPosition(OnFloorOf(*st, shown->Position().y));
    }
  } else if (is_Prev) {
    if (shown) shown->SetActive(true);
  } else {
    if (kr::Object* end = mt_EndPoint.Get())
      for (int i = 0; i < id; ++i)
        if (kr::Object* v = Vehicle(i)) v->SetPosition(OnFloorOf(*end, v->Position().y));
    if (shown) shown->SetActive(true);
  }

  auto* tw = GetEngine().GetService<kr::TweenService>();
  const kr::TweenParams slide{.time = kSlideSeconds, .ease = kr::Ease::Linear, .axes = kr::Axes::XZ};
  if (shown && mt_ShowcasePos) {
    // The showcase point taken into the vehicle's parent space, so it ends on the point whatever
    // the vehicle group's own placement.
    const kr::Vec3 world = mt_ShowcasePos->Position();
    const kr::Vec3 target = shown->Parent() ? shown->Parent()->InverseTransformPoint(world) : world;
    kr::TweenParams local = slide;
    local.space = kr::TweenSpace::Local;
    if (tw) tw->MoveTo(*shown, target, local);
    else shown->SetLocalPosition({target.x, shown->LocalPosition().y, target.z});
  }
  kr::Object* leaving = nullptr;
  kr::Object* towards = nullptr;
  if (is_Prev) {
    leaving = Vehicle(id + 1);
    towards = mt_StPoint.Get();
  } else if (id > 0) {
    leaving = Vehicle(id - 1);
    towards = mt_EndPoint.Get();
  }
  // Quick steps (two within the 0.25 s before a slide) can leave a vehicle standing that no slide
  // moves out any more; only the vehicles of this slide stay on the turntable.
  if (is_Next || is_Prev)
    for (int i = 0; i < static_cast<int>(mg_Vehicles.size()); ++i)
      if (kr::Object* v = Vehicle(i); v && v != shown && v != leaving) v->SetActive(false);
  if (leaving && towards) {
    if (tw) tw->MoveTo(*leaving, towards->Position(), slide);
    else leaving->SetPosition(OnFloorOf(*towards, leaving->Position().y));
  }
  // A first display hides nothing: the earlier vehicles stay parked at the exit as they were.
  const bool stepped = is_Next || is_Prev;
  StartRoutine(HideAfterSlide(stepped ? leaving : nullptr, towards ? towards->Position() : kr::Vec3{}));

  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  if (IsUnlocked(StaticVariables::strUnlockedVehicles(prefs), id)) {
    PageSet::Show(mg_BtnPlay, true);
    PageSet::Show(mg_BtnBuy, false);
    PageSet::Show(mg_BtnFB, false);
  } else if (id == kSharedVehicle) {
    PageSet::Show(mg_BtnPlay, false);
    PageSet::Show(mg_BtnFB, true);
    PageSet::Show(mg_BtnBuy, false);
  } else {
    if (id >= 0 && static_cast<std::size_t>(id) < mi_VehicleCost.size())
      SetText(Text_VehicleCost, mi_VehicleCost[std::size_t(id)]);
    PageSet::Show(mg_BtnPlay, false);
    PageSet::Show(mg_BtnBuy, true);
    PageSet::Show(mg_BtnFB, false);
  }
  TweenIn(mg_Btns);
}

kr::Routine UpgradeManager::HideAfterSlide(kr::Ref<kr::Object> slidOut, kr::Vec3 to) {
  co_await kr::WaitSeconds(kSlideSeconds);
  // The vehicle on show now is never hidden, even when quick steps brought it back meanwhile.
  if (kr::Object* v = slidOut.Get(); v && v != Vehicle(mi_VehicleID)) {
    // The slide's last step lands in the next tween update; a hidden vehicle would keep the
    // position short of its point, and come back from there on the next step.
    v->SetPosition({to.x, v->Position().y, to.z});
    v->SetActive(false);
  }
  SetStageSpinning(true);
}

void UpgradeManager::activemaincam() {
  PageSet::Show(cam1, false);
  PageSet::Show(cam2, true);
  PageSet::Show(allcarsset, false);
  PageSet::Show(skip_btn, false);
  PageSet::Show(allcarsmainset, true);
  PageSet::Show(mg_Upgrade, true);
  // Opening on the last vehicle keeps its next control hidden (DisplayVehicle hid it).
  PageSet::Show(mg_BtnNext, mi_VehicleID < kLastVehicle);
}

KR_REGISTER_ENUM(UpgradeManager::e_PageState, {{"None", 0}, {"Upgrade", 1}, {"Store", 2}, {"LevelSelection", 3}});

KR_REGISTER_COMPONENT(UpgradeManager) {
  KR_FIELDS(m_PageState, mi_VehicleID, mg_Vehicles, mi_VehicleCost, mt_StPoint, mt_EndPoint, mt_ShowcasePos);
  KR_FIELD(mg_Stage).Required();
  KR_FIELDS(Text_TotalCoins, Text_VehicleCost, mg_BtnNext, mg_BtnPrev, mg_BtnBuy, mg_BtnPlay, mg_BtnFB);
  KR_FIELD(mg_Btns).Required();
  KR_FIELDS(mg_Upgrade, mg_Store, mg_Levelselect, mg_VehicleObj, mg_Scroll, cam1, cam2, allcarsset,
            allcarsmainset, skip_btn, is_Next, is_Prev);
  KR_OPS(Update_CoinsText, Call_Page, DisplayVehicle, OnBtnClick, PurchaseCheck, OnShareSuccess, Set_Details,
         activemaincam);
}

}  // namespace kickramp
