#pragma once
// The chart design dialog, as far as the chart window needs it so far: the
// values of its controls that the chart window writes and reads, and the
// handlers that apply them to the chart. The dialog's pages themselves are
// not built yet; setting a value runs its handler as a user's change would.
#include "platform/ui/chart2d.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace vel { struct Workspace; }
namespace plat { class Messages; }
class frmVGraph2D;

class frmVGraph2D_Gestaltung : public QWidget {
    Q_OBJECT
public:
    frmVGraph2D_Gestaltung(frmVGraph2D& chartWindow, vel::Workspace& ws, plat::Messages& msg);

    struct Tab {
        QString caption;
        bool visible = false;
    };

    /** Items of the curve line-style list and the point-symbol list. */
    static const QStringList kKStilItems;
    static const QStringList kPunktStilItems;
    static plat::LinePattern patternOfItem(int item);
    static plat::SymbolShape shapeOfItem(int item);

    // Curve rows 1..24 (element 0 unused).
    std::array<QString, 25> txtLegend, txtLabel, Label39;
    std::array<int, 25> cmbKStil{};
    std::array<QColor, 25> cmdKurvenFarbe;
    std::array<bool, 25> chkEinzelLabelSichtbar{};
    std::array<Tab, 24> tabKurven;
    // Point-set rows 1..12.
    std::array<QString, 13> txtLegPoints, Label56;
    std::array<int, 13> cmbPunktStil{};
    std::array<QColor, 13> cmdPunktFarbe;
    std::array<Tab, 12> tabPunkte;
    int tabPunkteCurrent = 0;
    int tabDesignCurrent = 0;
    bool chkLegend = true;
    bool chkLegTransparent = false;
    std::array<QString, 5> coord; // 1..4: x min, x max, y min, y max
    int optScaling = 0;

    // Setting a control runs its handler.
    void setTxtLegend(int i, const QString& text);
    void setCmbKStil(int i, int item);
    void setTxtLabel(int i, const QString& text);
    void setChkEinzelLabelSichtbar(int i, bool on);
    void setTxtLegPoints(int j, const QString& text);
    void setCmbPunktStil(int j, int item);
    void setChkLegend(bool on);

    void FormGST_Show(int page);
    void FormGST_Hide(bool hideDialog);
    void DeleteAllDesignFrames() { FormGST_Hide(false); }
    void chkLegTransparent_Click();
    void cmdCoord_OK_Click();
    void optScaling_Click(int index);

    // The pages the chart window's clicks open, and single-point deletion.
    int tabKurvenCurrent = 0;
    std::array<QString, 13> lblNumPoints;
    int textPage = 0; // 1 header text, 2 footer text
    /** The diagram page (its frame of tabs) is showing. */
    bool fraTabsVisible() const { return shownPage_ == 1; }
    /** The page showing now: 0 none, 1..6 the page FormGST_Show showed. */
    int shownPage() const { return shownPage_; }
    void mnuKurvenDesign_Click();
    void mnuPunktDesign_Click();
    void mnuDesignMore_Click();
    void mnuTextDesign_Click(int index);
    void cmdKurven_OK_Click() { FormGST_Hide(true); }
    void cmdPunkte_OK_Click() { FormGST_Hide(true); }
    /** Asks, then removes point iPunkt of curve series iKurve; nothing for iPunkt < 0. */
    void DeleteCurvePoint(int iKurve, int iPunkt);
    /** Asks, then removes point iPunkt of point set iPointSet; the last point takes the set with it. */
    void DeleteSingleMeasuringPoint(int iPointSet, int iPunkt);

private:
    plat::Chart2D& chart();
    int shownPage_ = 0;
    frmVGraph2D& owner_;
    vel::Workspace& ws_;
    plat::Messages& msg_;
};
