#!/usr/bin/env bash
# Regenerates the screenshots of docs/gallery.md (docs/images/gallery/*.png) from the built game:
#   tools/gallery.sh [path/to/kickramp]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$top/build/release/app/kickramp}
out=$top/docs/images/gallery
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
SDL_VIDEODRIVER=offscreen KR_GALLERY_DIR="$out" "$bin" --headless --data-dir "$data" \
  --settings "$top/tests/app/pictures/settings.toml" --script "$top/tests/autopilot/gallery.lua" --time-limit 900
