/*
 * Shows the offer pop-up, one variant per opening, and delays its claim controls. Open activates
 * the object, shows the current variant, hides the controls and advances the stored index;
 * OnLateFrame then runs the timer that brings the controls back, until Closebuttonfunction clears
 * Popupopened. While the pop-up is up, Popuptype therefore already names the variant of the next
 * opening.
 */
#include "game/garage/watch_video_upgrade_script.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/tween/tween_service.h"
#include "game/ads/ad_manager.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

void Watchvideoupgradescript::OnCreate() {
  const int stored = keys::Watchvideoupgradepopup.Get(PlayerPrefs(GetEngine()));
  // A stored index from a scene with more variants (or a damaged one) starts the rotation over.
  Popuptype = (stored >= 0 && stored < static_cast<int>(Rewardpopuptypes.size())) ? stored : 0;
  // Index -1 matches no variant, so none is shown until Open picks one.
  PageSet::ShowOnly(Rewardpopuptypes, -1);
  // A pop-up that starts hidden in its scene is created by its first opening, which keeps it up.
  if (!opening_) GetObject().SetActive(false);
}

void Watchvideoupgradescript::EnableWatchvideoupgradepopup() { Open(Watchvideopopuptype::None); }

bool Watchvideoupgradescript::Open(Watchvideopopuptype temp) {
  Currentpopuptype = temp;
  // Activation can run OnCreate inside this call, so the flag must be set before it. Popuptype is
  // read only afterwards, because OnCreate loads it from the preferences.
  opening_ = true;
  GetObject().SetActive(true);
  opening_ = false;
  Popupopened = true;
  timervalue = 0;
  PageSet::ShowOnly(Rewardpopuptypes, Popuptype);
  auto* tw = GetEngine().GetService<kr::TweenService>();
  if (Popuptype >= 0 && static_cast<std::size_t>(Popuptype) < Rewardpopuptypes.size())
    if (kr::Object* variant = Rewardpopuptypes[std::size_t(Popuptype)].Get(); variant && tw) {
      const kr::Vec3 place = variant->LocalPosition();
      // Only Y moves, from 1000 to the variant's own place; x and z are passed unchanged.
      tw->MoveFrom(*variant, {place.x, kEntryDrop, place.z},
                   {.time = kEntrySeconds, .ease = kr::Ease::Spring, .space = kr::TweenSpace::Local,
                    .axes = kr::Axes::Y});
    }
  for (const auto& b : Allclaimsbuttons)
    if (kr::Object* o = b.Get()) {
      // EnableAllcalimsbuttons reveals only inactive controls, so they are hidden here. The scale
      // is reset because closing during the grow-in can leave a control part-sized.
      o->SetActive(false);
      o->SetLocalScale(kr::Vec3::One());
    }
  const int variants = static_cast<int>(Rewardpopuptypes.size());
  // Three variants run 0, 1, 2, 0. The test for an empty list avoids a remainder by zero.
  Popuptype = variants > 0 ? (Popuptype + 1) % variants : 0;
  // Stored on opening rather than on closing, so quitting with the pop-up up still moves the
  // rotation on.
  keys::Watchvideoupgradepopup.Set(PlayerPrefs(GetEngine()), Popuptype);
  if (AdManager* ads = AdManager::instance.Get()) ads->Sessionpopupopened = true;
  return true;
}

void Watchvideoupgradescript::OnLateFrame() {
  // The timer waits while the menu-ad page covers the pop-up; without the ad manager there is none.
  if (!Popupopened) return;
  if (const AdManager* ads = AdManager::instance.Get(); ads && ads->IsMenuadloaded) return;
  timervalue += static_cast<float>(GetEngine().GetTime().deltaTime);
  if (timervalue >= kClaimDelaySeconds) {
    EnableAllcalimsbuttons();
    // The count starts again while the pop-up stays open; later rounds skip the controls that are
    // already active.
    timervalue = 0;
  }
}

void Watchvideoupgradescript::EnableAllcalimsbuttons() {
  auto* tw = GetEngine().GetService<kr::TweenService>();
  for (const auto& b : Allclaimsbuttons) {
    kr::Object* o = b.Get();
    if (!o || o->ActiveSelf()) continue;
    o->SetActive(true);
    if (!tw) continue;
    // A leftover tween is stopped and full scale restored first, so that the new one grows towards
    // full size.
    tw->StopAll(*o);
    o->SetLocalScale(kr::Vec3::One());
    tw->ScaleFrom(*o, {0, 0, 1}, {.time = kEntrySeconds, .ease = kr::Ease::Spring, .axes = kr::Axes::XY});
  }
}

void Watchvideoupgradescript::WatchvideoUpgradebuttonfunction() {
  AdManager* ads = AdManager::instance.Get();
  if (!ads) return;
  // A skipped or failed video leaves the offer open.
  ads->ShowRewardVideoWithCallback(
      [this](bool rewarded) {
        if (rewarded) Closebuttonfunction();
      },
      this);
}

void Watchvideoupgradescript::Closebuttonfunction() {
  Popupopened = false;
  GetObject().SetActive(false);
  // The ad manager is told last, when the pop-up is already marked closed and hidden.
  if (AdManager* ads = AdManager::instance.Get()) ads->UpgradeUnlockPopupCheckDone();
}

KR_REGISTER_ENUM(Watchvideoupgradescript::Watchvideopopuptype,
                 {{"None", 0}, {"Sessionbased", 1}, {"Levelcompeltebased", 2}});

KR_REGISTER_COMPONENT(Watchvideoupgradescript) {
  KR_FIELDS(Rewardpopuptypes, Allclaimsbuttons, Currentpopuptype, Popupopened, Popuptype, timervalue);
  KR_OPS(EnableWatchvideoupgradepopup, Open, EnableAllcalimsbuttons, WatchvideoUpgradebuttonfunction,
         Closebuttonfunction, NextVariant);
}

}  // namespace kickramp
