#pragma once
// The chart design dialog " Diagramm-Gestaltung": a topmost tool window over
// the chart window with six page frames, one shown at a time, the dialog sized
// to it. Page 1 holds the tabs of the whole diagram, page 5 the picture output,
// page 6 the coordinate range. The curve, point-set and text pages keep here
// the values of their controls that the chart window writes and reads; setting
// one through its set... function runs its handler as a user's change would.
#include "platform/ui/chart2d.h"
#include "platform/ui/font_colour_dialog.h"

#include <QColor>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vel { struct Workspace; class BusyScope; }
namespace plat { class Messages; class BackgroundWork; }
class QButtonGroup;
class QCheckBox;
class QKeyEvent;
class QPlainTextEdit;
class QScrollBar;
class QSpinBox;
class QTabBar;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class frmVGraph2D;

/** A text box as the chart window writes and reads it: assigning a text sets the box. */
class BoxText {
public:
    explicit BoxText(QLineEdit* box = nullptr) : box_(box) {}
    BoxText& operator=(const QString& text) {
        box_->setText(text);
        return *this;
    }
    operator QString() const { return box_->text(); }
    QString text() const { return box_->text(); }
    std::string toStdString() const { return box_->text().toStdString(); }
    QLineEdit* operator->() const { return box_; }
    QLineEdit* box() const { return box_; }

private:
    QLineEdit* box_;
};

class frmVGraph2D_Gestaltung : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kCaption = " Diagramm-Gestaltung";
    static constexpr int kPages = 6;

    frmVGraph2D_Gestaltung(frmVGraph2D& chartWindow, vel::Workspace& ws, plat::Messages& msg);

    struct Tab {
        QString caption;
        bool visible = false;
    };

    /** A number box of the dialog, wide enough for every Single it can show. */
    static QLineEdit* numberBox(QWidget* parent, const char* name);
    /** Items of the curve line-style list and the point-symbol list. */
    static const QStringList kKStilItems;
    static const QStringList kPunktStilItems;
    static plat::LinePattern patternOfItem(int item);
    static plat::SymbolShape shapeOfItem(int item);
    /** The point-symbol list's entry of a shape. */
    static int itemOfShape(plat::SymbolShape shape);

    // --- curve page (page 2): rows 1..24 (element 0 unused) --------------------
    std::array<QString, 25> txtLegend, txtLabel, Label39;
    std::array<int, 25> cmbKStil{};
    std::array<QColor, 25> cmdKurvenFarbe;
    std::array<bool, 25> chkEinzelLabelSichtbar{};
    std::array<Tab, 24> tabKurven;
    int tabKurvenCurrent = 0;
    // --- point-set page (page 3): rows 1..12 ------------------------------------
    std::array<QString, 13> txtLegPoints, Label56;
    std::array<int, 13> cmbPunktStil{};
    std::array<QColor, 13> cmdPunktFarbe;
    std::array<Tab, 12> tabPunkte;
    int tabPunkteCurrent = 0;
    /** Point count of each set as the point-set page shows it. */
    std::array<QString, 13> lblNumPoints;
    /** Set j's count label shows `count`, on the page too when set j's tab is selected. */
    void setNumPoints(int j, int count);

    // Setting a control runs its handler.
    void setTxtLegend(int i, const QString& text);
    void setCmbKStil(int i, int item);
    void setTxtLabel(int i, const QString& text);
    void setChkEinzelLabelSichtbar(int i, bool on);
    void setTxtLegPoints(int j, const QString& text);
    void setCmbPunktStil(int j, int item);
    /** Line width of curve i from the spin control (its number label takes the value). */
    void setKBreite(int i, int value);
    /** Symbol size of point set j from the spin control. */
    void setPointSize(int j, int value);
    /** Attaches curve label i to point `value` of curve i; the bar's range follows the curve. */
    void scrShiftLab_Change(int i, int value);

    // --- the curve page's controls: one row of controls for the selected tab ------
    QTabBar* tabKurvenBar;
    QLineEdit *txtLegendBox, *txtLabelBox;
    QComboBox* cmbKStilBox;
    QSpinBox* UpDown1_KBreite;
    QLabel* Label39Box;
    QPushButton* cmdKurvenFarbeBox;
    QScrollBar* scrShiftLab;
    QCheckBox* chkEinzelLabelBox;
    QPushButton *cmdDelKurv, *cmdMsgDelPoint, *cmdClipboard, *cmdSaveCurveAsXY, *cmdKurven_OK;
    /** Selects curve tab `index` (slot - 1) as a click on it would. */
    void selectCurveTab(int index);
    /** The status bar of the chart window shows the texts and colour of the selected curve. */
    void TabKurven_Click();
    void cmdKurvenFarbe_Click(int i);
    void cmdDelKurv_Click();

    // --- the point-set page's controls ---------------------------------------------
    QTabBar* tabPunkteBar;
    QLineEdit* txtLegPointsBox;
    QComboBox* cmbPunktStilBox;
    QSpinBox* UpDown1_PointSize;
    QLabel *Label56Box, *lblNumPointsBox;
    QPushButton* cmdPunktFarbeBox;
    QPushButton *cmdDelPointSet, *cmdDelSinglePoint, *cmdPunkte_OK;
    void selectPointTab(int index);
    void cmdPunktFarbe_Click(int j);
    void cmdDelPointSet_Click();
    void cmdKurven_OK_Click() { FormGST_Hide(true); }
    void cmdPunkte_OK_Click() { FormGST_Hide(true); }

    /** The colour dialog; nothing when it was cancelled. */
    std::optional<QColor> chooseColour(const QColor& start);
    /** A colour button shows its colour as its background (its swatch); a
     *  caption on it stays readable on a dark colour. */
    static void setSwatch(QPushButton* b, const QColor& c);
    /** A colour button of the swatch size. */
    static QPushButton* swatchButton(QWidget* parent, const QString& name, const QString& caption = QString());
    static QColor swatch(const QPushButton* b);
    /** The font dialog with its text colour; nothing when it was cancelled. */
    std::optional<plat::FontChoice> chooseFont(const plat::FontChoice& start);

    // --- a new chart: the chart window's load sets the dialog back, step by step
    // beside its own setting-up of the chart, each setting through its handler.
    /** Curve slot i (1..24): `colour`, solid line of width 1, label text i, no tab. */
    void resetCurve(int i, const QColor& colour);
    /** Point set j (1..12): `colour`, size 7, no tab (its symbol comes with its series). */
    void resetPointSet(int j, const QColor& colour);
    /** The bottom, left and right margin bars take the chart's margins. */
    void resetMarginBars(const QMargins& m);
    /** The legend tab: vertical, framed, at the legend's place, with its colours. */
    void resetLegend(const plat::LegendStyle& legend);
    /** Grid, text orientations, frames, automatic margins and the label colours,
     *  the legend shown and its tab selected. */
    void resetDesign();
    /** Both range boxes show the range `x` / `y`; automatic scaling. */
    void resetRange(float xmin, float xmax, float ymin, float ymax);

    // --- the window --------------------------------------------------------------
    /** Shows page 1..6 (another number shows the dialog without a page). */
    void FormGST_Show(int page);
    /** Hides all pages and, when hideDialog, the dialog. */
    void FormGST_Hide(bool hideDialog);
    void DeleteAllDesignFrames() { FormGST_Hide(false); }
    /** Every page shows the chart as it is now (after a chart file was loaded):
     *  the controls take the chart's settings without running their handlers,
     *  and the grid and legend variables follow, so that the next click works
     *  from what is shown. */
    void showChart();
    /** The page number of the last FormGST_Show (0 after loading). */
    int AktSeite() const { return aktSeite_; }
    /** The page whose frame shows now (0 none). */
    int shownPage() const;
    QWidget* pageFrame(int page) const;
    /** The diagram page (its frame of tabs) is showing. */
    bool fraTabsVisible() const { return shownPage() == 1; }
    /** The dialog's size as the page rule gives it, in pixels: the frame plus
     *  the room of the window's border and caption. */
    QSize sizeForFrame(const QWidget* frame) const;

    // Entries of the chart window's menus.
    /** The menu "&Gestalten..." opens: the dialog and its pages hide. */
    void mnuDesign_Click();
    void mnuDesignMore_Click();
    void mnuKurvenDesign_Click();
    void mnuPunktDesign_Click();
    void mnuTextDesign_Click(int index);

    // --- page 1 --------------------------------------------------------------------
    QWidget* fraTabs;
    QTabWidget* tabDesign;
    QPushButton* cmdTabs_OK;
    /** The tab of page 1 shown (assigning selects it). */
    class TabIndex {
    public:
        explicit TabIndex(QTabWidget*& tabs) : tabs_(tabs) {}
        TabIndex& operator=(int index);
        operator int() const;

    private:
        QTabWidget*& tabs_;
    } tabDesignCurrent{tabDesign};

    // Tab 5 "Koordin.-Bereich" and page 6: the coordinate range, boxes 1..4.
    std::array<BoxText, 5> Tabcoord, coord;
    QPushButton *cmdTabCoord_OK, *cmdCoord_OK, *cmdCoord_Esc;
    void cmdCoord_OK_Click();
    void cmdTabCoord_OK_Click();

    // Tab 6 "Skalierung".
    std::array<QRadioButton*, 2> optScalingButton{};
    /** The option button selected (assigning selects without running the handler). */
    class OptionIndex {
    public:
        explicit OptionIndex(std::array<QRadioButton*, 2>& b) : b_(b) {}
        OptionIndex& operator=(int index);
        operator int() const;

    private:
        std::array<QRadioButton*, 2>& b_;
    } optScaling{optScalingButton};
    QLineEdit *txtXGridValue, *txtYGridValue, *txtXTickValue, *txtYTickValue, *txtXZiffValue, *txtYZiffValue;
    /** Automatic (0) or manual (1) spacing of grid, ticks and numbers. */
    void optScaling_Click(int index);

    // Tab 7 "Achs.-Ursprung".
    std::array<QRadioButton*, 2> optStandardOrigin{};
    QGroupBox* fraOrigin;
    std::array<QRadioButton*, 4> optXOrigin{}, optYOrigin{};
    QLineEdit *txtXOrigin, *txtYOrigin;
    void optStandardOrigin_Click(int index);
    void optXOrigin_Click(int index);
    /** Places the axis crossing `a` by option `index` (3: at the box's value). */
    void placeOrigin(plat::ChartAxis a, int index, QLineEdit* value);
    void optYOrigin_Click(int index);
    /** The origin boxes show where the axes cross now. */
    void showOriginValue();

    // Tab 8 "Achs.-Ziffern".
    std::array<QRadioButton*, 3> optXZiffern{}, optYZiffern{};
    void optXZiffern_Click(int index);
    void optYZiffern_Click(int index);

    // Tab 10 "log <=> linear".
    QPushButton *cmdXLog, *cmdYLog;
    void cmdXLog_Click();
    void cmdYLog_Click();

    // Tab 11 "Kopf-/Zusatz Zeile".
    QPushButton *cmdHeaderDesign, *cmdZusatzzeileDesign;

    // --- page 1: tabs "Gitter", "Rahmen", "Design--Muster", "Ränder" and the axis
    // colour of "Achs.-Ziffern" (frm_vgraph2d_gestaltung_sheet.cpp) ---------------------
    /** 0..2 the own design (plot area, inner, outer border), 3..6 the ready-made schemes. */
    std::array<QPushButton*, 7> cmdColorButton{};
    QPushButton *cmdDiaFrameColor = nullptr, *cmdDiaAxColor = nullptr, *cmdGitterFarbe = nullptr;
    QCheckBox *chkDiaFrame = nullptr, *chkAutoRand = nullptr;
    QGroupBox* frRandBreite = nullptr;
    QScrollBar *scrHL = nullptr, *scrHR = nullptr, *scrHO = nullptr, *scrHU = nullptr;
    std::array<QLabel*, 5> lb{};
    std::array<QRadioButton*, 4> opt1Gitter{};
    std::array<QRadioButton*, 2> opt2Gitter{};
    /** Colour button `index` shows `c` as its swatch, its caption kept readable. */
    void setColorButton(int index, const QColor& c);
    void cmdColorButton_Click(int index);
    void cmdDiaFrameColor_Click();
    void cmdDiaAxColor_Click();
    void cmdGitterFarbe_Click();
    void chkDiaFrame_Click();
    void chkAutoRand_Click();
    void opt1Gitter_Click(int index);
    void opt2Gitter_Click(int index);
    void scrHL_Change();
    void scrHR_Change();
    void scrHO_Change();
    void scrHU_Change();

    // --- page 1: tabs "Legende" and "Kurven-Etikett" (frm_vgraph2d_gestaltung_legend.cpp)
    QPushButton *cmdLegFColor = nullptr, *cmdLegBColor = nullptr;
    /** The legend's two swatches show LegendeTextFarbe and LegendeFarbe. */
    void showLegendColours();
    QCheckBox *chkLegend = nullptr, *chkLegFrame = nullptr, *chkLegTransparent = nullptr;
    std::array<QRadioButton*, 2> optLegOrient{};
    QScrollBar *scrLegH = nullptr, *scrlegV = nullptr;
    QPushButton *cmdLegFont = nullptr, *cmdLegendInfo = nullptr;
    /** Ticks or clears "Sichtbar" and runs its handler (the chart window's menus use it). */
    void setChkLegend(bool on);
    void chkLegend_Click();
    void optLegOrient_Click(int index);
    /** The bars take the legend's place; their ranges follow the chart area. */
    void setLegendBars(int left, int top);
    /** The bars show where the legend stands now (the chart window moved it); nothing runs. */
    void showLegendPlace();
    void scrLegH_Change();
    void scrlegV_Change();
    void chkLegFrame_Click();
    void cmdLegFont_Click();
    void cmdLegFColor_Click();
    void cmdLegBColor_Click();
    void chkLegTransparent_Click();
    void cmdLegendInfo_Click();

    // Tab 9 "Kurven-Etikett": all 24 curve labels at once.
    QPushButton *cmdFontLabel = nullptr, *cmdLabelFColor = nullptr, *cmdLabelBColor = nullptr;
    QCheckBox *chkLabelFrame = nullptr, *chkLabelNotVisible = nullptr;
    void cmdFontLabel_Click();
    void cmdLabelFColor_Click();
    void cmdLabelBColor_Click();
    void chkLabelFrame_Click();
    void chkLabelNotVisible_Click();

    // --- page 4: the text page (frm_vgraph2d_gestaltung_text.cpp) ------------------------
    // It edits the text AktText names: 1 header, 2 extra line (footer), 3 x title, 4 y title.
    QPlainTextEdit* schrift = nullptr;
    QGroupBox *fraTextShift = nullptr, *fraYText = nullptr, *fraYZiff = nullptr;
    QScrollBar *HScroll1 = nullptr, *VScroll1 = nullptr;
    QLabel* Label60 = nullptr;
    QPushButton *cmdSchriftHFarbe = nullptr, *cmdFont = nullptr, *cmdSchriftFertig = nullptr;
    QCheckBox* chkTextFrame = nullptr;
    /** Index 0 "horizontal oben" / "horizontal", 1 "vertikal". */
    std::array<QRadioButton*, 2> optOrientYAxText{}, optOrientYAxZiff{};
    /** The box's text goes into the text being edited; a line break there is a CR. */
    void schrift_Change();
    void HScroll1_Change();
    void VScroll1_Change();
    void chkTextFrame_Click();
    void cmdSchriftHFarbe_Click();
    void cmdFont_Click();
    void optOrientYAxText_Click(int index);
    void optOrientYAxZiff_Click(int index);
    void cmdSchriftFertig_Click() { FormGST_Hide(true); }

    // --- page 5: picture output -------------------------------------------------------
    QGroupBox *fraPrintIt, *frGraphFormat, *frPrintScaling, *frPrintPos, *frHinweis;
    QComboBox* cmbGraphFormat;
    std::array<QRadioButton*, 5> optSM{}; // 2 "A4-Format voll" (hidden), 3 height, 4 width
    QLineEdit *txtHeight_in_cm, *txtWidth_in_cm, *txtTop_in_cm, *txtLeft_in_cm;
    QLabel *Label33, *lblHeight, *lblWidth;
    QPushButton *cmdPrint, *cmdPrint_Esc;
    /** The hint of the picture page ("Tipp"), its frame as high as the text needs. */
    void setHintText(const QString& text);
    /** Sets BildFormat from the list: the clipboard's two items and the file formats. */
    void cmbGraphFormat_Click();
    void optSM_Click(int index);
    /** "Ausführen": the picture to the clipboard, a file or the printer. */
    void cmdPrint_Click();
    /** Whether a picture file, a copy for the clipboard or a page is being made
     *  (beside the event loop, under the busy pointer; another "Ausführen" waits
     *  until it is done). */
    bool pictureWriting() const;
    /** The curve of the selected curve tab as x TAB y lines on the clipboard. */
    void cmdClipboard_Click();

    // --- pages 2, 3, 4: the curve, point-set and text pages
    QGroupBox *fraKurven, *fraPunkte, *fraSchrift, *fraCoordInput;

    // --- single points ----------------------------------------------------------------
    /** Asks, then removes point iPunkt of point set iPointSet; the last point takes the set with it. */
    void DeleteSingleMeasuringPoint(int iPointSet, int iPunkt);
    /** Asks, then removes point iPunkt of curve iKurve (1..24); nothing for iPunkt < 0 or another series. */
    void DeleteCurvePoint(int iKurve, int iPunkt);

    /** Output settings of the picture page: target (1 clipboard, 2 file, 3 printer)
     *  and printer scaling (3 height given, 2 width given, 0 none chosen). */
    int BildZiel = 0;
    int DruckModus = 0;
    /** The button Esc presses and the one Enter presses (none when null). */
    void setCancelButton(QPushButton* b) { cancelButton_ = b; }
    void setDefaultButton(QPushButton* b);

    ~frmVGraph2D_Gestaltung() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildPages();
    // frm_vgraph2d_gestaltung_sheet.cpp
    QWidget* buildGridTab();
    QWidget* buildFrameTab();
    QWidget* buildSchemeTab();
    QWidget* buildMarginTab();
    /** The axis-colour button and its label, on the tab of the axis numbers. */
    QWidget* buildAxisColourRow();
    /** Sets the chart's sheet, the colour variables and the swatches as scheme button 3..6 says. */
    void applyScheme(int button);
    /** Sets the x and y grid patterns (pattern 1 hides that grid). */
    void setGridPatterns(int x, int y);
    /** A margin bar takes its range at its change and hands its value to the chart. */
    void marginBarChanged(int side);
    /** Writes a picture file beside the event loop and tells what failed. */
    /** Makes `picture` beside the event loop; `failed` tells a copy or a page
     *  that failed (a file names its own failure). */
    void makePicture(std::shared_ptr<plat::ChartPicture> picture, const std::string& failed);
    /** The margin bars and their labels can be used (manual margins). */
    void enableMarginBars(bool manual);
    /** The sheet tabs show the chart's frame, margins, grid and colours. */
    void showSheetOfChart();

    // frm_vgraph2d_gestaltung_legend.cpp
    QWidget* buildLegendTab();
    QWidget* buildLabelTab();
    /** Applies `change` to each of the 24 curve labels, the chart repainting once. */
    void changeCurveLabels(const std::function<void(plat::ChartLabel&)>& change);
    void changeLegend(const std::function<void(plat::LegendStyle&)>& change);
    void placeLegendBars(int left, int top);
    /** The chart window's legend items follow whether the legend is shown. */
    void legendMenus(bool shown);
    /** The legend and label tabs show the chart's legend and curve label 1. */
    void showLegendOfChart();

    // frm_vgraph2d_gestaltung_text.cpp
    void buildTextPage();
    /** Header or footer, whichever AktText names (1 or 2). */
    plat::ChartText editedText() const;
    void setEditedText(const plat::ChartText& t);
    /** Ctrl+Enter in the text box: a line break there, the caret behind the text. */
    bool filterTextKeys(QKeyEvent* e);

    QWidget* buildRangeTab();
    QWidget* buildScalingTab();
    QWidget* buildOriginTab();
    QWidget* buildNumbersTab();
    QWidget* buildLogTab();
    QWidget* buildHeaderTab();
    void buildPrintPage();
    void buildCurvePage();
    void buildPointPage();
    /** The row of controls shows the stored values of the selected tab. */
    void showCurveRow();
    void showPointRow();
    void buildRangePage();
    /** The range tab, the scaling, origin and number options and the y title's
     *  orientation show the chart's axes. */
    void showAxesOfChart();
    /** The curve and point-set pages hold each series' legend, style and label. */
    void showSeriesOfChart();
    void FitFormToFrame(QWidget* frame);
    /** Reads and checks a range from four boxes; writes Graf and the chart when it holds. */
    bool applyRange(std::array<BoxText, 5>& boxes, bool manual);
    void spacingChanged(QLineEdit* box);
    void filterRangeKeys(std::array<BoxText, 5>& boxes);
    void toggleLog(std::initializer_list<plat::ChartAxis> axes);
    /** Rewrites curve k from a point list (count in element 0); true when no point lies in the range. */
    bool DrawCurve(int k, const std::vector<std::array<float, 4>>& list);
    plat::Chart2D& chart();

    frmVGraph2D& owner_;
    vel::Workspace& ws_;
    plat::Messages& msg_;
    QStackedWidget* pages_;
    QWidget* noPage_;
    int aktSeite_ = 0;
    QSize outer_{0, 0};       // the dialog's size by the page rule (none after loading)
    bool writingBoxes_ = false;
    bool showingRow_ = false; // the program fills a page's row: no handler runs
    QPushButton* cancelButton_ = nullptr;
    QString pictureDir_;      // folder of the last picture file, for the next one
    std::unique_ptr<vel::BusyScope> pictureBusy_;
    std::unique_ptr<plat::BackgroundWork> pictureWrite_; // a closing dialog waits for its file
};
