// Engine core costs: a frame over a large scene, and loading a large scene file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace {

// The cheapest useful per-frame hook: at a deltaTime of 1/60 it adds 1.5 to the angle.
class Spinner : public kr::Component {
 public:
  float angle = 0;
  void OnFrame() override { angle += float(GetEngine().GetTime().deltaTime) * 90.0f; }
};
// Overrides no hook, so it stands for objects that carry a component but ask for no work per
// frame.
class Inert : public kr::Component {
 public:
  int value = 0;
};
// These names must match the "type" strings written into the generated scene below.
KR_REGISTER_COMPONENT_AS(Spinner, "BenchSpinner") { t.Field("angle", &Spinner::angle); }
KR_REGISTER_COMPONENT_AS(Inert, "BenchInert") { t.Field("value", &Inert::value); }

kr::Paths TempPaths(const std::string& dir) {
  kr::Paths p;
  p.content = dir;
  p.data = p.config = p.state = dir;
  return p;
}

// 10,000 objects, 1,000 of which have a per-frame hook.
void BM_FrameTenThousandObjects(benchmark::State& state) {
  kr::Engine e(TempPaths("/tmp"), kr::Settings{});
  e.Log().SetConsoleLevel(kr::LogLevel::Off);
  // Each group is an object itself, so 100 * (1 + 99) makes 10,000. k runs from 0 to 98 and is a
  // multiple of 10 ten times, which gives 10 spinners per group.
  for (int i = 0; i < 100; ++i) {
    kr::Object* group = e.CreateObject("group" + std::to_string(i));
    for (int k = 0; k < 99; ++k) {
      kr::Object* o = e.CreateObject("o", group);
      if (k % 10 == 0) o->AddComponent<Spinner>();
      else o->AddComponent<Inert>();
    }
  }
  // One untimed frame first, so work done only on the first frame stays out of the measurement.
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
  state.counters["objects"] = double(e.ObjectCount());
}
BENCHMARK(BM_FrameTenThousandObjects)->Unit(benchmark::kMicrosecond);

// A 5,000-object scene file, loaded and switched to.
void BM_LoadFiveThousandObjectScene(benchmark::State& state) {
  std::string dir = "/tmp/kr_bench_scene";
  std::filesystem::create_directories(dir + "/scenes");
  {
    // The stream lives in this inner block so that it is flushed and closed before the engine
    // loads the file. 50 groups of 1 + 99 objects make the 5,000.
    std::ofstream f(dir + "/scenes/big.json");
    f << "{ \"objects\": [";
    for (int i = 0; i < 50; ++i) {
      f << (i ? "," : "") << "{ \"name\": \"g" << i << "\", \"children\": [";
      for (int k = 0; k < 99; ++k)
        f << (k ? "," : "") << "{ \"name\": \"o" << k << "\", \"position\": [" << k << ", 0, " << i
          << "], \"components\": [ { \"type\": \"" << (k % 10 ? "BenchInert" : "BenchSpinner") << "\" } ] }";
      f << "] }";
    }
    f << "] }";
    std::ofstream(dir + "/scenes/scenes.json")
        << R"({ "scenes": [ { "name": "Big", "file": "scenes/big.json" } ] })";
  }
  // Built outside the timed loop, as is the file writing, so only the scene loads are measured.
  kr::Engine e(TempPaths(dir), kr::Settings{});
  e.Log().SetConsoleLevel(kr::LogLevel::Off);
  for (auto _ : state) {
    // A failed load marks the benchmark as an error, so its time is not mistaken for a fast load.
    if (!e.LoadSceneNow("Big")) state.SkipWithError("scene did not load");
  }
  state.counters["objects"] = double(e.ObjectCount());
}
BENCHMARK(BM_LoadFiveThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
