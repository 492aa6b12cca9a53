// Fixture of the interface-effect tests: the interface test world (screen, input, interface service,
// 1920x1080 with a canvas at scale 1) plus the tween service, game-time frames of 1/60 s, and
// elements built as the scenes build them.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tween_service.h"
#include "tests/engine/ui/ui_world.h"

namespace kickramp::test {

class EffectsWorld {
 public:
  EffectsWorld() {
    tweens = ui.engine->AddService(std::make_unique<kr::TweenService>(*ui.engine));
    canvas = ui.MakeCanvas();
  }

  kr::Engine& E() { return *ui.engine; }
  kr::Object* Element(const std::string& name, kr::Vec2 pos = {0, 0}, kr::Object* parent = nullptr) {
    return ui.Element(name, parent ? parent : canvas, pos, {200, 100});
  }
  void Frames(int n) { ui.Frame(n); }
  // Frames until `seconds` of real time have passed (game time follows at time scale 1).
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // A press and release at the element's centre through the pointer path; "" when it landed,
  // otherwise why it could not (UiService::WhyNotClickable).
  std::string Click(kr::Object& element) {
    std::string why = ui.ui->Click(element);
    Frames(1);
    return why;
  }

  kr::test::UiWorld ui;
  kr::TweenService* tweens = nullptr;
  kr::Object* canvas = nullptr;
};

}  // namespace kickramp::test
