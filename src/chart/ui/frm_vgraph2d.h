#pragma once
// The chart window "Diagramm-Grafik": an MDI child with a menu bar of its own,
// the chart control with its 24 curve slots (series 1..24 of group 1), the
// hidden range series 25, marker series 26..39 and 12 point-set slots
// (group 2). The chart is rebuilt from nothing every time the window loads.
#include "platform/ui/chart2d.h"
#include "platform/ui/font_colour_dialog.h"
#include "platform/ui/mdi_menus.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPrinter;
class QPushButton;
class QStatusBar;
class QToolButton;
class frmVGraph2D;
class frmVGraph2D_Gestaltung;

namespace vel {
struct Workspace;
struct PunktXY;
class Hourglass;
class BusyScope;
}
namespace plat {
class BackgroundWork;
class FileDialogs;
class Messages;
class WindowRegistry;
}

/** What a chart window tells the windows beside it. */
class ChartEvents : public QObject {
    Q_OBJECT
signals:
    /** A chart window has loaded and drawn what it was opened for. */
    void chartOpened();
};

/** What the chart windows need of the program around them. */
struct ChartContext {
    vel::Workspace& ws;
    plat::Messages& msg;
    plat::WindowRegistry& windows;
    QMdiArea* mdi = nullptr;
    vel::Hourglass* hourglass = nullptr;
    /** Screen size in pixels; 0 takes the primary screen's. */
    int screenWidthPx = 0, screenHeightPx = 0;
    /** The colour dialog: returns the chosen colour, an invalid one when cancelled. */
    std::function<QColor(QColor)> pickColor;
    /** Loads the chart window when needed and shows it; GrafZentrale calls it. */
    std::function<frmVGraph2D*()> showChart;
    /** Save and open dialogs of chart files and pictures. */
    plat::FileDialogs* files = nullptr;
    /** Sets up the printer for a chart print; false when cancelled. Empty: the system's print dialog. */
    std::function<bool(QPrinter&)> choosePrinter{};
    /** Opens another window by name (the x-y editor from the chart's menu). */
    std::function<void(const std::string&)> showForm{};
    /** The font dialog with its text colour: nothing when cancelled. Empty: the program's own dialog. */
    std::function<std::optional<plat::FontChoice>(const plat::FontChoice&)> pickFont{};
    /** Opens the single-point calculator ("SingleCalc"), a window of the
     *  reactor windows' part; unset, the button does nothing. */
    std::function<void()> showSingleCalc{};
    /** The chart windows of this context say here when one has opened. */
    ChartEvents events{};
};

/** Loads (when not loaded) and shows the chart window in the MDI area. */
frmVGraph2D* ShowChartWindow(ChartContext& ctx);

class frmVGraph2D : public QWidget, public plat::OwnMenuBar {
    Q_OBJECT
public:
    static constexpr const char* kName = "frmVGraph2D";
    static constexpr int kCurveGroup = 1, kPointGroup = 2;
    static constexpr int kCurves = 24, kRangeSeries = 25, kCurveGroupSeries = 39, kPointSets = 12;
    /** Chart labels: 1..24 of the curves, 25 unused, 26..39 of the markers. */
    static constexpr int kSlotLabels = 39;

    explicit frmVGraph2D(ChartContext& ctx);
    ~frmVGraph2D() override;

    QList<QAction*> menuBarActions() const override;

    // Events of the window.
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Form_QueryUnload();
    /** The screen's pointer back to the default (the zoom's cross-hair ends);
     *  a caller's busy pointer stays until its work ends. */
    void resetScreenPointer();

    // --- What the other windows ask of the chart: they call these instead of
    // pressing its hidden buttons or writing into its controls.
    /** The press of the hidden "Zeichne Kurve" that windows adding curves make
     *  after GrafZentrale: draws the pending curves (cmdDraw_Click), unless the
     *  x-y editor's chart has closed that entry. */
    void drawPendingCurves();
    /** Draws the pending curves into the open chart at its fixed range, as the
     *  windows' "add curves" asks, and warns when a curve reaches beyond it. */
    void addPendingCurves();
    /** The warning that a curve reaches beyond the chart's fixed range. */
    void sayCurveLeavesRange();
    /** Makes a chart the x-y editor opened its own: no status bar, the window at
     *  place B, the colour preselection shown, no header, and the windows'
     *  presses of "Zeichne Kurve" no longer draw into it. */
    void prepareEditorChart();
    /** The x-y editor's points (ExternPunkte) as a new curve or as the next point set. */
    void addEditorPoints(bool asCurve);
    /** The status bar shows, with its parameter swatch in `colour`. */
    void showParameterSwatch(const QColor& colour);
    /** The parameter swatch and status panel 1 hide. */
    void hideParameterSwatch();
    /** The fit's result text as the subtitle, centred under the header; an empty text takes it away. */
    void setFitSubtitle(const QString& text);
    /** Whether this chart was loaded for diagram `kind` with these axis
     *  captions: only such a diagram's curves may join it. */
    bool showsDiagram(int kind, const std::string& xTitle, const std::string& yTitle) const;
    /** Whether this chart was loaded for the measured points (the fit's chart, kind -9) over this x axis. */
    bool showsMeasuredPointsOver(const std::string& xTitle) const;

    /** Writes Graf's range into the axes and the range series. */
    void ApplyAxisRange();
    /** The drawing entry: draws KurvenZuZeichnen curves of DiagrammTyp into
     *  free slots with labels, legend lines and status texts. */
    void cmdDraw_Click();
    /** Takes the lowest free curve slot into index; full = -1 (and a warning)
     *  when the chart already holds 24 curves. */
    void AllocateCurveSlot(int16_t& index, int16_t& full);
    /** Copies a point buffer (count in element 0) into a series of the curve group and shows it. */
    void CurveBufferToSeries(int series, const std::vector<vel::PunktXY>& buffer);
    /** Menu "Legende" of "&Einfügen...". */
    void mnuAddLegend_Click();
    bool HasNoLegendText() const;
    /** Places the measured points of the current kind; IsPointInside = -1 when one lies in the range. */
    void zeigeExperPunkte(int16_t& IsPointInside);
    /** Menu "Messpunkte aus dem Editor für exp. Daten": placement with slot, check and legend texts. */
    void mnuAddPunkte_Click();
    /** The status bar's single-text line (simple style) and its two panels. */
    QString statusText() const;
    QString statusPanel(int i) const;
    void cmdFarbVorwahl_Click();
    void cmdSingleCalc_Click();
    void mnuHaupt_Click();
    void mnuCoord_Click();
    void mnuManuXY_Click();
    /** The x-y editor's points in ExternPunkte as a new curve / as the next point set. */
    void cmdManuKurve_Click();
    void cmdExternPoints_Click();

    // Deleting chart content (menu "&Löschen...") and the menu-opening handlers.
    /** Deletes curve IX (1..24, a curve in use) or, for 0, all curves. */
    void DeleteCurves(int IX);
    void mnuSubDelKurv_Click(int index);
    /** Deletes point set `index` or, for 0, all point sets; the slots stay taken. */
    void mnuSubDelPoints_Click(int index);
    void mnuDelHalbAB_Click();
    void mnuDelMarkLabels_Click();
    void mnuDelTotal_Click();
    void mnuDelLabels_Click();
    void mnuAddLabels_Click();
    void mnuDelLegend_Click();
    void mnuDelLegendZeile_Click();
    void mnuDelete_Click();
    void mnuMark_Click();
    void mnuBildsenden_Click();
    void cmdEscGraph_Click();

    // Markers.
    void mnuHalbA_Click();
    void mnuHalbB_Click();
    /** The residence-time marker the stirred-tank and cascade windows press. */
    void cmdMarkConti_Click();

    // Zoom, mouse read-out and click routing; positions in twips as the chart sends them.
    void cmdZoom_Click();
    void cmdZoomReset_Click();
    void Chart2D1_ZoomDone(bool accepted);
    void Chart2D1_MouseMove(int button, int shift, float x, float y);
    void Chart2D1_MouseClick(int button, int shift, float x, float y);
    void Label49_Click() { cmdFarbVorwahl_Click(); }

    // Chart files, pictures and printing (menu "  &Bild ...").
    void mnuSaveOC2_Click();
    /** Asks for a chart file and reads it beside the event loop; the chart
     *  takes it once it has been read whole (see chartFileLoading). */
    void mnuLoadOC2_Click();
    /** A chart file is being read; the program takes no input meanwhile. */
    bool chartFileLoading() const;
    /** The curve of the design dialog's selected curve tab as an x-y file ("Kurve in File .XY speichern"). */
    void SaveCurveAsXY();
    /** Prepares the picture page for target 1 clipboard, 2 picture file, 3 printer and shows it. */
    void mnuBild_Click(int index);
    ChartContext& context() const { return ctx_; }

    plat::Chart2D* Chart2D1 = nullptr;
    /** The design dialog: made with the window, hidden until a page is asked for. */
    std::unique_ptr<frmVGraph2D_Gestaltung> objGestaltung;
    /** Slot bookkeeping of the chart module (free = true). */
    bool wideScreen = true;
    int KurvenAufloesung = 300;
    /** Fit values of the last straight-line evaluation (read by nobody else). */
    double FitWert1 = 0, FitWert2 = 0;
    float Bestimmtheitsmass = 0;
    std::string KurvenMeldung;
    int16_t KurvenFehler = 0;
    bool saidOutside_ = false;  // the last press warned that its curves lie wholly outside

    // Controls.
    QPushButton *cmdDraw, *cmdMarkConti, *cmdExternPoints, *cmdManuKurve, *cmdSingleCalc, *cmdZoom, *cmdZoomReset, *cmdEscGraph;
    QLabel *Label49, *lblMausPosNr, *lblMausPosCol, *lblMausPosX, *lblMausPosY, *lblMausPosZ;
    QToolButton* cmdFarbVorwahl;
    QStatusBar* StatusBar2;
    QLabel *StatusSimple, *StatusPanel1, *StatusPanel2;
    QLineEdit* txtFarbeStatusbar2;

    // Menus.
    QMenu *mnuBild, *mnuEinfuegen, *mnuLoeschen, *mnuGestalten, *mnuSubPunktsatz, *mnuSubKurve;
    QAction *mnuCoord, *mnuAufloesung, *mnuHaupt, *mnuDesignMore = nullptr;
    QAction *mnuKurvenDesign = nullptr, *mnuPunktDesign = nullptr;
    QMenu* mnuBeschriftungen = nullptr;
    std::array<QAction*, 6> mnuTextDesign{}; // 1 header .. 4 y title, 5 curve labels and legend
    QAction *mnuHalbA, *mnuHalbB, *mnuInsLegend, *mnuInsLabels, *mnuZusatztext, *mnuExpPunkte, *mnuManuXY;
    QAction *mnuDelAll, *mnuDelMarks, *mnuDelMarkLabels, *mnuDelLegLines, *mnuDelLegend, *mnuDelLabels, *mnuDelPointsAll,
        *mnuDelKurvAll;
    std::array<QAction*, 13> mnuSubDelPoints{};
    std::array<QAction*, 25> mnuSubDelKurv{};

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildMenus();
    /** The series and labels of the slots that the chart lacks, added as a
     *  fresh chart has them (all of them at a load, the missing ones after a
     *  chart file that holds fewer). */
    void addCurveGroupSeries();
    void addPointSetSeries();
    void addSlotLabels();
    /** Graf's range becomes the one the axes show (after a zoom, a chart file,
     *  or curves added at the fixed scale). */
    void takeShownRange();
    void wireOutput();
    /** Puts a chart file that has been read into the chart and the window's slots. */
    void showChartFile(plat::ChartFileContents&& contents, const std::string& path);
    /** Empties what the status bar says of the content before a chart file. */
    void forgetStatusOfPreviousContent();
    void wireDesignMenu();
    void wireDeleting();
    void wireMarkers();
    void wireMouse();
    void setHalfLifeMarker(bool speciesB);
    void setAllCurveLabels(bool shown);
    /** Pixels of a chart position given in twips. */
    QPoint pixelsOfTwips(float x, float y) const;
    void setStatusSimple(bool simple);
    void setStatusText(const QString& text);
    void addMeasuredPoints(bool fromCalculation);
    void buildControls();
    /** Number of the point set the next hand-over fills; 0 when none is free. */
    int nextExternPointSet();
    int twipsX(double twips) const;
    int twipsY(double twips) const;
    int screenWidthPx() const;
    int screenHeightPx() const;
    QWidget* frame() const; // the MDI sub-window, or the window itself
    /** The top plot margin the fit's parameter line pushed down, to give back
     *  when the line goes; -2 while it pushed none. */
    int marginBeforeSubtitle_ = -2;

    ChartContext& ctx_;
    /** The chart file being read, and the busy pointer while it is. */
    std::unique_ptr<plat::BackgroundWork> fileLoad_;
    std::unique_ptr<vel::BusyScope> loadBusy_;
    bool loaded_ = false;
    /** Whether the x axis of this chart is the measuring time (or the points' own): the data editor's points may go on it. */
    bool pointsOnAxis_ = false;
    /** The diagram this chart was loaded for: its kind and axis captions. */
    int loadedKind_ = 0;
    std::string loadedXTitle_, loadedYTitle_;
    bool statusSimple_ = true;
    QString statusText_;
};
