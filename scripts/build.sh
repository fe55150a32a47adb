#!/usr/bin/env bash
# Configures and builds Tempolan Pro into build/ (Ninja, optimised without debug information,
# which the test command does not need and which costs a third of the build; warnings are
# errors in the project's own builds, while a plain cmake build leaves them as warnings for
# packagers).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTEMPOLAN_WERROR=ON >/dev/null
cmake --build build
