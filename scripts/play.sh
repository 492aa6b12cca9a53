#!/usr/bin/env bash
# Installs what is needed, builds, and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh
exec ./build/${KR_PRESET:-release}/app/kickramp "$@"
