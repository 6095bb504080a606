"""matplotlib writing the pictures bench/file_bench.cpp writes: a chart of 24
curves of 8000 points (first-order decays, x 0..100, y 0..1.1) as SVG
and as PDF, on a page of the chart window's size, into memory.
"""
import io

import numpy as np

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

_CURVES, _POINTS = 24, 8000
# The chart of the benchmark's chart window, in inches at 96 pixels to the inch.
_SIZE = (1180 / 96, 800 / 96)


def _figure():
    x = np.linspace(0.0, 100.0, _POINTS)
    fig, ax = plt.subplots(figsize=_SIZE, dpi=96)
    for s in range(1, _CURVES + 1):
        y = np.exp(-0.004 * s * x)
        ax.plot(x, y, linewidth=1)
    ax.set_xlim(0, 100)
    ax.set_ylim(0, 1.1)
    ax.set_xlabel("t")
    ax.set_ylabel("c")
    return fig


_FIG = _figure()


def _write(fmt):
    def run():
        buffer = io.BytesIO()
        _FIG.savefig(buffer, format=fmt)
        return buffer.getbuffer().nbytes

    return run


PEERS = {
    "BM_ChartPicture24x8000/0/real_time": _write("svg"),
    "BM_ChartPicture24x8000/1/real_time": _write("pdf"),
}

if __name__ == "__main__":
    for name, fn in PEERS.items():
        print(name, fn() // 1024, "KB")
