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
  # fontconfig's headers: the programs read the font configuration beside their start.
  libfontconfig-dev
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
  # lld: links the test programs several times faster than ld.
  lld
  # The German locale the tests run once more in (test.sh), made below.
  locales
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
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Without a generated de_DE.UTF-8 the C runtime silently stays "C" in the
# German test run and its decimal comma goes untested.
german() { locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; }
if ! german; then
  echo "Generating the locale de_DE.UTF-8"
  # localedef ends with 1 when it only warned: whether the locale is there decides
  $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
  german || { echo "deps.sh: the locale de_DE.UTF-8 could not be generated" >&2; exit 1; }
fi
