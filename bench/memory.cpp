// Peak resident memory of the shipped game, run as its own process: level 5 and the game's own start
// (splash, then the menu with the pictures it fetches) for 10 s each in a window, the menu then
// level 5 as a player goes (tools/perf/menu_then_level.lua), which needs an X display
// (xvfb-run -a -s '-screen 0 1280x720x24'), and level 5 headless beside them. The figure is
// the process's peak resident set (wait4's ru_maxrss): it counts what the graphics driver keeps in
// the process too, which on a software rasteriser is its textures, buffers, frame images and
// compiled shaders, and the pages of its compiler library it has run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the game with `args` (output to /dev/null) and returns its peak resident set in MiB; -1 when
// it could not start or did not exit cleanly.
double PeakResidentMiB(const std::vector<std::string>& args) {
  const std::string data = (std::filesystem::temp_directory_path() / "kickramp_bench_memory").string();
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::vector<std::string> all = {KR_KICKRAMP, "--log-level", "off", "--data-dir", data};
  if (args.empty() || args[0] != "--script") all.insert(all.end(), {"--seconds", "10"});
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_PeakResident(benchmark::State& state, bool window, std::vector<std::string> args) {
  if (window && !std::getenv("DISPLAY")) return state.SkipWithError("no X display (run under xvfb-run)");
  if (!window) args.push_back("--headless");
  double mib = 0;
  for (auto _ : state) {
    mib = PeakResidentMiB(args);
    if (mib < 0) return state.SkipWithError("the game's run failed");
  }
  state.counters["peak_MiB"] = mib;
}

BENCHMARK_CAPTURE(BM_PeakResident, window_level5, true, std::vector<std::string>{"--scene", "InGame5"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakResident, window_start_to_menu, true, std::vector<std::string>{})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakResident, window_menu_then_level5, true,
                  std::vector<std::string>{"--script", KR_SOURCE_DIR "/tools/perf/menu_then_level.lua"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakResident, headless_level5, false, std::vector<std::string>{"--scene", "InGame5"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
