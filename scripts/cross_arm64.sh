#!/usr/bin/env bash
# Cross-builds the game and its tests for 64-bit ARM (arm64, the phones' processor) and runs the
# headless test suite on the build machine under qemu-user-static.
#
#   scripts/cross_arm64.sh            sysroot (once), configure, build, test
#   KR_CROSS_DIR=/work/cross scripts/cross_arm64.sh
#
# The arm64 libraries are not installed into the build machine: dpkg's multiarch wants the host's
# own packages at exactly the versions of the arm64 ones (it upgrades the C library and more on a
# machine that lags the archive). They go into a sysroot folder instead, extracted from
# Debian's arm64 packages by mmdebstrap (no arm64 program runs to make it). The build uses Debian's
# cross compilers (g++-aarch64-linux-gnu) with cmake/toolchains/aarch64-linux-gnu.cmake, and CTest
# runs every test program under qemu-aarch64-static with the sysroot as its library root.
#
# Idempotent: the sysroot is made again only when its package list changes; the build is
# incremental. Folders (outside the source tree, several GB):
#   $KR_CROSS_DIR/sysroot   the arm64 sysroot (about 0.7 GB)
#   $KR_CROSS_DIR/build     the cross build (about 0.3 GB)
# Variables: KR_CROSS_DIR (default build/arm64 in the source tree), KR_JOBS (compile and test jobs,
# default 4), KR_CROSS_TESTS=0 (build only), KR_CROSS_EXCLUDE (a regular expression of more tests
# to leave out), KR_DEBIAN_MIRROR (default http://deb.debian.org).
set -euo pipefail
cd "$(dirname "$0")/.."
SRC=$PWD
CROSS=${KR_CROSS_DIR:-$SRC/build/arm64}
SYSROOT=$CROSS/sysroot
BUILD=$CROSS/build
JOBS=${KR_JOBS:-4}
MIRROR=${KR_DEBIAN_MIRROR:-http://deb.debian.org}

# Build machine: the cross compilers, the emulator and the sysroot maker.
HOST_PKGS=(g++-aarch64-linux-gnu qemu-user-static mmdebstrap)
# The sysroot: the arm64 side of scripts/deps.sh (libraries and headers; tools stay on the host).
ARM64_PKGS=(
  libc6-dev libstdc++-12-dev libgcc-12-dev
  libsdl2-dev libsdl2-mixer-dev libgl-dev libegl-dev libgles-dev
  libbullet-dev libsqlite3-dev libcurl4-openssl-dev libpugixml-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  liblua5.4-dev libtomlplusplus-dev libcli11-dev nlohmann-json3-dev libstb-dev
  libcpp-httplib-dev libssl-dev libnotify-dev libtinygltf-dev libmeshoptimizer-dev
  libgtest-dev libgmock-dev libzip-dev
)
# Tests left out under the emulator: they draw through the GL driver (the render checks, the picture
# checks, the screenshot of a rendered run, the banner band measured on a drawn frame, the
# sound-device check that opens a window) and the sysroot carries no GL driver: Mesa's software
# rasteriser would bring LLVM into the sysroot and compile every shader under the emulator.
GL_TESTS='RenderCheck|PictureCheck|ScriptTest.ScreenshotWritesThePictureOfARunThatRenders|BannerBand|app_silent_without_sound_device|scenario(_archive)?_window_scene_button_and_sound'
# And what the emulator itself cannot show: qemu-user turns the vfork-style clone of posix_spawn into
# a plain fork, so the child shares no memory with the parent and a failed exec is never reported
# back (the spawn of a missing link opener looks successful).
EMULATOR_LIMITS='HostTest.OpenerFailuresAreWarnings'

log() { printf '== %s\n' "$*"; }
elapsed() { local s=$1; printf '%dm%02ds' $(((SECONDS - s) / 60)) $(((SECONDS - s) % 60)); }

install_host_tools() {
  local missing=()
  for p in "${HOST_PKGS[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
  # On a shared machine nothing already installed may move: refuse when apt would upgrade,
  # downgrade or remove a package to install these.
  local plan
  plan=$(apt-get install -s --no-install-recommends "${missing[@]}")
  if grep -Eq '^(Inst [^ ]+ \[|Remv )' <<<"$plan"; then
    grep -E '^(Inst [^ ]+ \[|Remv )' <<<"$plan" >&2
    echo "cross_arm64: installing ${missing[*]} would change the packages above; install them yourself" >&2
    exit 1
  fi
  log "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

make_sysroot() {
  local want
  want=$(printf '%s\n' "${ARM64_PKGS[@]}" | sort | sha256sum | cut -c1-16)
  if [ "$(cat "$SYSROOT/.kr-packages" 2>/dev/null)" = "$want" ]; then
    log "sysroot up to date: $SYSROOT"
    return
  fi
  local start=$SECONDS tmp=$SYSROOT.new
  log "making the arm64 sysroot in $SYSROOT"
  rm -rf "$tmp"
  mkdir -p "$CROSS"
  local inc; inc=$(IFS=,; echo "${ARM64_PKGS[*]}")
  mmdebstrap --variant=extract --arch=arm64 --mode=root --include="$inc" bookworm "$tmp" \
    "deb $MIRROR/debian bookworm main" "deb $MIRROR/debian bookworm-updates main" \
    "deb $MIRROR/debian-security bookworm-security main"
  # Debian's development links often point at /lib/... absolutely; inside a sysroot they must point
  # into it, or the linker would pick the build machine's x86-64 libraries.
  local link target
  while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$tmp$target")" "$link"
  done < <(find "$tmp/usr/lib" "$tmp/lib" -type l -lname '/*' -print0)
  echo "$want" >"$tmp/.kr-packages"
  rm -rf "$SYSROOT"
  mv "$tmp" "$SYSROOT"
  log "sysroot made in $(elapsed $start) ($(du -sh "$SYSROOT" | cut -f1))"
}

build() {
  local start=$SECONDS
  # The release build's optimisation without its debug information: the folder stays near 0.3 GB
  # instead of 5. No compiler cache: the build folder itself is kept, and arm64 objects would only
  # crowd the shared cache of the native builds.
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -G Ninja -S "$SRC" -B "$BUILD" \
      -DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/toolchains/aarch64-linux-gnu.cmake" \
      -DCMAKE_SYSROOT="$SYSROOT" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
      -DKR_BUILD_BENCH=OFF >/dev/null
  fi
  log "building for arm64 with $JOBS jobs in $BUILD"
  cmake --build "$BUILD" -j "$JOBS"
  file "$BUILD/app/kickramp" | grep -q 'ARM aarch64' || { echo "cross_arm64: kickramp is not an arm64 program" >&2; exit 1; }
  log "arm64 build done in $(elapsed $start)"
}

run_tests() {
  local start=$SECONDS
  local exclude="$GL_TESTS|$EMULATOR_LIMITS"
  [ -z "${KR_CROSS_EXCLUDE:-}" ] || exclude="$exclude|$KR_CROSS_EXCLUDE"
  log "running the headless suite under $(qemu-aarch64-static --version | head -n1), $JOBS jobs"
  log "left out, drawing through a GL driver: $GL_TESTS"
  log "left out, beyond the emulator (a failed spawn is not reported): $EMULATOR_LIMITS"
  [ -z "${KR_CROSS_EXCLUDE:-}" ] || log "left out by KR_CROSS_EXCLUDE: $KR_CROSS_EXCLUDE"
  # The emulator runs everything several times slower than the machine itself: a longer timeout.
  local rc=0
  ctest --test-dir "$BUILD" -j "$JOBS" --timeout 1800 --output-on-failure -E "$exclude" || rc=$?
  log "arm64 test run done in $(elapsed $start)"
  return $rc
}

install_host_tools
make_sysroot
build
[ "${KR_CROSS_TESTS:-1}" = 0 ] || run_tests
