/*
 * Keeps a chart's series, axes, texts and labels and draws them through a QCustomPlot that fills
 * the widget. Setters store the new state and mark the chart dirty, and one queued redraw covers a
 * run of changes. Before a redraw the plot is sized, given the changed series data and laid out;
 * after the layout the curves' screen lines are prepared. ChartDecor paints what the plot has no
 * element for, asking the chart for rectangles and texts. Mouse and key events of the plot are
 * caught in eventFilter, turned into signals and matched with the action map that drives the drag
 * zoom.
 */
#include "platform/ui/chart2d.h"

#include <qcustomplot.h>

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPointer>
#include <QTimer>
#include <QRubberBand>

#include "platform/ui/chart2d_screen.h"
#include "platform/ui/screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plat {

namespace {

// Pixels. legendSize measures with these values and drawLegend places its rows with them, so a
// change must suit both, or texts run out of the legend's box.
constexpr int kLegendPad = 4;
constexpr int kLegendIcon = 22;
// Blank border inside a text's box: textRect adds it on both sides, and drawing takes it off again
// before the text is placed.
constexpr int kTextPad = 2;

// A missing point: NaN, an infinity, or a y at or above kChartHole. Such points are left out of
// the curves, the picking and the labels.
bool isHole(double y) { return !(std::isfinite(y)) || y >= kChartHole; }

// LongDash and ShortDash give the same Qt style, so the two look alike once linePen has set its
// dash pattern.
Qt::PenStyle penStyleOf(LinePattern p) {
    switch (p) {
    case LinePattern::None: return Qt::NoPen;
    case LinePattern::Solid: return Qt::SolidLine;
    case LinePattern::LongDash: return Qt::DashLine;
    case LinePattern::Dotted: return Qt::DotLine;
    case LinePattern::ShortDash: return Qt::DashLine;
    case LinePattern::LongShortLongDash: return Qt::DashDotDotLine;
    case LinePattern::DashDot: return Qt::DashDotLine;
    }
    return Qt::SolidLine;
}

// Width 0 (a cosmetic 1-pixel pen) unless a wider line is asked for: far faster
// to draw. Left without the cosmetic flag, so that vector output, which turns
// width 0 into one chart pixel, scales it with the chart.
QPen linePen(const QColor& c, int width, Qt::PenStyle st) {
    QPen pen(c, width > 1 ? width : 0, st);
    // Qt counts dashes in pen widths, with width 0 counting as 1: a line of width 3 has nominal
    // dashes of 18 and gaps of 12 pixels, a thin one 6 and 4.
    if (st == Qt::DashLine) pen.setDashPattern({6, 4});
    return pen;
}

// Filled and open symbols share their Qt shape and differ in the brush: Dot and Circle are both
// ssCircle. Star and Cross consist of strokes, which have nothing to fill. A size below 1 is drawn
// as 1.
QCPScatterStyle scatterOf(const SeriesStyle& st) {
    using S = QCPScatterStyle;
    S::ScatterShape shape = S::ssNone;
    bool filled = false;
    switch (st.shape) {
    case SymbolShape::None: shape = S::ssNone; break;
    case SymbolShape::Dot: shape = S::ssCircle; filled = true; break;
    case SymbolShape::Box: shape = S::ssSquare; filled = true; break;
    case SymbolShape::Triangle: shape = S::ssTriangle; filled = true; break;
    case SymbolShape::Diamond: shape = S::ssDiamond; filled = true; break;
    case SymbolShape::Star: shape = S::ssStar; break;
    case SymbolShape::Cross: shape = S::ssCross; break;
    case SymbolShape::Circle: shape = S::ssCircle; break;
    case SymbolShape::Square: shape = S::ssSquare; break;
    case SymbolShape::InvertedTriangle: shape = S::ssTriangleInverted; filled = true; break;
    case SymbolShape::OpenTriangle: shape = S::ssTriangle; break;
    case SymbolShape::OpenDiamond: shape = S::ssDiamond; break;
    case SymbolShape::OpenInvertedTriangle: shape = S::ssTriangleInverted; break;
    }
    if (shape == S::ssNone) return S(S::ssNone);
    QPen pen(st.symbolColor, 0);
    return S(shape, pen, filled ? QBrush(st.symbolColor) : QBrush(Qt::NoBrush), std::max(1, st.symbolSize));
}

// Texts break their lines at CR (the line break the text page types), CR LF or LF;
// Qt's text layout knows only LF.
QString shownLines(QString text) {
    // CR LF goes first: replacing single CRs before it would turn one CR LF into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The size a text takes on the chart, with its top left at 0, 0; callers move it to its place. A
// text measuring 50 by 12 pixels gives a box of 54 by 16.
QRect textRect(const QFont& font, const QString& text) {
    QFontMetrics fm(font);
    QRect r = fm.boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft | Qt::AlignTop, shownLines(text));
    return QRect(0, 0, r.width() + 2 * kTextPad, r.height() + 2 * kTextPad);
}

} // namespace

// Draws what QCustomPlot has no element for, in the chart's pixel coordinates.
class ChartDecor : public QCPLayerable {
public:
    // Selects what draw() paints. The chart makes one object per kind, each on its own layer,
    // because the areas belong beneath the curves and the texts above them.
    enum Kind { Areas, Overlay, Grid };
    ChartDecor(Chart2D* chart, QCustomPlot* plot, const QString& layer, Kind kind)
        : QCPLayerable(plot, layer), chart_(chart), kind_(kind) {}

protected:
    // Lines one pixel wide stay sharp without antialiasing; drawLegend switches it on for the
    // symbols and off again.
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(false); }
    void draw(QCPPainter* painter) override {
        if (kind_ == Areas) drawAreas(painter);
        else if (kind_ == Grid) chart_->drawGrid(painter);
        else drawOverlay(painter);
    }

private:
    // Fills come before frames, so that the frames stay visible. drawRect with a one-pixel pen
    // reaches one pixel beyond the rectangle's width and height, hence the -1: an area 100 pixels
    // wide is framed on its pixels 0 to 99.
    void drawAreas(QCPPainter* p) {
        QRect area = chart_->chartArea();
        if (chart_->chartAreaBackground_.alpha() > 0) p->fillRect(area, chart_->chartAreaBackground_);
        if (chart_->chartAreaFramed_) {
            p->setPen(QPen(chart_->axisColor_, 0));
            p->setBrush(Qt::NoBrush);
            p->drawRect(area.adjusted(0, 0, -1, -1));
        }
        if (chart_->chartFramed_) {
            p->setPen(QPen(Qt::black, 0));
            p->setBrush(Qt::NoBrush);
            p->drawRect(chart_->rect().adjusted(0, 0, -1, -1));
        }
    }

    void drawText(QCPPainter* p, const ChartText& t) {
        if (!t.shown || t.text.isEmpty()) return;
        QRect r = chart_->textSize(t).isEmpty() ? QRect() : QRect(t.location, chart_->textSize(t));
        if (t.background.alpha() > 0) p->fillRect(r, t.background);
        if (t.framed) {
            p->setPen(QPen(t.textColor, 0));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->setFont(t.font);
        p->setPen(t.textColor);
        p->drawText(r.adjusted(kTextPad, kTextPad, -kTextPad, -kTextPad), Qt::AlignLeft | Qt::AlignTop,
                    shownLines(t.text));
    }

    // Walks groups and series in the order of legendEntries and with the same inLegend test, since
    // legendRect was sized from those entries; a different choice here would leave gaps or run
    // over the box.
    void drawLegend(QCPPainter* p) {
        QRect r = chart_->legendRect();
        if (r.isEmpty()) return;
        const LegendStyle& l = chart_->legend_;
        const QFont font = chart_->legendFont();
        if (!l.transparent) p->fillRect(r, l.background);
        if (l.framed) {
            p->setPen(QPen(l.textColor, 0));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        QFontMetrics fm(font);
        int rowH = std::max(fm.height(), 10);
        int xPos = r.left() + kLegendPad, yPos = r.top() + kLegendPad;
        p->setFont(font);
        for (int g = 1; g <= Chart2D::kGroups; ++g) {
            const auto& grp = chart_->group(g);
            for (int s = 1; s <= int(grp.series.size()); ++s) {
                if (!chart_->inLegend(g, s)) continue;
                QString text = chart_->seriesLabel(g, s);
                const auto& ser = grp.series[s - 1];
                QRect icon(xPos, yPos, kLegendIcon, rowH);
                const SeriesStyle& st = ser.style;
                if (st.pattern != LinePattern::None) {
                    p->setPen(linePen(st.lineColor, st.lineWidth, penStyleOf(st.pattern)));
                    p->drawLine(QLineF(icon.left() + 1, icon.center().y(), icon.right() - 1, icon.center().y()));
                }
                if (st.shape != SymbolShape::None) {
                    p->setAntialiasing(true);
                    QCPScatterStyle sc = scatterOf(st);
                    sc.applyTo(p, QPen(st.symbolColor, 0));
                    sc.drawShape(p, QPointF(icon.center()) + QPointF(0.5, 0.5));
                    p->setAntialiasing(false);
                }
                p->setPen(l.textColor);
                int tw = fm.horizontalAdvance(text);
                p->drawText(QRect(icon.right() + 4, yPos, tw + 2, rowH), Qt::AlignLeft | Qt::AlignVCenter, text);
                if (l.vertical) yPos += rowH;
                else xPos += kLegendIcon + 4 + tw + 2 * kLegendPad;
            }
        }
    }

    void drawLabels(QCPPainter* p) {
        for (int n = 1; n <= chart_->labelCount(); ++n) {
            QRect box = chart_->labelRect(n);
            // An empty box also stands for a label whose group, series or point does not exist, so
            // past this line x() and y() are asked for existing points.
            if (box.isEmpty()) continue;
            const ChartLabel& l = chart_->labels_[n - 1];
            if (l.connected) {
                QPointF anchor = l.attach == ChartLabel::Attach::DataCoord
                                     ? chart_->toPixel(l.x, l.y)
                                     : chart_->toPixel(chart_->x(l.group, l.series, l.point),
                                                       chart_->y(l.group, l.series, l.point));
                // to the box's corner next to its point, wherever the box stands
                const QPointF corner(anchor.x() <= box.center().x() ? box.left() : box.right(),
                                     anchor.y() >= box.center().y() ? box.bottom() : box.top());
                p->setPen(QPen(l.textColor, 0));
                p->drawLine(anchor, corner);
            }
            if (l.background.alpha() > 0) p->fillRect(box, l.background);
            if (l.framed) {
                p->setPen(QPen(l.textColor, 0));
                p->setBrush(Qt::NoBrush);
                p->drawRect(box.adjusted(0, 0, -1, -1));
            }
            p->setFont(l.font);
            p->setPen(l.textColor);
            p->drawText(box.adjusted(kTextPad, kTextPad, -kTextPad, -kTextPad), Qt::AlignLeft | Qt::AlignTop,
                        shownLines(l.text));
        }
    }

    // The order of the calls is the order of stacking: what is drawn later covers what came
    // before, so the legend lies over texts and labels.
    void drawOverlay(QCPPainter* p) {
        if (chart_->plotFramed_) {
            p->setPen(QPen(chart_->axisColor_, 0));
            p->setBrush(Qt::NoBrush);
            p->drawRect(chart_->plotRect().adjusted(0, 0, -1, -1));
        }
        chart_->drawAxisCrossings(p);
        chart_->drawHorizontalTitle(p);
        drawLabels(p);
        drawText(p, chart_->header_);
        drawText(p, chart_->footer_);
        drawText(p, chart_->subtitle_);
        drawLegend(p);
    }

    Chart2D* chart_;
    Kind kind_;
};

// The plot is a child widget that covers the chart, so mouse and keys arrive there: tracking has
// to be on for moves without a button, and the event filter lets the chart see them.
Chart2D::Chart2D(QWidget* parent) : QWidget(parent), plot_(new QCustomPlot(this)) {
    plot_->setNotAntialiasedElements(QCP::aeAll);
    plot_->setPlottingHint(QCP::phCacheLabels, true);
    plot_->setMouseTracking(true);
    plot_->setFocusPolicy(Qt::ClickFocus); // Esc reaches the action map
    plot_->installEventFilter(this);
    band_ = new QRubberBand(QRubberBand::Rectangle, plot_);
    band_->hide();
    // A ChartDecor finds its layer by name when it is made, so a layer the chart adds must exist
    // before. Below "background" the area fills lie under the plot area's own background.
    plot_->addLayer("areas", plot_->layer("background"), QCustomPlot::limBelow);
    plot_->addLayer("points", plot_->layer("main"), QCustomPlot::limAbove);
    areas_ = new ChartDecor(this, plot_, "areas", ChartDecor::Areas);
    overlay_ = new ChartDecor(this, plot_, "overlay", ChartDecor::Overlay);

    plot_->yAxis2->setVisible(false);
    axes_[int(ChartAxis::Y2)].shown = false;
    // A y title runs along its axis unless it is laid horizontally.
    axes_[int(ChartAxis::Y)].titleVertical = axes_[int(ChartAxis::Y2)].titleVertical = true;
    plot_->xAxis2->setVisible(false);
    // The grid lines have a spacing of their own, so the chart draws them; the
    // plot's grids only keep their pen and visibility, on a layer never shown.
    plot_->addLayer("plotgrid", plot_->layer("grid"), QCustomPlot::limBelow);
    plot_->layer("plotgrid")->setVisible(false);
    new ChartDecor(this, plot_, "grid", ChartDecor::Grid);
    for (QCPAxis* a : {plot_->xAxis, plot_->yAxis}) {
        a->grid()->setSubGridVisible(false);
        a->grid()->setZeroLinePen(Qt::NoPen);
        a->grid()->setLayer("plotgrid");
    }
    installTickers();
    plot_->axisRect()->setBackground(QBrush(plotBackground_));
    plot_->setBackground(QBrush(chartBackground_));
    setGridPattern(ChartAxis::X, LinePattern::Dotted);
    setGridPattern(ChartAxis::Y, LinePattern::Dotted);
    QFont f("Arial", 10);
    header_.font = footer_.font = legend_.font = f;
    // Pending work is done here, at the start of a replot. fitPlot comes before layoutAreas,
    // because the margins are worked out from the plot's viewport.
    connect(plot_, &QCustomPlot::beforeReplot, this, [this] {
        fitPlot();
        applyAxisLook();
        syncData();
        layoutAreas();
        ++replots_;
    });
    // The layout is settled: the curves' screen lines can be worked out. A
    // redraw from the event loop draws the last ones finished and the chart
    // redraws once the new ones are there; replotNow() waits for them.
    connect(plot_, &QCustomPlot::afterLayout, this, [this] {
        prepareScreenLines(*plot_, waitForLines_ ? ScreenWait::Finished : ScreenWait::Never,
                           [chart = QPointer<Chart2D>(this)] {
                               // The lines may be finished after the chart is gone; the guarded
                               // pointer is null then and nothing happens. Otherwise changed()
                               // asks for the redraw that shows them.
                               if (chart) chart->changed();
                           });
    });
    // Cleared once drawn, so that a queued redraw arriving later finds nothing left to do.
    connect(plot_, &QCustomPlot::afterReplot, this, [this] { dirty_ = false; });
    setAxisRange(ChartAxis::X, 0, 1);
    setAxisRange(ChartAxis::Y, 0, 1);
}

Chart2D::~Chart2D() = default;

// --- repaint ------------------------------------------------------------------

void Chart2D::setRepaint(bool on, bool queued) {
    // While repaint is off, changed() just sets dirty_. Switching it on draws the collected
    // changes once: from the event loop with `queued`, else inside this call, where just the
    // update of the widget is left to the event loop.
    repaint_ = on;
    if (!on || !dirty_) return;
    if (queued) queueReplot();
    else plot_->replot(QCustomPlot::rpQueuedRefresh);
}

// One redraw from the event loop for every change before it; none when a
// redraw came first (a paint, replotNow), so that no change is drawn twice.
void Chart2D::queueReplot() {
    // Ten setters in a row give one redraw: the first starts the timer, the other nine return
    // here. The timer is tied to the chart, so it does not fire once the chart is destroyed.
    if (replotQueued_) return;
    replotQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        replotQueued_ = false;
        if (dirty_ && repaint_) plot_->replot(QCustomPlot::rpQueuedRefresh);
    });
}

void Chart2D::replotNow() {
    // Read by the afterLayout handler while replot runs inside this call; set back afterwards, so
    // that redraws from the event loop do not wait for lines.
    waitForLines_ = true;
    plot_->replot(QCustomPlot::rpQueuedRefresh);
    waitForLines_ = false;
}

// A chart that is no longer dirty can still be pending: its last redraw may have used older curve
// lines while new ones are worked out.
bool Chart2D::replotPending() const { return dirty_ || screenLinesPending(*plot_); }

// The plot fills the chart. Done here rather than by a layout, so that a chart
// that was never shown (tests, pictures) is laid out at its size all the same.
void Chart2D::fitPlot() {
    // The viewport is set by hand because eventFilter swallows the plot's Resize event, whose
    // handler would otherwise set it.
    if (plot_->geometry() != rect()) plot_->setGeometry(rect());
    if (plot_->viewport() != rect()) plot_->setViewport(rect());
}

void Chart2D::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitPlot();
    changed();
}

void Chart2D::changed() {
    dirty_ = true;
    if (repaint_) queueReplot();
}

namespace {

// Bits to compare with the modifier of a binding; Alt and the middle button have none here, so no
// binding can ask for them.
int heldBits(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
    int bits = 0;
    if (b & Qt::LeftButton) bits |= ModLeftButton;
    if (b & Qt::RightButton) bits |= ModRightButton;
    if (m & Qt::ShiftModifier) bits |= ModShift;
    if (m & Qt::ControlModifier) bits |= ModControl;
    return bits;
}

// Left 1, right 2, middle 4, added up: left and right together give 3. These numbers go out with
// the twips signals, while the action map uses heldBits.
int buttonBits(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

int shiftBits(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Virtual key codes for the keys a binding can name; letters and digits are their ASCII codes.
int virtualKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: break;
    }
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) return qtKey;
    // 0 stands for a key that cannot be bound: eventFilter does not dispatch it, and the key goes
    // on its usual way.
    return 0;
}

} // namespace

// Sees the plot's events before the plot does. Returning true ends an event here; mouse events
// break out of the switch and so reach the plot as well, after signals and bindings have run.
bool Chart2D::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_) {
        switch (event->type()) {
        case QEvent::Paint:
            // A grab or expose while a queued replot is pending shows the current state.
            if (dirty_ && repaint_) plot_->replot(QCustomPlot::rpQueuedRefresh);
            break;
        case QEvent::Resize:
            // The plot follows the chart (fitPlot), whose resize queues the one
            // redraw: the plot's own handler would redraw at once, a second time.
            return true;
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            QPoint px = me->position().toPoint();
            // Kept for key presses, whose events do not say which mouse buttons are down.
            buttonsHeld_ = me->buttons();
            emit mouseMoved(me->buttons(), me->modifiers(), px);
            emit mouseMoveTwips(buttonBits(me->buttons()), shiftBits(me->modifiers()),
                                float(pixelsToTwipsX(px.x(), this)), float(pixelsToTwipsY(px.y(), this)));
            dispatch(MsgMouseMove, heldBits(me->buttons(), me->modifiers()), 0, px);
            break;
        }
        case QEvent::MouseButtonPress: {
            auto* me = static_cast<QMouseEvent*>(event);
            QPoint px = me->position().toPoint();
            buttonsHeld_ = me->buttons();
            emit mouseClicked(me->button(), me->modifiers(), px);
            emit mouseClickTwips(buttonBits(me->button()), shiftBits(me->modifiers()),
                                 float(pixelsToTwipsX(px.x(), this)), float(pixelsToTwipsY(px.y(), this)));
            // The middle button gives signals but is not passed to the action map.
            if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton)
                dispatch(me->button() == Qt::LeftButton ? MsgLeftDown : MsgRightDown,
                         heldBits(me->buttons(), me->modifiers()), 0, px);
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(event);
            // In a release event buttons() no longer holds the button let go, so a binding for
            // MsgLeftUp that asks for ModLeftButton does not match.
            buttonsHeld_ = me->buttons();
            if (me->button() == Qt::LeftButton || me->button() == Qt::RightButton)
                dispatch(me->button() == Qt::LeftButton ? MsgLeftUp : MsgRightUp,
                         heldBits(me->buttons(), me->modifiers()), 0, me->position().toPoint());
            break;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            // A key event has no position, so a binding gets the mouse pointer's, in the plot's
            // coordinates; it may lie outside the plot.
            int vk = virtualKey(ke->key());
            // A key that ran a binding is the chart's: the window around does not see it.
            if (vk != 0 &&
                dispatch(MsgKeyDown, heldBits(buttonsHeld_, ke->modifiers()), vk, plot_->mapFromGlobal(QCursor::pos())))
                return true;
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- action map and drag zoom ------------------------------------------------------

void Chart2D::removeAllActions() { actions_.clear(); }

// Bindings are kept in the order they are added, without a check for duplicates: the same binding
// added twice runs its action twice.
void Chart2D::addAction(int message, int modifier, int keyCode, int action) {
    actions_.push_back(ChartBinding{message, modifier, keyCode, action});
}

bool Chart2D::dispatch(int message, int held, int keyCode, const QPoint& px) {
    // A copy: an action may change the map.
    const std::vector<ChartBinding> bindings = actions_;
    bool ran = false;
    for (const ChartBinding& b : bindings) {
        // The bits asked for must be held, further ones do not matter: a binding with ModShift
        // also runs with Shift and Ctrl, and one with modifier 0 runs whatever is held.
        if (b.message != message || (held & b.modifier) != b.modifier) continue;
        if (message == MsgKeyDown && b.keyCode != keyCode) continue;
        callAction(b.action, px);
        // Set also when the action found nothing to do: with a cancel bound to Esc, the key is
        // taken even if no drag is under way.
        ran = true;
    }
    return ran;
}

QRect Chart2D::zoomRect() const {
    if (!zoomDragging_) return QRect();
    // normalized() allows a drag up or to the left; the cut with the plot area keeps the band off
    // the axes.
    return QRect(zoomFrom_, zoomTo_).normalized() & plotRect();
}

// Runs the drag zoom: start sets zoomDragging_ and the fixed corner, and extend, end and cancel do
// nothing without a drag. Later points outside the plot area are clipped to its edge, so a drag
// may leave the plot and still be finished.
void Chart2D::callAction(int action, const QPoint& px) {
    const QRect plot = plotRect();
    auto clip = [&](QPoint p) {
        return QPoint(std::clamp(p.x(), plot.left(), plot.right()), std::clamp(p.y(), plot.top(), plot.bottom()));
    };
    switch (action) {
    case ActionZoomStart:
        if (!plot.contains(px)) return; // a zoom starts in the plot area only
        zoomDragging_ = true;
        zoomFrom_ = zoomTo_ = px;
        band_->setGeometry(QRect(px, QSize(1, 1)));
        band_->show();
        break;
    case ActionZoomExtend:
        if (!zoomDragging_) return;
        zoomTo_ = clip(px);
        band_->setGeometry(zoomRect());
        break;
    case ActionZoomEnd:
        if (!zoomDragging_) return;
        zoomTo_ = clip(px);
        endZoomDrag(true);
        break;
    case ActionZoomCancel:
        if (zoomDragging_) endZoomDrag(false);
        break;
    case ActionZoomReset:
        zoomDragging_ = false;
        band_->hide();
        if (!zoomUndo_.empty()) {
            // The oldest entry, not the last: after zooms from 0..10 to 2..5 and on to 3..4, a
            // reset returns to 0..10 in one step.
            Ranges r = zoomUndo_.front();
            zoomUndo_.clear();
            setAxisRange(ChartAxis::X, r.xmin, r.xmax);
            setAxisRange(ChartAxis::Y, r.ymin, r.ymax);
        }
        break;
    default: break;
    }
}

// A rectangle of a few pixels is taken as a slip of the mouse, not a zoom.
void Chart2D::endZoomDrag(bool take) {
    // Must come before zoomDragging_ is cleared, since zoomRect() is empty without it.
    QRect r = zoomRect();
    zoomDragging_ = false;
    band_->hide();
    // Both end pixels count: a drag from 100 to 101 is 2 wide and is dropped, one from 100 to 102
    // is 3 wide and taken if its height suffices as well.
    if (!take || r.width() < 3 || r.height() < 3) {
        emit zoomDone(false);
        return;
    }
    // Stores the ranges before the zoom for ActionZoomReset, so it has to run before setAxisRange.
    zoomUndo_.push_back(Ranges{axisMin(ChartAxis::X), axisMax(ChartAxis::X), axisMin(ChartAxis::Y), axisMax(ChartAxis::Y)});
    // The plot maps its x range onto [left, right + 1] and its y range onto [bottom, top - 1].
    double x0 = plot_->xAxis->pixelToCoord(r.left()), x1 = plot_->xAxis->pixelToCoord(r.right() + 1);
    double y0 = plot_->yAxis->pixelToCoord(r.bottom()), y1 = plot_->yAxis->pixelToCoord(r.top() - 1);
    // With a plot area from pixel 0 to 99 showing 0..10, a rectangle over pixels 20 to 59 gives 2
    // and 6, as right + 1 is 60. min and max put the ends in order for an axis that runs
    // backwards.
    setAxisRange(ChartAxis::X, std::min(x0, x1), std::max(x0, x1));
    setAxisRange(ChartAxis::Y, std::min(y0, y1), std::max(y0, y1));
    emit zoomDone(true);
}

// --- series data ---------------------------------------------------------------

Chart2D::Group& Chart2D::group(int g) {
    // Groups, series and points are numbered from 1, so group 1 is at index 0. A number out of
    // range, 0 included, throws before the array is touched.
    if (g < 1 || g > kGroups) throw std::out_of_range("chart group");
    return groups_[g - 1];
}
const Chart2D::Group& Chart2D::group(int g) const {
    if (g < 1 || g > kGroups) throw std::out_of_range("chart group");
    return groups_[g - 1];
}
Chart2D::Series& Chart2D::series(int g, int s) {
    auto& grp = group(g);
    if (s < 1 || s > int(grp.series.size())) throw std::out_of_range("chart series");
    return grp.series[s - 1];
}
const Chart2D::Series& Chart2D::series(int g, int s) const {
    const auto& grp = group(g);
    if (s < 1 || s > int(grp.series.size())) throw std::out_of_range("chart series");
    return grp.series[s - 1];
}

// Cuts or adds at the end, so the remaining series keep their numbers, data and style. The group's
// labels are not touched; a negative count is taken as 0.
void Chart2D::setSeriesCount(int g, int count) {
    auto& grp = group(g);
    count = std::max(0, count);
    while (int(grp.series.size()) > count) {
        // The plot owns the curve and deletes it here, so the entry with its pointer must go right
        // after.
        plot_->removePlottable(grp.series.back().curve);
        grp.series.pop_back();
    }
    while (int(grp.series.size()) < count) {
        Series s;
        auto* curve = new ScreenCurve(plot_->xAxis, plot_->yAxis);
        curve->setEveryPointOnScreen(everyPointOnScreen_);
        s.curve = curve;
        s.curve->setAntialiased(false);
        s.curve->setAntialiasedScatters(true);
        // Point sets are drawn above the curves.
        s.curve->setLayer(g == 1 ? "main" : "points");
        grp.series.push_back(std::move(s));
        applyStyle(grp.series.back());
    }
    changed();
}

int Chart2D::seriesCount(int g) const { return int(group(g).series.size()); }

int Chart2D::pointCount(int g, int s) const { return int(series(g, s).xs.size()); }

void Chart2D::setPointCount(int g, int s, int count) {
    auto& ser = series(g, s);
    count = std::max(0, count);
    ser.xs.resize(count, 0.0);
    // New points start at x 0 with a hole for y, so they are not drawn before they get a value.
    ser.ys.resize(count, kChartHole);
    ser.dataDirty = true;
    // Within a batch the data is marked but no redraw is asked for; setBatch(g, false) asks for
    // one. A redraw that comes for another reason meanwhile shows the data as far as it is filled.
    if (!group(g).batch) changed();
}

double Chart2D::x(int g, int s, int p) const {
    const auto& ser = series(g, s);
    if (p < 1 || p > int(ser.xs.size())) throw std::out_of_range("chart point");
    return ser.xs[p - 1];
}
double Chart2D::y(int g, int s, int p) const {
    const auto& ser = series(g, s);
    if (p < 1 || p > int(ser.ys.size())) throw std::out_of_range("chart point");
    return ser.ys[p - 1];
}
void Chart2D::setX(int g, int s, int p, double v) {
    auto& ser = series(g, s);
    if (p < 1 || p > int(ser.xs.size())) throw std::out_of_range("chart point");
    ser.xs[p - 1] = v;
    ser.dataDirty = true;
    if (!group(g).batch) changed();
}
void Chart2D::setY(int g, int s, int p, double v) {
    auto& ser = series(g, s);
    if (p < 1 || p > int(ser.ys.size())) throw std::out_of_range("chart point");
    ser.ys[p - 1] = v;
    ser.dataDirty = true;
    if (!group(g).batch) changed();
}

void Chart2D::setData(int g, int s, std::vector<double> xs, std::vector<double> ys) {
    auto& ser = series(g, s);
    ser.xs = std::move(xs);
    ser.ys = std::move(ys);
    // Keeps xs and ys the same length, as removePoint, nearestPoint and labelRect expect: 3 x
    // values with 2 y values get a hole as the third, and surplus y values are dropped.
    ser.ys.resize(ser.xs.size(), kChartHole);
    ser.dataDirty = true;
    if (!group(g).batch) changed();
}

void Chart2D::removePoint(int g, int s, int p) {
    auto& ser = series(g, s);
    if (p < 1 || p > int(ser.xs.size())) throw std::out_of_range("chart point");
    // Later points move down by one number: after point 2 of 5 goes, the old point 3 is point 2.
    // Labels attached by point number are not renumbered.
    ser.xs.erase(ser.xs.begin() + (p - 1));
    ser.ys.erase(ser.ys.begin() + (p - 1));
    ser.dataDirty = true;
    if (!group(g).batch) changed();
}

void Chart2D::setBatch(int g, bool on) {
    group(g).batch = on;
    if (!on) changed();
}
bool Chart2D::batch(int g) const { return group(g).batch; }

void Chart2D::setDataSaved(int g, bool on) {
    // Called for its range check alone, which throws before dataSaved_ is indexed.
    group(g);
    dataSaved_[g - 1] = on;
}
bool Chart2D::dataSaved(int g) const {
    group(g);
    return dataSaved_[g - 1];
}

SeriesDisplay Chart2D::display(int g, int s) const { return series(g, s).display; }
void Chart2D::setDisplay(int g, int s, SeriesDisplay d) {
    auto& ser = series(g, s);
    ser.display = d;
    ser.curve->setVisible(d == SeriesDisplay::Shown);
    changed();
}

SeriesStyle Chart2D::style(int g, int s) const { return series(g, s).style; }
void Chart2D::setStyle(int g, int s, const SeriesStyle& st) {
    auto& ser = series(g, s);
    ser.style = st;
    applyStyle(ser);
    changed();
}

void Chart2D::applyStyle(Series& s) {
    const SeriesStyle& st = s.style;
    // Line and symbols are set independently, so a series may have either, both or neither.
    // Without a line the old pen stays in the curve unused.
    if (st.pattern == LinePattern::None) {
        s.curve->setLineStyle(QCPCurve::lsNone);
    } else {
        s.curve->setLineStyle(QCPCurve::lsLine);
        s.curve->setPen(linePen(st.lineColor, st.lineWidth, penStyleOf(st.pattern)));
    }
    s.curve->setScatterStyle(scatterOf(st));
}

// Holes go to the plot as NaN, which it treats as a gap.
QSharedPointer<QCPCurveDataContainer> curvePoints(const std::vector<double>& xs, const std::vector<double>& ys) {
    QVector<QCPCurveData> data;
    data.reserve(qsizetype(xs.size()));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (size_t i = 0; i < xs.size(); ++i) {
        const double y = i < ys.size() ? ys[i] : kChartHole;
        // The index is the curve parameter, so points are joined in the order they are stored,
        // whatever their x values.
        data.append(QCPCurveData(double(i), xs[i], isHole(y) ? nan : y));
    }
    auto points = QSharedPointer<QCPCurveDataContainer>::create();
    // The true says that the data is sorted already: the parameter counts upwards, so the
    // container need not sort. Another choice of parameter would have to keep that order.
    points->set(data, true);
    return points;
}

void Chart2D::syncData() {
    for (auto& grp : groups_) {
        for (auto& s : grp.series) {
            // Unchanged series keep the data the plot already has, so a new style or range copies
            // no points.
            if (!s.dataDirty) continue;
            s.curve->setData(curvePoints(s.xs, s.ys));
            s.dataDirty = false;
        }
    }
}

std::vector<QPointF> Chart2D::plottedPoints(int g, int s) const {
    std::vector<QPointF> out;
    // Read from the plot rather than from xs and ys: changes since the last redraw are missing
    // until syncData has run.
    const QSharedPointer<QCPCurveDataContainer> points = series(g, s).curve->data();
    out.reserve(std::size_t(points->size()));
    for (const QCPCurveData& d : *points)
        if (!std::isnan(d.value)) out.emplace_back(d.key, d.value);
    return out;
}

void Chart2D::setEveryPointOnScreen(bool on) {
    // Remembered for series added later; the cast below holds because setSeriesCount makes its
    // curves as ScreenCurve.
    everyPointOnScreen_ = on;
    for (auto& grp : groups_)
        for (auto& s : grp.series) static_cast<ScreenCurve*>(s.curve)->setEveryPointOnScreen(on);
    changed();
}

// --- series labels ------------------------------------------------------------

int Chart2D::seriesLabelCount(int g) const { return int(group(g).labels.size()); }
void Chart2D::addSeriesLabel(int g, const QString& text) {
    group(g).labels.append(text);
    changed();
}
QString Chart2D::seriesLabel(int g, int i) const {
    const auto& l = group(g).labels;
    // A missing label is an empty text, not an error, because a group may have fewer labels than
    // series; inLegend asks without checking first. A bad group number still throws.
    return (i >= 1 && i <= l.size()) ? l[i - 1] : QString();
}
void Chart2D::setSeriesLabel(int g, int i, const QString& text) {
    auto& l = group(g).labels;
    // A gap is filled with empty labels: setting label 3 in a group without labels makes 1 and 2
    // empty, and an empty label keeps its series out of the legend.
    if (i < 1) throw std::out_of_range("series label");
    while (l.size() < i) l.append(QString());
    l[i - 1] = text;
    changed();
}
void Chart2D::removeAllSeriesLabels(int g) {
    group(g).labels.clear();
    changed();
}

// A series is listed when it has a label, is shown and has points: an empty
// point set ("P.1 c(A)" before any point is drawn) has nothing to stand for.
bool Chart2D::inLegend(int g, int s) const {
    return !seriesLabel(g, s).isEmpty() && display(g, s) == SeriesDisplay::Shown && pointCount(g, s) > 0;
}

QStringList Chart2D::legendEntries() const {
    QStringList out;
    for (int g = 1; g <= kGroups; ++g)
        for (int s = 1; s <= seriesCount(g); ++s) {
            QString t = seriesLabel(g, s);
            if (inLegend(g, s)) out << t;
        }
    return out;
}

// --- axes ---------------------------------------------------------------------

namespace {
QCPAxis* axisOf(QCustomPlot* p, ChartAxis a) {
    switch (a) {
    case ChartAxis::X: return p->xAxis;
    case ChartAxis::Y: return p->yAxis;
    case ChartAxis::Y2: return p->yAxis2;
    }
    return p->xAxis;
}
} // namespace

QCPAxis* Chart2D::qcpAxis(ChartAxis a) const { return axisOf(plot_, a); }

void Chart2D::setAxisShown(ChartAxis a, bool shown) {
    axes_[int(a)].shown = shown;
    axisOf(plot_, a)->setVisible(shown);
    changed();
}
bool Chart2D::axisShown(ChartAxis a) const { return axes_[int(a)].shown; }
// The plot turns the title of a y axis along the axis; laid horizontally, the
// chart draws it above the plot area and the plot keeps no title of its own.
void Chart2D::setAxisTitle(ChartAxis a, const QString& title) {
    AxisState& st = axes_[int(a)];
    st.title = title;
    const bool horizontalY = a != ChartAxis::X && !st.titleVertical;
    // The stored title keeps its own line breaks; the plot gets them as LF. With an empty label
    // the plot neither draws a horizontal title a second time nor leaves room for it beside the
    // axis.
    axisOf(plot_, a)->setLabel(horizontalY ? QString() : shownLines(title));
    changed();
}
QString Chart2D::axisTitle(ChartAxis a) const { return axes_[int(a)].title; }
void Chart2D::setAxisTitleVertical(ChartAxis a, bool vertical) {
    axes_[int(a)].titleVertical = vertical;
    // Setting the same title again moves it between the plot's label and the chart's own drawing.
    setAxisTitle(a, axes_[int(a)].title);
}
bool Chart2D::axisTitleVertical(ChartAxis a) const { return axes_[int(a)].titleVertical; }
void Chart2D::setAxisNumbersVertical(ChartAxis a, bool vertical) {
    axes_[int(a)].numbersVertical = vertical;
    axisOf(plot_, a)->setTickLabelRotation(vertical ? -90 : 0);
    changed();
}
bool Chart2D::axisNumbersVertical(ChartAxis a) const { return axes_[int(a)].numbersVertical; }

void Chart2D::drawHorizontalTitle(QCPPainter* p) const {
    const AxisState& st = axes_[int(ChartAxis::Y)];
    if (st.titleVertical || !st.shown || st.title.isEmpty()) return;
    const QFont font = axisTitleFont(ChartAxis::Y);
    const QSize size = textRect(font, st.title).size();
    const QRect plot = plotRect(), area = chartArea();
    // Centred over the plot's left edge but kept inside the chart area: with the edge at 60 and
    // the area starting at 0, a title 80 wide starts at 20, one 140 wide at 2 instead of -10.
    const int left = std::max(area.left() + kTextPad, plot.left() - size.width() / 2);
    const int top = std::max(area.top(), plot.top() - size.height() - 2);
    p->save();
    p->setFont(font);
    p->setPen(plot_->yAxis->labelColor());
    p->drawText(QRect(QPoint(left, top), size).adjusted(kTextPad, kTextPad, -kTextPad, -kTextPad),
                Qt::AlignLeft | Qt::AlignTop, shownLines(st.title));
    p->restore();
}

void Chart2D::setAxisRange(ChartAxis a, double min, double max) {
    axisOf(plot_, a)->setRange(min, max);
    // The right axis follows the left one; a range set for Y2 alone lasts until Y is set next.
    if (a == ChartAxis::Y) plot_->yAxis2->setRange(min, max);
    changed();
}
double Chart2D::axisMin(ChartAxis a) const { return axisOf(plot_, a)->range().lower; }
double Chart2D::axisMax(ChartAxis a) const { return axisOf(plot_, a)->range().upper; }
void Chart2D::setOrigin(ChartAxis a, Origin o) {
    axes_[int(a)].origin = o;
    changed();
}
Origin Chart2D::origin(ChartAxis a) const { return axes_[int(a)].origin; }
double Chart2D::originValue(ChartAxis a) const {
    // Minimum and maximum are taken from the range shown now, so such an origin moves with a zoom;
    // zero and a fixed value are returned even when they lie outside the range.
    switch (axes_[int(a)].origin) {
    case Origin::AtZero: return 0.0;
    case Origin::AtMinimum: return axisMin(a);
    case Origin::AtMaximum: return axisMax(a);
    case Origin::AtValue: return axes_[int(a)].originAt;
    }
    return axisMin(a);
}
void Chart2D::setNumberPlacement(ChartAxis a, int placement) {
    axes_[int(a)].numberPlacement = placement;
    changed();
}
int Chart2D::numberPlacement(ChartAxis a) const { return axes_[int(a)].numberPlacement; }
void Chart2D::setGridShown(ChartAxis a, bool shown) {
    axisOf(plot_, a)->grid()->setVisible(shown);
    changed();
}
bool Chart2D::gridShown(ChartAxis a) const { return axisOf(plot_, a)->grid()->visible(); }
void Chart2D::setGridColor(ChartAxis a, const QColor& c) {
    QPen pen = axisOf(plot_, a)->grid()->pen();
    pen.setColor(c);
    axisOf(plot_, a)->grid()->setPen(pen);
    changed();
}
QColor Chart2D::gridColor(ChartAxis a) const { return axisOf(plot_, a)->grid()->pen().color(); }
void Chart2D::setGridPattern(ChartAxis a, LinePattern p) {
    axes_[int(a)].gridPattern = p;
    // The pen is made anew, so the present colour is read back and put in; setGridColor in turn
    // changes just the colour and keeps the pattern.
    axisOf(plot_, a)->grid()->setPen(linePen(gridColor(a), 1, penStyleOf(p)));
    changed();
}
void Chart2D::setTickSpacing(ChartAxis a, double step) {
    AxisState& st = axes_[int(a)];
    st.tickStep = st.gridStep = st.numberStep = step;
    applyScale(a);
}
double Chart2D::tickSpacing(ChartAxis a) const { return axes_[int(a)].tickStep; }
void Chart2D::setAxisTitleFont(ChartAxis a, const QFont& f) {
    axisOf(plot_, a)->setLabelFont(f);
    changed();
}
QFont Chart2D::axisTitleFont(ChartAxis a) const { return axisOf(plot_, a)->labelFont(); }
void Chart2D::setAxisNumberFont(ChartAxis a, const QFont& f) {
    axisOf(plot_, a)->setTickLabelFont(f);
    changed();
}
QFont Chart2D::axisNumberFont(ChartAxis a) const { return axisOf(plot_, a)->tickLabelFont(); }
void Chart2D::setAxisColor(const QColor& c) {
    // Also the colour of the frames around the chart area and the plot area. The loop leaves the
    // right axis as it is.
    axisColor_ = c;
    for (QCPAxis* ax : {plot_->xAxis, plot_->yAxis}) {
        QPen pen(c, 0);
        ax->setBasePen(pen);
        ax->setTickPen(pen);
        ax->setSubTickPen(pen);
        ax->setTickLabelColor(c);
        ax->setLabelColor(c);
    }
    changed();
}

// --- header, footer, legend, labels ----------------------------------------------

void Chart2D::setHeader(const ChartText& t) {
    header_ = t;
    changed();
}
void Chart2D::setFooter(const ChartText& t) {
    footer_ = t;
    changed();
}
void Chart2D::setSubtitle(const ChartText& t) {
    subtitle_ = t;
    changed();
}
QSize Chart2D::textSize(const ChartText& t) const {
    if (t.text.isEmpty()) return QSize();
    return textRect(t.font, t.text).size();
}
void Chart2D::setLegend(const LegendStyle& l) {
    legend_ = l;
    changed();
}
// A vertical legend is as wide as its widest entry and one row high per entry; a horizontal one
// adds the widths in a single row. Two vertical entries of 40 and 60 pixels in a font 14 high need
// 22 + 4 + 60 + 2 + 8 = 96 by 28 + 8 = 36.
QSize Chart2D::legendSize(const QFont& font, const QStringList& entries) const {
    QFontMetrics fm(font);
    const int rowH = std::max(fm.height(), 10);
    int w = 0, h = 0;
    for (const QString& t : entries) {
        const int ew = kLegendIcon + 4 + fm.horizontalAdvance(t) + 2;
        if (legend_.vertical) {
            w = std::max(w, ew);
            h += rowH;
        } else {
            w += ew + 2 * kLegendPad;
            h = rowH;
        }
    }
    return QSize(w + 2 * kLegendPad, h + 2 * kLegendPad);
}

// The legend's font, made smaller when the legend would not fit into the chart
// at its own size: fonts differ from system to system, and a legend running off
// the chart hides its last lines.
QFont Chart2D::legendFont() const {
    QFont font = legend_.font;
    const QStringList entries = legendEntries();
    if (entries.isEmpty()) return font;
    const QRect plot = plotRect();
    // The width counts from just inside the plot's left edge, the same limit that legendRect uses
    // to keep the legend off the y axis numbers.
    const int availW = width() - (plot.isValid() ? plot.left() + 2 : 0), availH = height();
    if (availW <= 0 || availH <= 0) return font;
    // Text metrics do not shrink in exact proportion to the size: a few steps settle it.
    for (int step = 0; step < 8; ++step) {
        const QSize need = legendSize(font, entries);
        if (need.width() <= availW && need.height() <= availH) break;
        // The tighter direction decides, with 2 percent to spare: a legend needing 300 pixels
        // where 240 are free gives 0.98 * 0.8 = 0.784, so 10 points become 7.84.
        const double factor = 0.98 * std::min(double(availW) / need.width(), double(availH) / need.height());
        // A font set in pixels reports a point size of -1 and takes the other branch, where int()
        // rounds down, so a step takes off at least one pixel until 1 is reached.
        if (font.pointSizeF() > 0) {
            if (font.pointSizeF() <= 1) break;
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
        } else {
            if (font.pixelSize() <= 1) break;
            font.setPixelSize(std::max(1, int(font.pixelSize() * factor)));
        }
    }
    return font;
}

QRect Chart2D::legendRect() const {
    if (!legend_.shown) return QRect();
    const QStringList entries = legendEntries();
    if (entries.isEmpty()) return QRect();
    QRect r(legend_.location, legendSize(legendFont(), entries));
    // The legend stays inside the chart: it moves left and up from its place
    // rather than run off the edge, but never over the numbers of the y axis
    // left of the plot area.
    const QRect plot = plotRect();
    const int leftmost = plot.isValid() ? plot.left() + 2 : 0;
    // A legend placed inside the plot frame stays inside it, so that no line
    // of it runs over the frame (a legend set beside the plot stays there).
    if (plot.isValid() && plot.contains(legend_.location)) {
        // The second value is the right edge of a legend standing at `leftmost`, so a wide one is
        // not pushed over the axis numbers. With the plot from 60 to 399, a legend 100 wide that
        // would end at 420 moves to 298..397.
        if (r.right() > plot.right() - 2) r.moveRight(std::max(plot.right() - 2, leftmost + r.width() - 1));
        if (r.bottom() > plot.bottom() - 2) r.moveBottom(std::max(plot.bottom() - 2, plot.top() + 2 + r.height() - 1));
    }
    if (r.right() > width() - 1) r.moveRight(std::max(width() - 1, leftmost + r.width() - 1));
    if (r.left() < leftmost && r.left() < legend_.location.x()) r.moveLeft(std::min(leftmost, legend_.location.x()));
    // A legend higher than the chart ends up with its top at 0, so its first rows stay in view.
    if (r.bottom() > height() - 1) r.moveBottom(std::max(height() - 1, r.height() - 1));
    if (r.top() < 0) r.moveTop(0);
    return r;
}

// Returns the number of the new label, counted from 1. It has no text yet and gets no box until
// setLabel gives it one.
int Chart2D::addLabel() {
    ChartLabel l;
    l.font = QFont("Arial", 9);
    labels_.push_back(l);
    changed();
    return int(labels_.size());
}
ChartLabel Chart2D::label(int n) const {
    if (n < 1 || n > labelCount()) throw std::out_of_range("chart label");
    return labels_[n - 1];
}
void Chart2D::setLabel(int n, const ChartLabel& l) {
    if (n < 1 || n > labelCount()) throw std::out_of_range("chart label");
    labels_[n - 1] = l;
    changed();
}
// Gives the label's box in pixels, or an empty one when nothing is to be drawn. It depends on the
// present ranges and layout, so it is worked out afresh and not stored.
QRect Chart2D::labelRect(int n) const {
    const ChartLabel& l = labels_.at(n - 1);
    if (!l.shown || l.text.isEmpty()) return QRect();
    double ax, ay;
    if (l.attach == ChartLabel::Attach::DataCoord) {
        ax = l.x;
        ay = l.y;
    } else {
        // Checked here because series() would throw: a label stays in the list when its series or
        // point is removed, and is then just not drawn.
        if (l.group < 1 || l.group > kGroups || l.series < 1 || l.series > seriesCount(l.group)) return QRect();
        const Series& s = series(l.group, l.series);
        if (l.point < 1 || l.point > int(s.xs.size()) || s.display != SeriesDisplay::Shown) return QRect();
        ax = s.xs[l.point - 1];
        ay = s.ys[l.point - 1];
    }
    if (isHole(ay) || !std::isfinite(ax)) return QRect();
    QPointF a = toPixel(ax, ay);
    // A label whose point lies outside the shown range (after a zoom) would
    // stand over the axis numbers: it is hidden until its point is shown again.
    if (!QRectF(plotRect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(a)) return QRect();
    QRect r = textRect(l.font, l.text);
    const QPoint at(int(std::lround(a.x())), int(std::lround(a.y())));
    // Example: a point at 200, 150 with offset 8 puts the bottom left corner at 208, 142; a box of
    // 54 by 16 then covers 208..261 and 127..142.
    r.moveBottomLeft(at + QPoint(l.offset, -l.offset));
    // Up and to the right of its point, unless that leaves the plot: a point
    // near the top (a course reaching the top of the range) puts it below, one
    // near the right end to the left, so that neither the title nor the frame
    // covers it; a plot too small for it keeps it at its edge.
    const QRect plot = plotRect();
    if (r.top() < plot.top()) r.moveTop(at.y() + l.offset);
    // In that example a plot ending at 250 is too narrow for 261, so the right edge moves to 192,
    // left of the point.
    if (r.right() > plot.right()) r.moveRight(at.x() - l.offset);
    // Fits the box into the plot after the flips. The outer max decides for a box wider than the
    // plot: it starts at the left edge and runs over on the right. The next line does the same
    // with top and bottom.
    r.moveLeft(std::max(plot.left(), std::min(r.left(), plot.right() - r.width() + 1)));
    r.moveTop(std::max(plot.top(), std::min(r.top(), plot.bottom() - r.height() + 1)));
    // Nor under a title that reaches into the plot (a fit's parameter line).
    for (const ChartText* t : {&header_, &subtitle_}) {
        if (!t->shown || t->text.isEmpty()) continue;
        const QRect over(t->location, textSize(*t));
        // Moved below the title just when the box still ends above the plot's bottom; otherwise it
        // stays where it is and the title is drawn over it.
        if (r.intersects(over) && over.bottom() + r.height() < plot.bottom()) r.moveTop(over.bottom() + 1);
    }
    return r;
}

// --- areas ----------------------------------------------------------------------

void Chart2D::setChartBackground(const QColor& c) {
    chartBackground_ = c;
    plot_->setBackground(QBrush(c));
    changed();
}
void Chart2D::setChartFramed(bool on) {
    chartFramed_ = on;
    changed();
}
void Chart2D::setChartArea(const QRect& r) {
    chartArea_ = r;
    changed();
}
QRect Chart2D::chartArea() const {
    // Without a width or height of its own the chart area is the whole widget and follows its
    // size.
    if (chartArea_.width() <= 0 || chartArea_.height() <= 0) return rect();
    return chartArea_;
}
void Chart2D::setChartAreaBackground(const QColor& c) {
    chartAreaBackground_ = c;
    changed();
}
void Chart2D::setChartAreaFramed(bool on) {
    chartAreaFramed_ = on;
    changed();
}
void Chart2D::setPlotMargins(const QMargins& m) {
    plotMargins_ = m;
    changed();
}
// The margins in use in the plot, which for an automatic side differ from the negative value in
// plotMargins_.
QMargins Chart2D::currentPlotMargins() const { return plot_->axisRect()->margins(); }
QRect Chart2D::plotRect() const { return plot_->axisRect()->rect(); }
void Chart2D::setPlotBackground(const QColor& c) {
    plotBackground_ = c;
    plot_->axisRect()->setBackground(QBrush(c));
    changed();
}
void Chart2D::setPlotFramed(bool on) {
    plotFramed_ = on;
    changed();
}

// The chart area is where the plot's layout lives; the plot-area margins are the
// axis rect's margins inside it, each fixed or automatic.
void Chart2D::layoutAreas() {
    QRect area = chartArea();
    QRect vp = plot_->viewport();
    auto* layout = plot_->plotLayout();
    layout->setAutoMargins(QCP::msNone);
    // The distances from the viewport's edges to the chart area: in a viewport of 0..599, an area
    // from 20 to 519 gives 20 on the left and 80 on the right. An area reaching beyond the
    // viewport gives 0 on that side.
    layout->setMargins(QMargins(std::max(0, area.left() - vp.left()), std::max(0, area.top() - vp.top()),
                                std::max(0, vp.right() - area.right()), std::max(0, vp.bottom() - area.bottom())));
    QCP::MarginSides autoSides = QCP::msNone;
    QMargins fixed(0, 0, 0, 0);
    auto side = [&](int v, QCP::MarginSide s, int& slot) {
        // A negative margin means automatic: its slot stays 0 and the plot works the side out
        // itself. With 50, -1, 10, -1 for left, top, right, bottom, left and right are fixed and
        // the other two automatic.
        if (v < 0) autoSides |= s;
        else slot = v;
    };
    int l = 0, t = 0, r = 0, b = 0;
    side(plotMargins_.left(), QCP::msLeft, l);
    side(plotMargins_.top(), QCP::msTop, t);
    side(plotMargins_.right(), QCP::msRight, r);
    side(plotMargins_.bottom(), QCP::msBottom, b);
    fixed = QMargins(l, t, r, b);
    plot_->axisRect()->setAutoMargins(autoSides);
    plot_->axisRect()->setMargins(fixed);
}

// --- picking --------------------------------------------------------------------

QPointF Chart2D::toPixel(double x, double y) const {
    return QPointF(plot_->xAxis->coordToPixel(x), plot_->yAxis->coordToPixel(y));
}

// Asks for what lies on top first: the legend may cover the header, and both may cover the plot.
// The plot area comes before the chart area around it, which would otherwise answer for it.
int Chart2D::hitTest(const QPoint& px) const {
    if (legendRect().contains(px)) return RegionLegend;
    if (header_.shown && !header_.text.isEmpty() && QRect(header_.location, textSize(header_)).contains(px))
        return RegionHeader;
    if (footer_.shown && !footer_.text.isEmpty() && QRect(footer_.location, textSize(footer_)).contains(px))
        return RegionFooter;
    if (plotRect().contains(px)) return RegionPlotArea;
    if (chartArea().contains(px)) return RegionChartArea;
    return RegionNone;
}

NearestPoint Chart2D::nearestPoint(int g, const QPoint& px) const {
    NearestPoint best;
    double bestSquare = std::numeric_limits<double>::infinity();
    // Points beyond the shown range are passed over, so a zoomed chart does not pick what cannot
    // be seen; half a pixel is allowed for points on the edge.
    const QRectF plot = QRectF(plotRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    const auto& grp = group(g);
    for (int s = 0; s < int(grp.series.size()); ++s) {
        const Series& ser = grp.series[s];
        if (ser.display != SeriesDisplay::Shown) continue;
        for (size_t i = 0; i < ser.xs.size(); ++i) {
            if (isHole(ser.ys[i]) || !std::isfinite(ser.xs[i])) continue;
            QPointF p = toPixel(ser.xs[i], ser.ys[i]);
            if (!plot.contains(p)) continue;
            // Measured from the whole pixel the point is drawn on, as the mouse gives whole pixels.
            const double dx = std::round(p.x()) - px.x(), dy = std::round(p.y()) - px.y();
            // Squares suffice for comparing, and the root is taken once at the end: a point drawn
            // at 100, 50 with the mouse at 103, 54 gives 9 + 16 = 25, a distance of 5.
            const double square = dx * dx + dy * dy;
            // Of points equally near the first one wins, thus the lower series and in it the lower
            // point number.
            if (square < bestSquare) {
                bestSquare = square;
                best.series = s + 1;
                best.point = int(i) + 1;
            }
        }
    }
    // A series of 0 tells the caller that no point was found; distance then keeps its initial
    // value.
    if (best.series != 0) best.distance = std::sqrt(bestSquare);
    return best;
}

} // namespace plat
