#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the test suite need.
# Idempotent: apt-get skips what is already installed. The arm64 cross build installs its own
# (scripts/cross_arm64.sh: the cross compilers, qemu-user-static, mmdebstrap).
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri
  libbullet-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  liblua5.4-dev libtomlplusplus-dev libcli11-dev nlohmann-json3-dev libstb-dev
  libcpp-httplib-dev libssl-dev libnotify-dev libtinygltf-dev libmeshoptimizer-dev
  libgtest-dev libgmock-dev libbenchmark-dev libzip-dev
  clang libclang-rt-14-dev llvm-14
  fonts-dejavu-core xvfb xauth xdg-utils
)
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${PKGS[@]}"
