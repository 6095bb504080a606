#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*.cpp, AddressSanitizer and UBSan, clang)
# into build-fuzz/ and runs each for the given seconds with a fixed seed, side by side.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]     default: 60 s, every target
#   scripts/fuzz.sh --build-only               builds them, runs none
# A crash or sanitizer finding fails the run; the input that caused it is left
# in build-fuzz/ (crash-*): turn it into a regular test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
"$root/scripts/deps.sh"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
if [ ! -f "$out/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF -DVELORAN_FUZZ=ON >/dev/null
fi
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)" --target fuzzers
if [ "$seconds" = --build-only ]; then exit 0; fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$root"/fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
# The targets run side by side, each with its own corpus and log (on fewer
# cores each gets fewer runs in its time); the run fails when any failed.
run_one() {
  local name="$1"
  mkdir -p "$out/corpus-$name"
  # Valid files to start from (fuzz/seeds/<target>/, taken from the tests); the
  # longest input tried follows the longest seed, at least 4096 bytes, unless
  # the target sets its own (the chart file's grows to 1 MB).
  if [ -d "$root/fuzz/seeds/$name" ]; then cp -n "$root/fuzz/seeds/$name"/* "$out/corpus-$name/"; fi
  (cd "$out" && "$out/bin/$name" -seed=1 -max_total_time="$seconds" \
      "$out/corpus-$name" >"$out/$name.log" 2>&1)
}
declare -A pids=()
for name in "${targets[@]}"; do
  echo "fuzzing $name for ${seconds}s"
  run_one "$name" &
  pids[$name]=$!
done
failed=()
for name in "${targets[@]}"; do
  if wait "${pids[$name]}"; then
    echo "$name: $(grep -E '^Done [0-9]+ runs' "$out/$name.log" || echo done)"
  else
    tail -n 40 "$out/$name.log"
    echo "fuzz target $name failed (log: $out/$name.log)"
    failed+=("$name")
  fi
done
[ ${#failed[@]} -eq 0 ]
