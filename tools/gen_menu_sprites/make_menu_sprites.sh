#!/usr/bin/env bash
# Regenerates the menu's sprites in content/templates/menu/icons: builds gen_menu_sprites and runs
# it. Needs a C++20 compiler and zlib.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/gen_menu_sprites" "$root/tools/gen_menu_sprites/gen_menu_sprites.cpp" -lz
mkdir -p "$root/content/templates/menu/icons"
"$work/gen_menu_sprites" "$root/content/templates/menu/icons"
