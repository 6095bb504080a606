// Pictures, copies and printing of the chart: a bitmap of the chart as shown
// (BMP, PNG), or the chart drawn as vectors (PDF, SVG) at any size. Each is
// taken on the GUI thread and made, the costly part, in any thread: the lines
// of curves of many points are worked out there too.
#include "platform/ui/chart2d.h"
#include "platform/ui/chart2d_screen.h"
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

// Drawn at the chart's own size, so that header, footer, legend and labels
// keep their pixel places relative to the plot, and scaled into the picture:
// width-0 pens become one chart pixel wide instead of one device pixel; a curve
// keeps the points its look needs at this size and ten times larger. The
// drawing goes through a device of the chart's size and resolution: texts keep
// their screen size on any page, and the plot's clip holds in pictures that
// keep none (SVG).
std::shared_ptr<VectorDrawing> Chart2D::vectorDrawing() {
    auto drawing = std::make_shared<VectorDrawing>(size(), VectorDrawing::layoutDpi(), pictureLineTolerance_);
    if (dirty_) replotNow(); // lays the chart out as shown
    drawing->workOutFirst(vectorCurvesLater(*plot_));
    QCPPainter chartPainter;
    if (chartPainter.begin(drawing->device())) {
        chartPainter.setMode(QCPPainter::pmVectorized);
        chartPainter.setMode(QCPPainter::pmNoCaching);
        chartPainter.setMode(QCPPainter::pmNonCosmetic);
        chartPainter.setClipRect(rect());
        plot_->toPainter(&chartPainter, width(), height());
        chartPainter.end();
    }
    return drawing;
}

namespace {

/** `drawing` of `size` pixels scaled into `target` (device pixels of `painter`). */
void drawScaled(const VectorDrawing& drawing, QSize size, QPainter* painter, const QRectF& target) {
    if (size.isEmpty() || target.isEmpty()) return;
    painter->save();
    painter->translate(target.topLeft());
    painter->scale(target.width() / size.width(), target.height() / size.height());
    drawing.playOn(painter);
    painter->restore();
}

} // namespace

void Chart2D::render(QPainter* painter, const QRectF& target) {
    if (width() <= 0 || height() <= 0 || target.isEmpty()) return;
    drawScaled(*vectorDrawing(), size(), painter, target);
}

namespace {

// One page exactly the chart's size (at the screen's 96 pixels to the inch).
bool writePdf(const VectorDrawing& drawing, QSize size, QIODevice* device) {
    QPdfWriter pdf(device);
    pdf.setCreator(QStringLiteral("VELORAN"));
    pdf.setResolution(kPdfResolution);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(size.width() * 72.0 / 96.0, size.height() * 72.0 / 96.0), QPageSize::Point,
                              QString(), QPageSize::ExactMatch));
    QCPPainter painter;
    if (!painter.begin(&pdf)) return false;
    drawScaled(drawing, size, &painter, QRectF(0, 0, pdf.width(), pdf.height()));
    return painter.end();
}

// The chart's own size in a drawing of pixel units, as large as on the screen.
bool writeSvg(const VectorDrawing& drawing, QSize size, QIODevice* device) {
    QSvgGenerator svg;
    svg.setOutputDevice(device);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(VectorDrawing::layoutDpi());
    svg.setTitle(QStringLiteral("VELORAN"));
    QCPPainter painter;
    if (!painter.begin(&svg)) return false;
    drawScaled(drawing, size, &painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return painter.end();
}

} // namespace

bool Chart2D::copyPicture(int format) {
    const std::shared_ptr<ChartPicture> copy = clipboardPicture(format);
    return copy->write() && copy->deliver();
}

// The bitmap beside the vectors is the chart as shown: taken here, on the GUI thread.
std::shared_ptr<ChartPicture> Chart2D::clipboardPicture(int format) {
    auto p = std::make_shared<ChartPicture>();
    p->target_ = ChartPicture::Target::Clipboard;
    p->format_ = format;
    p->size_ = size();
    p->bitmap_ = toImage();
    if (format != PictureBitmap) p->drawing_ = vectorDrawing();
    return p;
}

std::shared_ptr<ChartPicture> Chart2D::picture(const QString& path, int format) {
    auto p = std::make_shared<ChartPicture>();
    p->path_ = path;
    p->format_ = format;
    p->size_ = size();
    if (format == PictureBitmap || format == PicturePng) p->bitmap_ = toImage();
    else p->drawing_ = vectorDrawing();
    return p;
}

std::shared_ptr<ChartPicture> Chart2D::pagePicture(std::shared_ptr<QPaintDevice> device, int format, int scaling,
                                                   int left, int top, int w, int h) {
    if (width() <= 0 || height() <= 0) return nullptr;
    const double cw = width(), ch = height();
    double tw = w, th = h;
    switch (scaling) {
    case PrintGivenWidth: th = w * ch / cw; break;
    case PrintGivenHeight: tw = h * cw / ch; break;
    default: break; // both given: the chart fills them
    }
    if (!(tw > 0 && th > 0)) return nullptr;
    auto p = std::make_shared<ChartPicture>();
    p->target_ = ChartPicture::Target::Page;
    p->format_ = format;
    p->size_ = size();
    p->page_ = std::move(device);
    p->placed_ = QRectF(left, top, tw, th);
    if (format == PictureBitmap) p->bitmap_ = toImage();
    else p->drawing_ = vectorDrawing();
    return p;
}

bool ChartPicture::write(QString* error) {
    if (target_ == Target::Page) {
        QCPPainter painter;
        if (!painter.begin(page_.get())) return false;
        if (drawing_) {
            drawScaled(*drawing_, size_, &painter, placed_);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(placed_, bitmap_);
        }
        return painter.end();
    }
    if (target_ == Target::Clipboard) {
        if (!drawing_) return true; // the bitmap alone
        QBuffer buffer(&vectors_);
        buffer.open(QIODevice::WriteOnly);
        return writePdf(*drawing_, size_, &buffer);
    }
    // The picture is made in memory and written by the replacing writer, which
    // checks every write, the flush to the disk and the rename: a picture that does
    // not fit whole (a full disk) leaves the old file as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool made = false;
    if (format_ == PictureBitmap || format_ == PicturePng) {
        QImageWriter writer(&buffer, format_ == PicturePng ? "PNG" : "BMP");
        made = writer.write(bitmap_);
    } else if (drawing_) {
        made = format_ == PictureSvg ? writeSvg(*drawing_, size_, &buffer) : writePdf(*drawing_, size_, &buffer);
    }
    const QString name = QFileInfo(path_).fileName();
    if (!made) {
        if (error) *error = QStringLiteral("Die Bilddatei \"%1\" kann nicht geschrieben werden.").arg(name);
        return false;
    }
    try {
        vel::writeFileReplacing(path_.toStdString(), buffer.data().toStdString());
    } catch (const vel::RunError& e) {
        if (error)
            *error = QStringLiteral("Die Bilddatei \"%1\" kann nicht geschrieben werden: %2")
                         .arg(name, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool ChartPicture::deliver() {
    if (target_ != Target::Clipboard) return true;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    if (!drawing_) {
        clipboard->setImage(bitmap_);
        return true;
    }
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(kChartVectorMime), vectors_);
    mime->setImageData(bitmap_);
    clipboard->setMimeData(mime);
    return true;
}

bool Chart2D::savePicture(const QString& path, int format, QString* error) { return picture(path, format)->write(error); }

bool Chart2D::print(QPrinter& printer, int format, int scaling, int left, int top, int w, int h) {
    return printOn(printer, format, scaling, left, top, w, h);
}

bool Chart2D::printOn(QPaintDevice& device, int format, int scaling, int left, int top, int w, int h) {
    // the device is the caller's: held, never deleted
    const std::shared_ptr<ChartPicture> page =
        pagePicture(std::shared_ptr<QPaintDevice>(std::shared_ptr<void>(), &device), format, scaling, left, top, w, h);
    return page && page->write();
}

} // namespace plat
