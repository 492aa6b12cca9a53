/*
 * Turns on rain by the stored level number at start, and applies the dusk look when SelectTheme is
 * called. The two are independent: neither reads what the other set.
 */
#include "game/level/scenery_theme_manager.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/prefs/prefs.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "game/state/pref_keys.h"

namespace kickramp {

KR_REGISTER_COMPONENT(ThemeManager) {
  KR_FIELDS(skyBoxes, rain);
  KR_FIELD(directionLight).Required();
  KR_OP(SelectTheme);
}

// The level list's check compares each entry's `rain` with the rainy levels, so a change here
// needs the same change in the list.
bool ThemeManager::IsRainyLevel(int level) { return level == 3 || level == 5 || level == 7 || level == 10; }

void ThemeManager::OnStart() {
  const kr::Prefs* prefs = GetEngine().GetService<kr::Prefs>();
  if (!prefs) return;
  if (kr::Object* r = rain.Get(); r && IsRainyLevel(keys::SelectedLevel.Get(*prefs))) r->SetActive(true);
}

void ThemeManager::SelectTheme(int themeNum) {
  // Theme number 1 is the one logged as "theme 2".
  if (themeNum != 1) return;
  Log().Info("theme 2");
  // The scene's look lives on its RenderSettings; a scene without one gets one here so the theme
  // still shows.
  kr::RenderSettings* look = GetEngine().FindFirst<kr::RenderSettings>();
  if (!look) look = GetObject().AddComponent<kr::RenderSettings>();
  // With no sky material the old sky stays, but the colours below still change.
  if (!skyBoxes.empty()) look->SetSkyMaterial(skyBoxes[0]);
  look->SetAmbientColors(kDuskAmbient, kDuskAmbient, kDuskAmbient);
  if (kr::Light* sun = directionLight.Get()) sun->color = kDuskLight;
}

}  // namespace kickramp
