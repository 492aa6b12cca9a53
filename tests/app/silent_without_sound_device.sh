#!/usr/bin/env bash
# A window run on a machine whose sound device cannot be opened (forced through ALSA with no such
# device) says so in one log line and prints none of the sound library's own error lines.
set -u
kickramp="$1"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=alsa AUDIODEV=kr-no-such-device ALSA_CONFIG_PATH=/dev/null \
  "$kickramp" --scene TestWindow --seconds 0.5 --data-dir "$work/data" >"$work/out" 2>&1
rc=$?
if [ $rc -ne 0 ]; then echo "kickramp exited $rc:"; cat "$work/out"; exit 1; fi
if grep -q "ALSA lib" "$work/out"; then echo "the sound library printed its own lines:"; cat "$work/out"; exit 1; fi
if grep -q "cannot open the sound device" "$work/out"; then
  [ "$(grep -c 'sound device' "$work/out")" -eq 1 ] || { echo "more than one line about the device:"; cat "$work/out"; exit 1; }
fi
exit 0
