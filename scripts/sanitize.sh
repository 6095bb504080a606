#!/usr/bin/env bash
# Builds the core and window tests with AddressSanitizer and UBSan (g++) into
# build-asan/ (or $ASAN_BUILD_DIR) and runs them. Any finding fails the run.
#   scripts/sanitize.sh [--build-only] [CTEST ARGUMENTS ...]
set -euo pipefail
build_only=false
if [ "${1:-}" = --build-only ]; then build_only=true; shift; fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
build="${ASAN_BUILD_DIR:-$root/build-asan}"
jobs="$(nproc 2>/dev/null || echo 2)"
launcher=()
# Through ccache unless it is switched off (CCACHE_DISABLE): without it the
# build reads precompiled headers instead (see CMakeLists.txt).
if [ -z "${CCACHE_DISABLE:-}" ] && command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Debug: the instrumented test files compile several times faster at -O0
  # (the program's core keeps -O1, see CMakeLists.txt).
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DCMAKE_CXX_COMPILER=g++ -DVELORAN_SANITIZE=ON "${launcher[@]}"
fi
# Only the tests: the programs and benchmarks add nothing to this run.
targets=$(cmake --build "$build" --target help | sed -n 's/^\(test_[a-z_]*\): .*/\1/p' | grep -v '^test_support' || true)
cmake --build "$build" -j "$jobs" --target $targets
if $build_only; then exit 0; fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
# The property tests draw a quarter of their cases here (same seed).
export VELORAN_PROP_SCALE="${VELORAN_PROP_SCALE:-0.25}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
