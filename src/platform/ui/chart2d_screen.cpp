#include "platform/ui/chart2d_screen.h"
#include "platform/ui/chart2d_vector_device.h"

#include "platform/thread_start.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QThread>

namespace plat {

namespace {

bool isGap(const QPointF& p) { return std::isnan(p.x()) || std::isnan(p.y()); }

// The pixel a coordinate lies in. Points far off the device are held at a
// distance that is still an int; the plot clips them anyway.
int pixelOf(double v) { return int(std::floor(std::clamp(v, -1e9, 1e9))); }

} // namespace

QVector<QLine> screenSegments(const QVector<QPointF>& line) {
    QVector<QLine> segments;
    segments.reserve(line.size());
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF &a = line[i - 1], &b = line[i];
        if (isGap(a) || isGap(b)) continue;
        segments.append(QLine(pixelOf(a.x()), pixelOf(a.y()), pixelOf(b.x()), pixelOf(b.y())));
    }
    return segments;
}

QVector<QPointF> screenPolyline(const QVector<QPointF>& line) {
    const int n = int(line.size());
    QVector<QPointF> out;
    out.reserve(std::min(n, 4096));
    int i = 0;
    while (i < n) {
        if (isGap(line[i])) {
            out.append(line[i++]);
            continue;
        }
        // The run of points drawn in the column of point i.
        const int column = pixelOf(line[i].x());
        int end = i + 1, low = i, high = i;
        while (end < n && !isGap(line[end]) && pixelOf(line[end].x()) == column) {
            if (line[end].y() < line[low].y()) low = end;
            if (line[end].y() > line[high].y()) high = end;
            ++end;
        }
        const int last = end - 1;
        int kept[4] = {i, std::min(low, high), std::max(low, high), last};
        int previous = -1;
        for (int k : kept) {
            if (k == previous) continue;
            out.append(line[k]);
            previous = k;
        }
        i = end;
    }
    return out;
}

// Vector painters (pictures, prints) scale the drawing, so a pixel of the chart
// is no pixel of theirs: they get the polyline of every point. On a screen a
// solid opaque line is drawn as its segments: a dashed line's dashes run along
// its length, and a line seen through is darker where its segments overlap,
// which the points left out would change; both keep the polyline.
bool ScreenCurve::segmentPen() const { return mPen.style() == Qt::SolidLine && mPen.color().alpha() == 255; }

bool ScreenCurve::drawnBySegments(const QCPPainter* painter) const {
    return !painter->modes().testFlag(QCPPainter::pmVectorized) && segmentPen();
}

bool ScreenCurve::thinned(const QCPPainter* painter) const {
    return !everyPoint_ && !painter->modes().testFlag(QCPPainter::pmVectorized);
}

double ScreenAxis::pixel(double v) const {
    const double size = upper - lower;
    if (horizontal) {
        if (!logarithmic) return (reversed ? upper - v : v - lower) / size * width + left;
        if (v >= 0 && upper < 0) return reversed ? left - 200 : left + width - 1 + 200;
        if (v <= 0 && upper >= 0) return reversed ? left + width - 1 + 200 : left - 200;
        return std::log(reversed ? upper / v : v / lower) / std::log(upper / lower) * width + left;
    }
    const int top = bottom - height + 1;
    if (!logarithmic) return bottom - (reversed ? upper - v : v - lower) / size * height;
    if (v >= 0 && upper < 0) return reversed ? bottom + 200 : top - 200;
    if (v <= 0 && upper >= 0) return reversed ? top - 200 : bottom + 200;
    return bottom - std::log(reversed ? upper / v : v / lower) / std::log(upper / lower) * height;
}

namespace {

ScreenAxis screenAxis(const QCPAxis& a) {
    ScreenAxis s;
    s.horizontal = a.orientation() == Qt::Horizontal;
    s.logarithmic = a.scaleType() == QCPAxis::stLogarithmic;
    s.reversed = a.rangeReversed();
    s.lower = a.range().lower;
    s.upper = a.range().upper;
    const QRect r = a.axisRect()->rect();
    s.left = r.left(), s.bottom = r.bottom(), s.width = r.width(), s.height = r.height();
    return s;
}

} // namespace

// The line is cut a pen's width and two pixels outside the plot: what lies
// beyond is clipped away by the painter all the same, and a point far off
// would reach pixel places no painter draws exactly.
ScreenShape screenShape(const QCPCurveDataContainer& points, const ScreenLook& look) {
    ScreenShape shape;
    const QPointF gap(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
    auto pixelOf = [&look](const QCPCurveData& d) {
        const double k = look.key.pixel(d.key), v = look.value.pixel(d.value);
        return look.key.horizontal ? QPointF(k, v) : QPointF(v, k);
    };
    if (look.line) {
        const double m = look.penWidth + 2;
        const QRectF reach = look.plot.adjusted(-m, -m, m, m);
        QVector<QPointF> cut;
        cut.reserve(points.size());
        bool previous = false; // a point before this one
        QPointF last;
        for (auto d = points.constBegin(); d != points.constEnd(); ++d) {
            const QPointF p = pixelOf(*d);
            if (isGap(p)) {
                if (previous) cut.append(gap);
                previous = false;
                continue;
            }
            if (!previous) {
                previous = true;
                last = p;
                if (reach.contains(p)) cut.append(p);
                continue;
            }
            QPointF a = last, b = p;
            last = p;
            if (!clipSegment(a, b, reach)) continue;
            if (cut.isEmpty() || cut.back() != a) {
                if (!cut.isEmpty() && !isGap(cut.back())) cut.append(gap);
                cut.append(a);
            }
            cut.append(b);
        }
        shape.line = look.thinned ? screenPolyline(cut) : std::move(cut);
    }
    if (look.symbolSize > 0) {
        const double m = look.symbolSize;
        const QRectF reach = look.plot.adjusted(-m, -m, m, m);
        for (auto d = points.constBegin(); d != points.constEnd(); ++d) {
            const QPointF p = pixelOf(*d);
            if (!isGap(p) && reach.contains(p)) shape.symbols.append(p);
        }
    }
    return shape;
}

ScreenLook ScreenCurve::look() const {
    ScreenLook l;
    l.key = screenAxis(*keyAxis());
    l.value = screenAxis(*valueAxis());
    l.plot = keyAxis()->axisRect()->rect();
    l.penWidth = mPen.widthF();
    l.line = mLineStyle != lsNone;
    l.thinned = !everyPoint_ && segmentPen();
    l.symbolSize = mScatterStyle.isNone() ? 0 : std::max(1.0, mScatterStyle.size());
    return l;
}

bool ScreenCurve::preparedApart() const { return mDataContainer->size() >= 2000; }

void ScreenCurve::drawSegments(QCPPainter* painter, const QVector<QPointF>& points) const {
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) return;
    applyDefaultAntialiasingHint(painter);
    painter->drawLines(screenSegments(points));
}

namespace {

// The threads that work out screen lines beside the GUI thread: all started
// at the first redraw that needs them and kept for the program's life, so that
// a redraw starts none (a thread started inside a redraw waits for a busy core
// to start). Where the system starts fewer, the GUI thread does more itself.
// Work beside the event loop runs below the GUI thread's priority (on a busy
// machine the window's own drawing goes first); work the GUI thread waits for
// runs at its priority, on threads of its own (a low one would hold the GUI
// thread up the more, the busier the machine).
class ScreenWorkers {
public:
    /** The threads for work beside the event loop. */
    static ScreenWorkers& instance() {
        static ScreenWorkers workers(true);
        return workers;
    }
    /** The threads for work the GUI thread waits for. */
    static ScreenWorkers& waited() {
        static ScreenWorkers workers(false);
        return workers;
    }
    /** The threads for work the calling thread waits for: at its priority. */
    static ScreenWorkers& waitedHere() {
        const QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread() ? waited() : instance();
    }
    int count() const { return int(threads_.size()); }
    void hold(bool held) {
        {
            std::lock_guard<std::mutex> lock(lock_);
            held_ = held;
        }
        wake_.notify_all();
    }
    /** `job` runs on the first worker free. */
    void post(std::function<void()> job) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    explicit ScreenWorkers(bool beside) {
        const int wanted = std::max(0, QThread::idealThreadCount() - 1);
        try {
            for (int i = 0; i < wanted; ++i) threads_.emplace_back([this, beside] { serve(beside); });
        } catch (const std::system_error&) {
            // the threads started serve; the GUI thread takes the rest
        }
    }
    ~ScreenWorkers() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            ending_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    void serve(bool beside) {
        if (beside) runBelowTheWindows();
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> hold(lock_);
                wake_.wait(hold, [this] { return ending_ || (!held_ && !jobs_.empty()); });
                if (jobs_.empty()) return; // ending
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool ending_ = false;
    bool held_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

namespace {

// Work handed back to the GUI thread goes through an object of its own that is
// never deleted: the plot may be gone (and is asked for only there). Made at
// the first redraw, on the GUI thread.
QObject* handback() {
    static QObject* const object = new QObject;
    return object;
}

bool workedApart = true;

} // namespace

void workCurvesApart(bool on) { workedApart = on; }

// The painter a run's lines go to: a picture drawn for the same device, clip
// and hints lights the same pixels as the painter would.
struct ScreenCurve::Canvas {
    QSize device;    // its pixels
    qreal ratio = 1; // device pixels to a chart pixel
    QRect clip;      // in chart pixels
    QPainter::RenderHints hints;
    QRect plot, viewport; // the plot's layout it was found at
    bool operator==(const Canvas&) const = default;

    /** The canvas of `painter`, when a picture can stand for what it draws:
     *  solid lines without smoothing light whole pixels in their pen's colour,
     *  so lines drawn over each other into a picture, copied over the plot,
     *  leave what they leave drawn there one by one. None where a clip of
     *  another shape, a transformation or a composition would make the copy differ. */
    static std::shared_ptr<const Canvas> of(const QPainter* painter, const QCPAxisRect& rect) {
        if (!painter->worldTransform().isIdentity() || !painter->hasClipping() ||
            painter->testRenderHint(QPainter::Antialiasing) || painter->opacity() != 1 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->clipRegion().rectCount() != 1)
            return nullptr;
        const QPaintDevice* device = painter->device();
        return std::make_shared<const Canvas>(Canvas{QSize(device->width(), device->height()), device->devicePixelRatio(),
                                                     painter->clipBoundingRect().toAlignedRect(), painter->renderHints(),
                                                     rect.rect(), rect.parentPlot()->viewport()});
    }
    /** The same canvas after the plot's layout moved to `rect` (a redraw draws after its work is given out). */
    Canvas movedTo(const QCPAxisRect& rect) const {
        Canvas c = *this;
        c.plot = rect.rect();
        c.viewport = rect.parentPlot()->viewport();
        c.clip = QRect(clip.topLeft() + c.plot.topLeft() - plot.topLeft(), clip.size() + c.plot.size() - plot.size());
        c.device = device + (c.viewport.size() - viewport.size()) * ratio;
        return c;
    }
};

namespace {

/** Whether two symbol styles draw the same symbols. */
bool sameSymbols(const QCPScatterStyle& a, const QCPScatterStyle& b) {
    return a.shape() == b.shape() && a.size() == b.size() && a.isPenDefined() == b.isPenDefined() && a.pen() == b.pen() &&
           a.brush() == b.brush();
}

} // namespace

// The lines and symbols of a run drawn over each other, in its order, into a
// picture of the device's pixels: what the run's curves draw on the canvas one by one.
struct ScreenCurve::RunPicture {
    struct Member {
        const ScreenCurve* curve;
        QPen pen;
        bool line;               // it draws its line
        QCPScatterStyle symbols; // none where it draws none
        std::shared_ptr<const Shown> shape;
        /** Whether it is drawn the same way (of whatever shape). */
        bool looksAs(const Member& o) const {
            return curve == o.curve && pen == o.pen && line == o.line && sameSymbols(symbols, o.symbols);
        }
    };
    std::vector<Member> members;
    Canvas canvas;
    QImage image;
    unsigned order = 0; // later work replaces earlier

    /** Whether it is drawn of the same lines, symbols and canvas. */
    bool sameAs(const RunPicture& o) const {
        if (members.size() != o.members.size() || !(canvas == o.canvas)) return false;
        for (std::size_t i = 0; i < members.size(); ++i)
            if (!members[i].looksAs(o.members[i]) || members[i].shape != o.members[i].shape) return false;
        return true;
    }
    void paint();
};

// The curves of one redraw and how far their work is: shared with the
// workers, so that one that starts only after the work is done finds nothing
// left, and one that ends it after the chart is gone touches no curve. The
// pictures of the runs whose lines are then all there are drawn by the worker
// that finishes the last curve, and handed back with them.
struct ScreenBatch {
    struct Item {
        QPointer<ScreenCurve> curve;
        QSharedPointer<QCPCurveDataContainer> points;
        ScreenLook look;
        unsigned order;
        std::shared_ptr<const ScreenCurve::Shown> made;
    };
    struct Picture {
        QPointer<ScreenCurve> head;
        std::shared_ptr<ScreenCurve::RunPicture> picture;
        std::vector<int> itemOf; // of each curve, the item its shape comes from (-1: worked out before)
    };
    std::vector<Item> items;
    std::vector<Picture> pictures;
    std::atomic<std::size_t> next{0};
    std::size_t finished = 0; // under `lock`
    std::mutex lock;
    std::condition_variable allFinished;
    std::function<void()> ended; // run by the thread that finishes the last item

    /** Works out items until none is left to begin. */
    void work() {
        const std::size_t n = items.size();
        for (std::size_t i; (i = next.fetch_add(1)) < n;) {
            Item& item = items[i];
            item.made = std::make_shared<const ScreenCurve::Shown>(
                ScreenCurve::Shown{item.points, item.look, screenShape(*item.points, item.look), item.order});
            std::unique_lock<std::mutex> hold(lock);
            if (++finished < n) continue;
            allFinished.notify_all();
            hold.unlock();
            paint();
            handOver();
        }
    }
    /** Hands what the workers made to the GUI thread (`ended`). The queued call
     *  that carries it is ordered by Qt's event queue, which a thread sanitizer
     *  cannot see (Qt is not built for it); the lock taken here and in
     *  takeOver() shows it the same order. */
    void handOver() {
        { std::lock_guard<std::mutex> shown(lock); }
        if (ended) ended();
    }
    /** On the GUI thread, before it reads what was handed over. */
    void takeOver() { std::lock_guard<std::mutex> shown(lock); }
    void paint() {
        for (Picture& p : pictures) {
            for (std::size_t i = 0; i < p.itemOf.size(); ++i)
                if (p.itemOf[i] >= 0) p.picture->members[i].shape = items[std::size_t(p.itemOf[i])].made;
            p.picture->paint();
        }
    }
    /** Gives each curve still there its shape and each run its picture, unless a later one came first. */
    void install() {
        for (Item& item : items) {
            if (!item.curve) continue;
            ScreenCurve& c = *item.curve;
            if (!c.shown_ || c.shown_->order < item.order) c.shown_ = item.made;
        }
        for (Picture& p : pictures) {
            if (!p.head) continue;
            p.head->picturing_ = false;
            if (!p.head->picture_ || p.head->picture_->order < p.picture->order) p.head->picture_ = p.picture;
        }
    }
};

// The runs of a plot's layers, found before each redraw.
struct LineRuns {
    static void find(QCustomPlot& plot, ScreenWait wait, const std::function<void()>& ready) {
        for (int i = 0; i < plot.plottableCount(); ++i)
            if (auto* c = dynamic_cast<ScreenCurve*>(plot.plottable(i))) {
                c->runHead_ = nullptr;
                c->run_.clear();
                c->copied_ = false;
                c->waits_ = wait == ScreenWait::Finished;
                c->ready_ = ready;
            }
        for (int l = 0; l < plot.layerCount(); ++l) {
            ScreenCurve* head = nullptr;
            for (QCPLayerable* item : plot.layer(l)->children()) {
                if (!item->realVisibility()) continue; // draws nothing
                auto* c = dynamic_cast<ScreenCurve*>(item);
                if (!c || !c->drawnApart()) {
                    head = nullptr;
                    continue;
                }
                if (!head) head = c;
                c->runHead_ = head;
                head->run_.push_back(c);
            }
        }
    }
    /** How the curves of the run of `head` are drawn now, each with its shape
     *  worked out last; none where a curve of it is gone. */
    static std::optional<std::vector<ScreenCurve::RunPicture::Member>> members(const ScreenCurve& head) {
        std::vector<ScreenCurve::RunPicture::Member> m;
        for (const QPointer<ScreenCurve>& c : head.run_) {
            if (!c) return std::nullopt;
            m.push_back({c.data(), c->mPen, c->mLineStyle != ScreenCurve::lsNone,
                         c->mScatterStyle.isNone() ? QCPScatterStyle() : c->mScatterStyle, c->shown_});
        }
        return m;
    }
    /** The picture the run of `head` needs on `canvas`, its lines taken from
     *  `items` where they are worked out there; none while a line of it is on
     *  its way elsewhere. */
    static std::optional<ScreenBatch::Picture> wanted(ScreenCurve& head, const ScreenCurve::Canvas& canvas,
                                                       const std::vector<ScreenBatch::Item>& items = {}) {
        std::optional<std::vector<ScreenCurve::RunPicture::Member>> now = members(head);
        if (!now) return std::nullopt;
        ScreenBatch::Picture p{&head, std::make_shared<ScreenCurve::RunPicture>(), {}};
        p.picture->members = std::move(*now);
        for (std::size_t i = 0; i < head.run_.size(); ++i) {
            const ScreenCurve& c = *head.run_[i];
            const auto item = std::find_if(items.begin(), items.end(), [&c](const ScreenBatch::Item& it) { return it.curve == &c; });
            if (item == items.end() && ((!head.waits_ && c.working_) || !c.shown_)) return std::nullopt;
            if (item != items.end()) p.picture->members[i].shape = nullptr; // worked out with it
            p.itemOf.push_back(item == items.end() ? -1 : int(item - items.begin()));
        }
        p.picture->canvas = canvas;
        return p;
    }
    /** The pictures of the runs of `plot` that are not those of its lines now,
     *  with the lines of `items` (a redraw that does not wait). */
    static std::vector<ScreenBatch::Picture> needed(QCustomPlot& plot, const std::vector<ScreenBatch::Item>& items) {
        std::vector<ScreenBatch::Picture> pictures;
        for (int i = 0; i < plot.plottableCount(); ++i) {
            auto* head = dynamic_cast<ScreenCurve*>(plot.plottable(i));
            if (!head || head->runHead_ != head || head->picturing_ || !head->canvas_) continue;
            std::optional<ScreenBatch::Picture> want =
                wanted(*head, head->canvas_->movedTo(*head->keyAxis()->axisRect()), items);
            if (!want) continue;
            const bool fromItems = std::any_of(want->itemOf.begin(), want->itemOf.end(), [](int i) { return i >= 0; });
            if (!fromItems && head->picture_ && head->picture_->sameAs(*want->picture)) continue;
            want->picture->order = ++head->pictureOrdered_;
            head->picturing_ = true;
            pictures.push_back(std::move(*want));
        }
        return pictures;
    }
};

bool ScreenCurve::drawnApart() const {
    const bool line = mLineStyle != lsNone, symbols = !mScatterStyle.isNone();
    return workedApart && !selected() && brush().style() == Qt::NoBrush && preparedApart() && !everyPoint_ &&
           (line || symbols) && (!line || segmentPen()) && (!symbols || stampedSymbols());
}

bool ScreenCurve::stampedSymbols() const {
    const QCPScatterStyle& style = mScatterStyle;
    const bool smoothed = !mParentPlot->notAntialiasedElements().testFlag(QCP::aeScatters) &&
                          (mParentPlot->antialiasedElements().testFlag(QCP::aeScatters) || mAntialiasedScatters);
    return !smoothed && style.pen().color().alpha() == 255 &&
           (style.brush().style() == Qt::NoBrush || style.brush().color().alpha() == 255) &&
           style.shape() != QCPScatterStyle::ssCustom && style.shape() != QCPScatterStyle::ssPixmap;
}

bool ScreenCurve::runPictureFits() {
    if (!canvas_) return false;
    const RunPicture* p = picture_.get();
    // The last finished picture fits where it is of the curves as they are drawn now.
    const std::optional<std::vector<RunPicture::Member>> now = LineRuns::members(*this);
    bool fits = p && now && p->members.size() == now->size() && p->canvas.ratio == canvas_->ratio &&
                p->canvas.hints == canvas_->hints;
    for (std::size_t i = 0; fits && i < p->members.size(); ++i) fits = p->members[i].looksAs((*now)[i]);
    // A redraw that waits shows the lines of this redraw, drawn here if need be.
    std::optional<ScreenBatch::Picture> want = LineRuns::wanted(*this, *canvas_);
    const bool current = fits && want && p->sameAs(*want->picture);
    if (waits_ && !current && want) {
        want->picture->order = ++pictureOrdered_;
        want->picture->paint();
        picture_ = want->picture;
        return true;
    }
    if (waits_) return current;
    // One that does not wait shows the last finished picture of the same
    // curves, and asks for a redraw where a newer one can be worked out.
    if (!current && want && !picturing_ && ready_ && ScreenWorkers::instance().count() > 0)
        QMetaObject::invokeMethod(handback(), ready_, Qt::QueuedConnection);
    return fits;
}

void ScreenCurve::drawShown(QCPPainter* painter, const Shown& shown) {
    if (runHead_.data() == this) {
        copied_ = runPictureFits();
        if (copied_) {
            const qreal ratio = picture_->canvas.ratio;
            painter->save();
            painter->setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio)); // device pixels
            painter->drawImage(QPoint(0, 0), picture_->image);
            painter->restore();
        }
    }
    if (runHead_ && runHead_->copied_) return;
    if (mLineStyle != lsNone && shown.look.line) {
        painter->setPen(mPen);
        painter->setBrush(Qt::NoBrush);
        drawCurveLine(painter, shown.shape.line);
    }
    if (!mScatterStyle.isNone()) drawScatterPlot(painter, shown.shape.symbols, mScatterStyle);
}

void prepareScreenLines(QCustomPlot& plot, ScreenWait wait, const std::function<void()>& ready) {
    handback();
    LineRuns::find(plot, wait, ready);
    auto batch = std::make_shared<ScreenBatch>();
    std::vector<ScreenBatch::Item>& items = batch->items;
    for (int i = 0; i < plot.plottableCount(); ++i) {
        auto* c = dynamic_cast<ScreenCurve*>(plot.plottable(i));
        // what draw() below takes from here; a small curve costs too little
        if (!c || !c->realVisibility() || c->selected() || c->brush().style() != Qt::NoBrush || !c->preparedApart())
            continue;
        const ScreenLook look = c->look();
        if (c->shown_ && c->shown_->points == c->data() && c->shown_->look == look) continue;
        if (wait == ScreenWait::Never && c->working_) continue; // its end asks for the next
        items.push_back({c, c->data(), look, ++c->ordered_, {}});
    }
    ScreenWorkers& workers = ScreenWorkers::instance();
    // A redraw that waits draws the pictures it needs itself; one that does
    // not has them worked out with the lines they need.
    if (wait == ScreenWait::Never && workers.count() > 0) batch->pictures = LineRuns::needed(plot, items);
    if (items.empty() && batch->pictures.empty()) return;
    if (wait == ScreenWait::Never && workers.count() > 0) { // without threads the GUI thread works them out
        // One hand-back for all: the chart draws again once, when the last is done.
        for (ScreenBatch::Item& item : items) item.curve->working_ = true;
        batch->ended = [batch = std::weak_ptr<ScreenBatch>(batch), plotThere = QPointer<QCustomPlot>(&plot), ready] {
            QMetaObject::invokeMethod(handback(), [batch = batch.lock(), plotThere, ready] {
                if (!plotThere) return;
                batch->takeOver();
                for (ScreenBatch::Item& item : batch->items)
                    if (item.curve) item.curve->working_ = false;
                batch->install();
                if (ready) ready();
            }, Qt::QueuedConnection);
        };
        if (items.empty()) {
            workers.post([batch] {
                batch->paint();
                batch->handOver();
            });
            return;
        }
        const int jobs = std::min(int(items.size()), workers.count());
        for (int t = 0; t < jobs; ++t) workers.post([batch] { batch->work(); });
        return;
    }
    // The GUI thread takes items too, and waits only for those that a worker has begun.
    ScreenWorkers& helping = ScreenWorkers::waited();
    const int helpers = std::min(int(items.size()) - 1, helping.count());
    for (int t = 0; t < helpers; ++t) helping.post([batch] { batch->work(); });
    batch->work();
    {
        std::unique_lock<std::mutex> hold(batch->lock);
        batch->allFinished.wait(hold, [&] { return batch->finished == items.size(); });
    }
    batch->install();
}

namespace {

// `job` for each of 0 .. n-1, taken by this thread and by workers at its
// priority (below the GUI thread's where this is one beside the event loop);
// returns when all are done. A thread that starts only after
// that finds nothing left. The threads touch nothing on this thread's stack:
// the job and what it works on are their own.
void sideBySide(std::size_t n, std::function<void(std::size_t)> job) {
    struct Shared {
        std::atomic<std::size_t> next{0};
        std::size_t finished = 0; // under `lock`
        std::mutex lock;
        std::condition_variable allFinished;
        std::function<void(std::size_t)> job;
    };
    auto shared = std::make_shared<Shared>();
    shared->job = std::move(job);
    auto work = [shared, n] {
        for (std::size_t i; (i = shared->next.fetch_add(1)) < n;) {
            shared->job(i);
            std::lock_guard<std::mutex> hold(shared->lock);
            if (++shared->finished == n) shared->allFinished.notify_all();
        }
    };
    ScreenWorkers& workers = ScreenWorkers::waitedHere();
    for (int t = 0; t < std::min(int(n) - 1, workers.count()); ++t) workers.post(work);
    work();
    std::unique_lock<std::mutex> hold(shared->lock);
    shared->allFinished.wait(hold, [&] { return shared->finished == n; });
}

} // namespace

namespace {

std::mutex curveWorkHookLock;
std::function<void()> curveWorkHook; // under curveWorkHookLock

void curveWorkBegins() {
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> hold(curveWorkHookLock);
        hook = curveWorkHook;
    }
    if (hook) hook();
}

} // namespace

void onVectorCurveWork(std::function<void()> hook) {
    std::lock_guard<std::mutex> hold(curveWorkHookLock);
    curveWorkHook = std::move(hook);
}

void ScreenCurve::drawSymbols(VectorDrawing& drawing) const {
    curveWorkBegins();
    QVector<QPointF> places;
    getScatters(&places, QCPDataRange(0, mDataContainer->size()), mScatterStyle.size());
    QCPPainter painter;
    if (!painter.begin(drawing.device())) return;
    painter.setModes(QCPPainter::pmVectorized | QCPPainter::pmNoCaching | QCPPainter::pmNonCosmetic);
    drawScatterPlot(&painter, places, mScatterStyle);
    painter.end();
}

void ScreenCurve::workOutLine(LaterLine& line) const {
    curveWorkBegins();
    getCurveLines(&line.points, QCPDataRange(0, mDataContainer->size()), mPen.widthF());
    // where the plot's polyline breaks the line: a gap, or a point no painter draws
    const QVector<QPointF>& points = line.points;
    for (int i = 0; i < int(points.size()); ++i)
        if (std::isnan(points[i].x()) || std::isnan(points[i].y()) || std::isinf(points[i].y())) line.breaks.push_back(i);
}

// The calls the plot makes for a line on a vector painter, without its look at
// every point on the GUI thread (the breaks were found where the line was
// worked out) and, on a picture's drawing, without a copy of its points.
void ScreenCurve::drawVectorLine(QCPPainter* painter, const LaterLine& line) const {
    if (painter->pen().style() == Qt::NoPen || painter->pen().color().alpha() == 0) return;
    applyDefaultAntialiasingHint(painter);
    int start = 0;
    for (const int at : line.breaks) {
        VectorDrawing::drawPolyline(painter, line.points, start, at - start);
        start = at + 1;
    }
    VectorDrawing::drawPolyline(painter, line.points, start, int(line.points.size()) - start);
}

namespace {

/** A plot that never draws, deleted on the GUI thread that made it, from whichever thread lets it go last. */
std::shared_ptr<QCustomPlot> plotOfItsOwn() {
    auto* plot = new QCustomPlot;
    QCoreApplication::removePostedEvents(plot, QEvent::MetaCall); // the first redraw it asks for
    plot->setAutoAddPlottableToLegend(false);
    return std::shared_ptr<QCustomPlot>(plot, [](QCustomPlot* p) {
        if (QThread::currentThread() == p->thread()) delete p;
        else QMetaObject::invokeMethod(handback(), [p] { delete p; }, Qt::QueuedConnection);
    });
}

/** The axis of `copy` in the place of `a`, scaled as `a` is now. */
QCPAxis* sameAxis(QCustomPlot& copy, const QCPAxis& a) {
    QCPAxis* twin = copy.axisRect()->axis(a.axisType());
    twin->setScaleType(a.scaleType());
    twin->setRangeReversed(a.rangeReversed());
    twin->setRange(a.range());
    return twin;
}

} // namespace

// Each line and each curve's symbols are worked out as the plot works them
// out, by a curve of the same points, pen and symbols on a plot of its own
// whose axes and axis rectangle are the chart's as they are now: the plot
// places points by nothing else. That plot never draws and no one else
// touches it, so any thread may read it.
std::function<void(const std::function<void(const LaterLine&)>& worked)> vectorCurvesLater(QCustomPlot& plot) {
    handback();
    std::shared_ptr<QCustomPlot> copy;
    const QCPAxisRect* placed = nullptr;
    struct Job {
        const ScreenCurve* curve;
        std::shared_ptr<LaterLine> line;         // none where it draws none
        std::shared_ptr<VectorDrawing> symbols; // likewise
    };
    std::vector<Job> jobs;
    for (int i = 0; i < plot.plottableCount(); ++i) {
        auto* c = dynamic_cast<ScreenCurve*>(plot.plottable(i));
        if (!c) continue;
        c->later_.reset();
        // those that draw() takes them from
        if (!workedApart || !c->realVisibility() || c->selected() || c->brush().style() != Qt::NoBrush ||
            !c->preparedApart() || (c->lineStyle() == QCPCurve::lsNone && c->scatterStyle().isNone()))
            continue;
        const QCPAxisRect* rect = c->keyAxis()->axisRect();
        if (placed && rect != placed) continue; // worked out as it is drawn
        if (!copy) {
            copy = plotOfItsOwn();
            QCPAxisRect* own = copy->axisRect();
            own->setAutoMargins(QCP::msNone);
            own->setMargins(QMargins());
            own->setOuterRect(rect->rect());
            placed = rect;
        }
        auto* twin = new ScreenCurve(sameAxis(*copy, *c->keyAxis()), sameAxis(*copy, *c->valueAxis()));
        twin->setData(c->data());
        twin->setPen(c->pen());
        twin->setLineStyle(c->lineStyle());
        twin->setScatterStyle(c->scatterStyle());
        Job job{twin, nullptr, nullptr};
        if (c->lineStyle() != QCPCurve::lsNone) job.line = std::make_shared<LaterLine>();
        if (!c->scatterStyle().isNone())
            job.symbols = std::make_shared<VectorDrawing>(plot.viewport().size(), VectorDrawing::layoutDpi());
        c->later_ = std::make_unique<ScreenCurve::Later>(ScreenCurve::Later{c->data(), c->look(), job.line, job.symbols});
        jobs.push_back(std::move(job));
    }
    if (jobs.empty()) return {};
    return [copy = std::move(copy), jobs = std::move(jobs)](const std::function<void(const LaterLine&)>& worked) {
        sideBySide(jobs.size(), [jobs, worked](std::size_t i) {
            if (jobs[i].line) {
                jobs[i].curve->workOutLine(*jobs[i].line);
                if (worked) worked(*jobs[i].line);
            }
            if (jobs[i].symbols) jobs[i].curve->drawSymbols(*jobs[i].symbols);
        });
    };
}

void holdScreenWork(bool held) {
    ScreenWorkers::instance().hold(held);
    ScreenWorkers::waited().hold(held);
}

bool screenLinesPending(QCustomPlot& plot) {
    for (int i = 0; i < plot.plottableCount(); ++i)
        if (auto* c = dynamic_cast<const ScreenCurve*>(plot.plottable(i)); c && (c->working_ || c->picturing_)) return true;
    return false;
}

ApartLines screenLinesCopied(QCustomPlot& plot) {
    ApartLines a;
    for (int i = 0; i < plot.plottableCount(); ++i)
        if (auto* c = dynamic_cast<const ScreenCurve*>(plot.plottable(i)); c && c->runHead_) {
            ++a.curves;
            a.copied += c->runHead_->copied_;
        }
    return a;
}

// As the plot draws a curve, less the work a chart never needs: the chart
// selects nothing and fills no curve, so a set of symbols without a line
// needs no line's points (the plot computes them for the fill all the same).
void ScreenCurve::draw(QCPPainter* painter) {
    // Within the plot's frame: the layer clips its plottables to the plot
    // rectangle shifted a pixel up, which lets a line leaving the top paint
    // the row above the frame.
    painter->setClipRect(clipRect(), Qt::IntersectClip);
    // The canvas each redraw finds, also before a curve has points: the next
    // redraw's pictures are drawn for it.
    if (!painter->modes().testFlag(QCPPainter::pmVectorized) && keyAxis())
        canvas_ = Canvas::of(painter, *keyAxis()->axisRect());
    if (selected() || brush().style() != Qt::NoBrush) {
        QCPCurve::draw(painter);
        return;
    }
    if (mDataContainer->isEmpty()) return;
    if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
        // pictures and prints: every point, as the plot works them out; a
        // picture's line and symbols of many points are worked out after it
        // is taken down
        std::unique_ptr<Later> later = std::move(later_);
        if (mLineStyle != lsNone) {
            painter->setPen(mPen);
            painter->setBrush(Qt::NoBrush);
            bool drawnLater = false;
            if (later && later->points == mDataContainer && later->look == look()) {
                drawnLater = true; // where its pen draws nothing, as drawVectorLine()
                if (painter->pen().style() != Qt::NoPen && painter->pen().color().alpha() != 0) {
                    applyDefaultAntialiasingHint(painter);
                    drawnLater = VectorDrawing::drawLater(painter, later->line);
                }
            }
            if (!drawnLater) {
                LaterLine line;
                workOutLine(line);
                // the plot's own drawing where the curves are not worked out apart (to compare the two)
                if (workedApart) drawVectorLine(painter, line);
                else drawCurveLine(painter, line.points);
            }
        }
        if (!mScatterStyle.isNone()) {
            // in the state the plot draws them in
            applyScattersAntialiasingHint(painter);
            mScatterStyle.applyTo(painter, mPen);
            if (!(later && later->symbols && later->points == mDataContainer && later->look == look() &&
                  VectorDrawing::drawLater(painter, later->symbols))) {
                curveWorkBegins();
                QVector<QPointF> places;
                getScatters(&places, QCPDataRange(0, mDataContainer->size()), mScatterStyle.size());
                drawScatterPlot(painter, places, mScatterStyle);
            }
        }
        return;
    }
    // A curve of many points draws the shape prepared before the redraw (or
    // the last one finished); a small one is worked out here.
    std::shared_ptr<const Shown> own;
    if (!preparedApart()) {
        const ScreenLook now = look();
        own = std::make_shared<Shown>(Shown{mDataContainer, now, screenShape(*mDataContainer, now), 0});
    }
    const Shown* shown = own ? own.get() : shown_.get();
    if (!shown) return; // its first shape is on its way
    drawShown(painter, *shown);
}

// The screen's line comes thinned already where its pen draws segments.
void ScreenCurve::drawCurveLine(QCPPainter* painter, const QVector<QPointF>& lines) const {
    if (!drawnBySegments(painter)) QCPCurve::drawCurveLine(painter, lines);
    else drawSegments(painter, lines);
}

// Symbols by the ten thousand: each drawn through the painter costs microseconds
// (a path filled and stroked). The symbol is drawn once for each of 16 x 16
// places within a pixel, and its pixels are copied from there into a layer of
// the plot's size, which goes to the screen in one piece. A place rounded to a
// sixteenth of a pixel moves an edge by a pixel only where it passes that close
// to a pixel's centre.
namespace {

constexpr int kPhaseBits = 4; // places split by shifts
constexpr int kPhases = 1 << kPhaseBits; // 16
constexpr int kStampedFrom = 2000; // fewer symbols are drawn one by one

// The pixels of one drawn symbol, as runs along its rows, all in one array.
struct Stamp {
    struct Run {
        int row, column, first, count; // pixels[first .. first + count)
    };
    std::vector<Run> runs;
    std::vector<QRgb> pixels;
    // The same pixels as bits, a word per row from `top`: bit k stands for
    // column k - reach (symbols up to 64 pixels across).
    std::vector<std::uint64_t> rowBits;
    int top = 0, bottom = -1; // rows covered, relative to the symbol's pixel
};

// Where one symbol goes: its pixel and which of the drawn symbols it copies.
struct Place {
    int column, row, stamp;
};

} // namespace

// The drawn symbols of one look, kept from one redraw to the next: a resize
// draws the same symbols at other places.
struct ScreenCurve::Stamps {
    QCPScatterStyle::ScatterShape shape;
    double size;
    QPen pen;
    QBrush brush;
    QPainter::RenderHints hints;
    bool antialiased;
    int reach;
    std::vector<Stamp> each = std::vector<Stamp>(kPhases * kPhases);
    bool made = false;
    // Whether every pixel of every symbol drawn so far has one colour: then it
    // does not matter which of two overlapping symbols is copied last.
    bool oneColour = true;
    QRgb colour = 0;
    bool colourSeen = false;

    bool drawnFor(const QCPScatterStyle& style, const QPen& symbolPen, const QCPPainter* painter) const {
        return shape == style.shape() && size == style.size() && pen == symbolPen && brush == style.brush() &&
               hints == painter->renderHints() && antialiased == painter->antialiasing();
    }

    // All places within a pixel: symbols of usual sizes each in a cell of one
    // picture (one painter instead of one per place; a cell apart, no symbol
    // reaches into the next cell's part), large ones (a file may ask for 1000
    // pixels) each in a picture of its own, one after the other.
    void make(const QCPScatterStyle& style, const QPen& fallbackPen) {
        const int side = 2 * reach + 2, pitch = 2 * side;
        const int cells = kPhases * pitch <= 1024 ? kPhases : 1, batch = cells * cells;
        QImage image(cells * pitch, cells * pitch, QImage::Format_ARGB32_Premultiplied);
        auto cell = [&](int i) { return QPoint(i % kPhases % cells * pitch, i / kPhases % cells * pitch); };
        for (int first = 0; first < kPhases * kPhases; first += batch) {
            image.fill(Qt::transparent);
            {
                QCPPainter sp(&image);
                sp.setRenderHints(hints);
                sp.setAntialiasing(antialiased);
                style.applyTo(&sp, fallbackPen);
                for (int i = first; i < first + batch; ++i)
                    style.drawShape(&sp, QPointF(cell(i).x() + reach + double(i % kPhases) / kPhases,
                                                 cell(i).y() + reach + double(i / kPhases) / kPhases));
            }
            for (int i = first; i < first + batch; ++i) cut(each[std::size_t(i)], image, cell(i).x(), cell(i).y());
        }
        made = true;
    }

    // The stamp of the cell at (x0, y0) of the picture.
    void cut(Stamp& stamp, const QImage& image, int x0, int y0) {
        const int side = 2 * reach + 2;
        for (int r = 0; r < side; ++r) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y0 + r)) + x0;
            for (int c = 0; c < side;) {
                if (qAlpha(line[c]) == 0) {
                    ++c;
                    continue;
                }
                Stamp::Run run{r - reach, c - reach, int(stamp.pixels.size()), 0};
                for (; c < side && qAlpha(line[c]) != 0; ++c) {
                    if (!colourSeen) colour = line[c], colourSeen = true;
                    if (line[c] != colour) oneColour = false;
                    stamp.pixels.push_back(line[c]);
                }
                run.count = int(stamp.pixels.size()) - run.first;
                if (stamp.runs.empty()) stamp.top = run.row;
                stamp.bottom = run.row;
                stamp.runs.push_back(run);
            }
        }
        if (side <= 64) {
            stamp.rowBits.assign(std::size_t(std::max(0, stamp.bottom - stamp.top + 1)), 0);
            for (const Stamp::Run& run : stamp.runs)
                for (int c = run.column; c < run.column + run.count; ++c)
                    stamp.rowBits[std::size_t(run.row - stamp.top)] |= std::uint64_t(1) << (c + reach);
        }
    }
};

ScreenCurve::~ScreenCurve() = default;

void ScreenCurve::stampScatters(QCPPainter* painter, const QVector<QPointF>& points,
                                const QCPScatterStyle& style) const {
    stamp(painter, points, style, pen(), stamps_);
}

void ScreenCurve::stamp(QCPPainter* painter, const QVector<QPointF>& points, const QCPScatterStyle& style,
                        const QPen& curvePen, std::shared_ptr<Stamps>& stamps_) {
    // The symbols reach as far as the painter's clip lets them.
    const QRect device(0, 0, painter->device()->width(), painter->device()->height());
    const QRect area = painter->hasClipping()
                           ? painter->clipBoundingRect().toAlignedRect() & painter->transform().inverted().mapRect(device)
                           : painter->transform().inverted().mapRect(device);
    if (area.isEmpty()) return;
    const QPen symbolPen = style.isPenDefined() ? style.pen() : curvePen;
    if (!stamps_ || !stamps_->drawnFor(style, symbolPen, painter)) {
        stamps_ = std::make_shared<Stamps>(Stamps{style.shape(), style.size(), symbolPen, style.brush(),
                                                  painter->renderHints(), painter->antialiasing(),
                                                  int(std::ceil(style.size() / 2 + std::max(1.0, symbolPen.widthF()))) + 2});
    }
    Stamps& stamps = *stamps_;
    const int reach = stamps.reach;
    // One layer and one list of places for every curve (all draw on the GUI
    // thread): fresh ones each time would cost their memory's first touch.
    static thread_local QImage layer;
    static thread_local std::vector<Place> places;
    if (layer.size() != area.size()) layer = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = layer.width(), height = layer.height();
    const double lo = -reach - 1.0, hiX = width + reach + 1.0, hiY = height + reach + 1.0;
    // Where each symbol goes, and the part of the layer the symbols cover.
    places.clear();
    int top = height, bottom = -1, left = width, right = -1;
    for (const QPointF& p : points) {
        if (isGap(p)) continue;
        const double x = p.x() - area.left(), y = p.y() - area.top();
        if (!(x > lo && x < hiX && y > lo && y < hiY)) continue;
        const auto qx = (long long)std::floor(x * kPhases + 0.5), qy = (long long)std::floor(y * kPhases + 0.5);
        // the whole pixel and the sixteenth within it (a shift rounds down also below 0)
        const int cx = int(qx >> kPhaseBits), cy = int(qy >> kPhaseBits), px = int(qx & (kPhases - 1)), py = int(qy & (kPhases - 1));
        const int index = py * kPhases + px;
        if (!stamps.made) stamps.make(style, curvePen);
        const Stamp& stamp = stamps.each[std::size_t(index)];
        if (stamp.runs.empty() || cy + stamp.bottom < 0 || cy + stamp.top >= height) continue;
        places.push_back(Place{cx, cy, index});
        top = std::min(top, cy + stamp.top);
        bottom = std::max(bottom, cy + stamp.bottom);
        left = std::min(left, cx - reach);
        right = std::max(right, cx + reach + 1);
    }
    top = std::max(top, 0), left = std::max(left, 0);
    bottom = std::min(bottom, height - 1), right = std::min(right, width - 1);
    if (places.empty() || top > bottom || left > right) return;
    uchar* const bits = layer.bits(); // once: each scanLine() would check for a shared copy
    const qsizetype stride = layer.bytesPerLine();
    for (int row = top; row <= bottom; ++row) // transparent
        std::memset(bits + row * stride + left * qsizetype(sizeof(QRgb)), 0, std::size_t(right - left + 1) * sizeof(QRgb));
    if (stamps.oneColour && 2 * reach + 2 <= 64) {
        // Symbols of one colour: which of two overlapping ones comes last does
        // not matter, so the pixels they cover are gathered as bits first (a
        // word or two per row of a symbol, in a mask that stays in the cache)
        // and filled with the colour once each.
        const int wordsPerRow = (width + 63) / 64 + 3; // a word to each side for symbols across the edges
        static thread_local std::vector<std::uint64_t> mask;
        mask.assign(std::size_t(height) * std::size_t(wordsPerRow), 0);
        for (const Place& place : places) {
            const Stamp& stamp = stamps.each[std::size_t(place.stamp)];
            const int first = place.column - reach + 64; // bit of the stamp's column 0
            const int word = first >> 6, shift = first & 63;
            for (int r = 0; r < int(stamp.rowBits.size()); ++r) {
                const int row = place.row + stamp.top + r;
                if (row < 0 || row >= height) continue;
                const std::uint64_t b = stamp.rowBits[std::size_t(r)];
                std::uint64_t* const line = mask.data() + std::size_t(row) * std::size_t(wordsPerRow) + word;
                line[0] |= b << shift;
                if (shift != 0) line[1] |= b >> (64 - shift);
            }
        }
        const QRgb colour = stamps.colour;
        for (int row = top; row <= bottom; ++row) {
            const std::uint64_t* const line = mask.data() + std::size_t(row) * std::size_t(wordsPerRow);
            QRgb* const dst = reinterpret_cast<QRgb*>(bits + row * stride);
            for (int w = 0; w < wordsPerRow; ++w) {
                // each run of set bits at once: the symbols cover most of a crowded plot
                for (std::uint64_t b = line[w]; b != 0;) {
                    const int start = __builtin_ctzll(b);
                    const std::uint64_t rest = ~(b >> start);
                    const int count = rest == 0 ? 64 - start : __builtin_ctzll(rest);
                    b = count + start >= 64 ? 0 : b & (~std::uint64_t(0) << (start + count));
                    const int c0 = std::max(0, w * 64 + start - 64), c1 = std::min(width, w * 64 + start + count - 64);
                    for (int c = c0; c < c1; ++c) dst[c] = colour;
                }
            }
        }
    } else {
        // Each symbol copied where it goes, in the symbols' order, so that a
        // later symbol covers an earlier one as drawn one by one.
        for (const Place& place : places) {
            const Stamp& stamp = stamps.each[std::size_t(place.stamp)];
            const QRgb* const pixels = stamp.pixels.data();
            for (const Stamp::Run& run : stamp.runs) {
                const int row = place.row + run.row;
                if (row < 0 || row >= height) continue;
                const int start = place.column + run.column;
                const int c0 = std::max(0, -start), c1 = std::min(run.count, width - start);
                if (c0 >= c1) continue;
                QRgb* const dst = reinterpret_cast<QRgb*>(bits + row * stride) + start;
                const QRgb* const src = pixels + run.first;
                for (int c = c0; c < c1; ++c) dst[c] = src[c]; // a few pixels: no call for them
            }
        }
    }
    painter->drawImage(QPoint(area.left() + left, area.top() + top), layer,
                       QRect(left, top, right - left + 1, bottom - top + 1));
}

void ScreenCurve::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points,
                                  const QCPScatterStyle& style) const {
    // The layer needs the painter's pixels to be the plot's (no scaling, whole-pixel moves).
    const QTransform& t = painter->transform();
    const bool wholePixels = t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
                             t.dy() == std::round(t.dy());
    // Copied pixels stand for the drawn ones only where they cover what lies below
    // (no colour seen through, no smoothed edges).
    applyScattersAntialiasingHint(painter);
    const bool opaque = style.pen().color().alpha() == 255 &&
                        (style.brush().style() == Qt::NoBrush || style.brush().color().alpha() == 255) &&
                        !painter->testRenderHint(QPainter::Antialiasing);
    // Shapes of their own (a path, a picture) are drawn as they come.
    const bool drawnShape = style.shape() != QCPScatterStyle::ssCustom && style.shape() != QCPScatterStyle::ssPixmap;
    if (thinned(painter) && wholePixels && opaque && points.size() >= kStampedFrom && !style.isNone() && drawnShape)
        stampScatters(painter, points, style);
    else
        QCPCurve::drawScatterPlot(painter, points, style);
}

void ScreenCurve::RunPicture::paint() {
    image = QImage(canvas.device, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(canvas.ratio);
    image.fill(Qt::transparent);
    {
        QCPPainter p(&image);
        p.setRenderHints(canvas.hints);
        p.setClipRect(canvas.clip);
        for (const Member& m : members) {
            const ScreenShape& shape = m.shape->shape;
            if (m.line && m.shape->look.line) {
                p.setPen(m.pen);
                p.setBrush(Qt::NoBrush);
                p.drawLines(screenSegments(shape.line));
            }
            if (m.symbols.isNone()) continue;
            // as drawScatterPlot() draws them on the screen: copied where there are many, else one by one
            if (shape.symbols.size() >= kStampedFrom) {
                std::shared_ptr<Stamps> stamps;
                stamp(&p, shape.symbols, m.symbols, m.pen, stamps);
            } else {
                m.symbols.applyTo(&p, m.pen);
                for (const QPointF& point : shape.symbols)
                    if (!isGap(point)) m.symbols.drawShape(&p, point);
            }
        }
    }
    image.setDevicePixelRatio(1); // copied pixel for pixel
}

} // namespace plat
