#!/usr/bin/env bash
# Builds each fuzz target (clang's libFuzzer, the "fuzz" preset, only these targets) and runs it for
# a fixed number of inputs, starting from its seed corpus. New inputs go to a scratch folder, never
# into the seeds. A crash, an abort, a leak or a sanitizer report fails the run.
# Each target runs a fixed number of inputs (the last field below; the scene loader's inputs are
# whole scene files of up to 64 KiB, each costing as much as hundreds of the others', so it runs
# fewer); KR_FUZZ_RUNS sets one number for all.
set -euo pipefail
cd "$(dirname "$0")/.."
# target | folder of the built binary | seed corpus | inputs
TARGETS=(
  "fuzz_config_reader|tests/game/config|content/server/ads2018|20000"
  "fuzz_scene_loader|tests/engine/core|content/scenes|3000"
  "fuzz_course_file|tests/game/level|content/levels|20000"
  "fuzz_settings|tests/engine/core|tests/engine/core/settings_seeds|20000"
)
names=()
for t in "${TARGETS[@]}"; do names+=("${t%%|*}"); done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${names[@]}"
scratch=$(mktemp -d); trap 'rm -rf "$scratch"' EXIT
for t in "${TARGETS[@]}"; do
  IFS='|' read -r name dir seeds runs <<<"$t"
  runs="${KR_FUZZ_RUNS:-$runs}"
  extra=()
  [ -f "$dir/$name.dict" ] && extra+=("-dict=$dir/$name.dict")
  mkdir -p "$scratch/$name"
  echo "== $name: $runs inputs from $seeds"
  if ! "build/fuzz/$dir/$name" -runs="$runs" -max_len=65536 -timeout=10 -rss_limit_mb=2048 "${extra[@]}" \
    "$scratch/$name" "$seeds" >"$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    echo "$name failed"
    exit 1
  fi
  tail -n 2 "$scratch/$name.log"
done
