#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need,
# skipping those already present. Called by run.sh and test.sh; with the
# argument "bench" also the peers the benchmarks are compared with.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins qt6-svg-dev
  qt6-translations-l10n
  libqcustomplot-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # RapidCheck: the property tests over random inputs.
  librapidcheck-dev
  fonts-dejavu-core fonts-dejavu-extra
  # Fonts with the metrics of Arial, Times New Roman and Courier New, which the
  # windows are laid out for.
  fonts-liberation2
  # pdftoppm: the tests turn PDF pictures back into pixels.
  poppler-utils
  clang libclang-rt-14-dev
)
# The peers of the benchmarks (scripts/bench_compare.sh), only when asked for:
#   deps.sh bench
if [ "${1:-}" = bench ]; then
  packages+=(python3-scipy python3-matplotlib)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
