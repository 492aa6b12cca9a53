// Cost of one preference write (a committed SQLite transaction) and one read (from memory).
// Run: bench_prefs --benchmark_repetitions=9 --benchmark_report_aggregates_only=true; the median
// line is the figure. The store lives in a fresh folder under $TMPDIR (or /tmp), on the disk the
// game would use only if that is where /tmp is; point TMPDIR at the data folder's disk to measure it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

// A store in its own temporary folder, removed afterwards.
struct TempStore {
  TempStore() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/kr_bench_prefs_XXXXXX";
    dir = mkdtemp(tmpl.data()) ? tmpl : std::string();
    prefs = std::make_unique<kr::Prefs>(dir + "/prefs.sqlite", log);
    for (int i = 0; i < 64; ++i) {
      keys.push_back("bench_key_" + std::to_string(i));
      prefs->SetInt(keys.back(), i);
      prefs->SetString(keys.back() + "_s", "true");
    }
  }
  ~TempStore() {
    prefs.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  kr::Logger log;
  std::string dir;
  std::unique_ptr<kr::Prefs> prefs;
  std::vector<std::string> keys;
};

void BM_PrefsSetInt(benchmark::State& state) {
  TempStore s;
  int i = 0;
  for (auto _ : state) {
    s.prefs->SetInt(s.keys[i & 63], i);
    ++i;
  }
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsSetString(benchmark::State& state) {
  TempStore s;
  int i = 0;
  for (auto _ : state) {
    s.prefs->SetString(s.keys[i & 63], (i & 1) ? "true" : "false");
    ++i;
  }
}
BENCHMARK(BM_PrefsSetString);

void BM_PrefsGetInt(benchmark::State& state) {
  TempStore s;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.prefs->GetInt(s.keys[i & 63], -1));
    ++i;
  }
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetString(benchmark::State& state) {
  TempStore s;
  std::vector<std::string> keys;
  for (const auto& k : s.keys) keys.push_back(k + "_s");
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.prefs->GetString(keys[i & 63], "false"));
    ++i;
  }
}
BENCHMARK(BM_PrefsGetString);

void BM_PrefsHasKeyAbsent(benchmark::State& state) {
  TempStore s;
  for (auto _ : state) benchmark::DoNotOptimize(s.prefs->HasKey("IsGotWelcomeGift"));
}
BENCHMARK(BM_PrefsHasKeyAbsent);

}  // namespace

BENCHMARK_MAIN();
