// ThemeManager: the weather and the look of a level. At its start the rain object is shown on the
// rainy levels of the level-session family (stored "SelectedLevel" 3, 5, 7 or 10); on the others it
// is left as the scene has it. SelectTheme(1) switches the scene to the dusk theme: the first sky
// material, warm ambient colours and a reddish sun. Every other theme number changes nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace kr {
class Light;
class Object;
}  // namespace kr

namespace kickramp {

class ThemeManager : public kr::Component {
 public:
  // Sky panoramas by theme; only the first is used.
  std::vector<kr::AssetRef> skyBoxes;
  kr::Ref<kr::Object> rain;
  kr::Ref<kr::Light> directionLight;

  static bool IsRainyLevel(int level);
  static constexpr kr::Color kDuskAmbient{0.5f, 0.4f, 0.3f, 1};
  static constexpr kr::Color kDuskLight{0.5f, 0.301f, 0.3f, 1};

  void SelectTheme(int themeNum);

  void OnStart() override;
};

}  // namespace kickramp
