#!/usr/bin/env bash
# Builds the program and runs the benchmarks; each prints its figures beside its baseline.
# Optional argument: seconds per timed run (default 30 for the timer, tap tempo and the MIDI
# clock and transport benchmarks, 60 for the stopwatch and the metronome).
# The metronome benchmark gets its own JACK server (dummy backend, 256-frame periods, real-time
# scheduling where the machine allows it, as a musician's server runs), then runs again over
# a headless PipeWire (scripts/pipewire.sh) through PipeWire's JACK library.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build/bin/bench_startup
build/bin/bench_hitime "${1:-30}"
build/bin/bench_chord
build/bin/bench_help
build/bin/bench_tap_tempo "${1:-30}"
build/bin/bench_stopwatch "${1:-60}"
source scripts/jack.sh
export JACK_DEFAULT_SERVER=tempolan-bench JACK_PERIOD=256 JACK_REALTIME=1
start_jack
trap stop_jack EXIT
build/bin/bench_metronome "${1:-60}"
build/bin/bench_note_to_screen
build/bin/bench_clock_out "${1:-30}"
build/bin/bench_clock_in "${1:-30}"
build/bin/bench_transport 60 "${1:-30}"
# The metronome once more over PipeWire, through its JACK library (as pw-jack runs a JACK
# program), beside the figures over jackd above.
source scripts/pipewire.sh
start_pipewire
trap 'stop_pipewire; stop_jack' EXIT
echo "Over PipeWire (its JACK library, same cycle length and rate):"
read -r -a pipewire_vars <<<"$(pipewire_env "$PWD/build/pipewire")"
env -u JACK_DEFAULT_SERVER "${pipewire_vars[@]}" pw-jack build/bin/bench_metronome "${1:-60}"
