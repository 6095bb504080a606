#!/usr/bin/env bash
# Measures VELORAN's benchmarks beside scipy and matplotlib doing the same work,
# in one run on this machine, and prints the ratios (peer time / ours):
#   scripts/bench_compare.sh [REGEX]
# Installs the peers from Debian (python3-scipy, python3-matplotlib) when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" bench
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
cmake --build "$build" --target veloran_bench
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  python3 "$root/bench/peers/compare.py" "$build/bin/veloran_bench" "$@"
