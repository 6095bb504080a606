#!/usr/bin/env bash
# The rooms of src/ stand in layers: a room includes only itself and the rooms
# below it. This reads every #include "..." of src/ and names each file and
# include that reaches a room above its own, or a room the order does not know.
#
# A room is the Qt-free core of a folder (src/<folder>/*) or its windows
# (src/<folder>/ui/...). The order below, from the bottom up, is the one the
# README's layout section gives; rooms on one line are one room.
#
# Usage: scripts/check_layers.sh [src folder]   (default: the src/ of this tree)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
src=${1:-src}

order=(
  "platform"
  "platform/ui"
  "shared"
  "shared/ui"
  "engine"
  "chart"
  "chartdesign"
  "reactors"
  "evaluation"
  "teaching"
  "labcalc"
  "mainwindow"
  "chart/ui chartdesign/ui"
  "simwindow/ui"
  "reactors/ui"
  "evaluation/ui"
  "teaching/ui"
  "labcalc/ui"
  "mainwindow/ui"
)

if [[ ! -d $src ]]; then
  echo "check_layers: no folder $src" >&2
  exit 2
fi

find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print | LC_ALL=C sort |
  awk -v src="$src" -v order="$(printf '%s\n' "${order[@]}")" \
      -v folders="$(find "$src" -mindepth 1 -maxdepth 1 -type d -printf '%f\n')" '
    BEGIN {
      k = split(folders, names, "\n")
      for (i = 1; i <= k; ++i) ours[names[i]] = 1
      n = split(order, lines, "\n")
      for (i = 1; i <= n; ++i) {
        k = split(lines[i], rooms, " ")
        for (j = 1; j <= k; ++j) rank[rooms[j]] = i
      }
      bad = 0
    }
    # The room of a path below src/: its folder, with "/ui" for the windows.
    function room(path,    parts, m) {
      m = split(path, parts, "/")
      if (m < 2) return ""
      return (m > 2 && parts[2] == "ui") ? parts[1] "/ui" : parts[1]
    }
    {
      file = $0
      rel = substr(file, length(src) + 2)
      from = room(rel)
      if (!(from in rank)) {
        printf "%s: room %s has no place in the order of scripts/check_layers.sh\n", file, from
        bad = 1
        next
      }
      line = 0
      while ((getline text < file) > 0) {
        ++line
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*"/) continue
        inc = text
        sub(/^[^"]*"/, "", inc)
        sub(/".*$/, "", inc)
        if (inc !~ /\//) continue  # beside the file, in its own room
        split(inc, top, "/")
        if (!(top[1] in ours)) continue  # not ours (a library)
        to = room(inc)
        if (!(to in rank)) {
          printf "%s:%d: includes %s, of room %s, which has no place in the order\n", file, line, inc, to
          bad = 1
        } else if (rank[to] > rank[from]) {
          printf "%s:%d: includes %s: room %s stands above room %s\n", file, line, inc, to, from
          bad = 1
        }
      }
      close(file)
    }
    END { exit bad }
  ' || {
    echo "check_layers: a room includes a room above it (order: README, section Layout)" >&2
    exit 1
  }
echo "check_layers: every include of $src looks down"
