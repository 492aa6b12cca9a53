/*
 * Builds the row once, on creation: it loads the level list, makes a button under its own object
 * for each session level, numbers and places it, then widens the content. If the list does not
 * load, no button is made.
 */
#include "game/level/level_list_buttons.h"

#include <string>

#include "engine/core/content_list.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/level/level_list.h"
#include "game/flow/load_current_level.h"

namespace kickramp {

KR_REGISTER_COMPONENT(LevelListButtons) {
  KR_FIELDS(buttonTemplate, firstX, spacing);
}

void LevelListButtons::OnCreate() {
  LevelList list;
  if (!kr::LoadContentListFor(GetEngine(), &LoadLevelList, list, "LevelListButtons", "the level row stays empty"))
    return;
  float right = 0;
  for (const LevelEntry* l : list.Family(LevelFamily::Session)) {
    kr::Object* b = GetEngine().Instantiate(buttonTemplate.path, &GetObject());
    if (!b) continue;
    const std::string n = std::to_string(l->number);
    b->SetName("Level (" + n + ")");
    if (auto* level = b->GetComponent<LoadCurrentLevel>()) level->levelNum = l->number;
    if (kr::Object* number = b->Find("Number"))
      if (auto* text = number->GetComponent<kr::Text>()) text->SetText(n);
    if (auto* rect = b->GetComponent<kr::RectTransform>()) {
      // The place follows from the level number, so a button that could not be made leaves its
      // slot empty. With the defaults, level 3 sits at 580 + 403 * 2 = 1386 and `right` becomes
      // 1789.
      const float x = firstX + spacing * static_cast<float>(l->number - 1);
      rect->SetAnchoredPosition({x, 0});
      right = x + spacing;
    }
  }
  if (auto* content = GetObject().GetComponent<kr::RectTransform>()) {
    kr::Vec2 size = content->SizeDelta();
    // Content that is already wide enough keeps its size.
    if (right > size.x) content->SetSizeDelta({right, size.y});
  }
}

}  // namespace kickramp
