#!/usr/bin/env python3
"""Runs VELORAN's benchmarks and their peers (scipy, matplotlib) in one run on
one machine and prints the ratio peer time / our time (above 1: we are faster).

Every module bench/peers/<topic>.py beside this file defines
    PEERS = {"BM_Name/arg": callable, ...}
where the key is a benchmark name as veloran_bench reports it and the callable
does the peer's work once, on the same data and to the same accuracy. The peer
is timed here (best median of several repeats); ours comes from
veloran_bench --benchmark_format=json.

Where accuracy matters a benchmark reports its achieved error (the counter
"error", see bench/exact_answers.h) and writes the exact answer into the
folder VELORAN_BENCH_EXACT names; the peer's callable returns its answer in
the same order, and its error is measured here against the same numbers:
the largest relative error of any value whose exact size is at least 1e-30.

    compare.py BENCH_BINARY [REGEX]
"""
import importlib.util
import json
import pathlib
import re
import statistics
import os
import subprocess
import sys
import tempfile
import timeit


def load_peers(folder):
    peers = {}
    for path in sorted(folder.glob("*.py")):
        if path.name == "compare.py":
            continue
        spec = importlib.util.spec_from_file_location(path.stem, path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        for name, fn in getattr(module, "PEERS", {}).items():
            peers[name] = fn
    return peers


def peer_seconds(fn):
    timer = timeit.Timer(fn)
    number, _ = timer.autorange()  # runs of at least 0.2 s
    runs = [t / number for t in timer.repeat(repeat=5, number=number)]
    return statistics.median(runs)


def our_seconds(binary, names, exact_folder):
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_filter=" + pattern,
                          "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True,
                         env=dict(os.environ, VELORAN_BENCH_EXACT=exact_folder)).stdout
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    result, errors = {}, {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            result[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
            if "error" in b:
                errors[b["run_name"]] = b["error"]
    return result, errors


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
    try:
        import numpy
        return numpy.asarray(answer, dtype=float).ravel()
    except ImportError:
        return answer


def show_error(e):
    return "-" if e is None else f"{e:.1e}"


def show(seconds):
    for unit, f in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= f:
            return f"{seconds / f:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    wanted = re.compile(sys.argv[2]) if len(sys.argv) > 2 else None
    peers = load_peers(pathlib.Path(__file__).resolve().parent)
    names = sorted(n for n in peers if not wanted or wanted.search(n))
    with tempfile.TemporaryDirectory() as exact_folder:
        ours, our_errors = our_seconds(binary, names, exact_folder)
        print(f"{'benchmark':<48} {'ours':>10} {'peer':>10} {'ratio':>7} {'our err':>9} {'peer err':>9}")
        for name in names:
            mine = ours.get(name)
            theirs = peer_seconds(peers[name])
            exact_file = os.path.join(exact_folder, name.replace("/", "_") + ".txt")
            error = peer_error(peers[name](), exact_file) if os.path.exists(exact_file) else None
            errors = f"{show_error(our_errors.get(name)):>9} {show_error(error):>9}"
            if mine is None:
                print(f"{name:<48} {'missing':>10} {show(theirs):>10} {'-':>7} {errors}")
            else:
                print(f"{name:<48} {show(mine):>10} {show(theirs):>10} {theirs / mine:>7.2f} {errors}")


if __name__ == "__main__":
    main()
