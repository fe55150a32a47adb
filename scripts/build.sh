#!/usr/bin/env bash
# Configures and builds Tempolan Pro into build/ (Ninja, optimised without debug information,
# which the test command does not need and which costs a third of the build; warnings are
# errors in the project's own builds, while a plain cmake build leaves them as warnings for
# packagers).
set -euo pipefail
cd "$(dirname "$0")/.."
# The distribution's hardening flags (dpkg-buildflags, every hardening feature on), which the
# Debian package is built with; without their debug information (as above) and without their
# rewriting of source file paths, which only serves debug information.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath"
export DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPOLAN_WERROR=ON \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build build
