#!/usr/bin/env bash
# Builds each fuzz target (clang's libFuzzer, the "fuzz" preset, only these targets) and runs it for
# a fixed number of inputs, starting from its seed corpus. New inputs go to a scratch folder, never
# into the seeds. A crash, an abort, a leak or a sanitizer report fails the run.
# KR_FUZZ_RUNS sets the number of inputs per target (default 20000).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${KR_FUZZ_RUNS:-20000}"
# target | folder of the built binary | seed corpus
TARGETS=(
  "fuzz_config_reader|tests/game/config|content/server/ads2018"
  "fuzz_scene_loader|tests/engine/core|content/scenes"
  "fuzz_course_file|tests/game/level|content/levels"
  "fuzz_settings|tests/engine/core|tests/engine/core/settings_seeds"
)
names=()
for t in "${TARGETS[@]}"; do names+=("${t%%|*}"); done
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${names[@]}"
scratch=$(mktemp -d); trap 'rm -rf "$scratch"' EXIT
for t in "${TARGETS[@]}"; do
  IFS='|' read -r name dir seeds <<<"$t"
  extra=()
  [ -f "$dir/$name.dict" ] && extra+=("-dict=$dir/$name.dict")
  mkdir -p "$scratch/$name"
  echo "== $name: $RUNS inputs from $seeds"
  if ! "build/fuzz/$dir/$name" -runs="$RUNS" -max_len=65536 -timeout=10 -rss_limit_mb=2048 "${extra[@]}" \
    "$scratch/$name" "$seeds" >"$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    echo "$name failed"
    exit 1
  fi
  tail -n 2 "$scratch/$name.log"
done
