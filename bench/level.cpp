// Level costs of the shipped game. The first frames after a level load (largest main-thread CPU
// time of the ten frames after level 5 loads, headless and drawn offscreen, beside the steady
// frame); start-up of the executable to its first headless frame; and, when an X display is there
// (xvfb-run), the first frames after a level load in a window and 30 s of level 5 driven in a
// window with adaptive resolution on and off, from the window's present intervals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/install.h"
#include "engine/core/cpu_time.h"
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

std::unique_ptr<kr::Engine> Game(bool drawn, std::string& error) {
  kr::Paths p;
  p.content = KR_SOURCE_DIR "/content";
  p.data = p.config = p.state = TempDir("kickramp_bench_level");
  kr::Settings settings;
  settings.SetBool("render.offscreen", drawn);
  auto e = std::make_unique<kr::Engine>(p, settings);
  e->Log().SetConsoleLevel(kr::LogLevel::Off);
  kr::AppOptions o;
  o.headless = true;
  o.freshInstall = true;
  if (!kr::InstallServices(*e, o) || !e->LoadSceneNow("MenuPage")) {
    error = "the game did not start";
    return nullptr;
  }
  if (drawn && !e->GetService<kr::Renderer>()) {
    error = "no renderer (no GL driver for offscreen drawing)";
    return nullptr;
  }
  return e;
}

struct FrameCost {
  double cpu = 0;   // main-thread CPU milliseconds
  double wall = 0;  // milliseconds until the driver finished the picture
};

// One frame as a window run has it: the engine's frame, then the picture drawn and finished.
FrameCost TimedFrame(kr::Engine& e, kr::Renderer* r) {
  const auto t = Clock::now();
  const double c = kr::ThreadCpuMilliseconds();
  e.Frame(1.0 / 60.0);
  if (r) {
    r->RenderFrame();
    r->Finish();
  }
  return {kr::ThreadCpuMilliseconds() - c, Ms(t, Clock::now())};
}

// From the menu into level 5 the way a player goes: a background load whose frames draw the menu
// (the loading page), then the switch. Returns false when the load failed.
bool LoadLevel(kr::Engine& e, kr::Renderer* r) {
  kr::SceneLoadHandle load = e.LoadSceneAsync("InGame5");
  for (int i = 0; i < 10000 && !load.Done(); ++i) {
    if (load.Failed()) return false;
    TimedFrame(e, r);  // the last one switched scenes and drew the level behind the loading page
  }
  return load.Done();
}

// The frames after level 5 loads, as main-thread CPU time: the largest of the ten frames after the
// load, the steady frame (median of 30 later frames) and how far the largest stands above it. The
// first iteration is the process's first load (nothing cached yet); the others come back from the
// menu as a retry does. arg drawn 0: headless, nothing drawn; 1: each frame drawn offscreen through
// the GL driver and waited for, as in a window.
void BM_FirstFramesAfterLevelLoad(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  std::string error;
  auto e = Game(drawn, error);
  if (!e) return state.SkipWithError(error.c_str());
  auto* r = e->GetService<kr::Renderer>();
  double firstLoadLargest = 0, largest = 0, largestWall = 0, steady = 0;
  int iteration = 0;
  for (auto _ : state) {
    if (!LoadLevel(*e, r)) return state.SkipWithError("level 5 did not load");
    double most = 0;
    for (int i = 0; i < 10; ++i) {
      FrameCost f = TimedFrame(*e, r);
      most = std::max(most, f.cpu);
      largestWall = std::max(largestWall, f.wall);
    }
    double& slot = iteration++ == 0 ? firstLoadLargest : largest;
    slot = std::max(slot, most);
    state.PauseTiming();
    std::vector<double> later;
    for (int i = 0; i < 30; ++i) later.push_back(TimedFrame(*e, r).cpu);
    std::nth_element(later.begin(), later.begin() + 15, later.end());
    steady = later[15];
    e->LoadSceneNow("MenuPage");
    state.ResumeTiming();
  }
  state.counters["first_load_largest_ms"] = firstLoadLargest;
  state.counters["largest_ms"] = largest;
  state.counters["steady_ms"] = steady;
  state.counters["over_steady_ms"] = std::max(firstLoadLargest, largest) - steady;
  if (drawn) state.counters["largest_wall_ms"] = largestWall;
}
BENCHMARK(BM_FirstFramesAfterLevelLoad)->ArgName("drawn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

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

// Runs `command` to its end and returns the milliseconds from its start to the first output line
// holding `marker` (-1 when no line did or the command failed); `totalMs` is its whole wall time.
double RunToLine(const std::string& command, const std::string& marker, double& totalMs) {
  auto t = Clock::now();
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  double at = -1;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p))
    if (at < 0 && std::strstr(buf, marker.c_str())) at = Ms(t, Clock::now());
  int rc = pclose(p);
  totalMs = Ms(t, Clock::now());
  return rc == 0 ? at : -1;
}

// A later launch of the game, each in a fresh process, timed from the launch to the end of its
// first frame (the game's "start-up: first frame done" line; in a window the frame is presented).
// An untimed first launch makes the data folder and stores the welcome page as answered, so every
// timed one is the launch of a player who has played before. Also reported: the whole process
// with its shutdown (`/usr/bin/time kickramp ... --frames 1`).
void StartUp(benchmark::State& state, const std::string& name, const std::string& options) {
  const std::string data = TempDir(name.c_str());
  const std::string first = data + "/first_launch.lua";
  if (FILE* f = std::fopen(first.c_str(), "w")) {
    std::fputs("SetPref('IsGotWelcomeGift', 1)\n", f);
    std::fclose(f);
  }
  std::string out;
  if (Run(std::string(KR_KICKRAMP) + " --headless --log-level off --data-dir " + data + " --script " + first + " 2>&1", out) < 0)
    return state.SkipWithError(("the first launch failed: " + out).c_str());
  const std::string cmd = std::string(KR_KICKRAMP) + " --frames 1 --log-level info --data-dir " + data + " " + options + " 2>&1";
  const std::string marker = "start-up: first frame done";
  double total = 0, totalSum = 0;
  for (auto _ : state) {
    double ms = RunToLine(cmd, marker, total);
    if (ms < 0) return state.SkipWithError(("the launch failed: " + cmd).c_str());
    state.SetIterationTime(ms / 1000);
    totalSum += total;
  }
  state.counters["process_ms"] = totalSum / double(state.iterations());
}

void BM_HeadlessStartUpToFirstFrame(benchmark::State& state) { StartUp(state, "kickramp_bench_startup", "--headless"); }
BENCHMARK(BM_HeadlessStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// arg 0: the first scene (the title card); 1: straight to the menu (--scene MenuPage). Skipped
// without an X display.
void BM_WindowStartUpToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no X display (run under xvfb-run)");
  StartUp(state, "kickramp_bench_window_startup", state.range(0) ? "--scene MenuPage" : "");
}
BENCHMARK(BM_WindowStartUpToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The first frames after level 5 loads in a window (tools/perf/first_frames.lua): the process's first
// level load and a retry of it, the largest present interval and main-thread CPU time of the ten
// frames after each load, and the steady frame. Skipped without an X display.
void BM_WindowFirstFramesAfterLevelLoad(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no X display (run under xvfb-run)");
  const std::string data = TempDir("kickramp_bench_window_first");
  const std::string cmd = std::string(KR_KICKRAMP) + " --log-level off --data-dir " + data +
                          " --script " KR_SOURCE_DIR "/tools/perf/first_frames.lua";
  std::string out;
  double i1 = 0, c1 = 0, s1 = 0, i2 = 0, c2 = 0, s2 = 0;
  for (auto _ : state) {
    if (Run(cmd, out) < 0) return state.SkipWithError(("the window run failed: " + out).c_str());
    auto at = out.find("first load: ");
    if (at == std::string::npos ||
        std::sscanf(out.c_str() + at,
                    "first load: largest interval %lf ms, largest CPU %lf ms, steady CPU %lf ms; "
                    "retry: largest interval %lf ms, largest CPU %lf ms, steady CPU %lf ms",
                    &i1, &c1, &s1, &i2, &c2, &s2) != 6)
      return state.SkipWithError(("no figures in the run's output: " + out).c_str());
  }
  state.counters["first_load_interval_ms"] = i1;
  state.counters["first_load_largest_ms"] = c1;
  state.counters["retry_interval_ms"] = i2;
  state.counters["retry_largest_ms"] = c2;
  state.counters["steady_ms"] = (s1 + s2) / 2;
  state.counters["over_steady_ms"] = std::max(c1 - s1, c2 - s2);
}
BENCHMARK(BM_WindowFirstFramesAfterLevelLoad)->Unit(benchmark::kSecond)->Iterations(1);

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
