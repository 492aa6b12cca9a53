// Automation costs: the wall time of a script that advances 60 s of game time (3,600 frames) on a
// light scene, with the script driving every frame; and the same minute spent in WaitUntil, which
// calls a Lua predicate before every frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/input/input_service.h"
#include "engine/net/net.h"
#include "engine/script/script_run.h"
#include "engine/tween/tween_service.h"

namespace {

class Bob : public kr::Component {
 public:
  float height = 0;
  int frames = 0;
  void OnFrame() override {
    ++frames;
    height = float(GetEngine().GetTime().time);
  }
};
KR_REGISTER_COMPONENT_AS(Bob, "BenchScriptBob") {
  t.Field("height", &Bob::height);
  t.Field("frames", &Bob::frames);
}

// A light scene: the services a headless script run has for input, web requests and tweens, and
// 100 objects, 20 of them with a per-frame hook.
std::unique_ptr<kr::Engine> LightScene() {
  kr::Paths p;
  p.content = p.data = p.config = p.state = "/tmp";
  auto e = std::make_unique<kr::Engine>(p, kr::Settings{});
  e->Log().SetConsoleLevel(kr::LogLevel::Off);
  e->AddService(std::make_unique<kr::InputService>(*e));
  e->AddService(std::make_unique<kr::Net>(e->GetSettings(), e->Log()));
  e->AddService(std::make_unique<kr::TweenService>(*e));
  for (int i = 0; i < 100; ++i) {
    kr::Object* o = e->CreateObject("o" + std::to_string(i));
    if (i % 5 == 0) o->AddComponent<Bob>();
  }
  return e;
}

void RunMinute(benchmark::State& state, const char* source) {
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto e = LightScene();
    kr::ScriptRunOptions o;
    o.file = "bench_minute.lua";
    o.source = source;
    o.report = [](const std::string&) {};
    state.ResumeTiming();
    kr::ScriptResult r = kr::RunScriptDetailed(*e, o);
    if (r.exitCode != 0) state.SkipWithError(r.message.c_str());
    frames = r.frames;
  }
  state.counters["frames"] = double(frames);
}

void BM_ScriptAdvanceOneMinute(benchmark::State& state) {
  RunMinute(state, "Advance(60)\nCheckEq(FindComponent('BenchScriptBob').frames, 3600)");
}
BENCHMARK(BM_ScriptAdvanceOneMinute)->Unit(benchmark::kMillisecond);

void BM_ScriptWaitUntilOneMinute(benchmark::State& state) {
  RunMinute(state,
            "local bob = FindComponent('BenchScriptBob')\n"
            "WaitUntil(function() return bob.height >= 59.999 end, 120)");
}
BENCHMARK(BM_ScriptWaitUntilOneMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
