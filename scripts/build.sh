#!/usr/bin/env bash
# Configures and builds the project (release preset by default: KR_PRESET=debug|release|asan).
set -euo pipefail
cd "$(dirname "$0")/.."
PRESET="${KR_PRESET:-release}"
cmake --preset "$PRESET" >/dev/null
cmake --build --preset "$PRESET" -j "$(nproc)"
