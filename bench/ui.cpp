// Interface frame cost: a canvas of 1,000 elements (images, a tenth of them labelled) laid out,
// drawn into the overlay and hit by the pointer; and the same headless, where nothing is drawn.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_service.h"
#include "engine/surface/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"

namespace {

struct World {
  std::unique_ptr<kr::Engine> engine;
  kr::InputService* input;
  kr::UiService* ui;

  explicit World(bool drawing) {
    engine = std::make_unique<kr::Engine>(kr::Paths{KR_SOURCE_DIR "/content", "/tmp", "/tmp", "/tmp"}, kr::Settings{});
    engine->Log().SetConsoleLevel(kr::LogLevel::Off);
    auto* screen = engine->AddService(std::make_unique<kr::ScreenInfo>());
    screen->width = 1920;
    screen->height = 1080;
    input = engine->AddService(std::make_unique<kr::InputService>(*engine));
    ui = engine->AddService(std::make_unique<kr::UiService>(*engine));
    ui->SetDrawing(drawing);
    kr::Object* canvas = engine->CreateObject("Canvas");
    canvas->AddComponent<kr::Canvas>();
    // 40 panels of 25 cells.
    for (int p = 0; p < 40; ++p) {
      kr::Object* panel = engine->CreateObject("Panel " + std::to_string(p), canvas);
      auto* prt = panel->AddComponent<kr::RectTransform>();
      prt->SetAnchoredPosition({float(p % 8) * 220 - 770, float(p / 8) * 200 - 400});
      prt->SetSizeDelta({200, 180});
      panel->AddComponent<kr::Image>()->shape = kr::ImageShape::RoundedRectangle;
      for (int c = 0; c < 24; ++c) {
        kr::Object* cell = engine->CreateObject("Cell", panel);
        auto* rt = cell->AddComponent<kr::RectTransform>();
        rt->SetAnchoredPosition({float(c % 6) * 30 - 75, float(c / 6) * 40 - 60});
        rt->SetSizeDelta({26, 36});
        if (c % 10 == 0) {
          auto* t = cell->AddComponent<kr::Text>();
          t->text = "12";
          t->fontSize = 24;
        } else {
          cell->AddComponent<kr::Image>();
        }
      }
    }
    engine->Frame(1.0 / 60);
  }
};

void BM_UiFrameDrawing(benchmark::State& state) {
  World w(true);
  for (auto _ : state) w.engine->Frame(1.0 / 60);
  state.counters["elements"] = double(w.ui->ElementCount());
}
BENCHMARK(BM_UiFrameDrawing)->Unit(benchmark::kMicrosecond);

void BM_UiFrameHeadless(benchmark::State& state) {
  World w(false);
  for (auto _ : state) w.engine->Frame(1.0 / 60);
}
BENCHMARK(BM_UiFrameHeadless)->Unit(benchmark::kMicrosecond);

// A mouse that moves every frame: hover and hit tests with a fresh layout walk.
void BM_UiFramePointerHeadless(benchmark::State& state) {
  World w(false);
  float x = 0;
  for (auto _ : state) {
    x = x > 1900 ? 0 : x + 7;
    w.input->MovePointer({x, 540});
    w.engine->Frame(1.0 / 60);
  }
}
BENCHMARK(BM_UiFramePointerHeadless)->Unit(benchmark::kMicrosecond);

// A panel moving every frame (a slide tween) while drawing: its subtree is laid out again.
void BM_UiFrameDrawingWithAMovingPanel(benchmark::State& state) {
  World w(true);
  kr::Object* panel = w.engine->FindByPath("/Canvas/Panel 0");
  float x = 0;
  for (auto _ : state) {
    x = x > 300 ? 0 : x + 3;
    panel->SetLocalPosition({x - 770, -400, 0});
    w.engine->Frame(1.0 / 60);
  }
}
BENCHMARK(BM_UiFrameDrawingWithAMovingPanel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
