#include "platform/ui/builtin_icons.h"

#include "platform/ui/start_beside.h"

#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QString>

#include <mutex>
#include <vector>

namespace plat {

namespace {

QImage readPng(const QString& resource) {
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false); // the built-in PNG reader only
    return reader.read();
}

/** Images read on the start's thread, each until its first paint takes it. */
struct ReadAhead {
    std::mutex mutex;
    QHash<QString, QImage> images;
};

ReadAhead& readAhead() {
    static ReadAhead r;
    return r;
}

void readAheadOf(const QString& resource) {
    StartBeside::handOver([resource] {
        const QImage image = readPng(resource);
        std::lock_guard<std::mutex> lock(readAhead().mutex);
        readAhead().images.insert(resource, image);
    });
}

bool addPng(QIcon& icon, const QString& resource) {
    QImage image;
    {
        std::lock_guard<std::mutex> lock(readAhead().mutex);
        image = readAhead().images.take(resource);
    }
    if (image.isNull()) image = readPng(resource); // not (yet) read ahead: never waits for it
    if (image.isNull()) return false;
    icon.addPixmap(QPixmap::fromImage(image));
    return true;
}

// Qt's own images for the standard pixmaps (the files its common style uses).
struct QtImage { QStyle::StandardPixmap sp; const char* name; std::initializer_list<int> sizes; };
const QtImage kQtImages[] = {
    {QStyle::SP_FileIcon, "file", {16, 32, 128}},
    {QStyle::SP_BrowserReload, "refresh", {24, 32}},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {16, 32, 128}},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {16, 32, 128}},
    {QStyle::SP_FileDialogNewFolder, "newdirectory", {16, 32, 128}},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", {16, 32, 128}},
    {QStyle::SP_FileDialogInfoView, "fileinfo", {16, 32, 128}},
};

} // namespace

QIcon pngIcon(std::initializer_list<const char*> resources) {
    QIcon icon;
    for (const char* r : resources) addPng(icon, QString::fromLatin1(r));
    return icon;
}

namespace {

/** An icon of PNG files, one per size, each read when a pixmap of about its
 *  size is first asked for: a toolbar shows one size of each icon, and reading
 *  all of them (128 pixels among them) before the first paint delays it. The
 *  size chosen for a request is the one an icon holding every size would
 *  choose (the smallest at least as large, else the largest), and the pixmap
 *  is made from it as that icon makes it. */
class LazyPngIconEngine : public QIconEngine {
public:
    struct File {
        int size;
        QString resource;
        QIcon read; // null until asked for
    };
    explicit LazyPngIconEngine(std::vector<File> files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QSize wanted = (QSizeF(rect.size()) * dpr).toSize();
        painter->drawPixmap(rect, fileFor(wanted).pixmap(wanted, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return fileFor(size).pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return fileFor(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const File& f : files_) sizes.append(QSize(f.size, f.size));
        return sizes;
    }
    QIconEngine* clone() const override { return new LazyPngIconEngine(*this); }
    QString key() const override { return QStringLiteral("LazyPngIconEngine"); }

    /** The file an icon holding every size draws a pixmap of `size` from. */
    static File& chosen(std::vector<File>& files, const QSize& size) {
        File* best = nullptr;
        const long long area = (long long)size.width() * size.height();
        for (File& f : files) {
            const long long a = (long long)f.size * f.size;
            const long long bestArea = best ? (long long)best->size * best->size : 0;
            if (!best || (bestArea < area ? a > bestArea : (a >= area && a < bestArea))) best = &f;
        }
        return *best;
    }

private:
    QIcon& fileFor(const QSize& size) {
        File& best = chosen(files_, size);
        if (best.read.isNull()) addPng(best.read, best.resource);
        return best.read;
    }
    std::vector<File> files_;
};

} // namespace

bool readAheadWaiting(const QString& resource) {
    std::lock_guard<std::mutex> lock(readAhead().mutex);
    return readAhead().images.contains(resource);
}

QIcon builtInIcon(QStyle::StandardPixmap sp, const QStyle& style, QSize shownAt) {
    for (const QtImage& q : kQtImages) {
        if (q.sp != sp) continue;
        std::vector<LazyPngIconEngine::File> files;
        bool all = true;
        for (int size : q.sizes) {
            const QString resource = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                         .arg(QLatin1String(q.name))
                                         .arg(size);
            QImageReader reader(resource, "png");
            reader.setAutoDetectImageFormat(false);
            all = reader.canRead() && all; // its signature only
            files.push_back({size, resource, QIcon()});
        }
        if (!all) break;
        if (shownAt.isValid()) readAheadOf(LazyPngIconEngine::chosen(files, shownAt).resource);
        return QIcon(new LazyPngIconEngine(std::move(files)));
        break;
    }
    return style.standardIcon(sp);
}

} // namespace plat
