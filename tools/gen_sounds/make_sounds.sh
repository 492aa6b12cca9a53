#!/usr/bin/env bash
# Regenerates content/sounds: builds gen_sounds, synthesises every sound, keeps the effects as WAV
# and encodes the music (loops and jingles) as Ogg Vorbis, which keeps the folder small.
# Needs a C++20 compiler and ffmpeg with libvorbis.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -o "$work/gen_sounds" "$root/tools/gen_sounds/gen_sounds.cpp"
mkdir -p "$work/out" "$root/content/sounds"
"$work/gen_sounds" "$work/out"
for f in "$work"/out/*.wav; do
  name="$(basename "$f" .wav)"
  case "$name" in
    music_*) ffmpeg -loglevel error -y -i "$f" -c:a libvorbis -q:a 3 -map_metadata -1 -fflags +bitexact "$root/content/sounds/$name.ogg" ;;
    *) cp "$f" "$root/content/sounds/$name.wav" ;;
  esac
done
ls -l "$root/content/sounds"
