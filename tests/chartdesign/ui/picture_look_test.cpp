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
#include <QFileInfo>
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
#include <numbers>
#include <random>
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
        testing_support::awaitPicture(*w);
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    }

    QTemporaryDir dir;
    testing_support::ScriptedFileDialogs files;
};

/** Hides the curves' name tags and the legend. */
void hideTagsAndLegend(plat::Chart2D& ch) {
    for (int n = 1; n <= ch.labelCount(); ++n) {
        plat::ChartLabel tag = ch.label(n);
        tag.shown = false;
        ch.setLabel(n, tag);
    }
    plat::LegendStyle l = ch.legend();
    l.shown = false;
    ch.setLegend(l);
}

} // namespace

// A model's curves zoomed so that they leave the range at the top and bottom,
// and a wide curve of dense points along the bottom edge, with large texts in
// colours of their own: the axes' numbers and titles blue, the header red, the
// curves magenta.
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
    // A wide curve of dense points along the bottom of the range, in and out at the sides.
    std::vector<double> xs, ys;
    for (int i = 0; i <= 4000; ++i) {
        xs.push_back(45.0 * i / 4000);
        ys.push_back(0.2 + 0.0004 * (1 + std::sin(i * 0.01)));
    }
    plat::SeriesStyle wide = ch.style(1, 20);
    wide.pattern = plat::LinePattern::Solid;
    wide.lineColor = QColor(255, 0, 255);
    wide.lineWidth = 7;
    ch.setStyle(1, 20, wide);
    ch.setData(1, 20, xs, ys);
    ch.setDisplay(1, 20, plat::SeriesDisplay::Shown);
    plat::ChartText h = ch.header();
    h.text = "Kinetik";
    h.shown = true;
    h.font = QFont("Arial", 20);
    h.textColor = QColor(255, 0, 0);
    h.location = QPoint(ch.width() / 2, 2);
    ch.setHeader(h);
    hideTagsAndLegend(ch); // the curves' name tags would cover numbers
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
    testing_support::awaitPicture(*w);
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
    // The curves leave the range: the PNG draws nothing of them outside the
    // plot frame, and they run up to it (the frame's line covers their last pixel).
    const QRect frame = plot.adjusted(-2, -2, 2, 2);
    ASSERT_EQ(inkOutside(png, frame, curveInk), 0);
    ASSERT_EQ(inkOutside(png, plot, curveInk), 0) << "a curve beyond the frame's line";
    ASSERT_GT(inkOutside(png, plot.adjusted(2, 2, -2, -2), curveInk), 0) << "curves run into the frame";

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

namespace {

/** Pixels of `a` whose colour `b` has nowhere within one pixel of the same place. */
int unmatched(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            for (int v = std::max(y - 1, 0); v <= std::min(y + 1, b.height() - 1) && !found; ++v) {
                const auto* other = reinterpret_cast<const QRgb*>(b.constScanLine(v));
                for (int u = std::max(x - 1, 0); u <= std::min(x + 1, b.width() - 1) && !found; ++u) found = other[u] == row[x];
            }
            n += !found;
        }
    }
    return n;
}

/** The largest difference of a colour channel between two pictures of one
 *  size, each averaged over 3 x 3 pixels (the edges of lines drawn with
 *  antialiasing vary with the smallest move). */
int averagedDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 1; y + 1 < std::min(a.height(), b.height()); ++y)
        for (int x = 1; x + 1 < std::min(a.width(), b.width()); ++x) {
            int sum[2][3] = {};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int i = 0; i < 2; ++i) {
                        const QRgb p = (i == 0 ? a : b).pixel(x + dx, y + dy);
                        sum[i][0] += qRed(p), sum[i][1] += qGreen(p), sum[i][2] += qBlue(p);
                    }
            for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(sum[0][c] - sum[1][c]) / 9);
        }
    return largest;
}


QImage pdfToPixelsWithoutAntialiasing(const QString& file, int dpi, QString* problem) {
    QProcess run;
    run.start(QStandardPaths::findExecutable("pdftoppm"),
              {"-aa", "no", "-aaVector", "no", "-r", QString::number(dpi), "-png", "-singlefile", file, file + "-seite"});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        *problem = "pdftoppm failed: " + QString::fromLocal8Bit(run.readAllStandardError());
        return QImage();
    }
    return QImage(file + "-seite.png").convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Vector pictures write a curve with the points its look needs: 24 curves of
// 4000 points through "Ausführen", turned back into pixels, look as the same
// pictures with every point written, in a tenth of the bytes.
TEST_F(PictureLookTest, ACurveOfThousandsOfPointsLooksTheSameWithThePointsItNeeds) {
    frmVGraph2D* w = drawModel(2, 0.1, 60, 1.1f);
    ASSERT_NE(w, nullptr);
    plat::Chart2D& ch = *w->Chart2D1;
    ch.setRepaint(false);
    ch.setAxisRange(ChartAxis::X, 0, 100);
    ch.setAxisRange(ChartAxis::Y, 0, 1.1);
    hideTagsAndLegend(ch); // the curves' name tags would hide the curves' ends
    // 24 curves of 4000 points (seven on a pixel), each in a band of its own: waves and decays,
    // dashed ones, a noisy one, one with a spike of one point, one that turns
    // back, one that leaves the range at the top.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (int s = 1; s <= frmVGraph2D::kCurves; ++s) {
        constexpr int kPoints = 4000;
        std::vector<double> xs(kPoints), ys(kPoints);
        const double base = (s - 0.5) * 1.1 / 24;
        for (int i = 0; i < kPoints; ++i) {
            const double t = i / (kPoints - 1.0);
            double x = 100 * t, y = base + (s % 2 ? 0.012 * std::sin(2 * std::numbers::pi * (1 + s % 5) * t) : 0.02 * std::exp(-s * t));
            if (s == 3) y = base + 0.008 * noise(rng);
            if (s == 5 && i == kPoints / 2) y = base + 0.03;
            if (s == 7 && t > 0.7) x = 100 * (1.4 - t), y += 0.01;
            if (s == 24) y = 1.08 + 0.05 * std::sin(2 * std::numbers::pi * 3 * t);
            xs[std::size_t(i)] = x;
            ys[std::size_t(i)] = y;
        }
        plat::SeriesStyle st = ch.style(1, s);
        st.pattern = s % 4 == 0 ? plat::LinePattern::ShortDash : plat::LinePattern::Solid;
        st.lineWidth = 1 + s % 3;
        st.lineColor = QColor::fromHsv(s * 15 % 360, 255, 200);
        ch.setStyle(1, s, st);
        ch.setData(1, s, xs, ys);
        ch.setDisplay(1, s, plat::SeriesDisplay::Shown);
    }
    ch.setRepaint(true);
    ch.replotNow();
    const QSize size = ch.size();

    writePicture(w, "Vektor-Grafik (.SVG)", path("bild.svg"));
    writePicture(w, "Vektor-Grafik (.PDF)", path("bild.pdf"));
    ch.setPictureLineTolerance(0);
    writePicture(w, "Vektor-Grafik (.SVG)", path("jeder_punkt.svg"));
    writePicture(w, "Vektor-Grafik (.PDF)", path("jeder_punkt.pdf"));
    ch.setPictureLineTolerance(plat::Chart2D::kPictureLineTolerance);
    EXPECT_TRUE(msg.shown.empty());

    // Without antialiasing, at the picture's size and three times larger, each
    // pixel of one has its colour within one pixel in the other, but for a few
    // in ten thousand where a curve runs along a dotted grid line.
    for (int dpi : {96, 288}) {
        SCOPED_TRACE(dpi);
        QString problem;
        const QImage few = pdfToPixelsWithoutAntialiasing(path("bild.pdf"), dpi, &problem),
                     every = pdfToPixelsWithoutAntialiasing(path("jeder_punkt.pdf"), dpi, &problem);
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        ASSERT_EQ(few.size(), every.size());
        const int allowed = few.width() * few.height() / 5000;
        EXPECT_LE(unmatched(few, every), allowed);
        EXPECT_LE(unmatched(every, few), allowed);
    }
    // The SVG as Qt draws it, with antialiasing.
    EXPECT_LE(averagedDifference(svgToPixels(path("bild.svg"), size), svgToPixels(path("jeder_punkt.svg"), size)), 64);
    // A tenth of the bytes, or less.
    EXPECT_LT(QFileInfo(path("bild.svg")).size() * 10, QFileInfo(path("jeder_punkt.svg")).size());
    EXPECT_LT(QFileInfo(path("bild.pdf")).size() * 10, QFileInfo(path("jeder_punkt.pdf")).size());
}
