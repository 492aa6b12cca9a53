#!/usr/bin/env bash
# A number no double holds, in a course file, the scene list and the level list: the content check fails with a
# message naming the file, the line and the field, and does not abort.
set -euo pipefail
exe="$1"; content="$2"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail=0
# file | sed expression that puts 1e400 in it
while IFS='|' read -r target edit; do
  rm -rf "$tmp/content"; cp -r "$content" "$tmp/content"
  sed -i "$edit" "$tmp/content/$target"
  grep -q '1e400' "$tmp/content/$target" || { echo "$target: nothing to replace"; exit 1; }
  set +e
  out=$(KICKRAMP_CONTENT="$tmp/content" "$exe" --check-content 2>&1)
  rc=$?
  set -e
  if [ "$rc" -ne 1 ] || ! grep -qE "$target: (.*: )?line [0-9]+, column [0-9]+: number 1e400 is outside the range of a double, at /" <<<"$out"; then
    echo "FAILED for $target: exit $rc"; echo "$out" | tail -n 5; fail=1
  fi
done <<'TABLE'
levels/level1.json|0,/"levelScore": [0-9]*/s//"levelScore": 1e400/
scenes/scenes.json|s/"scenes": \[/"scale": 1e400, "scenes": [/
levels/levels.json|0,/"number": [0-9]*/s//"number": 1e400/
TABLE
exit $fail
