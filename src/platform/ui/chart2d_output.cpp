// Pictures and printing of the chart: a bitmap of the chart as shown (BMP, PNG),
// or the chart drawn as vectors (PDF, SVG) at any size.
#include "platform/ui/chart2d.h"
#include "platform/ui/chart2d_vector_device.h"

#include "platform/run_error.h"
#include "platform/textfile.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QMimeData>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>

namespace plat {

namespace {

constexpr int kPdfResolution = 600; // dots per inch of the PDF's coordinates, not of any raster

} // namespace

QImage Chart2D::toImage() {
    replotNow();
    return grab().toImage();
}

// Drawn at the chart's own size into a scaled painter, so that header, footer,
// legend and labels keep their pixel places relative to the plot; width-0 pens
// become one chart pixel wide instead of one device pixel; a curve keeps the
// points its look needs at this size and ten times larger. The drawing goes
// through a device of the chart's size and resolution: texts keep their screen
// size on any page, and the plot's clip holds in pictures that keep none (SVG).
void Chart2D::render(QPainter* painter, const QRectF& target) {
    if (width() <= 0 || height() <= 0 || target.isEmpty()) return;
    if (dirty_) replotNow(); // lays the chart out as shown
    painter->save();
    painter->translate(target.topLeft());
    painter->scale(target.width() / width(), target.height() / height());
    {
        ForwardingDevice device(painter, size(), ForwardingDevice::layoutDpi(), pictureLineTolerance_);
        QCPPainter chartPainter;
        if (chartPainter.begin(&device)) {
            chartPainter.setMode(QCPPainter::pmVectorized);
            chartPainter.setMode(QCPPainter::pmNoCaching);
            chartPainter.setMode(QCPPainter::pmNonCosmetic);
            chartPainter.setClipRect(rect());
            plot_->toPainter(&chartPainter, width(), height());
            chartPainter.end();
        }
    }
    painter->restore();
}

namespace {

// One page exactly the chart's size (at the screen's 96 pixels to the inch).
bool writePdf(Chart2D& chart, QIODevice* device) {
    QPdfWriter pdf(device);
    pdf.setCreator(QStringLiteral("VELORAN"));
    pdf.setResolution(kPdfResolution);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(chart.width() * 72.0 / 96.0, chart.height() * 72.0 / 96.0), QPageSize::Point,
                              QString(), QPageSize::ExactMatch));
    QCPPainter painter;
    if (!painter.begin(&pdf)) return false;
    chart.render(&painter, QRectF(0, 0, pdf.width(), pdf.height()));
    return painter.end();
}

// The chart's own size in a drawing of pixel units, as large as on the screen.
bool writeSvg(Chart2D& chart, QIODevice* device) {
    QSvgGenerator svg;
    svg.setOutputDevice(device);
    svg.setSize(chart.size());
    svg.setViewBox(QRect(QPoint(0, 0), chart.size()));
    svg.setResolution(ForwardingDevice::layoutDpi());
    svg.setTitle(QStringLiteral("VELORAN"));
    QCPPainter painter;
    if (!painter.begin(&svg)) return false;
    chart.render(&painter, QRectF(QPointF(0, 0), QSizeF(chart.size())));
    return painter.end();
}

} // namespace

bool Chart2D::copyPicture(int format) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    QImage image = toImage();
    if (format == PictureBitmap) {
        clipboard->setImage(image);
        return true;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writePdf(*this, &buffer)) return false;
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kChartVectorMime), buffer.data());
    mime->setImageData(image);
    clipboard->setMimeData(mime);
    return true;
}

// The picture is made in memory and written by the replacing writer, which
// checks every write, the flush to the disk and the rename: a picture that does
// not fit whole (a full disk) leaves the old file as it was.
bool Chart2D::savePicture(const QString& path, int format, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    if (format == PictureBitmap || format == PicturePng) {
        QImageWriter writer(&buffer, format == PicturePng ? "PNG" : "BMP");
        made = writer.write(toImage());
    } else if (format == PictureSvg) {
        made = writeSvg(*this, &buffer);
    } else {
        made = writePdf(*this, &buffer);
    }
    const QString name = QFileInfo(path).fileName();
    if (!made) {
        if (error) *error = QStringLiteral("Die Bilddatei \"%1\" kann nicht geschrieben werden.").arg(name);
        return false;
    }
    try {
        vel::writeFileReplacing(path.toStdString(), buffer.data().toStdString());
    } catch (const vel::RunError& e) {
        if (error)
            *error = QStringLiteral("Die Bilddatei \"%1\" kann nicht geschrieben werden: %2")
                         .arg(name, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool Chart2D::print(QPrinter& printer, int format, int scaling, int left, int top, int w, int h) {
    return printOn(printer, format, scaling, left, top, w, h);
}

bool Chart2D::printOn(QPaintDevice& device, int format, int scaling, int left, int top, int w, int h) {
    if (width() <= 0 || height() <= 0) return false;
    const double cw = width(), ch = height();
    double tw = w, th = h;
    switch (scaling) {
    case PrintGivenWidth: th = w * ch / cw; break;
    case PrintGivenHeight: tw = h * cw / ch; break;
    default: break; // both given: the chart fills them
    }
    if (!(tw > 0 && th > 0)) return false;
    const QRectF target(left, top, tw, th);
    QCPPainter painter;
    if (!painter.begin(&device)) return false;
    if (format == PictureBitmap) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, toImage());
    } else {
        render(&painter, target);
    }
    return painter.end();
}

} // namespace plat
