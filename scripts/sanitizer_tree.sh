# The second build tree, build-san/: every test and the fuzz targets, built with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer (any report ends the process with an error)
# and with the coverage the fuzzers steer by. Sourced by scripts/sanitize.sh and
# scripts/fuzz.sh.

SAN_TREE=build-san

configure_sanitizer_tree() {
  local flags="-O1 -gline-tables-only -fno-omit-frame-pointer"
  flags+=" -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all"
  cmake -S . -B "$SAN_TREE" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTEMPOLAN_FUZZ=ON -DTEMPOLAN_BUILD_BENCHMARKS=OFF -DTEMPOLAN_WERROR=ON >/dev/null
}

# What every sanitized process runs with: stop at the first report, leaks included; the
# suppressions name leaks of system libraries only.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
