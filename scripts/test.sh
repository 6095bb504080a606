#!/usr/bin/env bash
# Builds everything and runs every test (GUI tests headless).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
# A short run of every fuzz target of the file readers and parsers first, so the
# test summary stays the last thing printed. FUZZ_SECONDS=0 skips it. The fuzz
# targets build beside the programs and tests, at a lower priority, on the
# cores that build leaves idle.
fuzz_seconds="${FUZZ_SECONDS:-10}"
step() { echo "test.sh: $1 at $(date -u +%H:%M:%S), ${SECONDS} s"; }
set -m  # each background build in its own process group, ended with the script
background=()
trap 'for g in "${background[@]}"; do kill -- "-$g" 2>/dev/null || true; done' EXIT
if [ "$fuzz_seconds" != 0 ]; then
  fuzz_log="$(mktemp)"
  nice -n 5 "$root/scripts/fuzz.sh" --build-only >"$fuzz_log" 2>&1 &
  fuzz_build=$!
  background+=("$fuzz_build")
fi
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
if [ "$fuzz_seconds" != 0 ]; then
  step "built, waiting for the fuzz targets"
  if ! wait "$fuzz_build"; then
    cat "$fuzz_log"
    echo "test.sh: the fuzz targets did not build" >&2
    exit 1
  fi
  background=()
  rm -f "$fuzz_log"
  step "fuzzing"
  "$root/scripts/fuzz.sh" "$fuzz_seconds"
fi
step "tests"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="$(nproc 2>/dev/null || echo 2)"
cd "$build"
# Every test as the machine is set up and, named <test>@de, once more as on a
# German system (LC_ALL=de_DE.UTF-8), where the windows show a decimal comma:
# both in one run, so the longest tests of either start first.
ctest --output-on-failure -j "$jobs" "$@"
