#!/usr/bin/env python3
"""Runs VELORAN's benchmarks and their peers (scipy, matplotlib) in one run on
one machine and prints the ratio peer time / our time (above 1: we are faster).

Every module bench/peers/<topic>.py beside this file defines
    PEERS = {"BM_Name/arg": {"set-up": callable, ...}, ...}
(or a single callable), where the key is a benchmark name as veloran_bench
reports it and each callable does the peer's work once, on the same data, in
one of the peer's ordinary set-ups (tolerances, Jacobian or not, method).
A fit's module also defines OBJECTIVES = {"BM_Name": S(answer)}, the
objective S of the peer's answer, which the benchmark reports as its
counter "S". A case in the module's set NESTED has set-ups each of which
does at least the work of the one before (the first that reaches ours is
then the fastest that does, and the later ones are not tried).

Where accuracy matters a benchmark reports its achieved error (the counter
"error", see bench/exact_answers.h) and writes the exact answer into the
folder VELORAN_BENCH_EXACT names; the peer's callable returns its answer in
the same order, and its error is measured here against the same numbers:
the largest relative error of any value whose exact size is at least 1e-30.

Per case: ours once, then each of the peer's set-ups is run and timed once;
the peer is the fastest set-up that reaches our accuracy (an error at most
twice ours or below 1e-14; an S at most ours by 1e-7 of it plus 1e-15), or,
where none does, the fastest that reaches the best of them in the same
sense, and the row says so: then the ratio compares unequal work. Then ours and the peer's alternate, round by round, so that both
see the same load of the machine; the times printed are the medians of the
rounds.

    compare.py BENCH_BINARY [REGEX]
"""
import importlib.util
import json
import math
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time
import timeit

ROUNDS = 5
ROUNDS_SLOW = 3     # where one of ours takes over a second
OUR_MIN_TIME = 0.1  # seconds of iterations per round of ours
PEER_MIN_TIME = 0.1
SETUP_LIMIT = 5.0   # a set-up whose one run takes longer is not timed again
ERROR_SLACK = 2.0
ERROR_FLOOR = 1e-14  # the last digits of a double: every error below is the same
S_SLACK, S_FLOOR = 1e-7, 1e-15


def load_peers(folder):
    peers, objectives, nested = {}, {}, set()
    for path in sorted(folder.glob("*.py")):
        if path.name == "compare.py":
            continue
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        for name, fn in getattr(module, "PEERS", {}).items():
            peers[name] = fn if isinstance(fn, dict) else {path.stem: fn}
        objectives.update(getattr(module, "OBJECTIVES", {}))
        nested.update(getattr(module, "NESTED", ()))
    return peers, objectives, nested


def our_round(binary, name, exact_folder):
    """One run of our benchmark: seconds per iteration and its counters."""
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_filter=^" + re.escape(name) + "$",
                          f"--benchmark_min_time={OUR_MIN_TIME}"],
                         check=True, capture_output=True, text=True,
                         env=dict(os.environ, VELORAN_BENCH_EXACT=exact_folder)).stdout
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_name", b["name"]) == name:
            if b.get("error_occurred"):
                return None, b
            return b["real_time"] * scale[b["time_unit"]], b
    return None, {}


def calls_for(fn, first):
    """How many calls one timing of the peer makes (at least PEER_MIN_TIME)."""
    return max(1, math.ceil(PEER_MIN_TIME / max(first, 1e-7)))


def peer_time(fn, number):
    return timeit.Timer(fn).timeit(number) / number


def peer_error(answer, exact_file):
    """The peer's error against the exact answer the benchmark wrote."""
    with open(exact_file) as f:
        exact = [float(line) for line in f if line.strip()]
    got = [float(v) for v in _flat(answer)]
    worst = 0.0
    for g, e in zip(got, exact):
        if abs(e) >= 1e-30:
            worst = max(worst, abs(g - e) / abs(e))
    return worst


def _flat(answer):
    import numpy
    return numpy.asarray(answer, dtype=float).ravel()


def show(seconds):
    if seconds is None:
        return "-"
    for unit, f in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= f:
            return f"{seconds / f:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def reaches(kind, ours, theirs):
    if ours is None or theirs is None:
        return True
    if kind == "S":
        return theirs <= ours * (1 + S_SLACK) + S_FLOOR
    return theirs <= max(ERROR_SLACK * ours, ERROR_FLOOR)


class Quiet:
    """Keeps ODEPACK's warnings (written by Fortran straight to the file
    descriptors) out of the table; the peer's answer is judged by its
    error instead."""

    def __enter__(self):
        sys.stdout.flush()
        sys.stderr.flush()
        self.saved = [os.dup(1), os.dup(2)]
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 1)
        os.dup2(null, 2)
        os.close(null)

    def __exit__(self, *_):
        os.dup2(self.saved[0], 1)
        os.dup2(self.saved[1], 2)
        for fd in self.saved:
            os.close(fd)


def choose(setups, quality, kind, ours_quality, nested):
    """Runs each set-up once and times it; returns the label, callable,
    calls per timing and quality of the peer's set-up for this case.
    nested: each set-up does at least the work of the one before, so the
    first that reaches ours is the fastest that does."""
    tried = []
    for label, fn in setups.items():
        start = time.perf_counter()
        answer = fn()
        first = time.perf_counter() - start
        q = quality(answer)
        if first < SETUP_LIMIT:
            number = calls_for(fn, first)
            seconds = min(peer_time(fn, number) for _ in range(2))
        else:
            number, seconds = 1, first
        tried.append((seconds, label, fn, number, q))
        if nested and reaches(kind, ours_quality, q):
            break
    good = [t for t in tried if reaches(kind, ours_quality, t[4])]
    if good:
        best = min(good, key=lambda t: t[0])
        return best[1:], True
    # none reaches ours: the fastest that reaches the best any of them does
    # (by the same measure: an error at most twice the least, say)
    least = min(t[4] for t in tried)
    best = min((t for t in tried if reaches(kind, least, t[4])), key=lambda t: t[0])
    return best[1:], False


def show_quality(kind, value):
    return "-" if value is None else f"{kind} {value:.7g}" if kind == "S" else f"err {value:.1e}"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    wanted = re.compile(sys.argv[2]) if len(sys.argv) > 2 else None
    peers, objectives, nested = load_peers(pathlib.Path(__file__).resolve().parent)
    names = sorted(n for n in peers if not wanted or wanted.search(n))
    print(f"load average at the start: {' '.join(f'{v:.1f}' for v in os.getloadavg())} on {os.cpu_count()} cores")
    print(f"ours and the peer's alternate in {ROUNDS} rounds ({ROUNDS_SLOW} where ours takes over 1 s); medians")
    print(f"{'benchmark':<38} {'ours':>9} {'peer':>9} {'ratio':>6}  {'ours':<13} {'peer':<13} peer set-up")
    failed = False
    with tempfile.TemporaryDirectory() as exact_folder:
        for name in names:
            mine, counters = our_round(binary, name, exact_folder)
            if mine is None:
                print(f"{name:<38} {'missing' if not counters else 'failed':>9}", flush=True)
                failed = True
                continue
            exact_file = os.path.join(exact_folder, name.replace("/", "_") + ".txt")
            if name in objectives:
                kind, ours_q, objective = "S", counters.get("S"), objectives[name]

                def quality(answer, objective=objective):
                    return objective(answer)
            elif os.path.exists(exact_file):
                kind, ours_q = "err", counters.get("error")

                def quality(answer, exact_file=exact_file):
                    return peer_error(answer, exact_file)
            else:
                kind, ours_q = None, None

                def quality(answer):
                    return None
            with Quiet():
                (label, fn, number, peer_q), reached = choose(peers[name], quality, kind, ours_q, name in nested)
                first = peer_time(fn, number)
            mine_runs, theirs_runs = [mine], [first]
            rounds = ROUNDS_SLOW if mine > 1.0 else ROUNDS
            for _ in range(rounds - 1):
                seconds, _ = our_round(binary, name, exact_folder)
                mine_runs.append(seconds)
                with Quiet():
                    theirs_runs.append(peer_time(fn, number))
            ours_s, theirs_s = statistics.median(mine_runs), statistics.median(theirs_runs)
            note = ""
            if not reached:
                note = ("   the peer's best S is above ours: no speed ratio" if kind == "S"
                        else "   the peer's best error is above ours")
            print(f"{name:<38} {show(ours_s):>9} {show(theirs_s):>9} {theirs_s / ours_s:>6.2f}  "
                  f"{show_quality(kind, ours_q):<13} {show_quality(kind, peer_q):<13} {label}{note}", flush=True)
    print(f"load average at the end: {' '.join(f'{v:.1f}' for v in os.getloadavg())}", flush=True)
    # ODEPACK's Fortran output is flushed when the process ends
    Quiet().__enter__()
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
