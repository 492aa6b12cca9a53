#!/usr/bin/env bash
# Every mistake in the command line ends with one line on stderr that says what is wrong, and the
# one usage-error exit code that --help documents.
set -uo pipefail
exe="$1"
tmp=$(mktemp -d); trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data"
mkdir -p "$tmp/folder" "$tmp/locked"
touch "$tmp/file"
chmod a-w "$tmp/locked"
fail=0
# arguments | what the line must say
while IFS='|' read -r args expect; do
  [ -n "$args" ] || continue
  # Root writes in any folder, so the locked one proves nothing then.
  if [[ "$args" == *locked* ]] && [ "$(id -u)" = 0 ]; then continue; fi
  # shellcheck disable=SC2086
  err=$(eval "\"$exe\" --headless $args" 2>&1 >/dev/null)
  rc=$?
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [ "$rc" -ne 64 ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$expect" <<<"$err"; then
    echo "FAILED: kickramp $args: exit $rc, $lines line(s), expected 64 and one line with: $expect"
    printf '%s\n' "$err" | head -n 5
    fail=1
  fi
done <<TABLE
--frames -5 | --frames: expected a whole number from 0 to 1000000000, got -5
--frames 1000000001 | --frames: expected a whole number from 0 to 1000000000, got 1000000001
--frames 99999999999999999999999 | --frames
--seconds nan | --seconds: expected a finite number of seconds, 0 or more, got nan
--seconds inf | --seconds: expected a finite number of seconds, 0 or more, got inf
--seconds -1.5 | --seconds: expected a finite number of seconds, 0 or more, got -1.5
--time-limit 0 | --time-limit: expected a finite number of seconds above 0, got 0
--time-limit -3 | --time-limit: expected a finite number of seconds above 0, got -3
--settings $tmp/absent.toml | --settings: $tmp/absent.toml: no such file
--settings $tmp/folder | --settings: $tmp/folder is a folder, not a settings file
--script $tmp/folder | --script: $tmp/folder is a folder, not a script
--script $tmp/absent.lua | --script: $tmp/absent.lua: no such file
--data-dir $tmp/file | --data-dir: $tmp/file: not a folder
--data-dir $tmp/file/below | --data-dir: $tmp/file/below: cannot make the folder
--data-dir $tmp/locked/below | --data-dir: $tmp/locked/below: cannot make the folder
--scene NoSuchScene | --scene: no scene "NoSuchScene" in
--log-level loud | --log-level: unknown level "loud"
--no-such-option | --no-such-option
--frames | --frames
TABLE
# --help documents the code it uses.
help=$("$exe" --help)
grep -q "64  usage error" <<<"$help" || { echo "FAILED: --help does not list the usage-error exit code"; fail=1; }
grep -q "^  2   the script is broken" <<<"$help" || { echo "FAILED: --help does not list the script exit codes"; fail=1; }
# An unknown --scene lists the names to choose from.
err=$("$exe" --headless --scene NoSuchScene 2>&1)
first=$(grep -o '"name": *"[^"]*"' "$(dirname "$0")/../../content/scenes/scenes.json" | head -n 1 | sed 's/.*: *"\(.*\)"/\1/')
grep -qF "the scenes are \"$first\"" <<<"$err" || { echo "FAILED: --scene does not list the scene names: $err"; fail=1; }
exit $fail
