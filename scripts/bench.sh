#!/usr/bin/env bash
# Builds the program and runs the benchmarks; each prints its figures beside its baseline.
# Optional argument: seconds per timed run (default 30 for the timer, 60 for the metronome).
# The metronome benchmark gets its own JACK server (dummy backend, 128-frame periods).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build/bin/bench_startup
build/bin/bench_hitime "${1:-30}"
source scripts/jack.sh
export JACK_DEFAULT_SERVER=tempolan-bench JACK_PERIOD=128
start_jack
trap stop_jack EXIT
build/bin/bench_metronome "${1:-60}"
