#!/bin/sh
# Time from process start to the first full paint of the main window, under a
# virtual X server (Debian package xvfb). A measuring tool, not a test.
#   scripts/startup_time.sh [program] [runs] [peer]
#     default: build/bin/veloran, 10 runs
#   peer: a second program printing the same "first-paint-ms" line, e.g.
#   build/bin/empty_window (an empty Qt window of the main window's size,
#   built beside VELORAN); its runs alternate with the program's, so both
#   see the same machine load.
# Prints each run and the median in milliseconds (with a peer: both medians
# and their difference).
set -eu
prog=${1:-build/bin/veloran}
runs=${2:-10}
peer=${3:-}
command -v Xvfb >/dev/null || { echo "Xvfb fehlt: apt-get install -y xvfb" >&2; exit 1; }
absolute() {
    [ -x "$1" ] || { echo "$1 nicht gefunden: zuerst bauen" >&2; exit 1; }
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}
prog=$(absolute "$prog")
[ -z "$peer" ] || peer=$(absolute "$peer")

display=:$(( $$ % 500 + 100 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null' EXIT
sleep 1

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT

# One run of $1: prints the milliseconds from start to first paint, or nothing.
run_once() {
    start=$(date +%s%3N)
    out=$(cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb VELORAN_FIRST_PAINT=1 "$1" 2>/dev/null || true)
    painted=$(printf '%s\n' "$out" | sed -n 's/^first-paint-ms //p')
    [ -z "$painted" ] || echo $((painted - start))
}

median() {
    printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}'
}

times=""
peer_times=""
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    ms=$(run_once "$prog")
    if [ -n "$ms" ]; then echo "Lauf $i: $ms ms"; times="$times $ms"; else echo "Lauf $i: kein Zeitstempel" >&2; fi
    if [ -n "$peer" ]; then
        ms=$(run_once "$peer")
        if [ -n "$ms" ]; then echo "Lauf $i (Vergleich): $ms ms"; peer_times="$peer_times $ms"; fi
    fi
done
echo "Median: $(median "$times") ms ($prog, $runs Läufe)"
if [ -n "$peer" ]; then
    echo "Median Vergleich: $(median "$peer_times") ms ($peer)"
    m=$(median "$times"); pm=$(median "$peer_times")
    [ -z "$m" ] || [ -z "$pm" ] || echo "Abstand der Mediane: $((m - pm)) ms"
fi
