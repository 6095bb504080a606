#pragma once
// The program's 2D chart control: the one class the chart windows talk to.
// Built over QCustomPlot, it adds what the chart windows rely on and the plot
// library does not give by itself: series addressed as (group, series, point)
// from 1, points kept in insertion order, holes (y = kChartHole) that are never
// drawn, picked or read out, exact axis ranges that no data widen, a legend with
// texts of its own, header and footer at free pixel places, numbered labels
// anchored to data, region hit test, nearest-point search and batched repaints,
// an action map that drives the drag zoom, its own chart files, pictures and
// printing.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class QCPAxis;
class QCustomPlot;
class QCPCurve;
class QCPPainter;
class QPaintDevice;
class QPainter;
class QPrinter;
class QRubberBand;

namespace plat {

class ChartDecor;
struct ChartFileContents;
class VectorDrawing;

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

/** Where the other axis crosses this one; AtValue at the value set by setOriginValue. */
enum class Origin { AtZero = 1, AtMinimum = 2, AtMaximum = 3, AtValue = 4 };

/** Where the numbers of an axis stand. */
enum NumberPlacement : int { NumbersAtAxis = 1, NumbersAtMinimum = 2, NumbersAtMaximum = 3 };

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

/** Window messages an action-map binding reacts to. */
enum ChartMessage : int {
    MsgKeyDown = 256,
    MsgMouseMove = 512,
    MsgLeftDown = 513,
    MsgLeftUp = 514,
    MsgRightDown = 516,
    MsgRightUp = 517,
};

/** Modifier bits of a binding: all of them must be held for it to fire. */
enum ChartModifier : int { ModLeftButton = 1, ModRightButton = 2, ModShift = 4, ModControl = 8 };

/** Actions a binding runs. */
enum ChartActionCode : int {
    ActionZoomStart = 6,
    ActionZoomExtend = 7,
    ActionZoomCancel = 9,
    ActionZoomReset = 10, // undoes every zoom since the last reset
    ActionZoomEnd = 12,
};

struct ChartBinding {
    int message = 0;
    int modifier = 0;
    int keyCode = 0; // virtual key code (27 Esc) for key messages, else 0
    int action = 0;
    bool operator==(const ChartBinding&) const = default;
};

/** Picture formats: 1 bitmap (BMP in a file); 2, 3, 4 the vector formats,
 *  all written as PDF; 5 a PNG bitmap, 6 an SVG drawing. */
enum PictureFormat : int {
    PictureBitmap = 1,
    PictureMetafile = 2,
    PictureVector = 3,
    PictureStandardMetafile = 4,
    PicturePng = 5,
    PictureSvg = 6,
};

/** Print scaling: the width given (height follows the chart's proportions),
 *  the height given; any other mode fills width x height. */
enum PrintScaling : int { PrintGivenWidth = 2, PrintGivenHeight = 3 };

/** The MIME type of the vector picture on the clipboard. */
inline constexpr const char* kChartVectorMime = "application/pdf";

struct NearestPoint {
    int series = 0;  // 0: none
    int point = -1;  // -1: none
    double distance = std::numeric_limits<double>::infinity(); // pixels
};

/** A picture of the chart for a file, the clipboard or a printer's page: taken
 *  from the chart on the GUI thread, made by write() in any thread while the
 *  chart goes on (and also after it is gone), and a copy then put on the
 *  clipboard by deliver() on the GUI thread. */
class ChartPicture {
public:
    /** A file: writes it, and an existing one is replaced only once the new one
     *  is complete (on failure `error` names the file and says what failed). A
     *  page: prints it. A copy: makes its vector picture. Once. */
    bool write(QString* error = nullptr);
    /** A copy, once written, goes on the clipboard (GUI thread); false where
     *  there is no clipboard. Files and pages have nothing left to do. */
    bool deliver();
    QString path() const { return path_; }

private:
    friend class Chart2D;
    enum class Target { File, Clipboard, Page };
    Target target_ = Target::File;
    QString path_;
    int format_ = 1;
    QSize size_;
    QImage bitmap_;                              // formats 1 and 5, and beside a copy's vectors
    std::shared_ptr<const VectorDrawing> drawing_; // the others
    std::shared_ptr<QPaintDevice> page_;         // a page: the printer, and the chart's place on it
    QRectF placed_;
    QByteArray vectors_;                         // a copy: its PDF, once written
};

class Chart2D : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGroups = 2;

    explicit Chart2D(QWidget* parent = nullptr);
    ~Chart2D() override;

    // --- repaint ---------------------------------------------------------
    /** False suspends repainting for a run of changes; true redraws once:
     *  at once, or (queued) from the event loop, together with whatever else
     *  changes before it runs (a window's resize and its own layout). */
    void setRepaint(bool on, bool queued = false);
    bool repaintOn() const { return repaint_; }
    /** Draws now whatever changed, every curve as it stands (tests, pictures,
     *  benchmarks). A redraw from the event loop (a change, a resize, a paint)
     *  instead draws a curve of many points as last worked out and redraws
     *  again once its new shape, worked out beside the loop, is there. */
    void replotNow();

    // --- series data: groups 1 and 2, series and points from 1 -------------
    void setSeriesCount(int group, int count);
    int seriesCount(int group) const;
    int pointCount(int group, int series) const;
    /** True when the series has a legend row: labelled, shown and with points. */
    bool inLegend(int group, int series) const;
    /** 0 empties the series; new points are holes at x = 0. */
    void setPointCount(int group, int series, int count);
    double x(int group, int series, int point) const;
    double y(int group, int series, int point) const;
    void setX(int group, int series, int point, double v);
    void setY(int group, int series, int point, double v);
    /** Replaces all points of a series, in this order. */
    void setData(int group, int series, std::vector<double> xs, std::vector<double> ys);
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
    /** The y title turned along the axis (true) or laid horizontally above the plot area. */
    void setAxisTitleVertical(ChartAxis a, bool vertical);
    bool axisTitleVertical(ChartAxis a) const;
    /** The numbers of the y axis turned along the axis (true) or horizontal. */
    void setAxisNumbersVertical(ChartAxis a, bool vertical);
    bool axisNumbersVertical(ChartAxis a) const;
    /** The exact shown range; data, markers and the range series never widen it.
     *  Setting Y sets the hidden Y2 too. */
    void setAxisRange(ChartAxis a, double min, double max);
    double axisMin(ChartAxis a) const;
    double axisMax(ChartAxis a) const;
    void setOrigin(ChartAxis a, Origin o);
    Origin origin(ChartAxis a) const;
    /** The value at which the other axis crosses (from the origin placement). */
    double originValue(ChartAxis a) const;
    /** The crossing value of Origin::AtValue. */
    void setOriginValue(ChartAxis a, double v);
    void setNumberPlacement(ChartAxis a, int placement);
    int numberPlacement(ChartAxis a) const;
    void setGridShown(ChartAxis a, bool shown);
    bool gridShown(ChartAxis a) const;
    void setGridColor(ChartAxis a, const QColor& c);
    QColor gridColor(ChartAxis a) const;
    void setGridPattern(ChartAxis a, LinePattern p);
    LinePattern gridPattern(ChartAxis a) const { return axes_[int(a)].gridPattern; }
    /** Spacing of ticks, grid and numbers at once; 0 lets the chart choose. */
    void setTickSpacing(ChartAxis a, double step);
    /** The tick spacing set (0 automatic). */
    double tickSpacing(ChartAxis a) const;

    // --- axis scaling (chart2d_scale.cpp) ----------------------------------------
    // Each spacing is set on its own; 0, a negative or a non-finite value lets the
    // chart choose, and so does one that would draw more than kMaxAxisLines lines.
    static constexpr int kMaxAxisLines = 1000;
    void setGridStep(ChartAxis a, double step);
    double gridStep(ChartAxis a) const;
    /** Tick marks only (same as the tick part of setTickSpacing). */
    void setTickStep(ChartAxis a, double step);
    void setNumberStep(ChartAxis a, double step);
    double numberStep(ChartAxis a) const;
    /** The spacings drawn for the current range: the one set, or the one the
     *  chart chooses. A logarithmic axis draws whole decades and reads 1. */
    double currentGridStep(ChartAxis a) const;
    double currentTickStep(ChartAxis a) const;
    double currentNumberStep(ChartAxis a) const;
    /** The step the chart chooses by itself for the current range. */
    double automaticStep(ChartAxis a) const;
    /** Logarithmic scale; the caller makes sure the range is above 0. */
    void setLogarithmic(ChartAxis a, bool on);
    bool logarithmic(ChartAxis a) const;
    /** The values the grid lines of an axis stand at now (after a replot). */
    std::vector<double> gridLines(ChartAxis a) const;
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
    /** The second title line below the header (hidden until set). */
    ChartText subtitle() const { return subtitle_; }
    void setSubtitle(const ChartText& t);
    /** Size in pixels the text block takes (for centring). A CR, a CR LF or an LF
     *  in the text starts a new line. */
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
    /** The box of a shown label in pixels, inside the plot (up and right of its
     *  point where that fits); empty when it is not drawn. */
    QRect labelRect(int n) const;

    // --- areas ---------------------------------------------------------------
    void setChartBackground(const QColor& c);
    QColor chartBackground() const { return chartBackground_; }
    void setChartFramed(bool on);
    bool chartFramed() const { return chartFramed_; }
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
    bool plotFramed() const { return plotFramed_; }

    // --- picking --------------------------------------------------------------
    /** Region code of a pixel point of the chart (ChartRegion). */
    int hitTest(const QPoint& px) const;
    /** Nearest shown point of a group to a pixel point, the distance measured from
     *  the whole pixel the point is drawn on; holes and points outside the plot
     *  area are skipped. */
    NearestPoint nearestPoint(int group, const QPoint& px) const;
    QPointF toPixel(double x, double y) const;

    /** The points the plot holds to draw for a series, in order, holes left
     *  out (as handed to the plot, which may lag the series until a redraw). */
    std::vector<QPointF> plottedPoints(int group, int series) const;

    /** Number of redraws so far (tests check batching with it). */
    int replotCount() const { return replots_; }
    /** Whether a change waits for its redraw, or a curve for its new shape. */
    bool replotPending() const;

    // --- action map and drag zoom ------------------------------------------------
    void removeAllActions();
    /** Binds an action to a window message, the modifier bits that must be held
     *  (ChartModifier) and, for key messages, a virtual key code. */
    void addAction(int message, int modifier, int keyCode, int action);
    std::vector<ChartBinding> actions() const { return actions_; }
    /** Runs an action at a pixel point of the chart, as a bound event would.
     *  Unknown actions do nothing. */
    void callAction(int action, const QPoint& px);
    /** A zoom rectangle is being dragged. */
    bool zoomDragging() const { return zoomDragging_; }
    /** The dragged rectangle in pixels, clipped to the plot area. */
    QRect zoomRect() const;
    /** A zoom can be undone by ActionZoomReset. */
    bool zoomed() const { return !zoomUndo_.empty(); }

    // --- chart files ---------------------------------------------------------------
    /** Whether a group's points go into a saved chart file. A file without them
     *  loads styles and texts only and leaves the points of the chart as they are. */
    void setDataSaved(int group, bool on);
    bool dataSaved(int group) const;
    /** Writes the whole chart (data, styles, texts, legend, axes, areas) to a
     *  file; refuses, writing nothing, a chart with a text longer than kMaxTextChars. */
    bool saveFile(const QString& path, QString* error = nullptr);
    /** The range of one axis as a chart file gives it. */
    struct FileAxisRange {
        double min = 0, max = 1;
        bool logarithmic = false;
    };
    /** Why the owner of the chart cannot take an axis range a file gives (empty: it can). */
    using AxisRangeCheck = std::function<QString(ChartAxis, const FileAxisRange&)>;
    /** The longest text a chart shows (header, footer, axis title, legend
     *  row, label, font): at 8 points a line across a 1600-pixel chart holds
     *  some 300 characters, so this is a dozen full lines, more than any of
     *  them can show. saveFile refuses a longer one, the reader too. */
    static constexpr int kMaxTextChars = 4096;
    /** What a chart file may hold for the chart that reads it: a file with more
     *  series in a group, more labels, or more points in a series or in all
     *  than these is refused, and one larger than they can need (fileBytesBound)
     *  is not read at all. The defaults are the slots of the chart window. */
    struct FileLimits {
        std::array<int, kGroups> series{39, 12};
        int labels = 39;
        int seriesPoints = 32768;        // in one series
        int points = 36 * 32768 + 15 * 2; // in all series together
    };
    /** The most bytes a chart file within `limits` can take as saveFile writes it. */
    static std::uintmax_t fileBytesBound(const FileLimits& limits);
    /** Reads a file written by saveFile. On any error, an axis range that
     *  `check` refuses or content beyond `limits`, the chart stays as it was
     *  and `error` names the file and says what was wrong and on which line. */
    bool loadFile(const QString& path, QString* error, const AxisRangeCheck& check, const FileLimits& limits);
    /** The same within the default limits. */
    bool loadFile(const QString& path, QString* error = nullptr, const AxisRangeCheck& check = {});
    /** A chart file read and checked in full as loadFile reads it, into no
     *  chart: it touches no window, so it may run in a thread of its own
     *  (`check` is called there). Null on any error, which `error` names as
     *  loadFile does. */
    static std::shared_ptr<ChartFileContents> readFile(const QString& path, QString* error, const AxisRangeCheck& check,
                                                       const FileLimits& limits);
    /** Puts a file readFile has read into the chart, as loadFile does: its
     *  points are taken over, not copied (they may fill many megabytes). */
    void applyFile(ChartFileContents&& contents);

    // --- pictures and printing ---------------------------------------------------------
    /** The chart as a bitmap of its own size. */
    QImage toImage();
    /** Draws the chart as vectors, scaled into `target` (device pixels). */
    void render(QPainter* painter, const QRectF& target);
    /** How far, in chart pixels, a curve drawn as vectors may pass from a point
     *  it leaves out (points on one pixel or on one line with their
     *  neighbours): a tenth of a pixel, invisible also ten times enlarged. 0
     *  draws every point. */
    static constexpr double kPictureLineTolerance = 0.1;
    void setPictureLineTolerance(double pixels) { pictureLineTolerance_ = pixels; }
    /** On the screen, curves draw only the points that change their pixels;
     *  `true` draws every point there too (to compare the two drawings). */
    void setEveryPointOnScreen(bool on);
    /** Bitmap (format 1) or vector picture (3; also 2 and 4) on the clipboard. The
     *  vector one goes as PDF with a bitmap beside it for programs that take no PDF. */
    bool copyPicture(int format);
    /** The copy copyPicture puts on the clipboard, taken now, to be made later
     *  (in a thread of its own) and then delivered. */
    std::shared_ptr<ChartPicture> clipboardPicture(int format);
    /** Format 1 writes a BMP file, 5 a PNG file, 6 an SVG file, 2, 3 and 4 a
     *  PDF file, to `path` as given; an existing file is replaced only once the
     *  new one is complete. */
    bool savePicture(const QString& path, int format, QString* error = nullptr);
    /** The picture savePicture writes, taken now, to be written later (in a
     *  thread of its own: the costly part, the work on the points, is left to
     *  its write()). */
    std::shared_ptr<ChartPicture> picture(const QString& path, int format);
    /** Prints the chart on one page at (left, top) in printer pixels, sized by the
     *  scaling mode (PrintScaling); format 1 prints a bitmap, any other vectors. */
    bool print(QPrinter& printer, int format, int scaling, int left, int top, int width, int height);
    /** The same onto any paint device (a page image in tests and previews). */
    bool printOn(QPaintDevice& device, int format, int scaling, int left, int top, int width, int height);
    /** The page printOn prints on `device`, taken now, to be printed later (in a
     *  thread of its own: a printer, an image); none where it has no size. */
    std::shared_ptr<ChartPicture> pagePicture(std::shared_ptr<QPaintDevice> device, int format, int scaling, int left,
                                              int top, int width, int height);

signals:
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods, QPoint px);
    void mouseClicked(Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint px);
    /** The mouse events once more as the chart windows take them: button bits (1 left,
     *  2 right, 4 middle), shift bits (1 Shift, 2 Ctrl, 4 Alt), x and y in twips. */
    void mouseMoveTwips(int button, int shift, float x, float y);
    void mouseClickTwips(int button, int shift, float x, float y);
    /** A drag zoom ended: true when the axes took the dragged range, false when it
     *  was cancelled or too small. */
    void zoomDone(bool accepted);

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
        bool numbersVertical = false;
        QString title;
        Origin origin = Origin::AtMinimum;
        int numberPlacement = 2;
        double tickStep = 0;
        LinePattern gridPattern = LinePattern::Dotted;
        double gridStep = 0, numberStep = 0;
        bool logarithmic = false;
        double originAt = 0;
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
    void queueReplot();
    /** Runs the bindings of an event; true when one ran. */
    bool dispatch(int message, int held, int keyCode, const QPoint& px);
    QCPAxis* qcpAxis(ChartAxis a) const;
    // chart2d_scale.cpp
    void installTickers();
    void applyScale(ChartAxis a);
    void applyAxisLook();
    void drawGrid(QCPPainter* p) const;
    void drawAxisCrossings(QCPPainter* p) const;
    /** The y title laid horizontally above the plot area. */
    void drawHorizontalTitle(QCPPainter* p) const;
    /** The legend's size with a font. */
    QSize legendSize(const QFont& font, const QStringList& entries) const;
    /** The font the legend is drawn with. */
    QFont legendFont() const;
    void endZoomDrag(bool take);
    /** The chart's vector drawing at its own size (chart2d_output.cpp). */
    std::shared_ptr<VectorDrawing> vectorDrawing();
    friend class ChartDecor;

    QCustomPlot* plot_;
    ChartDecor* areas_;   // chart-area background and frames, below the plot
    ChartDecor* overlay_; // header, footer, legend, labels, plot frame
    std::array<Group, kGroups> groups_;
    std::array<AxisState, 3> axes_;
    ChartText header_, footer_;
    ChartText subtitle_{QString(), false, QPoint(), QFont(), Qt::black, Qt::transparent, false};
    LegendStyle legend_;
    std::vector<ChartLabel> labels_;
    QColor chartBackground_ = Qt::white, chartAreaBackground_ = Qt::transparent, plotBackground_ = Qt::white;
    QColor axisColor_ = Qt::black;
    bool chartFramed_ = false, chartAreaFramed_ = false, plotFramed_ = true;
    QRect chartArea_;
    QMargins plotMargins_{-1, -1, -1, -1};
    bool repaint_ = true;
    bool dirty_ = true;
    bool replotQueued_ = false; // a redraw from the event loop is on its way
    bool waitForLines_ = false; // this redraw draws every curve as it stands
    double pictureLineTolerance_ = kPictureLineTolerance;
    bool everyPointOnScreen_ = false;
    int replots_ = 0;

    struct Ranges {
        double xmin, xmax, ymin, ymax;
    };
    std::vector<ChartBinding> actions_;
    QRubberBand* band_ = nullptr;
    Qt::MouseButtons buttonsHeld_; // as the chart saw them, for key bindings
    bool zoomDragging_ = false;
    QPoint zoomFrom_, zoomTo_;
    std::vector<Ranges> zoomUndo_;
    std::array<bool, kGroups> dataSaved_{true, true};
};

} // namespace plat
