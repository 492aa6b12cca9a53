// The names the game documents for its components and static state, checked against what the
// type registry and the script statics hold: a field or operation renamed in code without its
// registration (or registered under another name) fails here, so scripts and scene files keep
// reaching every documented name.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/registry.h"
#include "engine/script/script_statics.h"
#include "game/engagement/daily_rewards.h"
#include "game/level/car_collision.h"
#include "game/level/car_trigger.h"

namespace {

// One row of the table below: a component type and names to look up on it. A type may have several
// rows, as CameraSmoothFollow has one for its fields and one for ChangeModeOfCamera; each row is
// checked by itself.
struct Documented {
  // Serves as the key for TypeRegistry::Find and also as the class part of a Class.field name in
  // the script statics, so one spelling has to fit both.
  const char* type;
  // Must not be null, because Split builds a std::string from it. The order of the names does not
  // matter.
  const char* members;  // space-separated fields and operations
};

// Fields and operations by component, as the game's design documents name them.
const Documented kComponents[] = {
    {"AiCollisionHandler", "obj_Fire rgb_vehicle script_mover"},
    {"BasicCameraScript", "target"},
    {"ButtonClickAnimation", "_BtnCanvasGroup"},
    {"ButtonClickEffect", "_img"},
    {"ButtonHighLightScript", "changeAmount delayTime isLocal totalTime"},
    {"CamForTS", "Instance Is_Sart Truck_CamPos camPos clickCount"},
    {"CameraRotationHandler", "Instance _cameraObj eulerAngle f_PosLerpSpeed initialPos isMultiTouchEnabled isSingleTouchEnabled response targetPos touchLeftLimit touchRightLimit xDiff xOffset yDiff yMaxLimit yMinLimit yOffset"},
    {"CameraSmoothFollow", "_instance distance height heightDamping mMode rotationDamping smooth target updateSpeed yVelocity"},
    {"CarCollision", "_collisionType"},
    {"CarSelection", "AllDinos AllSpecs BuyButton Carnames CurIndex Lock MoneyAvail PlayButton PricePatch PriceText carPrices instance"},
    {"CarTrigger", "_triggerType"},
    {"CharacterRagdoll", "_ragdoll alive animatorObj charParent femaleAudio isFemale isMale maleAudio"},
    {"DailyBonusScript1", "B2 B7 DayilyBonusText HowManyDays Particle RightMarkObj TodayClaimBtn b0 currentdate differentDate r1 r7"},
    {"DailyBonusUIHandler", "_ClaimBonusTimer _NextClaimDay _TodayButton _today"},
    {"DestroyObject", "time"},
    {"ExitPopHandler", "ExitInNoNet NoBtn PopUp YesBtn isNativeExtiOpened"},
    {"FinishCameraHandler", "cam_finish enum_finishType mf_rotSpeed mf_zoomSpeed mi_maxFOV mpart_arrayEffect mt_pivot mt_player"},
    {"GOdrive", "accel accelTime buildingMomentum buildingReverseMomentum currentMPH frontLeftWheelTransform frontRightWheelTransform isGrounded maximumSteeringAngle myAirMomentum myCalculatedThrust myFrontWheelRadius myRearWheelRadius physicsBody rearLeftWheelTransform rearRightWheelTransform steer steerAngle thrust thrust_CurrentVelocity thrust_myAirMomentum topSpeedMPH traction wheelColliderFrontLeft wheelColliderFrontRight wheelColliderRearLeft wheelColliderRearRight wheelRotationFront"},
    {"GameManager", "_camScript _instance canHit isLevelComplete isLevelFailed isReviewShowing player playerHealth sideColliderWarningObj"},
    {"HelicopterController", "isMoveable isMoving obj_MovePoint obj_trigger"},
    {"InGameCarHandler", "Savepoint instance mg_inGameCarArray"},
    {"InGameUIHandler", "Airtime_val Instance _2XButton _GasImg _Player _camScript _damageVal _fTimerRewardTime airtimeRewards destructionRewards i_AirtimeVal img_DamageVal levelRewards mImg_btnControl mPrevState mg_HelpObj mg_TaskObj msprite_Button msprite_Steering obj_CC obj_CoinShop obj_Free500 obj_FreeCash obj_InGame obj_LC obj_LF obj_Locked obj_Pause obj_PlusButton obj_Rate obj_SelectedVehicle obj_Share obj_Shop obj_Unlocked obj_VS obj_bestScore rewards script_MobileControls selectedCarNo txt_AirTimeLC txt_AirTimeLF txt_AirTimeRewards txt_AirTimeVal txt_DestructionRewards txt_LevelsRewards txt_Rewards txt_AirTimeRewards_LF txt_LevelsRewards_LF txt_DestructionRewards_LF txt_Rewards_LF"},
    {"InGameUiManager", "CarUnlockBox ControlSelPage Hud _camScript _instance allPages bluePrintImage bluePrintTxt healthBar mImg_btnControl msprite_Button msprite_Steering obj_SelectedVehicle parkingBar script_MobileControls"},
    {"InitialCameraMovement", "cameraPt mEasytype obj_CameraIniitalPt obj_levelPoints"},
    {"IntroScript", "car carDummy objRotator"},
    {"LevelButton", "LevelNum LevelText Lock"},
    {"LevelComplete", "LoadingPage gameWinPopUp levelBonus levelScore totalCash totalScore"},
    {"LevelFailed", "LoadingPage"},
    {"LevelManager", "_instance checkPoints currentCheckPoint levelScore"},
    {"LevelSelection", "Levels Lock scrollRect"},
    {"LsContentPosition", ""},
    {"LevelSelectionHandler", "_contentRect _scrRect mg_LevelLock mg_Levels unlockedLvls"},
    {"LoadCurrentLevel", "levelNum lockImg"},
    {"Loading", "AsyncOperationObj Instance LevelToLoad fillBar instance progressScaleValue"},
    {"LoadingPage", "ProgressBarSlider async txt_Loading1"},
    {"MenuManager", "AllMenus DefaultMenu ExitPage LoadingPage allVsCars fromLevelComplete instance menucar privacyPolicyPopUp signInBtn signOutBtn"},
    {"NotificationRewardHandler", "ClaimBtn ContinueBtn Instance PopUp"},
    {"Notifynow", "AllTimervalueinhrs Allnotificaiontexts Instance Notificationindexvalue Timervalueinhrs content"},
    {"PageAnimHandler", "Tween_Objs mb_FstTime"},
    {"Parking", "isBack isFront isParking parkingTime timer"},
    {"PopUpAnimationHandler", "canvas_BG obj_ScalingButtons"},
    {"RatePopHandler", "Desc FillStars PopUp RateBtn RateSuccessCallBack ThankYouBtn"},
    {"SavePointPopUp", "circle popUpIsShowing saveTime totalTime"},
    {"Settings", "SoundButn SoundSprites arrow steer tilt"},
    {"SharePopHandler", "CloseBtn Desc PopUp"},
    {"ShopHandler", "txt_CoinPack1_Coin"},
    {"SocialBtnsController", "BtnType FBCoinsTxt FBRewardCoins FacebookBtn InstagramBtn InstagramCoinsTxt InstagramRewardCoins IsFoundPossibility TwitterBtn TwitterCoinsTxt TwitterRewardCoins YoutubeBtn YoutubeCoinsTxt YoutubeRewardCoins"},
    {"SoundController", "DinoRoar Explosion Sounds instance"},
    {"SoundManager", "_instance bgMusic bgSounds"},
    {"SoundsHandler", "BGVolume Instance _ArrowHit _ArrowPull _ArrowRelease _BGSounds _BGSoundsource _ButtonSound _EffectsSoundssource _LCSound _LFSound _LF_RESUMESound mState"},
    {"SurpriseBox", "BoxNumber Coin box isLuckyBox objectParticle"},
    {"TriggerForFinishCamera", "bChangeCameraPoint cam_gameCamera mg_finishCamera"},
    {"TweenHandler", "effectType loopType m_EffectType m_SlideFrom m_rect mb_IsText mb_NeedRotation mb_WithAlphaFade mb_isBG mc_Originalcolor mf_AlphaVal mf_Delay mf_FillVal mf_RevDelay mf_Time mf_XVal mf_YVal mv_PosVec"},
    {"UIManager", "ExtCanvas LevelComplete LevelFail Menu Pause SelectLevel Settings Store Upgrade defaultpage obj present prevpage"},
    {"UpdateCoinCount", "_CoinText currentCoinVal"},
    {"UpgradeManager", "Text_TotalCoins Text_VehicleCost _instance allcarsmainset allcarsset cam1 cam2 is_Next is_Prev m_PageState mg_BtnBuy mg_BtnFB mg_BtnNext mg_BtnPlay mg_BtnPrev mg_Btns mg_Levelselect mg_Scroll mg_Stage mg_Store mg_Upgrade mg_VehicleObj mg_Vehicles mi_VehicleCost mi_VehicleID mt_EndPoint mt_ShowcasePos mt_StPoint skip_btn"},
    {"VehicleController", "CheckForCollisionSounds Val _camScript _cameraVal _carDOOR _carOpenPos _scr iVehicleNo isSpeedChanged isStartAirtime mpart_Booster obj_CollisionEffect obj_Fire script_finishCam topCharacters"},
    {"VehicleSelection", "_instance allCars bpPatch buyBtn carNames carSpecifications carsPrice dBPatch hand indx mImg_barBrake mImg_barHandling mImg_barSpeed pricePatch priceText selectBtn storebuy totalCash"},
    {"Watchvideoupgradescript", "Allclaimsbuttons Obj Popupopened Popuptype Rewardpopuptypes timervalue"},
    {"WelcomePageHandler", "ClaimBtn Desc PopUp instance"},
    {"camerarotation", "isPanning isRotating isZooming mouseOrigin panSpeed turnSpeed zoomSpeed"},
    {"dailyrewards", "AllPopups"},
    // Operations scripts and scene wiring call by name.
    {"UIHandler", "OnButtonClick ShowMenuPage CloseMenuPage ShowModesPage CloseModesPage ShowLevelsPage CloseLevelsPage ShowSettingsPage CloseSettingsPage ShowShopPage CloseShopPage ShowDailyBonusPage CloseDailyBonusPage"},
    {"PopUpAnimationHandler", "EntryAnimation ExitAnimation"},
    {"CameraSmoothFollow", "ChangeModeOfCamera"},
    {"AdManager", "RunActions MiniGameAdsDownloadedIndexList"},
};

// Enumerations the game documents with its components, by their values' names.
struct DocumentedEnum {
  // The lookup key. Since it comes from typeid, renaming the C++ enumeration breaks the build
  // here, while renaming a registered value fails the test.
  std::type_index type;
  // Used in the failure message only; the lookup goes by type, so a wrong name here would mislead
  // the reader without failing the test.
  const char* name;
  // Names only, parted by spaces. The numbers behind them are not documented here, and their order
  // carries no meaning for the test.
  const char* values;
};
// typeid needs the enumerations themselves, which is why the daily rewards and car headers are
// included; the components above are reached by strings and need no header.
const DocumentedEnum kEnums[] = {
    {typeid(kickramp::CarCollision::collisionType), "CarCollision.collisionType", "hitCollider hitObject hitSideGround hitRoad"},
    {typeid(kickramp::CarTrigger::triggerType), "CarTrigger.triggerType",
     "star checkpoint lfTrigger finishTrigger parkingTrigger surpriseBoxTrigger boxTriggerHelp"},
    {typeid(kickramp::dailyreward), "dailyrewards.dailyreward",
     "rewardpop1 rewardpop2 rewardpop3 rewardpop4 rewardpop5 rewardpop6 rewardpop7 dailybonus"},
};

// Static state as Class.field.
const char* kStatics = "StaticVariables.IsShowCameraInStart StaticVariables._BuyCost StaticVariables._VideoCount StaticVariables._WatchVideoShop StaticVariables.iCurrentLevel StaticVariables.iSoundStatus StaticVariables.iTotalCoins StaticVariables.iTotalLevels StaticVariables.iUnlockLevels StaticVariables.isShowLevelsPage StaticVariables.mControlState StaticVariables.mDeviceQuality StaticVariables.mGameState StaticVariables.mMode StaticVariables.strUnlockedVehicles StaticVariables.str_SceneToLoad StaticVariables.str_SelectedLevel StaticVariables.str_SoundStatus StaticVariables.str_TotalCoins StaticVariables.str_UnlockedLevels StaticVariables.sv_iprefControls SoundsHandler.Instance";

// Cuts a string at each run of whitespace, so leading, trailing or doubled blanks produce no empty
// names. "isBack isFront timer" becomes three entries in that order, and duplicates are kept. A
// string without names gives an empty vector, for which the callers' loops do nothing.
std::vector<std::string> Split(const char* s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  // The read is itself the loop condition: once no word is left the stream tests false, so no
  // empty last entry is pushed.
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Resolves each row to its registered type first and then looks up its names one by one. Misses
// are collected instead of stopping at the first, so a single run lists everything that still has
// to be registered or renamed in the table.
TEST(DocumentedNames, EveryComponentFieldAndOperationIsRegistered) {
  // The test registers nothing itself; it relies on the registrations being in place by the time
  // it runs.
  const kr::TypeRegistry& reg = kr::TypeRegistry::Global();
  std::vector<std::string> missing;
  for (const Documented& d : kComponents) {
    const kr::ComponentType* t = reg.Find(d.type);
    // Without a type there is nothing to pass to FindField and FindOp, which take a reference, so
    // the row ends here. One entry for the type stands for the whole row in the report, and the
    // remaining rows are still checked.
    if (!t) {
      missing.push_back(std::string(d.type) + " (the type)");
      continue;
    }
    // A name counts as registered if any of three lookups finds it: a field of the type, an
    // operation of the type, or a script static. The static is searched under its full name, so
    // Instance in the CamForTS row becomes CamForTS.Instance. Which lookup succeeded is not
    // recorded, so an operation turned into a field, or a field turned into a static, still
    // passes.
    for (const std::string& m : Split(d.members))
      if (!reg.FindField(*t, m) && !reg.FindOp(*t, m) && !kr::ScriptStatics::Global().Find(std::string(d.type) + "." + m))
        missing.push_back(std::string(d.type) + "." + m);
  }
  // Puts each miss on an indented line of its own, such as LevelButton.Lock, below the count in
  // the message. gtest prints the message only on failure, so an empty list is never seen.
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << missing.size() << " documented names are not registered:" << list;
}

// Finds each enumeration by its C++ type and asks it for every documented value name. An
// enumeration may hold further values that the table does not list; they are not reported.
TEST(DocumentedNames, EveryEnumValueIsRegistered) {
  std::string missing;
  for (const DocumentedEnum& d : kEnums) {
    const kr::EnumInfo* e = kr::TypeRegistry::Global().Enum(d.type);
    // An enumeration that was never registered gives null. It is reported once under its
    // documented name and its values are skipped, as e cannot be dereferenced; the next
    // enumeration is still checked.
    if (!e) {
      missing += std::string("\n  ") + d.name + " (the enumeration)";
      continue;
    }
    // ValueOf needs a variable to put the number in, but only its success is tested. v is never
    // read, so giving an enumerator a different number does not fail this test.
    int v = 0;
    for (const std::string& n : Split(d.values))
      if (!e->ValueOf(n, v)) missing += std::string("\n  ") + d.name + "." + n;
  }
  // Here the misses are joined into one string as they are found, each with its own line break, so
  // an empty string means success and the message carries no count.
  EXPECT_TRUE(missing.empty()) << missing;
}

// These names already hold class and field, so StaticVariables.mMode is searched as it stands,
// with no type lookup first. A class that exists only as a holder of statics therefore needs no
// registered component type to pass.
TEST(DocumentedNames, EveryStaticIsReachable) {
  std::vector<std::string> missing;
  // Only the presence of the static is checked. Its value is not read, so the result does not
  // depend on what other tests left in it.
  for (const std::string& n : Split(kStatics))
    if (!kr::ScriptStatics::Global().Find(n)) missing.push_back(n);
  std::string list;
  for (const auto& m : missing) list += "\n  " + m;
  EXPECT_TRUE(missing.empty()) << list;
}

}  // namespace
