#include "game/ui/ingame/in_game_ui_handler.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/static_variables.h"
#include "game/ui/ingame/air_time_readout.h"
#include "game/ui/ingame/control_icon.h"
#include "game/vehicle/mobile_control_buttons.h"

namespace kickramp {

namespace {
constexpr float kPulseScale = 1.1f;
constexpr double kPulseSeconds = 0.25;

void Show(const kr::Ref<kr::Object>& o, bool on) {
  if (kr::Object* p = o.Get()) p->SetActive(on);
}
}  // namespace

KR_REGISTER_COMPONENT(InGameUIHandler) {
  t.Field("Airtime_val", &InGameUIHandler::Airtime_val);
  t.Field("txt_AirTimeVal", &InGameUIHandler::txt_AirTimeVal);
  t.Field("img_DamageVal", &InGameUIHandler::img_DamageVal);
  t.Field("_GasImg", &InGameUIHandler::_GasImg);
  t.Field("mImg_btnControl", &InGameUIHandler::mImg_btnControl);
  t.Field("msprite_Steering", &InGameUIHandler::msprite_Steering);
  t.Field("msprite_Button", &InGameUIHandler::msprite_Button);
  t.Field("obj_InGame", &InGameUIHandler::obj_InGame);
  t.Field("mg_HelpObj", &InGameUIHandler::mg_HelpObj);
  t.Field("mg_TaskObj", &InGameUIHandler::mg_TaskObj);
  t.Field("obj_PlusButton", &InGameUIHandler::obj_PlusButton);
  t.Field("script_MobileControls", &InGameUIHandler::script_MobileControls);
  t.Field("i_AirtimeVal", &InGameUIHandler::i_AirtimeVal);
  t.Op("EnableAirTime", &InGameUIHandler::EnableAirTime);
  t.Op("UpdateAirTime", &InGameUIHandler::UpdateAirTime);
  t.Op("DisableAirTime", &InGameUIHandler::DisableAirTime);
  t.Op("UpdateDamageVal", &InGameUIHandler::UpdateDamageVal);
  t.Op("UpdateProgressBarOfGas", &InGameUIHandler::UpdateProgressBarOfGas);
  t.Op("ChangeImage", &InGameUIHandler::ChangeImage);
  t.Op("ControlsSet", &InGameUIHandler::ControlsSet);
  t.Op("ChangeControls", &InGameUIHandler::ChangeControls);
  t.Op("ShowInGame", &InGameUIHandler::ShowInGame);
  t.Op("DisableInGameUI", &InGameUIHandler::DisableInGameUI);
  t.Op("Close_HelpObj", &InGameUIHandler::Close_HelpObj);
  t.Op("Close_TaskObj", &InGameUIHandler::Close_TaskObj);
  t.Op("SetPlusButtonState", &InGameUIHandler::SetPlusButtonState);
}

void InGameUIHandler::OnCreate() { Instance = this; }

void InGameUIHandler::OnActivate() {
  if (!Instance) Instance = this;
}

void InGameUIHandler::OnDeactivate() {
  if (Instance == this) Instance = nullptr;
}

void InGameUIHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InGameUIHandler::EnableAirTime() {
  kr::Object* readout = Airtime_val.Get();
  if (!readout) return;
  readout->SetActive(true);
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (!tw) return;
  // One pulse at a time: a second jump while the first still pulses keeps the one running.
  if (tw->IsTweening(*readout, kr::TweenKind::Scale)) return;
  tw->ScaleTo(*readout, kr::Vec3::One() * kPulseScale,
              {.time = kPulseSeconds, .ease = kr::Ease::Linear, .loop = kr::LoopMode::PingPong});
}

void InGameUIHandler::UpdateAirTime(float val) {
  i_AirtimeVal = val;
  if (kr::Text* t = txt_AirTimeVal.Get()) t->SetText(FormatAirTime(val));
}

void InGameUIHandler::DisableAirTime() {
  kr::Object* readout = Airtime_val.Get();
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (readout && tw && tw->IsTweening(*readout)) tw->StopAll(*readout);
}

void InGameUIHandler::UpdateDamageVal(float val) {
  if (kr::Image* img = img_DamageVal.Get()) img->SetFillAmount(val);
}

void InGameUIHandler::UpdateProgressBarOfGas(float val) {
  if (kr::Image* img = _GasImg.Get()) img->SetFillAmount(val);
}

void InGameUIHandler::ChangeImage() {
  ApplyControlIcon(mImg_btnControl.Get(), StaticVariables::mControlState, msprite_Steering, msprite_Button);
}

void InGameUIHandler::ControlsSet() {
  if (MobileControlButtons* c = script_MobileControls.Get()) c->ControlsSet();
}

void InGameUIHandler::ChangeControls() {
  if (MobileControlButtons* c = script_MobileControls.Get()) c->ChangeControls();
}

void InGameUIHandler::ShowInGame() { Show(obj_InGame, true); }
void InGameUIHandler::DisableInGameUI() { Show(obj_InGame, false); }
void InGameUIHandler::Close_HelpObj() { Show(mg_HelpObj, false); }
void InGameUIHandler::Close_TaskObj() { Show(mg_TaskObj, false); }

void InGameUIHandler::SetPlusButtonState(bool Visibility) {
  Show(obj_PlusButton, Visibility);
  // The button's parent carries the click animation (ButtonClickAnimation) of the interface
  // effects; it is enabled or disabled to match here once those effects exist.
}

}  // namespace kickramp
