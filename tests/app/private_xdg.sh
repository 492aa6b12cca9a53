#!/usr/bin/env bash
# Runs a command with its own empty XDG folders, so a whole-program test never reads or writes the
# settings, saves or logs of whoever runs the suite.
set -euo pipefail
home=$(mktemp -d "${TMPDIR:-/tmp}/kr_app_test_XXXXXX"); trap 'rm -rf "$home"' EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
"$@"
