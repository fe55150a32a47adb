#!/usr/bin/env bash
# Builds the program and runs the benchmarks; each prints its figures beside its baseline.
# Optional argument: seconds per timer run (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
build/bin/bench_startup
build/bin/bench_hitime "${1:-30}"
