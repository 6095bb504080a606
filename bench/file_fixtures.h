#pragma once
// What the file and picture benchmarks share: the chart window in a bare MDI
// main window with file dialogs that answer with one path, the files of the
// sizes the benchmarks load (chart files, x-y files, protocols), a chart of
// 24 curves of 8000 points, and the longest stall of the event loop while a
// command runs.
#include "chart/ui/frm_vgraph2d.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/screen.h"
#include "platform/ui/window_registry.h"
#include "shared/workspace.h"

#include "offscreen_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace bench {

struct QuietMessages : plat::Messages {
    int shown = 0;
    std::string last;
    int msgBox(const std::string& text, int, const std::string&) override {
        ++shown;
        last = text;
        return plat::AnsNo;
    }
    void beep() override {}
};

/** Open and save dialogs that always choose `path`. */
struct OnePath : plat::FileDialogs {
    std::string path;
    std::optional<plat::FileChoice> saveFile(const plat::FileDialogRequest&) override { return choice(); }
    std::optional<plat::FileChoice> openFile(const plat::FileDialogRequest&) override { return choice(); }
    std::optional<plat::FileChoice> choice() const { return plat::FileChoice{path, "bench"}; }
};

/** Made first in a fixture, so that the application is there before any widget. */
struct App {
    App() { offscreenApp(); }
};

/** The chart window as the program shows it, in a main window of 1200 x 900. */
struct ChartWindow {
    App app;
    QMainWindow main;
    QMdiArea* mdi = new QMdiArea(&main);
    vel::Workspace ws;
    QuietMessages msg;
    plat::WindowRegistry registry;
    OnePath files;
    ChartContext ctx{ws, msg, registry, mdi, nullptr, 1280, 1024, {}, {}, &files};
    frmVGraph2D* window = nullptr;

    ChartWindow() {
        main.setCentralWidget(mdi);
        main.resize(1200, 900);
        main.show();
        ws.setScreenPlaces(plat::pixelsToTwipsX(1280), plat::pixelsToTwipsY(1024));
        ws.GraphLeftA = 0, ws.GraphTopA = 0, ws.GraphWidthA = 12000, ws.GraphHeightA = 9000;
        ws.Graf.xmin = 0, ws.Graf.xmax = 100, ws.Graf.ymin = 0, ws.Graf.ymax = 1;
        window = ShowChartWindow(ctx);
        QApplication::processEvents();
    }
    plat::Chart2D& chart() const { return *window->Chart2D1; }
};

/** `count` series of `points` points each in `group` of the chart, from x = 0
 *  to 100, point x of series s at `y(s, x)`, each drawn as `look` sets its
 *  style; the chart on axes of 0 to 100 and 0 to 1.1. */
inline void fillSeries(plat::Chart2D& ch, int group, int count, int points, const std::function<double(int, double)>& y,
                       const std::function<void(plat::SeriesStyle&, int)>& look) {
    ch.setRepaint(false);
    for (int s = 1; s <= count; ++s) {
        std::vector<double> xs(static_cast<std::size_t>(points)), ys(static_cast<std::size_t>(points));
        for (int i = 0; i < points; ++i) {
            xs[std::size_t(i)] = 100.0 * i / (points - 1);
            ys[std::size_t(i)] = y(s, xs[std::size_t(i)]);
        }
        plat::SeriesStyle st = ch.style(group, s);
        look(st, s);
        ch.setStyle(group, s, st);
        ch.setData(group, s, xs, ys);
        ch.setDisplay(group, s, plat::SeriesDisplay::Shown);
    }
    ch.setAxisRange(plat::ChartAxis::X, 0, 100);
    ch.setAxisRange(plat::ChartAxis::Y, 0, 1.1);
    ch.setRepaint(true);
    ch.replotNow();
}

/** `curves` curves of `points` points each, in the curve slots of the chart:
 *  first-order decays, as a model's courses are drawn. */
inline void fillCurves(plat::Chart2D& ch, int curves, int points) {
    fillSeries(
        ch, 1, curves, points, [](int s, double x) { return std::exp(-0.004 * s * x); },
        [](plat::SeriesStyle& st, int s) {
            st.pattern = plat::LinePattern::Solid;
            st.lineColor = QColor::fromHsv((s * 15) % 360, 255, 200);
        });
}

/** A chart file of about `megabytes` MB that the chart window takes: its 24
 *  curves (smooth courses) and 12 point sets (scattered measured points)
 *  sharing the points out, each point a line of two numbers of full length
 *  (on axes of 0 to 1E-28 and 0 to 1.1E-30, where numbers are long). */
inline void writeChartFile(const std::string& path, double megabytes) {
    ChartWindow w;
    plat::Chart2D& ch = w.chart();
    constexpr double kLineBytes = 2 * 21 + 3; // "5.123456789012345e-29 3.123456789012345e-31"
    const int perSeries = std::min(32768, int(megabytes * 1024 * 1024 / kLineBytes / 36));
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    ch.setRepaint(false);
    for (int g = 1; g <= 2; ++g)
        for (int s = 1; s <= (g == 1 ? 24 : 12); ++s) {
            std::vector<double> xs(static_cast<std::size_t>(perSeries)), ys(static_cast<std::size_t>(perSeries));
            for (int i = 0; i < perSeries; ++i) {
                const double t = (i + 0.5 * unit(rng)) / perSeries;
                xs[std::size_t(i)] = t * 1e-28;
                ys[std::size_t(i)] = (g == 1 ? std::exp(-0.2 * s * t) : unit(rng)) * 1e-30;
            }
            ch.setData(g, s, xs, ys);
            if (g == 1) ch.setDisplay(g, s, plat::SeriesDisplay::Shown);
        }
    ch.setAxisRange(plat::ChartAxis::X, 0, 1e-28);
    ch.setAxisRange(plat::ChartAxis::Y, 0, 1.1e-30);
    ch.setRepaint(true);
    QString error;
    if (!ch.saveFile(QString::fromStdString(path), &error)) qFatal("%s", qPrintable(error));
}

/** Where the longest stall went that longestStallMs has seen since it was
 *  last cleared: the GUI thread's own work, and the time it stood ready to run
 *  while the cores ran other threads (Linux; 0 elsewhere). The rest it waited
 *  for something (a lock, a thread, the disk). */
struct StallParts {
    double ms = 0, cpuMs = 0, queuedMs = 0;
};
inline StallParts& worstStall() {
    static StallParts worst;
    return worst;
}

/** The worst stall's parts as a row's counters beside stall_ms; clears them. */
inline void countStallParts(benchmark::State& state) {
    state.counters["stall_cpu_ms"] = worstStall().cpuMs;
    state.counters["stall_queued_ms"] = worstStall().queuedMs;
    worstStall() = {};
}

namespace detail {

/** The calling thread's clocks in ns: time, its CPU time and its time ready to run but not running. */
struct ThreadClocks {
    qint64 wall = 0, cpu = 0, queued = 0;
    static ThreadClocks now(const QElapsedTimer& clock) {
        ThreadClocks c;
        c.wall = clock.nsecsElapsed();
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        c.cpu = qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
#ifdef __linux__
        if (std::FILE* f = std::fopen("/proc/thread-self/schedstat", "r")) {
            long long run = 0, wait = 0;
            if (std::fscanf(f, "%lld %lld", &run, &wait) == 2) c.queued = wait;
            std::fclose(f);
        }
#endif
        return c;
    }
};

} // namespace detail

/** Runs `start` from the event loop, which then runs until `done()` holds,
 *  with a timer firing every millisecond: the longest time in ms between two
 *  of its ticks (the start and the end count as ticks). */
inline double longestStallMs(const std::function<void()>& start, const std::function<bool()>& done) {
    QElapsedTimer clock;
    detail::ThreadClocks last;
    qint64 longest = 0;
    bool started = false;
    const auto tickNow = [&] {
        const detail::ThreadClocks now = detail::ThreadClocks::now(clock);
        const qint64 gap = now.wall - last.wall;
        if (gap > longest) {
            longest = gap;
            if (double(gap) / 1e6 > worstStall().ms)
                worstStall() = {double(gap) / 1e6, double(now.cpu - last.cpu) / 1e6, double(now.queued - last.queued) / 1e6};
        }
        last = now;
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, tickNow);
    clock.start();
    last = detail::ThreadClocks::now(clock);
    tick.start();
    QTimer::singleShot(0, [&] {
        start();
        started = true;
    });
    while (!started || !done()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tick.stop();
    tickNow();
    return double(longest) / 1e6;
}

} // namespace bench
