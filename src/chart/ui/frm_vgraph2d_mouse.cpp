// The chart window and the mouse: drag zoom and its reset, the read-out of the
// curve point or measured point nearest to the mouse in the strip of labels
// above the chart, and clicks routed to the design dialog (right button: the
// page of what lies under the mouse; left button: delete the point under it).
#include "chart/ui/frm_vgraph2d.h"

#include "chart/curve_calc.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/qt_cursor.h"
#include "platform/ui/rgb_colour.h"
#include "platform/ui/screen.h"
#include "platform/numtext.h"
#include "shared/workspace.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

#include <cmath>

// Resources of a static library are registered by hand (outside any namespace).
static void initChartCursorResources() { Q_INIT_RESOURCE(chart_cursors); }

namespace {

/** A point counts as under the mouse up to this distance in pixels. */
constexpr double kPickRadius = 4;
const QColor kReadOutBack(255, 255, 192), kHintBack(255, 224, 192);

/** The read-out pointers: a cross-hair with a curve or with a measured point;
 *  the hot spot is the cross-hair's centre. A pointer that cannot be made is null. */
const QCursor* readOutCursor(bool curve) {
    // Made once and kept to the end: pixmaps must not outlive the application object.
    struct Cursors {
        QPixmap curve, point;
        QCursor curveCursor, pointCursor;
        Cursors() {
            initChartCursorResources();
            curve.load(":/chart/cursors/curve.xpm");
            point.load(":/chart/cursors/point.xpm");
            if (!curve.isNull()) curveCursor = QCursor(curve, 11, 11);
            if (!point.isNull()) pointCursor = QCursor(point, 11, 11);
        }
    };
    static const Cursors* cursors = new Cursors;
    if (curve) return cursors->curve.isNull() ? nullptr : &cursors->curveCursor;
    return cursors->point.isNull() ? nullptr : &cursors->pointCursor;
}

void setBackground(QWidget* w, const QColor& c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

bool picked(const plat::NearestPoint& np) { return np.series >= 1 && np.point >= 1 && np.distance <= kPickRadius; }

int screenPointer() { return plat::QtCursorControl().current(); }
void setScreenPointer(int pointer) { plat::QtCursorControl().set(pointer); }

} // namespace

void frmVGraph2D::wireMouse() {
    connect(cmdZoom, &QPushButton::clicked, this, &frmVGraph2D::cmdZoom_Click);
    connect(cmdZoomReset, &QPushButton::clicked, this, &frmVGraph2D::cmdZoomReset_Click);
    connect(Chart2D1, &plat::Chart2D::zoomDone, this, &frmVGraph2D::Chart2D1_ZoomDone);
    connect(Chart2D1, &plat::Chart2D::mouseMoveTwips, this, &frmVGraph2D::Chart2D1_MouseMove);
    connect(Chart2D1, &plat::Chart2D::mouseClickTwips, this, &frmVGraph2D::Chart2D1_MouseClick);
    Label49->installEventFilter(this);
}

// A click on the caption of the colour preselection does what the swatch does.
bool frmVGraph2D::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Label49 && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && Label49->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
        Label49_Click();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// The chart gives whole pixels in twips, so no position falls on a half pixel.
QPoint frmVGraph2D::pixelsOfTwips(float x, float y) const {
    return QPoint(plat::twipsToPixelsX(x, Chart2D1), plat::twipsToPixelsY(y, Chart2D1));
}

// --- zoom ---------------------------------------------------------------------------

void frmVGraph2D::cmdZoom_Click() {
    plat::Chart2D& ch = *Chart2D1;
    objGestaltung->FormGST_Hide(true);
    objGestaltung->DeleteAllDesignFrames();
    setScreenPointer(plat::PtrCross);
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    ch.setOrigin(plat::ChartAxis::X, plat::Origin::AtMinimum);
    ch.setOrigin(plat::ChartAxis::Y, plat::Origin::AtMinimum);
    // Drag with the left button to zoom; Esc while the button is held cancels.
    ch.removeAllActions();
    ch.addAction(plat::MsgLeftDown, 0, 0, plat::ActionZoomStart);
    ch.addAction(plat::MsgMouseMove, plat::ModLeftButton, 0, plat::ActionZoomExtend);
    ch.addAction(plat::MsgLeftUp, 0, 0, plat::ActionZoomEnd);
    ch.addAction(plat::MsgKeyDown, plat::ModLeftButton, 27, plat::ActionZoomCancel);
    ch.setRepaint(wasOn);
}

void frmVGraph2D::Chart2D1_ZoomDone(bool accepted) {
    plat::Chart2D& ch = *Chart2D1;
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    if (accepted) {
        takeShownRange();
        ch.removeAllActions();
    }
    ch.setRepaint(wasOn);
    setScreenPointer(plat::PtrDefault);
}

// Back to the range of the range page, which a zoom never changes.
void frmVGraph2D::cmdZoomReset_Click() {
    plat::Chart2D& ch = *Chart2D1;
    const bool wasOn = ch.repaintOn();
    ch.setRepaint(false);
    ch.callAction(plat::ActionZoomReset, QPoint(0, 0));
    ch.removeAllActions();
    setScreenPointer(plat::PtrDefault);
    objGestaltung->cmdCoord_OK_Click();
    objGestaltung->optScaling_Click(1);
    objGestaltung->optScaling_Click(0);
    ch.setRepaint(wasOn);
}

// --- read-out -------------------------------------------------------------------------

void frmVGraph2D::Chart2D1_MouseMove(int /*button*/, int /*shift*/, float x, float y) {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    const char sep = plat::systemDecimalSeparator();
    const QPoint px = pixelsOfTwips(x, y);
    lblMausPosCol->clear();
    const int region = ch.hitTest(px);

    // The three hint states and the outside state: texts, pointer, which labels show.
    auto hint = [&](const char* textX, const char* textY, const char* textZ, bool arrows) {
        lblMausPosNr->hide();
        lblMausPosCol->hide();
        const bool shown = textX != nullptr;
        for (QLabel* l : {lblMausPosX, lblMausPosY, lblMausPosZ}) {
            l->setVisible(shown);
            if (shown) setBackground(l, kHintBack);
        }
        if (shown) {
            lblMausPosX->setText(textX);
            lblMausPosY->setText(textY);
            lblMausPosZ->setText(textZ);
        }
        if (arrows) setCursor(Qt::SizeVerCursor);
        else unsetCursor();
    };
    auto readOut = [&](const QString& number, const QString& textX, double yValue, int32_t colour, bool curve) {
        lblMausPosNr->show();
        lblMausPosCol->show();
        lblMausPosNr->setText(number);
        lblMausPosX->setText(textX);
        lblMausPosY->setText(" Y = " + QString::fromStdString(vel::generalNumber(float(yValue), sep)));
        for (QLabel* l : {lblMausPosNr, lblMausPosX, lblMausPosY}) setBackground(l, kReadOutBack);
        setBackground(lblMausPosCol, plat::colorOfRgb(colour));
        if (const QCursor* c = readOutCursor(curve)) setCursor(*c);
    };

    try {
        switch (region) {
        case plat::RegionPlotArea: {
            lblMausPosX->show();
            lblMausPosY->show();
            lblMausPosZ->hide();
            const plat::NearestPoint c = ch.nearestPoint(kCurveGroup, px);
            if (c.series >= 1 && c.series <= kCurves && picked(c)) {
                const double cy = ch.y(kCurveGroup, c.series, c.point);
                if (cy != plat::kChartHole) {
                    const float cx = float(ch.x(kCurveGroup, c.series, c.point));
                    const std::string xs = (cx >= 0.0001f && cx <= 10000.0f) ? num::formatSingle(cx, "###0.0000#####", sep)
                                                                              : vel::generalNumber(cx, sep);
                    const std::size_t n = std::size_t(c.series);
                    readOut(QString("K.%1").arg(c.series), " X = " + QString::fromStdString(xs), cy, ws.KurvenFarbe[n], true);
                    StatusPanel1->setText(QString::fromStdString(ws.KurvenText1[n]));
                    StatusPanel2->setText(QString::fromStdString(ws.KurvenText2[n]));
                    setBackground(txtFarbeStatusbar2, plat::colorOfRgb(ws.KurvenFarbe[n]));
                    txtFarbeStatusbar2->clear();
                    return;
                }
            }
            const plat::NearestPoint p = ch.nearestPoint(kPointGroup, px);
            if (!picked(p) || ch.y(kPointGroup, p.series, p.point) == plat::kChartHole) {
                hint(" Klick rechts =>", "       Diagramm-", " Gestaltung", false);
                return;
            }
            ws.AktPunktsatz = static_cast<int16_t>(p.series);
            const float px_ = float(ch.x(kPointGroup, p.series, p.point));
            readOut(QString("P.%1").arg(p.series), " X = " + QString::fromStdString(num::formatSingle(px_, "###0.0000", sep)),
                    ch.y(kPointGroup, p.series, p.point), ws.PunktFarbe[std::size_t(p.series)], false);
            return;
        }
        case plat::RegionHeader:
        case plat::RegionFooter: hint(" Klick rechts =>", " Text editieren,", " verschieben", true); return;
        case plat::RegionLegend: hint(" Klick rechts =>", " Legende editieren,", " verschieben", true); return;
        default: hint(nullptr, nullptr, nullptr, false); return;
        }
    } catch (const std::exception&) {
        // The read-out never interrupts the mouse: a point gone meanwhile shows nothing.
    }
}

// --- clicks ---------------------------------------------------------------------------

void frmVGraph2D::Chart2D1_MouseClick(int button, int /*shift*/, float x, float y) {
    frmVGraph2D_Gestaltung& dlg = *objGestaltung;
    plat::Chart2D& ch = *Chart2D1;
    const QPoint px = pixelsOfTwips(x, y);
    try {
        if (button & 2) {
            const int region = ch.hitTest(px);
            if (region == plat::RegionPlotArea) {
                const plat::NearestPoint c = ch.nearestPoint(kCurveGroup, px);
                if (c.series >= 1 && c.series <= kCurves && picked(c)) {
                    dlg.mnuKurvenDesign_Click();
                    dlg.selectCurveTab(c.series - 1);
                    return;
                }
                const plat::NearestPoint p = ch.nearestPoint(kPointGroup, px);
                if (!picked(p)) {
                    dlg.mnuDesignMore_Click();
                } else {
                    dlg.mnuPunktDesign_Click();
                    dlg.setNumPoints(p.series, ch.pointCount(kPointGroup, p.series));
                    dlg.selectPointTab(p.series - 1);
                }
            }
            switch (region) {
            case plat::RegionLegend:
                dlg.mnuDesignMore_Click();
                dlg.tabDesignCurrent = 4;
                break;
            case plat::RegionHeader: dlg.mnuTextDesign_Click(1); break;
            case plat::RegionFooter: dlg.mnuTextDesign_Click(2); break;
            default: dlg.tabDesignCurrent = 5; break; // "Koordin.-Bereich"
            }
        } else if ((button & 1) && screenPointer() != plat::PtrCross) {
            // One question, for the point nearest the click; a measured point
            // lying on a curve point is the one the user sees and means.
            const plat::NearestPoint c = ch.nearestPoint(kCurveGroup, px);
            const plat::NearestPoint p = ch.nearestPoint(kPointGroup, px);
            const bool curvePoint = picked(c) && (!picked(p) || c.distance < p.distance);
            const bool measuredPoint = picked(p) && !curvePoint;
            if (curvePoint) dlg.DeleteCurvePoint(c.series, c.point);
            else dlg.cmdKurven_OK_Click();
            if (measuredPoint) dlg.DeleteSingleMeasuringPoint(p.series, p.point);
            else dlg.cmdPunkte_OK_Click();
            if (dlg.fraTabsVisible()) dlg.FormGST_Hide(true);
        }
    } catch (const std::exception&) {
        // Clicks never stop on an error; a point gone meanwhile is simply not deleted.
    }
}
