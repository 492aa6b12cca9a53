// InGameUIHandler: the game scene's page-flow component. This file holds its HUD readouts: the
// air-time readout with its pulse, the damage and gas bar fills, its copy of the control-mode toggle,
// the in-game panel, the help and task panels and the "+" button beside the coin counter.
//
// The page flow proper (the button dispatch by game state, the page routines, the in-game vehicle
// selection) and the results pages join this component later; until then their callers leave a note
// where they would call it.
//
// `Instance` is the handler of the live scene; callers check it before use.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace kr {
class Image;
class Object;
class Text;
class VehicleControlButtons;
}  // namespace kr

namespace kickramp {

class MobileControlButtons;

class InGameUIHandler : public kr::Component {
 public:
  static inline kr::Ref<InGameUIHandler> Instance;

  kr::Ref<kr::Object> Airtime_val;        // the air-time readout
  kr::Ref<kr::Text> txt_AirTimeVal;       // its text
  kr::Ref<kr::Image> img_DamageVal;       // optional
  kr::Ref<kr::Image> _GasImg;
  kr::Ref<kr::Image> mImg_btnControl;     // icon of the control-mode toggle
  kr::AssetRef msprite_Steering, msprite_Button;
  kr::Ref<kr::Object> obj_InGame;         // the in-game panel
  kr::Ref<kr::Object> mg_HelpObj, mg_TaskObj;
  kr::Ref<kr::Object> obj_PlusButton;
  kr::Ref<MobileControlButtons> script_MobileControls;

  // Seconds of air time last shown; the results pages pay for it.
  float i_AirtimeVal = 0;

  // A jump started: show the readout and pulse it (1.1 x scale, 0.25 s each way, until landing).
  void EnableAirTime();
  // The run's air time so far, as "0.000 sec".
  void UpdateAirTime(float val);
  // The vehicle landed: the pulse stops, the readout stays.
  void DisableAirTime();
  void UpdateDamageVal(float val);
  void UpdateProgressBarOfGas(float val);
  // The toggle shows the scheme a press switches to.
  void ChangeImage();
  void ControlsSet();
  void ChangeControls();
  void ShowInGame();
  void DisableInGameUI();
  void Close_HelpObj();
  void Close_TaskObj();
  // Shows or hides the "+" button and switches its parent's click animation to match.
  void SetPlusButtonState(bool Visibility);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;
};

}  // namespace kickramp
