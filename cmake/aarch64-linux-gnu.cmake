# Cross-builds for 64-bit ARM, the phones' processor, with Debian's cross compiler and the arm64
# packages of our libraries installed beside the amd64 ones (multiarch), e.g.
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
# scripts/test-arm64 installs what it needs, builds and runs the tests under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Multiarch keeps the arm64 libraries in /usr/lib/aarch64-linux-gnu, headers shared in /usr/include;
# the host's own libraries (/usr/lib/x86_64-linux-gnu) must never be found.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# GRIP_ARM64_LIBRARIES: a prefix of libraries built here for this build, found before Debian's
# (scripts/test-arm64 builds Bullet and Recast/Detour there from Debian's source without fused
# multiply-adds).
if(GRIP_ARM64_LIBRARIES)
  set(ENV{PKG_CONFIG_PATH} ${GRIP_ARM64_LIBRARIES}/lib/pkgconfig)
  list(PREPEND CMAKE_PREFIX_PATH ${GRIP_ARM64_LIBRARIES})
else()
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Test programs (and the test discovery that runs them at build time) run under user-mode qemu;
# the arm64 dynamic loader and libraries are where multiarch put them.
find_program(GRIP_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${GRIP_QEMU_AARCH64})

# GCC notes each function that passes a pair of doubles, whose calling convention changed in GCC 10
# for code mixed across that version; everything here is built by one compiler.
set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
