/*
 * Opens the level page at the player's progress and starts a chosen level. At start
 * Check_LevelLock collects the locks and hides those of unlocked levels, then Set_ScrollOnPosition
 * moves the list; both read the stored count again, so neither depends on the other having run.
 * SelectLevel checks a press against the stored count too, not against unlockedLvls, before it
 * records the level and loads.
 */
#include "game/ui/menu/level_selection_handler.h"

#include "engine/script/script_statics.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/audio/sounds_handler.h"
#include "game/state/player_prefs.h"
#include "game/state/static_variables.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {
// Levels unlocked before the list scrolls at all.
constexpr int kScrollFrom = 3;
}  // namespace

void LevelSelectionHandler::OnStart() {
  Log().Info("unlocked levels " + std::to_string(StaticVariables::iUnlockLevels(PlayerPrefs(GetEngine()))));
  Check_LevelLock();
  Set_ScrollOnPosition();
}

void LevelSelectionHandler::Check_LevelLock() {
  unlockedLvls = StaticVariables::iUnlockLevels(PlayerPrefs(GetEngine()));
  for (const kr::Ref<kr::Object>& button : mg_Levels) {
    kr::Object* b = button.Get();
    // A null button, or one with too few children, still adds a null entry, so index i here stays
    // on the same level as index i of mg_Levels.
    mg_LevelLock.push_back(b && b->ChildCount() > kLockChild ? b->Child(kLockChild) : nullptr);
  }
  // With 20 levels unlocked and 10 entries hide is 10; a negative count gives 0, so the loop never
  // leaves the list.
  const int hide = std::clamp(unlockedLvls, 0, static_cast<int>(mg_LevelLock.size()));
  for (int i = 0; i < hide; ++i) PageSet::Show(mg_LevelLock[static_cast<std::size_t>(i)], false);
}

void LevelSelectionHandler::Set_ScrollOnPosition() {
  unlockedLvls = StaticVariables::iUnlockLevels(PlayerPrefs(GetEngine()));
  if (unlockedLvls < kScrollFrom || mg_Levels.empty()) return;
  kr::ScrollRect* scroll = _scrRect.Get();
  kr::RectTransform* content = _contentRect.Get();
  const int last = static_cast<int>(mg_Levels.size()) - 1;
  // With 7 unlocked the target is index 4, the button of level 5; 20 unlocked among 10 buttons
  // gives min(17, 9) = 9.
  kr::Object* target = mg_Levels[static_cast<std::size_t>(std::min(unlockedLvls - kScrollFrom, last))].Get();
  kr::Object* sample = mg_Levels[static_cast<std::size_t>(std::min(1, last))].Get();
  if (!scroll || !content || !target || !sample) return;
  auto* targetRect = target->GetComponent<kr::RectTransform>();
  auto* sampleRect = sample->GetComponent<kr::RectTransform>();
  if (!targetRect || !sampleRect) return;
  // Positions read below must be those of the current layout.
  targetRect->EnsureLayout();
  sampleRect->EnsureLayout();
  content->EnsureLayout();
  const kr::Object& view = scroll->GetObject();
  const kr::Vec3 p = view.InverseTransformPoint(content->GetObject().Position());
  const kr::Vec3 t = view.InverseTransformPoint(target->Position());
  const float w = sampleRect->Rect().w;
  const float h = content->Rect().h;
  // Both points are in the scroll view's space, so their difference is the button's offset from
  // the content wherever the list now stands. Content at x 0, the button at 900 and a width of 300
  // give -900 - 150 = -1050.
  content->SetAnchoredPosition(kr::Vec2{p.x - t.x, p.y - t.y} - kr::Vec2{w * 0.5f, h * 0.5f});
}

void LevelSelectionHandler::SelectLevel(int _val) {
  if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
  kr::Prefs& prefs = PlayerPrefs(GetEngine());
  // A level equal to the count passes: with 5 unlocked, 5 is played and 6 is only logged, after
  // the click has sounded.
  if (StaticVariables::iUnlockLevels(prefs) < _val) {
    Log().Info("---- This is Locked Level " + std::to_string(_val));
    return;
  }
  StaticVariables::iCurrentLevel(prefs, _val);
  StaticVariables::str_SceneToLoad = "F_Game_New";
  GetEngine().LoadScene("LoadingScene");
}

KR_REGISTER_COMPONENT(LevelSelectionHandler) {
  KR_FIELDS(mg_Levels, mg_LevelLock, _scrRect, _contentRect, unlockedLvls);
  KR_OPS(Check_LevelLock, Set_ScrollOnPosition, SelectLevel);
}

}  // namespace kickramp
