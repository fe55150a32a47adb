#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang in build-fuzz and runs each for the given
# seconds (default 15) on a copy of its seed corpus, printing the inputs tried per target
# (libFuzzer's final count of executed runs; this clang's libFuzzer calls it _units).
# Fails when a target crashes; the crashing input is left in build-fuzz/crashes/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
targets=(fuzz_numbers fuzz_chords fuzz_settings fuzz_texts)
available=()
for t in "${targets[@]}"; do [[ -f fuzz/$t.cpp ]] && available+=("$t"); done

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DTEMPOLAN_FUZZ=ON -DTEMPOLAN_BUILD_TESTS=OFF -DTEMPOLAN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j1 --target "${available[@]}"

failed=0
total=0
for t in "${available[@]}"; do
  work=build-fuzz/corpus/$t
  crashes=build-fuzz/crashes/$t
  rm -rf "$work" && mkdir -p "$work" "$crashes"
  cp -r fuzz/corpus/"$t"/. "$work"/
  log=build-fuzz/$t.log
  status=0
  (cd "$crashes" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ../../bin/"$t" -max_total_time="$seconds" -print_final_stats=1 "../../../$work") \
    >"$log" 2>&1 || status=$?
  runs=$(sed -nE 's/^stat::number_of_executed_(runs|units): *//p' "$log" | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  if [[ $status -ne 0 ]]; then
    echo "$t: CRASHED after $runs inputs (exit $status); see $log and $crashes"
    grep -m5 -E "ERROR|runtime error|property broken" "$log" || true
    failed=1
  else
    echo "$t: $runs inputs in ${seconds} s, no crash"
  fi
done
echo "all targets: $total inputs"
exit $failed
