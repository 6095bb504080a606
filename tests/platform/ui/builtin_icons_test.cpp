// The toolbar's built-in icons read each image size only when it is first
// drawn; what they draw is what an icon holding every size draws, at every
// size and in every mode.
#include "platform/ui/builtin_icons.h"
#include "platform/ui/start_beside.h"

#include "support/refused_threads.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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

TEST(BuiltInIcons, AnIconsImageReadOnTheStartsThreadDrawsAsOneReadWhenDrawn) {
    // The toolbar names the size it shows its icons at; the start's thread
    // reads that image ahead of the first paint. Where there is no such
    // thread, or it never runs, the paint reads the image itself.
    using testing_support::RefusedThreads;
    const QSize shown(24, 24);
    const QString file32 = QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-32.png");
    const QIcon whole = readWhole("file", {16, 32, 128});
    const struct {
        const char* situation;
        bool start;
        std::optional<RefusedThreads::When> refused;
        bool readAhead;
    } cases[] = {
        {"beside the start", true, std::nullopt, true},
        {"no start's thread", true, RefusedThreads::When::AtTheStart, false},
        {"a start's thread that never runs", true, RefusedThreads::When::Late, false},
        {"after the start", false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        std::optional<RefusedThreads> refused;
        if (c.refused) refused.emplace(*c.refused);
        auto start = c.start ? std::make_unique<plat::StartBeside>() : nullptr;
        if (start) start->applicationMade();
        const QIcon icon = plat::builtInIcon(QStyle::SP_FileIcon, *QApplication::style(), shown);
        if (start) start->join(); // its work done (or never to be)
        EXPECT_EQ(plat::readAheadWaiting(file32), c.readAhead);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            EXPECT_TRUE(icon.pixmap(shown, mode).toImage() == whole.pixmap(shown, mode).toImage()) << int(mode);
            EXPECT_TRUE(icon.pixmap(QSize(16, 16), mode).toImage() == whole.pixmap(QSize(16, 16), mode).toImage());
        }
        EXPECT_FALSE(plat::readAheadWaiting(file32)); // taken by the paint
    }
}

