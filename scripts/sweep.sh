#!/usr/bin/env bash
# A longer sweep of the property tests with a chosen seed:
#   scripts/sweep.sh [SEED] [SCALE] [ctest arguments...]
# SCALE multiplies every property's count in CI (default 20); the seed defaults
# to the time of day, printed so that a failing sweep can be run again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seed="${1:-$(date +%s)}"
scale="${2:-20}"
shift $(( $# > 2 ? 2 : $# ))
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
echo "property sweep: seed $seed, scale $scale"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$build"
VELORAN_PROP_SEED="$seed" VELORAN_PROP_SCALE="$scale" \
  ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" -R "Property\." --timeout 7200 "$@"
