// Axis scaling of the chart: grid lines, tick marks and numbers each with a
// spacing of their own (or the chart's choice), logarithmic axes, axes that
// cross at zero, at a minimum, maximum or value, and numbers at the axis or at
// either edge. The plot library ties grid and numbers to one tick vector, so
// the ticks come from a ticker of our own and the chart draws grid lines,
// crossing axes and moved numbers itself.
#include "platform/ui/chart2d.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

bool usable(double step, const QCPRange& range) {
    return std::isfinite(step) && step > 0 && range.size() / step < Chart2D::kMaxAxisLines;
}

/** Whole multiples of step inside the range, computed as k * step so that no sum drifts. */
std::vector<double> multiples(double step, const QCPRange& range) {
    std::vector<double> out;
    if (!usable(step, range)) return out;
    const double first = std::ceil(range.lower / step - 1e-9), last = std::floor(range.upper / step + 1e-9);
    for (double k = first; k <= last; ++k) {
        double v = k * step;
        if (std::fabs(v) < step * 1e-9) v = 0; // -0 and rounding dust at the zero line
        out.push_back(v);
    }
    return out;
}

/** Decades 10^k inside a positive range. */
std::vector<double> decades(const QCPRange& range) {
    std::vector<double> out;
    if (!(range.lower > 0) || !(range.upper > range.lower)) return out;
    const int first = int(std::ceil(std::log10(range.lower) - 1e-9));
    const int last = int(std::floor(std::log10(range.upper) + 1e-9));
    for (int k = first; k <= last && int(out.size()) < Chart2D::kMaxAxisLines; ++k) out.push_back(std::pow(10.0, k));
    return out;
}

} // namespace

/** Ticks at the tick spacing, numbers at the number spacing; either one the
 *  plot's own readable choice when not set. Logarithmic axes go by decades. */
class StepTicker : public QCPAxisTicker {
public:
    double tickStep = 0, numberStep = 0;
    bool logarithmic = false;

    double autoStep(const QCPRange& range) { return range.size() > 0 ? getTickStep(range) : 1.0; }
    double effective(double step, const QCPRange& range) { return usable(step, range) ? step : autoStep(range); }

    void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision, QVector<double>& ticks,
                  QVector<double>* subTicks, QVector<QString>* tickLabels) override {
        if (subTicks) subTicks->clear();
        if (logarithmic) {
            log_.generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
            return;
        }
        const double t = effective(tickStep, range), n = effective(numberStep, range);
        std::vector<double> all = multiples(t, range);
        const std::vector<double> numbered = multiples(n, range);
        all.insert(all.end(), numbered.begin(), numbered.end());
        std::sort(all.begin(), all.end());
        const double tol = std::min(t, n) * 1e-6;
        all.erase(std::unique(all.begin(), all.end(), [tol](double a, double b) { return std::fabs(a - b) <= tol; }),
                  all.end());
        ticks = QVector<double>(all.begin(), all.end());
        if (tickLabels) {
            tickLabels->clear();
            for (double v : all) {
                const double k = v / n;
                const bool isNumber = std::fabs(k - std::round(k)) < 1e-6;
                tickLabels->append(isNumber ? getTickLabel(v, locale, formatChar, precision) : QString());
            }
        }
    }

private:
    QCPAxisTickerLog log_;
};

namespace {
StepTicker* tickerOf(QCPAxis* axis) { return dynamic_cast<StepTicker*>(axis->ticker().data()); }
} // namespace

void Chart2D::installTickers() {
    for (ChartAxis a : {ChartAxis::X, ChartAxis::Y, ChartAxis::Y2}) {
        qcpAxis(a)->setTicker(QSharedPointer<StepTicker>::create());
        applyScale(a);
    }
}

void Chart2D::applyScale(ChartAxis a) {
    const AxisState& st = axes_[int(a)];
    QCPAxis* ax = qcpAxis(a);
    if (StepTicker* t = tickerOf(qcpAxis(a))) {
        t->tickStep = st.tickStep;
        t->numberStep = st.numberStep;
        t->logarithmic = st.logarithmic;
    }
    ax->setScaleType(st.logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    changed();
}

void Chart2D::setGridStep(ChartAxis a, double step) {
    axes_[int(a)].gridStep = step;
    changed();
}
double Chart2D::gridStep(ChartAxis a) const { return axes_[int(a)].gridStep; }
void Chart2D::setTickStep(ChartAxis a, double step) {
    axes_[int(a)].tickStep = step;
    applyScale(a);
}
void Chart2D::setNumberStep(ChartAxis a, double step) {
    axes_[int(a)].numberStep = step;
    applyScale(a);
}
double Chart2D::numberStep(ChartAxis a) const { return axes_[int(a)].numberStep; }

double Chart2D::automaticStep(ChartAxis a) const {
    if (axes_[int(a)].logarithmic) return 1.0;
    StepTicker* t = tickerOf(qcpAxis(a));
    return t ? t->autoStep(qcpAxis(a)->range()) : 0.0;
}

double Chart2D::currentGridStep(ChartAxis a) const {
    const double s = axes_[int(a)].gridStep;
    return axes_[int(a)].logarithmic ? 1.0 : usable(s, qcpAxis(a)->range()) ? s : automaticStep(a);
}
double Chart2D::currentTickStep(ChartAxis a) const {
    const double s = axes_[int(a)].tickStep;
    return axes_[int(a)].logarithmic ? 1.0 : usable(s, qcpAxis(a)->range()) ? s : automaticStep(a);
}
double Chart2D::currentNumberStep(ChartAxis a) const {
    const double s = axes_[int(a)].numberStep;
    return axes_[int(a)].logarithmic ? 1.0 : usable(s, qcpAxis(a)->range()) ? s : automaticStep(a);
}

void Chart2D::setLogarithmic(ChartAxis a, bool on) {
    axes_[int(a)].logarithmic = on;
    applyScale(a);
}
bool Chart2D::logarithmic(ChartAxis a) const { return axes_[int(a)].logarithmic; }

void Chart2D::setOriginValue(ChartAxis a, double v) {
    axes_[int(a)].originAt = v;
    changed();
}

std::vector<double> Chart2D::gridLines(ChartAxis a) const {
    const QCPRange range = qcpAxis(a)->range();
    if (axes_[int(a)].logarithmic) return decades(range);
    return multiples(currentGridStep(a), range);
}

// Numbers placed anywhere but at the minimum edge are drawn by the chart; the
// plot still lays them out (so the margins hold them) but paints them clear.
void Chart2D::applyAxisLook() {
    for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) {
        const bool own = axes_[int(a)].numberPlacement != NumbersAtMinimum;
        qcpAxis(a)->setTickLabelColor(own ? QColor(Qt::transparent) : axisColor_);
    }
}

void Chart2D::drawGrid(QCPPainter* p) const {
    const QRect r = plotRect();
    p->save();
    p->setClipRect(r);
    for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) {
        QCPAxis* ax = qcpAxis(a);
        if (!ax->grid()->visible()) continue;
        p->setPen(ax->grid()->pen());
        for (double v : gridLines(a)) {
            const double px = ax->coordToPixel(v);
            // Drawn as the plot draws its own grid, so dotted lines keep their pattern.
            if (a == ChartAxis::X) p->drawLine(QLineF(px, r.bottom(), px, r.top()));
            else p->drawLine(QLineF(r.left(), px, r.right(), px));
        }
    }
    p->restore();
}

// The x axis stands where the y axis' crossing value is, and the other way round.
void Chart2D::drawAxisCrossings(QCPPainter* p) const {
    const QRect r = plotRect();
    if (r.isEmpty()) return;
    p->save();
    const QPen pen(axisColor_, 0);
    constexpr int kTick = 5, kGap = 3;
    for (ChartAxis a : {ChartAxis::X, ChartAxis::Y}) {
        const ChartAxis other = a == ChartAxis::X ? ChartAxis::Y : ChartAxis::X;
        QCPAxis* ax = qcpAxis(a);
        QCPAxis* ox = qcpAxis(other);
        if (!axes_[int(a)].shown) continue;
        // Pixel line of this axis: the other axis' crossing value, kept inside the plot.
        double cross = originValue(other);
        if (!std::isfinite(cross) || (axes_[int(other)].logarithmic && cross <= 0)) cross = ox->range().lower;
        cross = std::clamp(cross, ox->range().lower, ox->range().upper);
        const double line = ox->coordToPixel(cross);
        const bool moved = axes_[int(other)].origin != Origin::AtMinimum;
        p->setPen(pen);
        const QVector<double> ticks = ax->tickVector();
        if (moved) {
            if (a == ChartAxis::X) p->drawLine(QLineF(r.left(), line, r.right() + 1, line));
            else p->drawLine(QLineF(line, r.top(), line, r.bottom() + 1));
            for (double v : ticks) {
                const double t = ax->coordToPixel(v);
                if (a == ChartAxis::X) p->drawLine(QLineF(t, line, t, line + kTick));
                else p->drawLine(QLineF(line - kTick, t, line, t));
            }
        }
        const int placement = axes_[int(a)].numberPlacement;
        if (placement == NumbersAtMinimum) continue;
        const QVector<QString> labels = ax->tickVectorLabels();
        p->setFont(ax->tickLabelFont());
        p->setPen(axisColor_);
        const QFontMetrics fm(ax->tickLabelFont());
        for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
            if (labels[i].isEmpty()) continue;
            const double t = ax->coordToPixel(ticks[i]);
            const int w = fm.horizontalAdvance(labels[i]) + 2, h = fm.height();
            const bool turned = axes_[int(a)].numbersVertical;
            const int bw = turned ? h : w, bh = turned ? w : h; // the box the number takes
            QRectF box;
            if (a == ChartAxis::X) {
                const double y = placement == NumbersAtAxis ? line + kTick + kGap : r.top() - kGap - bh;
                box = QRectF(t - bw / 2.0, y, bw, bh);
            } else {
                const double x = placement == NumbersAtAxis ? line - kTick - kGap - bw : r.right() + 1 + kGap;
                box = QRectF(x, t - bh / 2.0, bw, bh);
            }
            if (turned) {
                p->save();
                p->translate(box.center());
                p->rotate(-90);
                p->drawText(QRectF(-w / 2.0, -h / 2.0, w, h), Qt::AlignCenter, labels[i]);
                p->restore();
            } else {
                p->drawText(box, Qt::AlignCenter, labels[i]);
            }
        }
    }
    p->restore();
}

} // namespace plat
