#!/usr/bin/env bash
# Contact sheet of the game's content: one picture of every level of content/levels/levels.json
# (a few seconds into the autopilot's drive) and one of each body kind of content/vehicles.json (its
# first vehicle at the start of level 1), tiled with labels into docs/images/contact_sheet.png.
# Needs a built game (build/release) and ImageMagick. Usage: tools/contact_sheet/make.sh [out.png]
set -euo pipefail
top=$(git rev-parse --show-toplevel); cd "$top"
out=${1:-docs/images/contact_sheet.png}
game=${KICKRAMP:-build/release/app/kickramp}
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
printf 'render.offscreen = true\n' > "$work/settings.toml"
shots=()
sessions=$(grep -o '"family": "session"' content/levels/levels.json | wc -l)
pages=$(grep -o '"family": "page"' content/levels/levels.json | wc -l)
for n in $(seq 1 "$sessions"); do shots+=("session $n|Level $n"); done
for n in $(seq 1 "$pages"); do shots+=("page $n|Page-state level $n"); done
# The first vehicle of each body kind, in list order.
i=0; seen=""
while read -r kind; do
  if [[ " $seen " != *" $kind "* ]]; then shots+=("vehicle $i|${kind//_/ }"); seen="$seen $kind"; fi
  i=$((i + 1))
done < <(grep -o '"kind": "[a-z_]*"' content/vehicles.json | cut -d'"' -f4)
tiles=()
k=0
for s in "${shots[@]}"; do
  shot=${s%%|*}; label=${s#*|}
  png="$work/$(printf '%02d' $k).png"
  KR_SHOT="$shot" KR_SHOT_FILE="$png" KR_AUTOPILOT_DIR="$top/tests/autopilot" SDL_VIDEODRIVER=offscreen \
    "$game" --headless --settings "$work/settings.toml" --script tools/contact_sheet/shot.lua \
    --data-dir "$work/data$k" --log-level error >/dev/null
  convert "$png" -resize 320x180 -gravity South -background '#101418' -splice 0x28 -fill white \
    -font DejaVu-Sans -pointsize 18 -annotate +0+4 "$label" "$png"
  tiles+=("$png")
  k=$((k + 1))
done
# Rows of seven.
rows=()
for ((r = 0; r < ${#tiles[@]}; r += 7)); do
  convert "${tiles[@]:r:7}" -background '#101418' +append "$work/row$r.png"
  rows+=("$work/row$r.png")
done
mkdir -p "$(dirname "$out")"
convert "${rows[@]}" -background '#101418' -gravity West -append "$out"
echo "wrote $out (${#tiles[@]} pictures)"
