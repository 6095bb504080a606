// The vector pictures of a chart (SVG and PDF files, the PDF on the clipboard)
// turned back into pixels and laid beside the PNG of the same chart: texts of
// the same height, and nothing drawn outside the plot frame that the PNG does
// not draw.
#include "chartdesign/ui/frm_vgraph2d_gestaltung.h"
#include "support/scripted_file_dialogs.h"
#include "support/ui/chart_window_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using plat::ChartAxis;

namespace {

using Ink = std::function<bool(QRgb)>;

bool blueInk(QRgb p) { return qBlue(p) - std::max(qRed(p), qGreen(p)) > 80; }
bool redInk(QRgb p) { return qRed(p) - std::max(qGreen(p), qBlue(p)) > 80; }
bool curveInk(QRgb p) { return std::min(qRed(p), qBlue(p)) - qGreen(p) > 80; }

/** Heights of the runs of rows in `area` that hold ink: one run per line of text. */
std::vector<int> inkLines(const QImage& img, const QRect& area, const Ink& ink) {
    std::vector<int> runs;
    int run = 0;
    for (int y = area.top(); y <= area.bottom() + 1; ++y) {
        bool inked = false;
        for (int x = area.left(); x <= area.right() && y <= area.bottom() && !inked; ++x) inked = ink(img.pixel(x, y));
        if (inked) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

/** Inked pixels outside a rectangle. */
int inkOutside(const QImage& img, const QRect& inside, const Ink& ink) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += !inside.contains(x, y) && ink(img.pixel(x, y));
    return n;
}

QImage svgToPixels(const QString& file, QSize size) {
    QSvgRenderer svg(file);
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::white);
    if (!svg.isValid()) return QImage();
    QPainter p(&img);
    svg.render(&p);
    return img;
}

/** The PDF's page at the screen's 96 pixels to the inch, by the distribution's renderer. */
QImage pdfToPixels(const QString& file, QString* problem) {
    const QString renderer = QStandardPaths::findExecutable("pdftoppm");
    if (renderer.isEmpty()) {
        *problem = "pdftoppm (package poppler-utils, installed by scripts/deps.sh) is missing";
        return QImage();
    }
    QProcess run;
    run.start(renderer, {"-r", "96", "-png", "-singlefile", file, file + "-seite"});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        *problem = "pdftoppm failed: " + QString::fromLocal8Bit(run.readAllStandardError());
        return QImage();
    }
    return QImage(file + "-seite.png").convertToFormat(QImage::Format_ARGB32);
}

class PictureLookTest : public testing_support::ChartWindowFixture {
protected:
    void SetUp() override {
        ChartWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ctx.files = &files;
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    /** Writes the picture of the list's entry `format` through "Ausführen". */
    void writePicture(frmVGraph2D* w, const QString& format, const QString& file) {
        w->mnuBild_Click(2);
        frmVGraph2D_Gestaltung& d = *w->objGestaltung;
        d.cmbGraphFormat->setCurrentIndex(d.cmbGraphFormat->findText(format));
        ASSERT_GE(d.cmbGraphFormat->currentIndex(), 0) << format.toStdString();
        d.cmbGraphFormat_Click();
        files.answers.push_back(plat::FileChoice{file.toStdString(), "x"});
        d.cmdPrint->click();
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    }

    QTemporaryDir dir;
    testing_support::ScriptedFileDialogs files;
};

} // namespace

// A model's curves zoomed so that they leave the range at the top and bottom,
// with large texts in colours of their own: the axes' numbers and titles blue,
// the header red, the curves magenta.
TEST_F(PictureLookTest, VectorPicturesLookLikeThePng) {
    frmVGraph2D* w = drawModel(4, 0.1, 60, 1.1f);
    ASSERT_NE(w, nullptr);
    plat::Chart2D& ch = *w->Chart2D1;
    ch.setAxisRange(ChartAxis::X, 5, 40);
    ch.setAxisRange(ChartAxis::Y, 0.2, 0.7);
    ch.setAxisColor(QColor(0, 0, 255));
    ch.setAxisNumberFont(ChartAxis::X, QFont("Arial", 14));
    ch.setAxisNumberFont(ChartAxis::Y, QFont("Arial", 14));
    ch.setAxisTitleFont(ChartAxis::X, QFont("Arial", 16));
    ch.setAxisTitle(ChartAxis::X, "Zeit t");
    ch.setAxisTitle(ChartAxis::Y, ""); // left of the plot only the numbers
    for (int s = 1; s <= frmVGraph2D::kCurves; ++s) {
        if (ch.pointCount(1, s) == 0) continue;
        plat::SeriesStyle st = ch.style(1, s);
        st.lineColor = QColor(255, 0, 255);
        st.lineWidth = 3;
        ch.setStyle(1, s, st);
    }
    plat::ChartText h = ch.header();
    h.text = "Kinetik";
    h.shown = true;
    h.font = QFont("Arial", 20);
    h.textColor = QColor(255, 0, 0);
    h.location = QPoint(ch.width() / 2, 2);
    ch.setHeader(h);
    for (int n = 1; n <= ch.labelCount(); ++n) { // the curves' name tags would cover numbers
        plat::ChartLabel tag = ch.label(n);
        tag.shown = false;
        ch.setLabel(n, tag);
    }
    plat::LegendStyle l = ch.legend();
    l.shown = false;
    ch.setLegend(l);
    ch.replotNow();
    const QRect plot = ch.plotRect();
    const QSize size = ch.size();

    writePicture(w, "Bitmap (.PNG)", path("bild.png"));
    const QImage png = QImage(path("bild.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(png.size(), size);

    struct Picture {
        const char* what;
        QImage pixels;
    };
    std::vector<Picture> pictures;
    writePicture(w, "Vektor-Grafik (.SVG)", path("bild.svg"));
    pictures.push_back({"SVG", svgToPixels(path("bild.svg"), size)});
    QString problem;
    writePicture(w, "Vektor-Grafik (.PDF)", path("bild.pdf"));
    pictures.push_back({"PDF", pdfToPixels(path("bild.pdf"), &problem)});
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    // The clipboard's "Vektor-Grafik".
    w->mnuBild_Click(1);
    w->objGestaltung->cmbGraphFormat->setCurrentIndex(1);
    w->objGestaltung->cmbGraphFormat_Click();
    QApplication::clipboard()->clear();
    w->objGestaltung->cmdPrint->click();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    QFile clip(path("ablage.pdf"));
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write(mime->data(plat::kChartVectorMime));
    clip.close();
    pictures.push_back({"PDF der Zwischenablage", pdfToPixels(path("ablage.pdf"), &problem)});
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(msg.shown.empty());

    // VELORAN_KEEP_PICTURES names a folder that gets the pictures for a look.
    if (const char* keep = std::getenv("VELORAN_KEEP_PICTURES"))
        for (const char* name : {"bild.png", "bild.svg", "bild.pdf", "ablage.pdf"}) {
            QFile::remove(QString::fromLocal8Bit(keep) + "/" + name);
            QFile::copy(path(name), QString::fromLocal8Bit(keep) + "/" + name);
        }

    // Lines of text: the header, the x axis's numbers and title, the y axis's numbers.
    const QRect below(plot.left() + 20, plot.bottom() + 3, plot.width() - 40, size.height() - plot.bottom() - 3);
    const QRect left(0, plot.top() + 10, plot.left() - 3, plot.height() - 20);
    const QRect top(0, 0, size.width(), plot.top() - 2);
    const std::vector<int> headerLines = inkLines(png, top, redInk), belowLines = inkLines(png, below, blueInk);
    ASSERT_EQ(headerLines.size(), 1u);
    ASSERT_EQ(belowLines.size(), 2u) << "numbers and title";
    // The curves leave the range: the PNG draws nothing of them outside the plot frame.
    const QRect frame = plot.adjusted(-2, -2, 2, 2);
    ASSERT_EQ(inkOutside(png, frame, curveInk), 0);
    ASSERT_GT(inkOutside(png, frame.adjusted(3, 3, -3, -3), curveInk), 0) << "curves run into the frame";

    for (const Picture& pic : pictures) {
        SCOPED_TRACE(pic.what);
        if (const char* keep = std::getenv("VELORAN_KEEP_PICTURES"))
            pic.pixels.save(QString::fromLocal8Bit(keep) + "/" + QString(pic.what).replace(' ', '_') + ".png");
        ASSERT_FALSE(pic.pixels.isNull());
        EXPECT_LE(std::abs(pic.pixels.width() - size.width()), 1);
        EXPECT_LE(std::abs(pic.pixels.height() - size.height()), 1);
        auto sameHeights = [&](const std::vector<int>& expected, const std::vector<int>& got, const char* where) {
            ASSERT_EQ(got.size(), expected.size()) << where;
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(got[i], expected[i], 0.15 * expected[i]) << where << " line " << i + 1;
        };
        sameHeights(headerLines, inkLines(pic.pixels, top, redInk), "header");
        sameHeights(belowLines, inkLines(pic.pixels, below, blueInk), "below the plot");
        // The y numbers: one run per number, each as high as in the PNG.
        const std::vector<int> yNumbers = inkLines(png, left, blueInk), got = inkLines(pic.pixels, left, blueInk);
        sameHeights(yNumbers, got, "y numbers");
        EXPECT_EQ(inkOutside(pic.pixels, frame, curveInk), 0);
    }
}
