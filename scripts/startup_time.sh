#!/bin/sh
# Time from process start to the first full paint of the main window, under a
# virtual X server (Debian package xvfb). A measuring tool, not a test.
#   scripts/startup_time.sh [program] [runs] [peer...]
#     default: build/bin/veloran, 10 runs
#   peer: further programs printing the same "first-paint-ms" line, e.g. an
#   older build of VELORAN and build/bin/empty_window (an empty Qt window of
#   the main window's size, built beside VELORAN). Each run starts every
#   program once, in an order that turns with the run, so all of them see the
#   same machine load.
# Prints each run (the program by its place in the list, as two builds may
# share a name) and the median in milliseconds per program, each median's
# distance to the last program's (the yardstick) and the median of the
# distances within a run (steadier while the load changes), the same for the main
# thread's processor time until the first paint (which the machine's load
# hardly moves), and the load (/proc/loadavg) before and after.
set -eu
prog=${1:-build/bin/veloran}
runs=${2:-10}
if [ "$#" -gt 2 ]; then shift 2; else set --; fi
command -v Xvfb >/dev/null || { echo "Xvfb fehlt: apt-get install -y xvfb" >&2; exit 1; }
absolute() {
    [ -x "$1" ] || { echo "$1 nicht gefunden: zuerst bauen" >&2; exit 1; }
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}
programs=$(absolute "$prog")
for p in "$@"; do programs="$programs $(absolute "$p")"; done
count=$(echo $programs | wc -w)

display=:$(( $$ % 500 + 100 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null' EXIT
sleep 1

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT

# One run of $1: prints the milliseconds from start to first paint and the
# main thread's processor milliseconds until then, or nothing.
run_once() {
    start=$(date +%s%3N)
    out=$(cd "$work" && DISPLAY=$display QT_QPA_PLATFORM=xcb VELORAN_FIRST_PAINT=1 "$1" 2>/dev/null || true)
    painted=$(printf '%s\n' "$out" | sed -n 's/^first-paint-ms //p')
    cpu=$(printf '%s\n' "$out" | sed -n 's/^first-paint-cpu-ms \([0-9]*\).*/\1/p')
    [ -z "$painted" ] || echo "$((painted - start)) ${cpu:-?}"
}

median() {
    printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : int((a[NR/2] + a[NR/2+1]) / 2)}'
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "Last vorher: $(load)"
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    # the program starting the run turns with the run
    k=0
    while [ "$k" -lt "$count" ]; do
        n=$(( (i + k) % count + 1 ))
        k=$((k + 1))
        p=$(echo $programs | cut -d' ' -f"$n")
        r=$(run_once "$p")
        if [ -n "$r" ]; then
            ms=${r% *}
            cpu=${r#* }
            echo "Lauf $i: $ms ms, Prozessorzeit des Hauptthreads $cpu ms ($n: $(basename "$p"))"
            echo "$ms" >>"$work/times.$n"
            echo "$i $ms" >>"$work/runs.$n"
            [ "$cpu" = "?" ] || echo "$cpu" >>"$work/cpu.$n"
        else
            echo "Lauf $i: kein Zeitstempel ($p)" >&2
        fi
    done
done
echo "Last nachher: $(load)"

last=$(median "$(cat "$work/times.$count" 2>/dev/null)")
lastcpu=$(median "$(cat "$work/cpu.$count" 2>/dev/null)")
n=0
for p in $programs; do
    n=$((n + 1))
    m=$(median "$(cat "$work/times.$n" 2>/dev/null)")
    line="Median: $m ms ($p, $runs Läufe)"
    [ "$n" -eq "$count" ] || [ -z "$m" ] || [ -z "$last" ] || line="$line, Abstand zum letzten: $((m - last)) ms"
    echo "$line"
    if [ "$n" -ne "$count" ] && [ -s "$work/runs.$n" ] && [ -s "$work/runs.$count" ]; then
        # the distance within each run, where a change of load between runs cancels
        d=$(awk 'NR == FNR { last[$1] = $2; next } ($1 in last) { print $2 - last[$1] }' \
            "$work/runs.$count" "$work/runs.$n")
        echo "  Median der Abstände im selben Lauf: $(median "$d") ms"
    fi
    c=$(median "$(cat "$work/cpu.$n" 2>/dev/null)")
    [ -z "$c" ] && continue
    line="  Prozessorzeit des Hauptthreads: $c ms"
    [ "$n" -eq "$count" ] || [ -z "$lastcpu" ] || line="$line, Abstand zum letzten: $((c - lastcpu)) ms"
    echo "$line"
done
