#!/usr/bin/env bash
# Builds the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer in build-san/
# and runs it; any sanitizer report fails its test. Then gives each fuzz target a short run
# on its seed corpus (seconds per target as the first argument, default 12). Expects the
# JACK server of scripts/jack.sh to be running for the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer_tree.sh
seconds="${1:-12}"
configure_sanitizer_tree
cmake --build "$SAN_TREE"
# Two at a time as in scripts/test.sh (only the unit tests run beside each other). Left out
# here: the package check (it packs the plain build), the real-time MIDI input test, whose
# allocation counter replaces malloc as the sanitizer's runtime does, and the runs over
# PipeWire (its libraries are not built for the sanitizers; the program's own code there is
# the code the JACK server's run checks), and the desktop tests' second runs on xfwm4 and
# mutter (the same code as on openbox).
ctest --test-dir "$SAN_TREE" --output-on-failure -j2 -LE 'package|pipewire|other_desktops|manual' \
  -E '^e2e_midi_realtime$'
scripts/fuzz.sh "$seconds"
