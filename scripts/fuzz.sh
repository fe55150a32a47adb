#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ in the sanitized tree (build-san/, clang with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for the given seconds
# (default 15) on a copy of its seed corpus, printing the inputs tried per target
# (libFuzzer's final count of executed runs; this clang's libFuzzer calls it _units).
# Fails when a target crashes; the crashing input is left in build-san/crashes/<target>/.
# The test command gives each target 12 seconds; before a release, give them longer
# (scripts/fuzz.sh 600).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer_tree.sh
seconds="${1:-15}"
targets=(fuzz_numbers fuzz_chords fuzz_settings fuzz_texts fuzz_main_window)
# The longest input worth trying, as long as what each target reads can really be: a text
# pasted into a box (64 KB), a stream of MIDI messages two bytes each, a settings file of a
# few kilobytes with writes to it, a help text typed or pasted into the viewer (1 MB), and
# the main window's 64 steps of at most 11 bytes each (a paste: step, box, length, 8
# characters). libFuzzer grows its inputs towards these lengths gradually: in 12 seconds the
# help texts' target got no further than 101 bytes that way, so it tries any length up to its
# limit from the start (-len_control=0: some 14 000 inputs in 12 s instead of 32 000, inputs
# up to several kilobytes kept, more of the code's paths reached), as the faults of long texts
# (time that grows with the square of the length) need.
declare -A max_len=([fuzz_numbers]=65536 [fuzz_chords]=8192 [fuzz_settings]=8192
                    [fuzz_texts]=1048576 [fuzz_main_window]=704)
declare -A len_control=([fuzz_texts]=0)

[[ -f $SAN_TREE/build.ninja ]] || configure_sanitizer_tree
cmake --build "$SAN_TREE" --target "${targets[@]}"

failed=0
total=0
for t in "${targets[@]}"; do
  work=$SAN_TREE/corpus/$t
  crashes=$SAN_TREE/crashes/$t
  rm -rf "$work" && mkdir -p "$work" "$crashes"
  cp -r fuzz/corpus/"$t"/. "$work"/
  log=$SAN_TREE/$t.log
  status=0
  # The window target leaves leak checks to the sanitized window tests: Qt fills its caches
  # as it goes, and a leak check after each such input would take most of the run.
  options=(-max_total_time="$seconds" -max_len="${max_len[$t]}" -print_final_stats=1)
  [[ $t == fuzz_main_window ]] && options+=(-detect_leaks=0)
  [[ -n ${len_control[$t]:-} ]] && options+=(-len_control="${len_control[$t]}")
  (cd "$crashes" && ../../bin/"$t" "${options[@]}" "../../../$work") \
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
