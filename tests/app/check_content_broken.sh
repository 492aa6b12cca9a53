#!/usr/bin/env bash
# A broken copy of the shipped content: the check must fail and name the file, object and field.
set -euo pipefail
exe="$1"; content="$2"
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cp -r "$content" "$tmp/content"
# The first scene of the list, whatever it is called.
first=$(grep -o '"file": *"[^"]*"' "$content/scenes/scenes.json" | head -n 1 | sed 's/.*: *"\(.*\)"/\1/')
cat > "$tmp/content/$first" <<'JSON'
{ "objects": [ { "name": "Root", "children": [ { "name": "Broken",
  "components": [ { "type": "NoSuchComponent" } ] } ] } ] }
JSON
set +e
out=$(KICKRAMP_CONTENT="$tmp/content" "$exe" --check-content 2>&1)
rc=$?
set -e
echo "$out"
[ "$rc" -ne 0 ] || { echo "expected a non-zero exit"; exit 1; }
grep -qF "$first: object /Root/Broken: field NoSuchComponent: unknown component NoSuchComponent" <<<"$out" \
  || { echo "message does not name file, object and field"; exit 1; }
