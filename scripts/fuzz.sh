#!/usr/bin/env bash
# Builds one fuzz target (fuzz/<name>.cpp) with libFuzzer and AddressSanitizer
# against the core sources and runs it for the given seconds (default 60).
#   scripts/fuzz.sh fuzz_sum_formula 60
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="${1:?name of a target in fuzz/}"
seconds="${2:-60}"
"$root/scripts/deps.sh"
out="${BUILD_DIR:-$root/build}/fuzz"
mkdir -p "$out/corpus-$name"
core=$(find "$root/src" -mindepth 2 -maxdepth 2 -name '*.cpp' -not -path '*/ui/*' | sort)
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$root/src" "$root/fuzz/$name.cpp" $core -o "$out/$name"
"$out/$name" -max_total_time="$seconds" -max_len=256 "$out/corpus-$name"
