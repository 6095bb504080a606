#!/usr/bin/env bash
# Builds the two programs (VELORAN and Dosmo, which VELORAN starts; not the
# tests: scripts/test.sh builds those) and starts VELORAN. Arguments are
# passed on (e.g. a project file).
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it runs on Qt's offscreen platform.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" veloran dosmo
build="${BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting VELORAN with QT_QPA_PLATFORM=offscreen (nothing is shown; end it with Ctrl+C)."
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/bin/veloran" "$@"
