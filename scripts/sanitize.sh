#!/usr/bin/env bash
# Builds the game, its unit tests and its scenarios with AddressSanitizer and
# UndefinedBehaviorSanitizer (the "asan" preset: clang at -O0, no benchmarks, each test executable
# one CTest test) and runs the suite on it. A sanitizer report fails the test it happens in. Leaks
# kept by the GL driver and other system libraries are suppressed (scripts/lsan.supp).
# The scenario scripts run once, from the content folder: their runs from the content archive
# differ only in the file layer, whose reader runs here in the unit tests.
# KR_SANITIZE_EXCLUDE: a regular expression of further tests to leave out.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
exclude="^scenario_archive_"
[ -z "${KR_SANITIZE_EXCLUDE:-}" ] || exclude="$exclude|$KR_SANITIZE_EXCLUDE"
# The tests labelled "gl" draw through the GL driver: the driver is unloaded before the leak check
# runs, so what it keeps shows up as leaks of an unknown module that no suppression can name. They
# run with every memory error check but the leak check; everything else runs with it.
ctest --preset asan -j "$(nproc)" --timeout 900 -LE gl -E "$exclude"
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" \
  ctest --preset asan -j "$(nproc)" --timeout 900 -L gl -E "$exclude"
