#!/usr/bin/env bash
# Builds the window tests of the charts (the programs that draw and export
# beside the event loop on worker threads) with ThreadSanitizer into
# build-tsan/ (or $TSAN_BUILD_DIR) and runs them, each split into parts that
# run side by side. Any data race the sanitizer reports fails the run.
#   scripts/tsan.sh [--build-only]
set -euo pipefail
build_only=false
if [ "${1:-}" = --build-only ]; then build_only=true; shift; fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
build="${TSAN_BUILD_DIR:-$root/build-tsan}"
jobs="$(nproc 2>/dev/null || echo 2)"
tests=(test_platform_ui test_chart_ui test_chartdesign_ui)
launcher=()
# Through ccache unless it is switched off (CCACHE_DISABLE), as in sanitize.sh.
if [ -z "${CCACHE_DISABLE:-}" ] && command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Debug, as in sanitize.sh: the test files compile unoptimised, the
  # program's own code at -O1 (see CMakeLists.txt), as the sanitizer's
  # documentation advises for a bearable speed.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DVELORAN_TSAN=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs" --target "${tests[@]}"
if $build_only; then exit 0; fi
export QT_QPA_PLATFORM=offscreen
# Qt's libraries are not built with the sanitizer: their inside is left out,
# and what it cannot see of them is named in tsan_suppressions.txt.
export TSAN_OPTIONS="${TSAN_OPTIONS:-ignore_noninstrumented_modules=1 die_after_fork=0 suppressions=$root/scripts/tsan_suppressions.txt}"
# Every test program in `jobs` parts, all side by side: part k takes the
# program's tests k, k + jobs, ... by name (not GoogleTest's shards, whose
# variables reach the programs a test starts itself). A part's output is kept
# and shown when it failed.
parts="$(mktemp -d)"
trap 'rm -rf "$parts"' EXIT
for t in "${tests[@]}"; do
  "$build/bin/$t" --gtest_list_tests | awk -v dir="$parts" -v t="$t" -v n="$jobs" '
    /^[^ ]/ { suite = $1 }
    /^  / { f = dir "/" t "." (i++ % n); printf "%s%s%s", (f in seen ? ":" : ""), suite, $1 > f; seen[f] = 1 }'
done
run_part() {  # the file of the part's test names, <program>.<k>
  local part="${1##*/}" log="$1.log"
  if ! (cd "$build" && "$build/bin/${part%.*}" --gtest_brief=1 --gtest_filter="$(cat "$1")" >"$log" 2>&1); then
    cat "$log"
    echo "tsan.sh: $part failed" >&2
    return 1
  fi
}
export -f run_part
export build
if ! ls "$parts"/* | xargs -P "$jobs" -n 1 bash -c 'run_part "$0"'; then
  echo "tsan.sh: the thread sanitizer found a fault or a test failed (output above)" >&2
  exit 1
fi
echo "tsan.sh: ${tests[*]} passed, no data race found"
