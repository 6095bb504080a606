#!/bin/sh
# Time from process start to the first full paint of the main window, under a
# virtual X server (Debian package xvfb). A measuring tool, not a test.
#   scripts/startup_time.sh [program] [runs]    default: build/bin/veloran, 10 runs
# Prints each run and the median in milliseconds.
set -eu
prog=${1:-build/bin/veloran}
runs=${2:-10}
command -v Xvfb >/dev/null || { echo "Xvfb fehlt: apt-get install -y xvfb" >&2; exit 1; }
[ -x "$prog" ] || { echo "$prog nicht gefunden: zuerst bauen" >&2; exit 1; }
prog=$(cd "$(dirname "$prog")" && pwd)/$(basename "$prog")

display=:$(( $$ % 500 + 100 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null' EXIT
sleep 1

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
times=""
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    start=$(date +%s%3N)
    out=$(cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb VELORAN_FIRST_PAINT=1 "$prog" 2>/dev/null || true)
    painted=$(printf '%s\n' "$out" | sed -n 's/^first-paint-ms //p')
    [ -n "$painted" ] || { echo "Lauf $i: kein Zeitstempel" >&2; continue; }
    ms=$((painted - start))
    echo "Lauf $i: $ms ms"
    times="$times $ms"
done
median=$(printf '%s\n' $times | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}')
echo "Median: $median ms ($prog, $runs Läufe)"
