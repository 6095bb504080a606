#pragma once
// The program's 2D chart control: the one class the chart windows talk to.
// Built over QCustomPlot, it adds what the chart windows rely on and the plot
// library does not give by itself: series addressed as (group, series, point)
// from 1, points kept in insertion order, holes (y = kChartHole) that are never
// drawn, picked or read out, exact axis ranges that no data widen, a legend with
// texts of its own, header and footer at free pixel places, numbered labels
// anchored to data, region hit test, nearest-point search and batched repaints.
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <limits>
#include <vector>

class QCustomPlot;
class QCPCurve;

namespace plat {

class ChartDecor;

/** A y of this value marks a point without data. */
inline constexpr double kChartHole = 1e308;

enum class LinePattern { None = 1, Solid = 2, LongDash = 3, Dotted = 4, ShortDash = 5, LongShortLongDash = 6, DashDot = 7 };

/** Symbol shapes: None and twelve drawn shapes, filled or hollow. */
enum class SymbolShape {
    None = 1,
    Dot,                  // circle, filled
    Box,                  // square, filled
    Triangle,             // triangle pointing up, filled
    Diamond,              // filled
    Star,
    Cross,
    Circle,               // hollow
    Square,               // hollow
    InvertedTriangle,     // pointing down, filled
    OpenTriangle,         // pointing up, hollow
    OpenDiamond,
    OpenInvertedTriangle, // pointing down, hollow
};

/** SeriesDisplay state of a series: shown, hidden, or excluded (all curves deleted). */
enum class SeriesDisplay { Shown = 1, Hidden = 2, Excluded = 3 };

enum class ChartAxis { X = 0, Y = 1, Y2 = 2 };

/** Where the other axis crosses this one. */
enum class Origin { AtZero = 1, AtMinimum = 2, AtMaximum = 3 };

/** Region codes of hitTest. */
enum ChartRegion : int {
    RegionNone = 0,
    RegionChartArea = -96,
    RegionFooter = -97,
    RegionHeader = -98,
    RegionLegend = -99,
    RegionPlotArea = -100,
};

struct SeriesStyle {
    LinePattern pattern = LinePattern::Solid;
    int lineWidth = 1; // 1 draws a cosmetic pen, the fast one
    QColor lineColor = Qt::black;
    SymbolShape shape = SymbolShape::None;
    int symbolSize = 5; // pixels
    QColor symbolColor = Qt::black;
    bool operator==(const SeriesStyle&) const = default;
};

/** Header or footer: a text block whose top-left corner sits at a pixel place of the chart. */
struct ChartText {
    QString text;
    bool shown = true;
    QPoint location;
    QFont font;
    QColor textColor = Qt::black;
    QColor background = Qt::transparent;
    bool framed = false;
};

struct LegendStyle {
    bool shown = true;
    QPoint location; // top-left, pixels
    bool vertical = true;
    QFont font;
    bool framed = true;
    bool transparent = false;
    QColor background = Qt::white;
    QColor textColor = Qt::black;
};

/** A numbered chart label: attached to a point of a series or to data coordinates. */
struct ChartLabel {
    enum class Attach { DataIndex, DataCoord };
    QString text;
    bool shown = false;
    Attach attach = Attach::DataCoord;
    int group = 1, series = 1, point = 1; // DataIndex
    double x = 0, y = 0;                  // DataCoord
    int offset = 10;                      // pixels from the anchor to the box
    bool connected = false;               // a line from the anchor to the box
    QFont font;
    bool framed = false;
    QColor textColor = Qt::black;
    QColor background = Qt::white;
};

struct NearestPoint {
    int series = 0;  // 0: none
    int point = -1;  // -1: none
    double distance = std::numeric_limits<double>::infinity(); // pixels
};

class Chart2D : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGroups = 2;

    explicit Chart2D(QWidget* parent = nullptr);
    ~Chart2D() override;

    // --- repaint ---------------------------------------------------------
    /** False suspends repainting for a run of changes; true redraws once. */
    void setRepaint(bool on);
    bool repaintOn() const { return repaint_; }
    /** Draws now whatever changed (tests, pictures, benchmarks). */
    void replotNow();

    // --- series data: groups 1 and 2, series and points from 1 -------------
    void setSeriesCount(int group, int count);
    int seriesCount(int group) const;
    int pointCount(int group, int series) const;
    /** 0 empties the series; new points are holes at x = 0. */
    void setPointCount(int group, int series, int count);
    double x(int group, int series, int point) const;
    double y(int group, int series, int point) const;
    void setX(int group, int series, int point, double v);
    void setY(int group, int series, int point, double v);
    /** Replaces all points of a series, in this order. */
    void setData(int group, int series, const std::vector<double>& xs, const std::vector<double>& ys);
    void removePoint(int group, int series, int point);
    /** Batch mode of a group's data: writes are only stored until it ends. */
    void setBatch(int group, bool on);
    bool batch(int group) const;

    SeriesDisplay display(int group, int series) const;
    void setDisplay(int group, int series, SeriesDisplay d);
    SeriesStyle style(int group, int series) const;
    void setStyle(int group, int series, const SeriesStyle& s);

    // --- series labels: the legend entries, one per series in order --------
    int seriesLabelCount(int group) const;
    void addSeriesLabel(int group, const QString& text);
    /** Label of series i (from 1); "" when there is none. */
    QString seriesLabel(int group, int i) const;
    /** An empty text removes the series' line from the legend. */
    void setSeriesLabel(int group, int i, const QString& text);
    void removeAllSeriesLabels(int group);
    /** The lines the legend shows now, in order. */
    QStringList legendEntries() const;

    // --- axes -------------------------------------------------------------
    void setAxisShown(ChartAxis a, bool shown);
    bool axisShown(ChartAxis a) const;
    void setAxisTitle(ChartAxis a, const QString& title);
    QString axisTitle(ChartAxis a) const;
    void setAxisTitleVertical(ChartAxis a, bool vertical);
    bool axisTitleVertical(ChartAxis a) const;
    /** The exact shown range; data, markers and the range series never widen it.
     *  Setting Y sets the hidden Y2 too. */
    void setAxisRange(ChartAxis a, double min, double max);
    double axisMin(ChartAxis a) const;
    double axisMax(ChartAxis a) const;
    void setOrigin(ChartAxis a, Origin o);
    Origin origin(ChartAxis a) const;
    /** The value at which the other axis crosses (from the origin placement). */
    double originValue(ChartAxis a) const;
    void setNumberPlacement(ChartAxis a, int placement);
    int numberPlacement(ChartAxis a) const;
    void setGridShown(ChartAxis a, bool shown);
    bool gridShown(ChartAxis a) const;
    void setGridColor(ChartAxis a, const QColor& c);
    QColor gridColor(ChartAxis a) const;
    void setGridPattern(ChartAxis a, LinePattern p);
    /** Spacing of ticks, grid and numbers; 0 lets the chart choose. */
    void setTickSpacing(ChartAxis a, double step);
    double tickSpacing(ChartAxis a) const;
    void setAxisTitleFont(ChartAxis a, const QFont& f);
    QFont axisTitleFont(ChartAxis a) const;
    void setAxisNumberFont(ChartAxis a, const QFont& f);
    QFont axisNumberFont(ChartAxis a) const;
    /** Colour of axes, ticks, numbers and axis titles (the chart area's foreground). */
    void setAxisColor(const QColor& c);
    QColor axisColor() const { return axisColor_; }

    // --- header, footer, legend, labels ------------------------------------
    ChartText header() const { return header_; }
    void setHeader(const ChartText& t);
    ChartText footer() const { return footer_; }
    void setFooter(const ChartText& t);
    /** Size in pixels the text block takes (for centring). */
    QSize textSize(const ChartText& t) const;
    LegendStyle legend() const { return legend_; }
    void setLegend(const LegendStyle& l);
    /** Where the legend is drawn; empty when it is hidden or has no line. */
    QRect legendRect() const;

    /** Creates the next label and returns its number (from 1). */
    int addLabel();
    int labelCount() const { return int(labels_.size()); }
    ChartLabel label(int n) const;
    void setLabel(int n, const ChartLabel& l);
    /** The box of a shown label in pixels; empty when it is not drawn. */
    QRect labelRect(int n) const;

    // --- areas ---------------------------------------------------------------
    void setChartBackground(const QColor& c);
    QColor chartBackground() const { return chartBackground_; }
    void setChartFramed(bool on);
    /** The chart area (plot area plus axes) in pixels; an empty rect fills the chart. */
    void setChartArea(const QRect& r);
    QRect chartArea() const;
    void setChartAreaBackground(const QColor& c);
    QColor chartAreaBackground() const { return chartAreaBackground_; }
    void setChartAreaFramed(bool on);
    bool chartAreaFramed() const { return chartAreaFramed_; }
    /** Plot-area margins inside the chart area; -1 is automatic. */
    void setPlotMargins(const QMargins& m);
    QMargins plotMargins() const { return plotMargins_; }
    /** Current margins as laid out (automatic ones resolved). */
    QMargins currentPlotMargins() const;
    QRect plotRect() const;
    void setPlotBackground(const QColor& c);
    QColor plotBackground() const { return plotBackground_; }
    void setPlotFramed(bool on);

    // --- picking --------------------------------------------------------------
    /** Region code of a pixel point of the chart (ChartRegion). */
    int hitTest(const QPoint& px) const;
    /** Nearest shown point of a group to a pixel point; holes and points outside
     *  the plot area are skipped. */
    NearestPoint nearestPoint(int group, const QPoint& px) const;
    QPointF toPixel(double x, double y) const;

    /** Number of redraws so far (tests check batching with it). */
    int replotCount() const { return replots_; }

signals:
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint px);
    void mouseClicked(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint px);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Series {
        std::vector<double> xs, ys;
        SeriesDisplay display = SeriesDisplay::Shown;
        SeriesStyle style;
        QCPCurve* curve = nullptr;
        bool dataDirty = true;
    };
    struct Group {
        std::vector<Series> series;
        QStringList labels;
        bool batch = false;
    };
    struct AxisState {
        bool shown = true;
        bool titleVertical = false;
        Origin origin = Origin::AtMinimum;
        int numberPlacement = 2;
        double tickStep = 0;
        LinePattern gridPattern = LinePattern::Dotted;
    };

    Group& group(int g);
    const Group& group(int g) const;
    Series& series(int g, int s);
    const Series& series(int g, int s) const;
    void applyStyle(Series& s);
    void syncData();
    void layoutAreas();
    void fitPlot();
    void changed();
    friend class ChartDecor;

    QCustomPlot* plot_;
    ChartDecor* areas_;   // chart-area background and frames, below the plot
    ChartDecor* overlay_; // header, footer, legend, labels, plot frame
    std::array<Group, kGroups> groups_;
    std::array<AxisState, 3> axes_;
    ChartText header_, footer_;
    LegendStyle legend_;
    std::vector<ChartLabel> labels_;
    QColor chartBackground_ = Qt::white, chartAreaBackground_ = Qt::transparent, plotBackground_ = Qt::white;
    QColor axisColor_ = Qt::black;
    bool chartFramed_ = false, chartAreaFramed_ = false, plotFramed_ = true;
    QRect chartArea_;
    QMargins plotMargins_{-1, -1, -1, -1};
    bool repaint_ = true;
    bool dirty_ = true;
    int replots_ = 0;
};

} // namespace plat
