#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, window and end-to-end), then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer with a short run of
# each fuzz target (scripts/sanitize.sh). Window tests run on Qt's offscreen platform; the
# end-to-end MIDI and sound tests get a JACK server with its dummy backend and a headless
# PipeWire (null sink, its JACK library and Pulse server), and the desktop tests a real X server
# with a window manager (scripts/desktop.sh), started here and stopped when the run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
source scripts/jack.sh
source scripts/pipewire.sh
source scripts/desktop.sh
trap 'stop_desktop; stop_pipewire; stop_jack' EXIT
start_jack
start_pipewire
start_desktop
# -j2: the arithmetic unit tests two at a time; every other test runs alone (RUN_SERIAL).
# Label manual: the accessibility bus test, run by hand (tests/CMakeLists.txt says why).
ctest --test-dir build --output-on-failure -j2 -LE manual "$@"
stop_pipewire
# The sanitized tree gets a JACK server of its own, as on a machine of its own: after the plain
# tree's run on the same server, its first audio click over JACK went unheard (the cause is not
# found yet; on a fresh server both trees pass).
stop_jack
start_jack
scripts/sanitize.sh
