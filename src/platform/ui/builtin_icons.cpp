#include "platform/ui/builtin_icons.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace plat {

namespace {

bool addPng(QIcon& icon, const QString& resource) {
    QImageReader reader(resource, "png");
    reader.setAutoDetectImageFormat(false); // the built-in PNG reader only
    const QImage image = reader.read();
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

QIcon builtInIcon(QStyle::StandardPixmap sp, const QStyle& style) {
    for (const QtImage& q : kQtImages) {
        if (q.sp != sp) continue;
        QIcon icon;
        bool all = true;
        for (int size : q.sizes)
            all = addPng(icon, QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                   .arg(QLatin1String(q.name))
                                   .arg(size)) &&
                  all;
        if (all) return icon;
        break;
    }
    return style.standardIcon(sp);
}

} // namespace plat
