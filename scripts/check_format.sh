#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of the tree differs from the project's
# .clang-format. Registered with ctest as the test "format"; without clang-format it reports
# itself skipped (77), which the test command never sees, since scripts/deps.sh installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed (scripts/deps.sh installs it); format not checked" >&2
  exit 77
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz assets -name '*.cpp' -o -name '*.h')
if ! report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "These files differ from .clang-format (clang-format -i fixes them):" >&2
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  exit 1
fi
echo "${#files[@]} files formatted as .clang-format says"
