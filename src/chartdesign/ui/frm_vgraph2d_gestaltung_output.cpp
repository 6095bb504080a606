// The picture-output page of the design dialog: format list, printer scaling
// and position, "Ausführen"; and the curve page's curve-to-clipboard button.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"

#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/chart_design.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/ui/background_work.h"
#include "platform/ui/locale_numbers.h"
#include "platform/ui/screen.h"
#include "shared/general.h"
#include "shared/workspace.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Title of every message here, whether the output was refused before it began or failed while
// running.
constexpr const char* kOutputFailedTitle = " Ausführung nicht möglich ";

} // namespace

// Defined in this file because destroying the object held by pictureWrite_ needs the full type
// BackgroundWork, which is included here.
frmVGraph2D_Gestaltung::~frmVGraph2D_Gestaltung() = default;

// pictureWrite_ is empty until the first picture is made and stays afterwards, so its mere
// existence does not mean that work is going on.
bool frmVGraph2D_Gestaltung::pictureWriting() const { return pictureWrite_ && pictureWrite_->running(); }

// Needs fraPrintIt to exist already. The format list stays empty here, and neither scaling button
// is ticked.
void frmVGraph2D_Gestaltung::buildPrintPage() {
    auto* v = new QVBoxLayout(fraPrintIt);

    frGraphFormat = new QGroupBox(fraPrintIt);
    frGraphFormat->setObjectName("frGraphFormat");
    auto* fv = new QVBoxLayout(frGraphFormat);
    fv->addWidget(new QLabel("Grafik-Format", frGraphFormat));
    cmbGraphFormat = new QComboBox(frGraphFormat);
    cmbGraphFormat->setObjectName("cmbGraphFormat");
    fv->addWidget(cmbGraphFormat);
    // activated comes only from the user's choice, not when code fills the list or sets its row.
    // For that reason cmdPrint_Click calls the handler again before it uses the format.
    connect(cmbGraphFormat, &QComboBox::activated, this, [this] { cmbGraphFormat_Click(); });
    v->addWidget(frGraphFormat);

    frPrintScaling = new QGroupBox("Scaling-Methoden ", fraPrintIt);
    frPrintScaling->setObjectName("frPrintScaling");
    auto* sg = new QGridLayout(frPrintScaling);
    optSM[2] = new QRadioButton("A4-Format voll", frPrintScaling);
    optSM[3] = new QRadioButton("Vorgabe Höhe", frPrintScaling);
    optSM[4] = new QRadioButton("Vorgabe Breite", frPrintScaling);
    // Created and connected like the others but never offered; optSM_Click ignores its index.
    optSM[2]->hide();
    txtHeight_in_cm = numberBox(frPrintScaling, "txtHeight_in_cm");
    txtWidth_in_cm = numberBox(frPrintScaling, "txtWidth_in_cm");
    lblHeight = new QLabel("Höhe  =", frPrintScaling);
    lblWidth = new QLabel("Breite =", frPrintScaling);
    sg->addWidget(optSM[3], 0, 0);
    sg->addWidget(lblHeight, 0, 1);
    sg->addWidget(txtHeight_in_cm, 0, 2);
    sg->addWidget(new QLabel("cm", frPrintScaling), 0, 3);
    sg->addWidget(optSM[4], 1, 0);
    sg->addWidget(lblWidth, 1, 1);
    sg->addWidget(txtWidth_in_cm, 1, 2);
    sg->addWidget(new QLabel("cm", frPrintScaling), 1, 3);
    for (int i = 2; i <= 4; ++i)
        connect(optSM[std::size_t(i)], &QRadioButton::clicked, this, [this, i] { optSM_Click(i); });
    v->addWidget(frPrintScaling);

    frPrintPos = new QGroupBox("Position", fraPrintIt);
    frPrintPos->setObjectName("frPrintPos");
    auto* pg = new QGridLayout(frPrintPos);
    txtTop_in_cm = numberBox(frPrintPos, "txtTop_in_cm");
    txtLeft_in_cm = numberBox(frPrintPos, "txtLeft_in_cm");
    pg->addWidget(new QLabel("Rand oben =", frPrintPos), 0, 0);
    pg->addWidget(txtTop_in_cm, 0, 1);
    pg->addWidget(new QLabel("cm", frPrintPos), 0, 2);
    pg->addWidget(new QLabel("Rand links  =", frPrintPos), 1, 0);
    pg->addWidget(txtLeft_in_cm, 1, 1);
    pg->addWidget(new QLabel("cm", frPrintPos), 1, 2);
    v->addWidget(frPrintPos);
    for (QLineEdit* e : {txtTop_in_cm, txtLeft_in_cm, txtHeight_in_cm, txtWidth_in_cm}) e->installEventFilter(this);
    // The place of a printed chart as the chart window starts it.
    txtTop_in_cm->setText(" 3");
    txtLeft_in_cm->setText(" 3.5");
    txtHeight_in_cm->setText(" 10");
    txtWidth_in_cm->setText(" 15");

    frHinweis = new QGroupBox(" Tipp ", fraPrintIt);
    frHinweis->setObjectName("frHinweis");
    auto* hv = new QVBoxLayout(frHinweis);
    Label33 = new QLabel(frHinweis);
    Label33->setWordWrap(true);
    // The width has to be fixed, since setHintText works out the height from it.
    Label33->setFixedWidth(plat::twipsToPixelsX(4200, this));
    hv->addWidget(Label33);
    v->addWidget(frHinweis);

    cmdPrint = new QPushButton("Ausführen", fraPrintIt);
    cmdPrint_Esc = new QPushButton("Abbrechen", fraPrintIt);
    cmdPrint->setObjectName("cmdPrint");
    cmdPrint_Esc->setObjectName("cmdPrint_Esc");
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdPrint);
    row->addWidget(cmdPrint_Esc);
    v->addLayout(row);
    connect(cmdPrint, &QPushButton::clicked, this, &frmVGraph2D_Gestaltung::cmdPrint_Click);
    connect(cmdPrint_Esc, &QPushButton::clicked, this, [this] { FormGST_Hide(true); });
}

// The label breaks lines at a plain line feed, so CR LF pairs are turned into one. The text is set
// before the height is asked for, because heightForWidth measures the text the label holds at that
// moment.
void frmVGraph2D_Gestaltung::setHintText(const QString& text) {
    Label33->setText(QString(text).replace("\r\n", "\n"));
    Label33->setFixedHeight(Label33->heightForWidth(Label33->width()));
}

// Row i of the list has to be entry i of PictureChoices for the present target, because only the
// row number links the two. With no row chosen the index is -1 and the workspace keeps its former
// format.
void frmVGraph2D_Gestaltung::cmbGraphFormat_Click() {
    const auto& choices = vel::PictureChoices(BildZiel);
    const int i = cmbGraphFormat->currentIndex();
    if (i >= 0 && i < int(choices.size())) ws_.BildFormat = int16_t(choices[std::size_t(i)].format);
}

// Sets the print mode and leaves only the matching size field open: index 3 frees the height and
// greys the width, index 4 does the reverse. The greyed field keeps its text, and cmdPrint_Click
// still reads and checks all four numbers.
void frmVGraph2D_Gestaltung::optSM_Click(int index) {
    if (index != 3 && index != 4) return;
    const bool height = index == 3;
    DruckModus = height ? plat::PrintGivenHeight : plat::PrintGivenWidth;
    txtHeight_in_cm->setEnabled(height);
    lblHeight->setEnabled(height);
    txtWidth_in_cm->setEnabled(!height);
    lblWidth->setEnabled(!height);
}

// Every failure is told with the system's reason; a picture file that cannot be
// written leaves the file that was there before untouched. A picture, a copy
// for the clipboard or a page is taken from the chart at once and made beside
// the event loop under the busy pointer (the work on tens of thousands of
// points takes a while): the windows keep painting, and the clipboard is
// filled, or the message comes, when it is done. One at a time.
void frmVGraph2D_Gestaltung::cmdPrint_Click() {
    // The dialog goes away first, so this also happens when the output is then refused or
    // cancelled.
    FormGST_Hide(true);
    // The worker and the busy pointer are single members, so a second picture must not start while
    // the first still uses them.
    if (pictureWriting()) {
        msg_.msgBox("Ein Bild wird noch geschrieben. Bitte warten Sie, bis es fertig ist.",
                    plat::Exclamation | plat::OkOnly, kOutputFailedTitle);
        return;
    }
    plat::Chart2D& ch = chart();
    ChartContext& ctx = owner_.context();
    if (BildZiel == vel::ToClipboard) {
        cmbGraphFormat_Click();
        makePicture(ch.clipboardPicture(ws_.BildFormat),
                    "Das Diagramm kann nicht in die Zwischenablage kopiert werden.");
    } else if (BildZiel == vel::ToFile) {
        // The format written is always the one the list shows.
        cmbGraphFormat_Click();
        const auto& choices = vel::PictureChoices(vel::ToFile);
        const int i = cmbGraphFormat->currentIndex();
        // Ends without a message when no format is chosen or the context offers no file dialogs.
        if (i < 0 || i >= int(choices.size()) || !ctx.files) return;
        const vel::PictureChoice& c = choices[std::size_t(i)];
        plat::FileDialogRequest r;
        r.title = "Speichere Bild-File";
        r.defaultExt = c.extension;
        r.filter = c.filter;
        // The first save opens in the workspace folder, later ones where the last picture went.
        r.initialDir = pictureDir_.isEmpty() ? ws_.OC2Dir : pictureDir_.toStdString();
        const std::optional<plat::FileChoice> chosen = ctx.files->saveFile(r);
        // A choice without a file name counts as cancelled.
        if (!chosen || chosen->fileTitle.empty()) return;
        // Remembered before the picture is written, so the folder is offered again even if writing
        // fails.
        pictureDir_ = QString::fromStdString(vel::FolderOf(chosen->path));
        makePicture(ch.picture(QString::fromStdString(chosen->path), c.format), {});
    } else if (BildZiel == vel::ToPrinter) {
        // printed beside the event loop, which Qt allows on a printer (no other thread touches it meanwhile)
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        // A chooser supplied by the context takes the place of Qt's print dialog; either way the
        // settings end up in this printer object.
        const bool chosen = ctx.choosePrinter ? ctx.choosePrinter(*printer)
                                              : QPrintDialog(printer.get(), &owner_).exec() == QDialog::Accepted;
        if (!chosen) return;
        constexpr double kTwipsPerInch = 1440;
        const std::string left = txtLeft_in_cm->text().toStdString(), top = txtTop_in_cm->text().toStdString(),
                          width = txtWidth_in_cm->text().toStdString(), height = txtHeight_in_cm->text().toStdString();
        // Twips per printer dot, across and down: at 600 dpi this is 1440 / 600 = 2.4. Worked out
        // after the dialog, because the resolution belongs to the printer chosen there.
        const double tppX = kTwipsPerInch / printer->logicalDpiX(), tppY = kTwipsPerInch / printer->logicalDpiY();
        // The field texts are checked before PlaceOnPage turns them into numbers, with the same
        // values and scale. An empty message means they are accepted; otherwise nothing is
        // printed.
        if (const std::string m = vel::PlacementRefusal(left, top, width, height, tppX, tppY, ws_.CrLf); !m.empty()) {
            msg_.msgBox(m, plat::Critical | plat::OkOnly, kOutputFailedTitle);
            return;
        }
        const vel::PrintPlacement p = vel::PlaceOnPage(left, top, width, height, tppX, tppY);
        // Put together now, because it serves two cases: a page that could not be set up at all,
        // and a failure that shows only later in the background.
        const std::string failed = "Das Diagramm kann nicht gedruckt werden (Drucker \"" +
                                   printer->printerName().toStdString() + "\", Seite nicht angelegt oder Größe 0).";
        std::shared_ptr<plat::ChartPicture> page =
            ch.pagePicture(printer, ws_.BildFormat, DruckModus, p.left, p.top, p.width, p.height);
        // Without a page there is nothing to run, so the message comes at once and no background
        // work starts.
        if (!page) msg_.msgBox(failed, plat::Critical | plat::OkOnly, kOutputFailedTitle);
        else makePicture(std::move(page), failed);
    }
}

// Starts the work and returns at once; the result is handled in the second function when the work
// ends. An empty "failed" marks a picture file, whose message is built from the actual error. For
// clipboard and printer the given text is shown as it is.
void frmVGraph2D_Gestaltung::makePicture(std::shared_ptr<plat::ChartPicture> picture, const std::string& failed) {
    // Carries the result from the work to its ending. It is shared because both functions outlive
    // this call; the picture is held by both in the same way.
    struct Made {
        bool ok = false;
        QString error;
    };
    auto made = std::make_shared<Made>();
    // Made at the first picture and used again for later ones.
    if (!pictureWrite_) pictureWrite_ = std::make_unique<plat::BackgroundWork>();
    // Kept in a member, not a local, so that the busy pointer lasts beyond this method until the
    // ending resets it.
    pictureBusy_ = std::make_unique<vel::BusyScope>(owner_.context().hourglass);
    // The work touches only the picture and the result, no windows; everything that belongs to the
    // dialog waits for the ending.
    pictureWrite_->start([picture, made] { made->ok = picture->write(&made->error); },
                         [this, picture, made, failed](const plat::BackgroundWork::Ending& ending) {
                             // Before any message, so that the user does not answer it under the
                             // busy pointer.
                             pictureBusy_.reset();
                             std::string told = failed;
                             if (const std::string failure = ending.failure(); !failure.empty()) {
                                 // Here the run itself failed, and its reason is put into the
                                 // message along with the file's name. With a given text that text
                                 // stays.
                                 if (failed.empty())
                                     told = QStringLiteral("Die Bilddatei \"%1\" kann nicht geschrieben werden: %2")
                                                .arg(QFileInfo(picture->path()).fileName(),
                                                     QString::fromStdString(failure))
                                                .toStdString();
                             } else if (made->ok && picture->deliver()) {
                                 // The only silent way out: the picture was written and then
                                 // delivered. deliver is not tried when writing failed.
                                 return;
                             } else if (failed.empty()) {
                                 // The run ended normally but the file did not succeed, so the
                                 // error noted by write is told.
                                 told = made->error.toStdString();
                             }
                             msg_.msgBox(told, plat::Critical | plat::OkOnly, kOutputFailedTitle);
                         });
}

void frmVGraph2D_Gestaltung::cmdClipboard_Click() {
    const int current = tabKurvenCurrent;
    if (current < 0 || current >= int(tabKurven.size())) return;
    // The curve number comes from the tab's caption, not its position, so the tabs need not stand
    // in curve order.
    const int n = vel::CurveOfTabCaption(tabKurven[std::size_t(current)].caption.toStdString());
    plat::Chart2D& ch = chart();
    // The curve must lie within the window's limit and exist in the chart: with 5 series, curve 6
    // ends here and the clipboard keeps its content.
    if (n < 1 || n > std::min(frmVGraph2D::kCurves, ch.seriesCount(frmVGraph2D::kCurveGroup))) return;
    std::vector<double> xs, ys;
    // Points count from 1. Both lists grow together, so entry k of each belongs to the same point.
    for (int i = 1; i <= ch.pointCount(frmVGraph2D::kCurveGroup, n); ++i) {
        xs.push_back(ch.x(frmVGraph2D::kCurveGroup, n, i));
        ys.push_back(ch.y(frmVGraph2D::kCurveGroup, n, i));
    }
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    // The numbers are written with the system's decimal separator, so that programs following the
    // same setting read them as numbers.
    cb->setText(QString::fromStdString(vel::CurveClipboardText(xs, ys, plat::systemDecimalSeparator())));
}
