/*
 * Pays the player once for driving through a box. OnStart settles which kind of box it is and
 * hides one already taken; CollectBox then pays by kind, swaps the body for the effect, plays the
 * sound and schedules the removal.
 */
#include "game/level/surprise_box.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/audio/sound_manager.h"
#include "game/level/in_game_ui_root.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"

namespace kickramp {

namespace {
constexpr double kRemoveAfterSeconds = 1.0;
constexpr int kLuckyVehicle = 1;  // vehicle 1 of the carousel
constexpr int kBoxSound = 1;      // effect of the scene's sound manager
}  // namespace

void SurpriseBox::OnStart() {
  kr::Object* parent = GetObject().Parent();
  // Set from the parent's name at each start, so a value loaded into the registered field does not
  // last.
  isLuckyBox = parent && parent->Name() == "CollectableObjectLuckyBox";
  Log().Info(std::string("is lucky ") + (isLuckyBox ? "true" : "false"));
  if (kr::Object* coin = Coin.Get())
    if (auto* anim = coin->GetComponent<kr::Animator>()) anim->SetEnabled(false);
  // This test covers plain boxes too, so a plain box must not share its number with a lucky one.
  if (keys::SecondCar.Get(PlayerPrefs(GetEngine()), BoxNumber) == 1) GetObject().SetActive(false);
}

void SurpriseBox::CollectBox() {
  // The box is gone once collected; a second pass through its volume before it is removed pays
  // nothing more.
  if (collected_) return;
  collected_ = true;
  kr::Engine& e = GetEngine();
  InGameUiRoot* ui = InGameUiRoot::FindIn(e);
  if (isLuckyBox) {
    if (ui) ui->ShowCoins();
    kr::Prefs& prefs = PlayerPrefs(e);
    // Stored whether or not there is an interface root to show the page.
    keys::SecondCar.Set(prefs, BoxNumber, 1);
    GetObject().SetActive(false);
    keys::DinoUnlocked.Set(prefs, kLuckyVehicle, true);
  } else if (ui) {
    // PlainInGameUi adds the blueprints inside this call, so the box must not add them itself.
    ui->ShowBluePrint();
  }
  if (kr::Object* b = box.Get()) b->SetActive(false);
  if (kr::Object* p = objectParticle.Get()) p->SetActive(true);
  if (SoundManager* sm = SoundManager::_instance.Get()) sm->PlaySound(kBoxSound);
  e.Destroy(&GetObject(), kRemoveAfterSeconds);
}

KR_REGISTER_COMPONENT(SurpriseBox) {
  KR_REQUIRED_FIELDS(objectParticle, box, Coin);
  KR_FIELDS(BoxNumber, isLuckyBox);
  KR_OPS(CollectBox, IsLuckyBox);
}

}  // namespace kickramp
