#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit tests, scenario scripts, the content
# check and the render check (CTest runs them all); then the same tests built with the address and
# undefined-behaviour sanitizers, and each fuzz target for a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
PRESET="${KR_PRESET:-release}"
./build/$PRESET/app/kickramp --check-content
ctest --preset "$PRESET" --timeout 600
./scripts/sanitize.sh
./scripts/fuzz.sh
