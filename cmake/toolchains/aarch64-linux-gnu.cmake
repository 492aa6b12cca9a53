# Cross build for 64-bit ARM Linux (arm64, aarch64) with Debian's cross compilers
# (g++-aarch64-linux-gnu) against an arm64 sysroot: a folder holding Debian's arm64 -dev packages,
# as scripts/cross_arm64.sh makes it. The sysroot comes from -DCMAKE_SYSROOT=<folder> or the
# environment variable KR_ARM64_SYSROOT. Test programs run under qemu-aarch64-static with the
# sysroot as their root for the dynamic loader and libraries (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(NOT CMAKE_SYSROOT AND DEFINED ENV{KR_ARM64_SYSROOT})
  set(CMAKE_SYSROOT "$ENV{KR_ARM64_SYSROOT}")
endif()
if(NOT CMAKE_SYSROOT OR NOT EXISTS "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "aarch64-linux-gnu toolchain: no arm64 sysroot at '${CMAKE_SYSROOT}' "
                      "(set -DCMAKE_SYSROOT or KR_ARM64_SYSROOT; scripts/cross_arm64.sh makes one)")
endif()
# try_compile projects see the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_SYSROOT)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and CMake package files from the sysroot only; programs (ffmpeg, which makes
# the video test clips at build time) from the build machine.
set(CMAKE_FIND_ROOT_PATH "${CMAKE_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the arm64 .pc files and prefixes their paths with the sysroot.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")

find_program(KR_QEMU_AARCH64 qemu-aarch64-static)
if(KR_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${KR_QEMU_AARCH64};-L;${CMAKE_SYSROOT}")
endif()
