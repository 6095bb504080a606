// The chart window's menu "  &Bild ...": chart files saved and loaded, and the
// picture page prepared for the clipboard, a picture file or the printer; and
// one curve saved as an x-y file.
// Failures are told with the system's reason; a failed save keeps the old file
// and a failed load leaves the chart as it was.
#include "chart/ui/frm_vgraph2d.h"

#include "chartdesign/chart_design.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "evaluation/xy_file.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/background_work.h"
#include "platform/ui/chart_repaint_pause.h"
#include "platform/ui/rgb_colour.h"
#include "shared/general.h"
#include "platform/textfile.h"
#include "shared/workspace.h"

#include <QAction>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabBar>

namespace {
constexpr const char* kChartFileFilter = "Diagramm-File (*.oc2)|*.oc2";
constexpr const char* kFailedTitle = " Ausführung nicht möglich ";

plat::FileDialogRequest chartFileRequest(const char* title, const vel::Workspace& ws) {
    plat::FileDialogRequest r;
    r.title = title;
    r.filter = kChartFileFilter;
    r.defaultExt = ".oc2";
    r.initialDir = ws.OC2Dir;
    return r;
}

using plat::RepaintPause;

/** What a chart file may hold for this window: its slots (39 series of curves,
 *  range and markers, 12 point sets, 39 labels) and their points: a curve of
 *  Integer intervals has at most 32,768, the editors hand over at most 32,767,
 *  the range series and each marker 2. */
plat::Chart2D::FileLimits chartFileLimits() {
    constexpr int kSeriesPoints = 32768;
    plat::Chart2D::FileLimits l;
    l.series = {frmVGraph2D::kCurveGroupSeries, frmVGraph2D::kPointSets};
    l.labels = frmVGraph2D::kSlotLabels;
    l.seriesPoints = kSeriesPoints;
    l.points = (frmVGraph2D::kCurves + frmVGraph2D::kPointSets) * kSeriesPoints +
               (frmVGraph2D::kCurveGroupSeries - frmVGraph2D::kCurves) * 2;
    return l;
}
} // namespace

void frmVGraph2D::wireOutput() {
    const QList<QAction*> items = mnuBild->actions();
    for (int i = 0; i < 3 && i < items.size(); ++i)
        connect(items[i], &QAction::triggered, this, [this, i] { mnuBild_Click(i + 1); });
    if (items.size() >= 5) {
        connect(items[3], &QAction::triggered, this, &frmVGraph2D::mnuSaveOC2_Click);
        connect(items[4], &QAction::triggered, this, &frmVGraph2D::mnuLoadOC2_Click);
        mnuBild->insertSeparator(items[4]);
    }
}

void frmVGraph2D::mnuSaveOC2_Click() {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    RepaintPause pause(ch);
    ch.setDataSaved(kCurveGroup, true);
    ch.setDataSaved(kPointGroup, true);
    if (!ctx_.files) return;
    const std::optional<plat::FileChoice> chosen =
        ctx_.files->saveFile(chartFileRequest("Speichern dieser Diagrammgestaltung", ws));
    if (!chosen) return;
    ws.OC2Dir = vel::FolderOf(chosen->path);
    QString error;
    if (!ch.saveFile(QString::fromStdString(chosen->path), &error))
        ctx_.msg.msgBox(error.toStdString(), plat::Critical | plat::OkOnly, kFailedTitle);
}

// A chart file of many megabytes takes a while to read: it is read and
// checked in a thread of its own under the busy pointer, while the windows keep
// painting and the program takes no input; only then does it go into the
// chart. A file that cannot be read leaves the chart as it was.
void frmVGraph2D::mnuLoadOC2_Click() {
    vel::Workspace& ws = ctx_.ws;
    objGestaltung->FormGST_Hide(true);
    if (!ctx_.files || chartFileLoading()) return;
    const std::optional<plat::FileChoice> chosen =
        ctx_.files->openFile(chartFileRequest("Laden einer abgespeicherten Diagrammvorlage", ws));
    if (!chosen) return;
    // X and Y go into the range page, which keeps them as Singles.
    const auto rangeCheck = [](plat::ChartAxis a, const plat::Chart2D::FileAxisRange& r) {
        if (a == plat::ChartAxis::Y2) return QString();
        const std::string refused = vel::FileRangeRefusal(r.min, r.max, r.logarithmic);
        if (refused.empty()) return QString();
        return QString(a == plat::ChartAxis::X ? "X-Achse: " : "Y-Achse: ") + QString::fromStdString(refused);
    };
    struct Reading {
        QString path, error;
        std::shared_ptr<plat::ChartFileContents> contents;
    };
    auto reading = std::make_shared<Reading>();
    reading->path = QString::fromStdString(chosen->path);
    loadBusy_ = std::make_unique<vel::BusyScope>(ctx_.hourglass);
    fileLoad_->start(
        [reading, rangeCheck] {
            reading->contents = plat::Chart2D::readFile(reading->path, &reading->error, rangeCheck, chartFileLimits());
        },
        [this, reading](const plat::BackgroundWork::Ending& ending) {
            loadBusy_.reset();
            const std::string failure = ending.failure();
            if (!failure.empty())
                reading->error = QStringLiteral("Die Diagrammdatei \"%1\" kann nicht geladen werden: %2")
                                     .arg(QFileInfo(reading->path).fileName(), QString::fromStdString(failure));
            if (!reading->contents) {
                ctx_.msg.msgBox(reading->error.toStdString(), plat::Critical | plat::OkOnly, kFailedTitle);
                return;
            }
            showChartFile(std::move(*reading->contents), reading->path.toStdString());
        });
}

bool frmVGraph2D::chartFileLoading() const { return fileLoad_->running(); }

void frmVGraph2D::showChartFile(plat::ChartFileContents&& contents, const std::string& path) {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    // Drawn from the event loop: a file of many points takes a while to draw,
    // and its first picture needs no wait on the rest of the window.
    RepaintPause pause(ch, true);
    ch.applyFile(std::move(contents));
    ws.OC2Dir = vel::FolderOf(path);
    // A file of another chart (or a damaged one) may hold fewer series or
    // labels than the window's slots: every later command needs all of them.
    addCurveGroupSeries();
    addPointSetSeries();
    addSlotLabels();

    // Curve slots follow the series that hold points; their delete entries with them.
    ws.AnzKurven = 0;
    const int curves = std::min(kCurves, ch.seriesCount(kCurveGroup) - 1);
    for (int i = 1; i <= curves; ++i) {
        const bool used = ch.pointCount(kCurveGroup, i) > 0;
        ws.KurveFrei[std::size_t(i)] = used ? vel::kFalse : vel::kTrue;
        if (used) ++ws.AnzKurven;
        mnuSubDelKurv[std::size_t(i)]->setEnabled(used);
        // the read-out shows a curve in the colour the file gives it
        if (used) ws.KurvenFarbe[std::size_t(i)] = plat::rgbOfColor(ch.style(kCurveGroup, i).lineColor);
    }
    if (ws.AnzKurven > 0) {
        mnuSubKurve->setEnabled(true);
        mnuDelKurvAll->setEnabled(true);
    }
    const int sets = std::min(kPointSets, ch.seriesCount(kPointGroup));
    for (int i = 1; i <= kPointSets; ++i) {
        objGestaltung->tabPunkte[std::size_t(i - 1)].visible = false;
        if (i > sets || ch.pointCount(kPointGroup, i) == 0) {
            mnuSubDelPoints[std::size_t(i)]->setEnabled(false);
            continue;
        }
        ws.AktPunktsatz = int16_t(i);
        ws.PunktFarbe[std::size_t(i)] = plat::rgbOfColor(ch.style(kPointGroup, i).symbolColor);
        objGestaltung->tabPunkte[std::size_t(i - 1)].visible = true;
        objGestaltung->tabPunkteCurrent = i - 1;
        mnuDelAll->setEnabled(true);
        mnuSubPunktsatz->setEnabled(true);
        mnuDelPointsAll->setEnabled(true);
        mnuSubDelPoints[std::size_t(i)]->setEnabled(true);
    }
    forgetStatusOfPreviousContent();
    takeShownRange();
    mnuCoord_Click();
    objGestaltung->cmdCoord_OK_Click();
    for (int i : {1, 0, 1, 0}) objGestaltung->optScaling_Click(i);
    objGestaltung->showChart();
}

// The status bar speaks of the content it was written for (a fit's result, a
// half-life and the points left out, the curves' texts), which the file does
// not hold: it starts empty, as at the window's load. The fit's line above the
// plot went with the chart's own contents.
void frmVGraph2D::forgetStatusOfPreviousContent() {
    vel::Workspace& ws = ctx_.ws;
    setStatusText(QString());
    StatusSimple->setToolTip(QString());
    StatusPanel1->clear();
    StatusPanel2->clear();
    txtFarbeStatusbar2->clear();
    txtFarbeStatusbar2->hide();
    setStatusSimple(true);
    marginBeforeSubtitle_ = -2;  // the file's margins stand; the file holds no fit's line
    for (std::string& t : ws.KurvenText1) t.clear();
    for (std::string& t : ws.KurvenText2) t.clear();
}

void frmVGraph2D::SaveCurveAsXY() {
    vel::Workspace& ws = ctx_.ws;
    plat::Chart2D& ch = *Chart2D1;
    if (!ctx_.files) return;
    const QTabBar* tabs = objGestaltung->tabKurvenBar;
    const int n = vel::CurveOfTabCaption(tabs->tabText(tabs->currentIndex()).toStdString());
    if (n < 1 || n > std::min(kCurves, ch.seriesCount(kCurveGroup))) return;
    plat::FileDialogRequest r;
    r.title = "Kurve speichern unter ...";
    r.filter = "x-y-Daten (*.XY)|*.XY";
    r.defaultExt = ".XY";
    r.initialDir = ws.XYDir;
    r.fileName = ws.XYFile;
    const std::optional<plat::FileChoice> chosen = ctx_.files->saveFile(r);
    if (!chosen || chosen->path.empty()) return;
    ws.XYFile = chosen->path;
    ws.XYDir = vel::FolderOf(chosen->path);
    // Holes are places without data, not points of the curve.
    std::vector<double> xs, ys;
    for (int i = 1; i <= ch.pointCount(kCurveGroup, n); ++i)
        if (ch.y(kCurveGroup, n, i) != plat::kChartHole) {
            xs.push_back(ch.x(kCurveGroup, n, i));
            ys.push_back(ch.y(kCurveGroup, n, i));
        }
    constexpr const char* kTitle = "Meldung von cmdSaveCurveAsXY";
    try {
        vel::writeFileReplacing(chosen->path, vel::xy::curveFileBytes(xs, ys, ws.ListSep));
    } catch (const vel::xy::XYFileError& e) {
        ctx_.msg.msgBox(vel::fileErrorText(e.what(), chosen->path, e.line()), plat::Critical | plat::OkOnly, kTitle);
    } catch (const vel::RunError& e) {
        ctx_.msg.msgBox(vel::fileErrorText(e.what(), chosen->path, 0), plat::Critical | plat::OkOnly, kTitle);
    }
}

void frmVGraph2D::mnuBild_Click(int index) {
    if (index < 1 || index > 3) return;
    frmVGraph2D_Gestaltung& d = *objGestaltung;
    d.frHinweis->hide();
    d.cmbGraphFormat->clear();
    if (Chart2D1->plotBackground() == QColor(Qt::black)) {
        const std::string ask = std::string("Sie haben ein schwarzes Zeichenblatt gewählt.") + "\n\r\n\r" +
                                "Wollen Sie das wirklich so drucken?";
        if (ctx_.msg.msgBox(ask, plat::OkCancel | plat::Exclamation, "WARNUNG") == plat::AnsCancel) return;
    }
    d.BildZiel = index;
    if (index == vel::ToPrinter) {
        d.frPrintScaling->show();
        d.frPrintPos->show();
        d.frGraphFormat->hide();
        d.fraPrintIt->setTitle("Drucken");
        ctx_.ws.BildFormat = plat::PictureBitmap;
    } else {
        for (const vel::PictureChoice& c : vel::PictureChoices(index)) d.cmbGraphFormat->addItem(c.item);
        d.cmbGraphFormat->setCurrentIndex(vel::DefaultPictureChoice(index));
        d.cmbGraphFormat_Click();
        d.frHinweis->show();
        d.frPrintScaling->hide();
        d.frPrintPos->hide();
        d.frGraphFormat->show();
        if (index == vel::ToClipboard) {
            d.setHintText("\r\nTesten Sie, ob die Vektor- oder die Bitmap-Kopie für Ihren Fall das bessere "
                               "Ergebnis liefert.");
            d.fraPrintIt->setTitle("zur Zwischenablage");
        } else {
            d.setHintText("Für evtl. weitere Bearbeitung eines Diagramms (zusätzl. Texte, Einfärbungen, etc.) => "
                               "Open-Source-Progr. Inkscape verwenden\r\n (speichern als *.SVG => in Inkscape laden "
                               "und bearbeiten => Ergebnis speichern als *.SVG)");
            d.fraPrintIt->setTitle("Bildfile schreiben");
        }
    }
    d.FormGST_Show(5);
    d.setCancelButton(d.cmdPrint_Esc);
    d.setDefaultButton(d.cmdPrint);
}
