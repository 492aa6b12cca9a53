// Level costs of the shipped game. The first frames after a level load (largest CPU time of the ten
// frames after level 5 loads, drawn offscreen and waited for, beside the steady frame); start-up of
// the executable to its first headless frame; and, when an X display is there (xvfb-run), 30 s of
// level 5 driven in a window with adaptive resolution on and off, from the window's present
// intervals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/install.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

std::string TempDir(const char* name) {
  std::string dir = (std::filesystem::temp_directory_path() / name).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::unique_ptr<kr::Engine> Game(std::string& error) {
  kr::Paths p;
  p.content = KR_SOURCE_DIR "/content";
  p.data = p.config = p.state = TempDir("kickramp_bench_level");
  kr::Settings settings;
  settings.SetBool("render.offscreen", true);
  auto e = std::make_unique<kr::Engine>(p, settings);
  e->Log().SetConsoleLevel(kr::LogLevel::Off);
  kr::AppOptions o;
  o.headless = true;
  o.freshInstall = true;
  if (!kr::InstallServices(*e, o) || !e->LoadSceneNow("MenuPage")) {
    error = "the game did not start";
    return nullptr;
  }
  return e;
}

// One frame as a window run has it: the engine's frame, then the picture drawn and finished.
double TimedFrame(kr::Engine& e, kr::Renderer* r) {
  auto t = Clock::now();
  e.Frame(1.0 / 60.0);
  if (r) {
    r->RenderFrame();
    r->Finish();
  }
  return Ms(t, Clock::now());
}

void BM_FirstFramesAfterLevelLoad(benchmark::State& state) {
  std::string error;
  auto e = Game(error);
  if (!e) return state.SkipWithError(error.c_str());
  auto* r = e->GetService<kr::Renderer>();
  double largest = 0, first = 0, steady = 0;
  for (auto _ : state) {
    state.PauseTiming();
    e->LoadSceneNow("InGame5");
    if (r) {
      r->RenderFrame();  // the frame that loaded the level, behind the loading page
      r->Finish();
    }
    state.ResumeTiming();
    largest = 0;
    for (int i = 0; i < 10; ++i) {
      double ms = TimedFrame(*e, r);
      if (i == 0) first = ms;
      largest = std::max(largest, ms);
    }
    state.PauseTiming();
    steady = 0;
    for (int i = 0; i < 30; ++i) steady += TimedFrame(*e, r) / 30;
    state.ResumeTiming();
  }
  state.counters["first_ms"] = first;
  state.counters["largest_ms"] = largest;
  state.counters["steady_ms"] = steady;
}
BENCHMARK(BM_FirstFramesAfterLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs `command`, returns its wall time in milliseconds and its output in `out`; -1 when it failed.
double Run(const std::string& command, std::string& out) {
  out.clear();
  auto t = Clock::now();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  int rc = pclose(p);
  return rc == 0 ? Ms(t, Clock::now()) : -1;
}

void BM_HeadlessStartUpToFirstFrame(benchmark::State& state) {
  const std::string data = TempDir("kickramp_bench_startup");
  const std::string cmd = std::string(KR_KICKRAMP) + " --headless --frames 1 --log-level off --data-dir " + data;
  std::string out;
  for (auto _ : state) {
    double ms = Run(cmd, out);
    if (ms < 0) return state.SkipWithError("kickramp --headless --frames 1 failed");
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_HeadlessStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// arg 1: adaptive resolution on; 0: off. Skipped without an X display.
void BM_WindowLevelDriven(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no X display (run under xvfb-run)");
  const std::string data = TempDir("kickramp_bench_window");
  std::string settings = data + "/settings.toml";
  if (FILE* f = std::fopen(settings.c_str(), "w")) {
    std::fprintf(f, "[render]\nadaptive_resolution = %s\n", state.range(0) ? "true" : "false");
    std::fclose(f);
  }
  const std::string cmd = std::string(KR_KICKRAMP) + " --log-level off --data-dir " + data + " --settings " + settings +
                          " --script " KR_SOURCE_DIR "/tools/perf/window_level.lua";
  std::string out;
  double fps = 0, median = 0, p99 = 0, scale = 0;
  int frames = 0, seconds = 0, over = 0, level = 0;
  for (auto _ : state) {
    if (Run(cmd, out) < 0) return state.SkipWithError(("the window run failed: " + out).c_str());
    auto at = out.find("frames ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at,
                    "frames %d in %d s, median %lf fps (%lf ms), p99 %lf ms, over 50 ms %d, 3D resolution %lf %%, "
                    "quality level %d",
                    &frames, &seconds, &fps, &median, &p99, &over, &scale, &level) != 8)
      return state.SkipWithError(("no figures in the run's output: " + out).c_str());
  }
  state.counters["median_fps"] = fps;
  state.counters["p99_ms"] = p99;
  state.counters["over_50ms"] = over;
  state.counters["frames"] = frames;
  state.counters["end_resolution_pct"] = scale;
}
BENCHMARK(BM_WindowLevelDriven)->ArgName("adaptive")->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
