#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit tests, scenario scripts, the content
# check and the render check (CTest runs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
PRESET="${KR_PRESET:-release}"
./build/$PRESET/app/kickramp --check-content
ctest --preset "$PRESET" --timeout 600
