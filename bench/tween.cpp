// Cost of the tween update per frame with N running tweens (ping-pong moves and value tweens on
// N objects), measured as whole engine frames of an otherwise empty scene, so the engine's own
// per-frame overhead is included. Run with --benchmark_repetitions=9 and read the median.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/tween/tween_service.h"

namespace {

void BM_TweenFrame(benchmark::State& state) {
  char tmpl[] = "/tmp/kr_bench_tween_XXXXXX";
  std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
  {
    kr::Paths paths;
    paths.content = paths.data = paths.config = paths.state = dir;
    kr::Engine engine(paths, kr::Settings{});
    engine.Log().SetConsoleLevel(kr::LogLevel::Off);
    auto* tw = engine.AddService(std::make_unique<kr::TweenService>(engine));
    float sink = 0;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
      kr::Object* o = engine.CreateObject(std::to_string(i));
      if (i % 2 == 0)
        tw->MoveTo(*o, {float(i), 5, 0}, {.time = 2, .ease = kr::Ease::EaseInOutSine, .loop = kr::LoopMode::PingPong});
      else
        tw->Value(*o, 0.0f, 1.0f, {.time = 1.5, .loop = kr::LoopMode::Loop}, [&sink](float v) { sink += v; });
    }
    engine.Frame(1.0 / 60.0);
    for (auto _ : state) engine.Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * n);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TweenFrame)->Arg(0)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
