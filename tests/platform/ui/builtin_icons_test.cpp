// The toolbar's built-in icons read each image size only when it is first
// drawn; what they draw is what an icon holding every size draws, at every
// size and in every mode.
#include "platform/ui/builtin_icons.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

/** The icon as read whole: every size of its files at once. */
QIcon readWhole(const char* name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(name).arg(size),
                            "png");
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

TEST(BuiltInIcons, DrawAsTheIconOfEverySizeDraws) {
    const struct {
        QStyle::StandardPixmap sp;
        const char* name;
        std::initializer_list<int> sizes;
    } icons[] = {
        {QStyle::SP_FileIcon, "file", {16, 32, 128}},
        {QStyle::SP_BrowserReload, "refresh", {24, 32}},
        {QStyle::SP_DialogSaveButton, "standardbutton-save", {16, 32, 128}},
    };
    for (const auto& c : icons) {
        SCOPED_TRACE(c.name);
        const QIcon lazy = plat::builtInIcon(c.sp, *QApplication::style());
        const QIcon whole = readWhole(c.name, c.sizes);
        ASSERT_FALSE(whole.isNull());
        EXPECT_EQ(lazy.availableSizes(), whole.availableSizes());
        for (int px : {12, 16, 20, 24, 32, 48, 128, 200})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                SCOPED_TRACE(px);
                const QImage a = lazy.pixmap(QSize(px, px), mode).toImage(), b = whole.pixmap(QSize(px, px), mode).toImage();
                EXPECT_EQ(a.size(), b.size());
                EXPECT_TRUE(a == b) << "mode " << int(mode);
                EXPECT_EQ(lazy.actualSize(QSize(px, px), mode), whole.actualSize(QSize(px, px), mode));
            }
    }
}
