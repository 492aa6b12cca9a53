/*
 * Turns an object name into a level number and gates taps on the stored unlock count. OnStart must
 * set LevelNum before it asks Unlocked about the lock. OnPointerClick and scripted calls meet in
 * OnTap, which checks the stored count afresh.
 */
#include "game/ui/menu/level_button.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "game/garage/car_selection.h"
#include "game/state/player_prefs.h"
#include "game/state/pref_keys.h"
#include "game/ui/menu/menu_manager.h"
#include "game/ui/pages/page_set.h"

namespace kickramp {

namespace {
// "Level (" is seven characters; the number follows.
constexpr std::size_t kNumberAt = 7;
constexpr std::size_t kNumberWidth = 2;
}  // namespace

// "Level (7)" gives the slice "7)", cut to "7"; "Level (12)" gives "12" at once. "Level ()" leaves
// only the bracket, which does not parse, so there is no number.
std::optional<int> LevelButton::LevelFromName(std::string_view name) {
  if (name.size() <= kNumberAt) return std::nullopt;
  std::string_view digits = name.substr(kNumberAt, kNumberWidth);
  if (digits.find(')') != std::string_view::npos) digits = digits.substr(0, 1);
  int n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Parsing must consume the whole slice, so "7a" is rejected and not read as 7.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

bool LevelButton::Unlocked() const {
  // Without the lower bound, an unset LevelNum of 0 would pass against a count of 0 or more.
  return LevelNum >= 1 && keys::UnlockedLevels.Get(PlayerPrefs(GetEngine())) >= LevelNum;
}

void LevelButton::OnStart() {
  if (std::optional<int> n = LevelFromName(GetObject().Name())) LevelNum = *n;
  else Log().Warning("LevelButton " + GetObject().Path() + ": the name gives no level number; level " +
                     std::to_string(LevelNum) + " kept");
  if (kr::Text* t = LevelText.Get()) t->SetText(std::to_string(LevelNum));
  if (Unlocked()) PageSet::Show(Lock, false);
}

void LevelButton::OnPointerClick(const kr::PointerEvent&) { OnTap(); }

void LevelButton::OnTap() {
  if (!Unlocked()) return;
  // Stored before either route below is taken, so the chosen level is already in place when the
  // next page or the level opens.
  keys::SelectedLevel.Set(PlayerPrefs(GetEngine()), LevelNum);
  if (MenuManager* menu = MenuManager::instance.Get()) menu->ShowMenu(MenuManager::Menu::CarSelection);
  else if (CarSelection* carousel = CarSelection::instance.Get()) carousel->GotoLevel();
}

KR_REGISTER_COMPONENT(LevelButton) {
  KR_FIELD(LevelNum);
  KR_REQUIRED_FIELDS(LevelText, Lock);
  KR_OPS(OnTap, Unlocked);
}

}  // namespace kickramp
