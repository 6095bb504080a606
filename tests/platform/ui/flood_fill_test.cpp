// The border-bounded flood fill of the reactor pictures.
#include "platform/ui/twips_picture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

/** A 20 x 20 white image with a black square outline from (5, 5) to (14, 14). */
QImage framed() {
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    p.drawRect(5, 5, 9, 9);
    return img;
}

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kFill = qRgb(0, 255, 255);

} // namespace

TEST(FloodFill, FillsInsideTheBorderOnly) {
    QImage img = framed();
    EXPECT_EQ(plat::floodFill(img, {9, 9}, kBlack, kFill), 8 * 8);
    EXPECT_EQ(img.pixel(9, 9), kFill);
    EXPECT_EQ(img.pixel(5, 5), kBlack) << "the border stays";
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 255, 255)) << "outside stays";
    // filling again with the same colour walks the same region, the system's way
    EXPECT_EQ(plat::floodFill(img, {9, 9}, kBlack, kFill), 8 * 8);
    // a seed on the border or outside the image fills nothing
    EXPECT_EQ(plat::floodFill(img, {5, 9}, kBlack, kFill), 0);
    EXPECT_EQ(plat::floodFill(img, {-1, 3}, kBlack, kFill), 0);
}

TEST(FloodFill, GapInTheBorderLetsTheFillOut) {
    QImage img = framed();
    img.setPixel(14, 9, qRgb(255, 255, 255));
    EXPECT_EQ(plat::floodFill(img, {9, 9}, kBlack, kFill), 20 * 20 - 4 * 9 + 1);
    EXPECT_EQ(img.pixel(0, 0), kFill);
}

TEST(FloodFill, PictureConvertsWindowTwipsAndKeepsItsImage) {
    // a picture of the window region from (300, 300) twips, 600 x 600 twips
    plat::TwipsPicture pic(300, 300, 600, 600);
    pic.setForeColor(Qt::black);
    pic.setPenWidth(1);
    pic.line(400, 400, 800, 400);
    pic.line(800, 400, 800, 800);
    pic.line(800, 800, 400, 800);
    pic.line(400, 800, 400, 400);
    pic.setFillColor(QColor(128, 255, 128));
    EXPECT_GT(pic.floodFill(600, 600), 0);
    EXPECT_EQ(pic.pixelAt(600, 600), QColor(128, 255, 128));
    EXPECT_EQ(pic.pixelAt(350, 350), pic.backColor());
    pic.clear();
    EXPECT_EQ(pic.pixelAt(600, 600), pic.backColor());
}

TEST(FloodFill, EachFillStartsAfreshWhateverPicturesCameBefore) {
    // pictures of other sizes filled in between leave nothing of their fills behind
    QImage wide(300, 7, QImage::Format_RGB32);
    wide.fill(Qt::white);
    for (int round = 0; round < 3; ++round) {
        QImage img = framed();
        EXPECT_EQ(plat::floodFill(img, {9, 9}, kBlack, kFill), 8 * 8) << round;
        EXPECT_EQ(plat::floodFill(img, {0, 0}, kBlack, kFill), 20 * 20 - 10 * 10) << round;
        EXPECT_EQ(plat::floodFill(wide, {150, 3}, kBlack, kFill), 300 * 7) << round;
    }
}
