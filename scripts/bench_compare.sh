#!/usr/bin/env bash
# Measures VELORAN's benchmarks beside scipy and matplotlib doing the same work,
# in one run on this machine, ours and the peer's alternating round by round,
# each peer in the fastest of its ordinary set-ups that reaches our accuracy,
# and prints the median times, the ratios (peer time / ours) and the objective
# S of each fit or the achieved error of each course, run and search, of both
# (bench/peers/compare.py says how); about five minutes:
#   scripts/bench_compare.sh [REGEX]
# Installs the peers from Debian (python3-scipy, python3-matplotlib) when missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" bench
# the benchmarks only, not every test
"$root/scripts/build.sh" veloran_bench
build="${BUILD_DIR:-$root/build}"
# Debian's own interpreter, the one python3-scipy and python3-matplotlib are
# installed for (a python3 earlier on PATH may lack them).
py=/usr/bin/python3
[ -x "$py" ] || py=python3
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  "$py" "$root/bench/peers/compare.py" "$build/bin/veloran_bench" "$@"
