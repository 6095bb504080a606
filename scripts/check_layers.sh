#!/usr/bin/env bash
# The rooms of src/ stand in layers: a room includes only itself and the rooms
# below it, and no core room includes a window room (the core builds without
# Qt). This reads every #include of every C++ file of src/ (headers, inline
# parts, sources of every ending) in every form ("room/file.h",
# <room/file.h>, "../room/file.h", "file.h" and "ui/file.h" beside the file),
# finds the file it names as the compiler does (beside the including file, then
# below src/), and names each file and include that reaches a room above its
# own, a window room from a core room, or a room the order does not know.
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

# Every kind of C++ file: headers, inline and template parts, sources, modules.
kinds=(-name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' -o -name '*.h++' -o -name '*.inl'
       -o -name '*.ipp' -o -name '*.tpp' -o -name '*.txx' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx'
       -o -name '*.c++' -o -name '*.C' -o -name '*.c' -o -name '*.ixx' -o -name '*.cppm')

# First every file of the tree ("F" and its path below src/), so that an
# include is looked up in a list and no file is opened twice (a file that
# includes itself would close its own stream and be read from its first line
# again, forever); then the C++ files to read ("C" and their path).
{
  find "$src" \( -type f -o -type l \) -printf 'F\t%P\n'
  find "$src" -type f \( "${kinds[@]}" \) -print | LC_ALL=C sort | sed 's/^/C\t/'
} |
  awk -F '\t' -v src="$src" -v order="$(printf '%s\n' "${order[@]}")" \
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
    function windowRoom(r) { return r ~ /\/ui$/ }
    # A path below src/ without "." and ".." entries; one that climbs out of
    # src/ starts with "../".
    function tidy(path,    parts, m, i, out, k) {
      m = split(path, parts, "/")
      k = 0
      for (i = 1; i <= m; ++i) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && k > 0 && out[k] != "..") { --k; continue }
        out[++k] = parts[i]
      }
      path = ""
      for (i = 1; i <= k; ++i) path = path (i > 1 ? "/" : "") out[i]
      return path
    }
    function exists(rel) { return rel in known }
    function inside(rel) { return rel != "" && rel !~ /^\.\.(\/|$)/ }
    # The file below src/ an include names, as the compiler finds it: a quoted
    # name beside the including file first, then (either form) below src/;
    # "" for a file not of src/ (a library).
    function target(dir, inc, quoted,    beside, below, top) {
      below = tidy(inc)
      if (quoted) {
        beside = tidy(dir "/" inc)
        if (inside(beside) && exists(beside)) return beside
        if (inside(below) && exists(below)) return below
        if (inside(beside) && beside != below) return beside  # "../room/file.h" of a file not there
      }
      split(below, top, "/")
      return inside(below) && (top[1] in ours) && below ~ /\// ? below : ""
    }
    $1 == "F" { known[substr($0, 3)] = 1; next }
    {
      file = substr($0, 3)
      rel = substr(file, length(src) + 2)
      from = room(rel)
      dir = rel
      sub(/\/[^\/]*$/, "", dir)
      if (!(from in rank)) {
        printf "%s: room %s has no place in the order of scripts/check_layers.sh\n", file, from
        bad = 1
        next
      }
      line = 0
      while ((getline text < file) > 0) {
        ++line
        if (text !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
        inc = text
        sub(/^[ \t]*#[ \t]*include[ \t]*/, "", inc)
        quoted = substr(inc, 1, 1) == "\""
        inc = substr(inc, 2)
        sub(quoted ? "\".*$" : ">.*$", "", inc)
        to = target(dir, inc, quoted)
        if (to == "") continue  # not ours (a library)
        toRoom = room(to)
        if (!(toRoom in rank)) {
          printf "%s:%d: includes %s, of room %s, which has no place in the order\n", file, line, inc, toRoom
          bad = 1
        } else if (!windowRoom(from) && windowRoom(toRoom)) {
          printf "%s:%d: includes %s: the core room %s includes the window room %s\n", file, line, inc, from, toRoom
          bad = 1
        } else if (rank[toRoom] > rank[from]) {
          printf "%s:%d: includes %s: room %s stands above room %s\n", file, line, inc, toRoom, from
          bad = 1
        }
      }
      close(file)
    }
    END { exit bad }
  ' || {
    echo "check_layers: a room includes a room above it, or a core room a window room (order: README, section Layout)" >&2
    exit 1
  }
echo "check_layers: every include of $src looks down"
