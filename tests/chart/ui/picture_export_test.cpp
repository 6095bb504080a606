// Picture files, copies to the clipboard and printed pages through the chart
// window's "  &Bild ..." and the picture page's "Ausführen": made beside the
// event loop under the busy pointer, the same bytes as the chart makes them at
// once, the file named when the write fails, one picture at a time, and a
// window closed meanwhile leaves a whole file behind.
#include "chart/ui/frm_vgraph2d.h"
#include "chartdesign/chart_design.h"
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "platform/ui/chart2d_screen.h"
#include "shared/general.h"
#include "support/gated_threads.h"
#include "support/held_threads.h"
#include "support/scripted_file_dialogs.h"
#include "support/ui/chart_window_fixture.h"
#include "support/ui/loop_until.h"
#include "support/ui/paint_counter.h"
#include "support/ui/takes_input.h"
#include "support/ui/timeless_pdf.h"

#include <QByteArray>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using testing_support::ChartWindowFixture;

/** The pointer the busy scopes set, as the screen would show it. */
struct ScreenPointer : plat::CursorControl {
    int pointer = plat::PtrDefault;
    int current() const override { return pointer; }
    void set(int p) override { pointer = p; }
};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testing_support::timeless;

class PictureExportTest : public ChartWindowFixture {
protected:
    void SetUp() override {
        ChartWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ctx.files = &files;
        ctx.hourglass = &hourglass;
        ws.Graf.xmin = 0, ws.Graf.xmax = 10, ws.Graf.ymin = 0, ws.Graf.ymax = 1.2f;
        w = ShowChartWindow(ctx);
        // curves of many points, as a chart file at the window's limits holds them
        plat::Chart2D& ch = *w->Chart2D1;
        ch.setRepaint(false);
        for (int s = 1; s <= 6; ++s) {
            std::vector<double> xs(20000), ys(20000);
            for (int i = 0; i < 20000; ++i) {
                xs[std::size_t(i)] = 10.0 * i / 19999;
                ys[std::size_t(i)] = std::exp(-0.1 * s * xs[std::size_t(i)]) * (1 + 0.05 * std::sin(40 * xs[std::size_t(i)]));
            }
            plat::SeriesStyle st = ch.style(1, s);
            st.pattern = plat::LinePattern::Solid;
            st.lineColor = QColor::fromHsv(50 * s, 255, 200);
            ch.setStyle(1, s, st);
            ch.setData(1, s, xs, ys);
            ch.setDisplay(1, s, plat::SeriesDisplay::Shown);
        }
        ch.setAxisRange(plat::ChartAxis::X, 0, 10);
        ch.setAxisRange(plat::ChartAxis::Y, 0, 1.2);
        ch.setRepaint(true);
        QApplication::processEvents();
    }
    void TearDown() override {
        ChartWindowFixture::TearDown();
        ctx.hourglass = nullptr;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    /** "Ausführen" on the picture page for the list's entry `format` (as it
     *  begins with), answering the save dialog with `file`. */
    void execute(const QString& format, const QString& file) {
        w->mnuBild_Click(2);
        frmVGraph2D_Gestaltung& d = *w->objGestaltung;
        for (int i = 0; i < d.cmbGraphFormat->count(); ++i)
            if (d.cmbGraphFormat->itemText(i).startsWith(format)) d.cmbGraphFormat->setCurrentIndex(i);
        ASSERT_TRUE(d.cmbGraphFormat->currentText().startsWith(format)) << format.toStdString();
        d.cmbGraphFormat_Click();
        files.answers.push_back(plat::FileChoice{file.toStdString(), "x"});
        d.cmdPrint->click();
    }

    /** While an output is made beside the event loop: it is on its way, the
     *  busy pointer shows, the program takes no input and the windows paint. */
    void expectMadeBesideTheLoop(const testing_support::PaintCounter& painted) {
        ASSERT_TRUE(w->objGestaltung->pictureWriting());
        EXPECT_EQ(pointer.current(), plat::PtrHourglass);
        EXPECT_FALSE(testing_support::takesClick(w->cmdDraw)) << "no input meanwhile";
        for (QWidget* part : w->Chart2D1->findChildren<QWidget*>()) part->update();
        EXPECT_TRUE(testing_support::loopRunsAndPaints(painted)) << "the windows paint meanwhile";
    }

    QTemporaryDir dir;
    testing_support::ScriptedFileDialogs files;
    ScreenPointer pointer;
    vel::Hourglass hourglass{pointer};
    frmVGraph2D* w = nullptr;
};

const struct Format {
    const char* item; // the list's entry begins so
    int code;         // as the chart writes it at once
    const char* ext;
} kFormats[] = {{"Vektor-Grafik (.SVG)", plat::PictureSvg, "svg"},
                {"Vektor-Grafik (.PDF)", plat::PictureVector, "pdf"},
                {"Bitmap (.PNG)", plat::PicturePng, "png"},
                {"Bitmap (.BMP)", plat::PictureBitmap, "bmp"}};

} // namespace

// "Ausführen" returns while the picture is still being written: the busy
// pointer shows, the windows paint, the program takes no input and a second
// picture is refused with a word why. Once written, the file holds the bytes
// the chart writes at once, the pointer is back and nothing was reported.
TEST_F(PictureExportTest, APictureIsWrittenBesideTheEventLoopAsTheChartWritesItAtOnce) {
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.item);
        const QString file = path(QStringLiteral("bild.") + f.ext), atOnce = path(QStringLiteral("sofort.") + f.ext);
        {
            testing_support::GatedThreads gate;
            std::optional<testing_support::PaintCounter> painted(std::in_place, w);
            execute(f.item, file);
            ASSERT_TRUE(w->objGestaltung->pictureWriting());
            EXPECT_FALSE(QFile::exists(file)) << "written while the handler ran";
            expectMadeBesideTheLoop(*painted);

            execute(f.item, path("zweites.svg"));
            ASSERT_EQ(msg.shown.size(), 1u) << "a second picture meanwhile is refused";
            EXPECT_NE(msg.last().text.find("noch geschrieben"), std::string::npos) << msg.last().text;
            EXPECT_EQ(files.answers.size(), 1u) << "refused before a file is asked for";
            files.answers.clear();
            msg.shown.clear();
            gate.open();
            testing_support::awaitPicture(*w);
        }
        EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
        EXPECT_EQ(pointer.current(), plat::PtrDefault);
        EXPECT_FALSE(QFile::exists(path("zweites.svg")));
        QString error;
        ASSERT_TRUE(w->Chart2D1->savePicture(atOnce, f.code, &error)) << error.toStdString();
        const QByteArray got = bytesOf(file), want = bytesOf(atOnce);
        ASSERT_FALSE(want.isEmpty());
        if (f.code == plat::PictureVector) EXPECT_EQ(timeless(got), timeless(want));
        else EXPECT_EQ(got, want);
    }
}

namespace {

/** While it lives, each curve's line or symbols of a picture, as a thread
 *  beside the GUI thread begins to work them out, wait there until the test
 *  lets go (or its patience ends): the test sees the windows while that work
 *  is surely held. Work the GUI thread does is only noted, never held. */
class HeldCurveWork {
public:
    explicit HeldCurveWork(std::chrono::milliseconds patience) {
        held_->gate = gate_.waiter();
        plat::onVectorCurveWork([held = held_, patience] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                held->onGuiThread = true;
                return;
            }
            held->entered = true;
            held->niceBeside = std::min(held->niceBeside.load(), testing_support::niceOfThisThread());
            held->gate.wait_for(patience);
        });
    }
    ~HeldCurveWork() {
        letGo();
        plat::onVectorCurveWork({});
    }
    HeldCurveWork(const HeldCurveWork&) = delete;
    HeldCurveWork& operator=(const HeldCurveWork&) = delete;

    void letGo() { gate_.open(); }
    /** A thread beside the GUI thread has begun a curve's work. */
    bool entered() const { return held_->entered; }
    /** The GUI thread has worked out a line or symbols. */
    bool onGuiThread() const { return held_->onGuiThread; }
    /** The lowest niceness of the threads beside the GUI thread that began a curve's work. */
    int niceBeside() const { return held_->niceBeside; }

private:
    struct Held {
        std::atomic<bool> entered{false}, onGuiThread{false};
        std::atomic<int> niceBeside{std::numeric_limits<int>::max()};
        std::shared_future<void> gate;
    };
    testing_support::TestGate gate_;
    std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

} // namespace

// The lines and symbols of a vector picture's curves of many points are worked
// out beside the event loop once the chart is taken down: while a thread holds
// that work, "Ausführen" has returned, the windows paint and a second picture
// is refused; the GUI thread works out no line and draws no symbol, and every
// thread that does runs below its priority. Let go, the file holds the bytes
// the chart writes at once.
// (Lines or symbols worked out on the GUI thread, or a handler that waits for
// the threads working them out, fail this test.)
TEST_F(PictureExportTest, APicturesLinesAndSymbolsAreWorkedOutBesideTheEventLoop) {
    // beside the curves, a point set of many points drawn as symbols
    plat::Chart2D& ch = *w->Chart2D1;
    std::vector<double> xs(20000), ys(20000);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        xs[i] = 10.0 * double(i) / double(xs.size());
        ys[i] = 0.5 + 0.4 * std::sin(7.0 * double(i));
    }
    plat::SeriesStyle st = ch.style(2, 1);
    st.pattern = plat::LinePattern::None;
    st.shape = plat::SymbolShape::Box;
    ch.setStyle(2, 1, st);
    ch.setData(2, 1, xs, ys);
    ch.setDisplay(2, 1, plat::SeriesDisplay::Shown);
    for (const Format& f : {kFormats[0], kFormats[1]}) {
        SCOPED_TRACE(f.item);
        const QString file = path(QStringLiteral("linien.") + f.ext), atOnce = path(QStringLiteral("sofort.") + f.ext);
        {
            HeldCurveWork held(std::chrono::seconds(20));
            testing_support::PaintCounter painted(w);
            execute(f.item, file);
            EXPECT_FALSE(held.onGuiThread()) << "a line was worked out in the handler";
            ASSERT_TRUE(testing_support::loopUntil([&held] { return held.entered(); }, std::chrono::seconds(10)))
                << "no thread works the lines out";
            expectMadeBesideTheLoop(painted);
            execute(f.item, path("zweites.svg"));
            ASSERT_EQ(msg.shown.size(), 1u) << "a second picture meanwhile is refused";
            EXPECT_NE(msg.last().text.find("noch geschrieben"), std::string::npos) << msg.last().text;
            files.answers.clear();
            msg.shown.clear();
            held.letGo();
            testing_support::awaitPicture(*w);
            EXPECT_FALSE(held.onGuiThread()) << "a line was worked out on the GUI thread";
#ifdef __linux__
            EXPECT_GT(held.niceBeside(), testing_support::niceOfThisThread()) << "a line was worked out at the windows' priority";
#endif
        }
        EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
        EXPECT_EQ(pointer.current(), plat::PtrDefault);
        QString error;
        ASSERT_TRUE(w->Chart2D1->savePicture(atOnce, f.code, &error)) << error.toStdString();
        const QByteArray got = bytesOf(file), want = bytesOf(atOnce);
        ASSERT_GT(want.size(), 5000);
        EXPECT_EQ(timeless(got), timeless(want));
    }
}

// A picture that cannot be written (no such folder; a folder where the file
// should go) is reported once written, naming the file and what failed; the
// old file stays, no temporary file is left, and the pointer is back.
TEST_F(PictureExportTest, AFailedPictureNamesTheFileAndWhatFailed) {
    const struct {
        const char* what;
        QString file;
    } cases[] = {{"no such folder", path("fehlt/bild.svg")}, {"a folder in the way", path("ordner.pdf")}};
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.pdf"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msg.shown.clear();
        execute(c.file.endsWith("svg") ? "Vektor-Grafik (.SVG)" : "Vektor-Grafik (.PDF)", c.file);
        testing_support::awaitPicture(*w);
        ASSERT_EQ(msg.shown.size(), 1u);
        const std::string name = QFileInfo(c.file).fileName().toStdString();
        EXPECT_NE(msg.last().text.find("\"" + name + "\""), std::string::npos) << msg.last().text;
        EXPECT_NE(msg.last().text.find("kann nicht geschrieben werden: "), std::string::npos) << msg.last().text;
        EXPECT_EQ(pointer.current(), plat::PtrDefault);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"ordner.pdf"});
}

// The chart window closed while its picture is written: nothing breaks, and
// the file is whole (the bytes the chart writes at once).
TEST_F(PictureExportTest, ClosingTheWindowWhileAPictureIsWrittenLeavesTheWholeFile) {
    QString error;
    ASSERT_TRUE(w->Chart2D1->savePicture(path("sofort.svg"), plat::PictureSvg, &error)) << error.toStdString();
    {
        testing_support::GatedThreads gate;
        execute("Vektor-Grafik (.SVG)", path("bild.svg"));
        ASSERT_TRUE(w->objGestaltung->pictureWriting());
        gate.open();
        w->parentWidget()->close();
        w = nullptr;
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(chart(), nullptr) << "the window is gone";
    EXPECT_EQ(bytesOf(path("bild.svg")), bytesOf(path("sofort.svg")));
    EXPECT_EQ(pointer.current(), plat::PtrDefault);
}

namespace {

/** What the clipboard holds: its bitmap's pixels and its PDF without the creation time. */
std::pair<QImage, QByteArray> clipboardContents() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime) return {};
    return {QApplication::clipboard()->image(), timeless(mime->data(plat::kChartVectorMime))};
}

} // namespace

// The clipboard's bitmap and vector copies and the printed page, bitmap and
// vectors, are made beside the event loop as a picture file is: nothing is on
// the clipboard or the page until the work is done, a second output meanwhile
// is refused, and then the clipboard and the page hold what the chart copies
// and prints at once.
TEST_F(PictureExportTest, CopiesAndPrintsAreMadeBesideTheEventLoopAsTheChartMakesThemAtOnce) {
    const QString page = path("druck.pdf"), pageAtOnce = path("sofort.pdf");
    ctx.choosePrinter = [&page](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(page);
        return true;
    };
    const struct {
        const char* what;
        int target;
        int format;
    } cases[] = {{"clipboard, bitmap", vel::ToClipboard, plat::PictureBitmap},
                 {"clipboard, vectors", vel::ToClipboard, plat::PictureVector},
                 {"printer, bitmap", vel::ToPrinter, plat::PictureBitmap},
                 {"printer, vectors", vel::ToPrinter, plat::PictureVector}};
    frmVGraph2D_Gestaltung& d = *w->objGestaltung;
    const auto press = [&](int target, int format) {
        w->mnuBild_Click(target);
        if (target == vel::ToClipboard) {
            d.cmbGraphFormat->setCurrentIndex(format == plat::PictureBitmap ? 0 : 1);
            d.cmbGraphFormat_Click();
        }
        ws.BildFormat = int16_t(format);
        d.cmdPrint->click();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QApplication::clipboard()->clear();
        QFile::remove(page);
        {
            testing_support::GatedThreads gate;
            testing_support::PaintCounter painted(w);
            press(c.target, c.format);
            expectMadeBesideTheLoop(painted);
            EXPECT_TRUE(QApplication::clipboard()->image().isNull()) << "copied while the handler ran";
            EXPECT_FALSE(QFile::exists(page)) << "printed while the handler ran";
            press(c.target, c.format);
            ASSERT_EQ(msg.shown.size(), 1u) << "a second output meanwhile is refused";
            EXPECT_NE(msg.last().text.find("noch geschrieben"), std::string::npos) << msg.last().text;
            msg.shown.clear();
            gate.open();
            testing_support::awaitPicture(*w);
        }
        EXPECT_TRUE(msg.shown.empty()) << msg.last().text;
        EXPECT_EQ(pointer.current(), plat::PtrDefault);
        if (c.target == vel::ToClipboard) {
            const auto made = clipboardContents();
            ASSERT_TRUE(w->Chart2D1->copyPicture(c.format));
            const auto atOnce = clipboardContents();
            ASSERT_FALSE(atOnce.first.isNull());
            EXPECT_TRUE(made.first == atOnce.first);
            EXPECT_EQ(made.second, atOnce.second);
            EXPECT_EQ(made.second.isEmpty(), c.format == plat::PictureBitmap);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pageAtOnce);
            const vel::PrintPlacement p = vel::PlaceOnPage(
                d.txtLeft_in_cm->text().toStdString(), d.txtTop_in_cm->text().toStdString(),
                d.txtWidth_in_cm->text().toStdString(), d.txtHeight_in_cm->text().toStdString(),
                1440.0 / printer.logicalDpiX(), 1440.0 / printer.logicalDpiY());
            ASSERT_TRUE(w->Chart2D1->print(printer, c.format, d.DruckModus, p.left, p.top, p.width, p.height));
            const QByteArray want = bytesOf(pageAtOnce);
            ASSERT_GT(want.size(), 1000);
            EXPECT_EQ(timeless(bytesOf(page)), timeless(want));
        }
    }
}
