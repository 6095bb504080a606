#pragma once
// Pictures drawn on a window's surface in twips, kept as a persistent image
// so they survive repainting: lines, arcs, filled circles and the
// border-bounded flood fill with which the reactor pictures colour their parts.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

namespace plat {

/** Fills the 4-connected region around `seed` with `fill`, up to the pixels
 *  of colour `border` (which stay as they are); a seed on the border or
 *  outside the image fills nothing. Returns the number of pixels filled. */
int floodFill(QImage& image, QPoint seed, QRgb border, QRgb fill);

/** The part of a window's surface from (left, top) of the given size, all in
 *  twips of the window's client area; every drawing call takes window twips.
 *  Lines are drawn without smoothing so that an outline closes for the fill. */
class TwipsPicture : public QWidget {
    Q_OBJECT
public:
    TwipsPicture(int leftTwips, int topTwips, int widthTwips, int heightTwips, QWidget* parent = nullptr);

    /** Erases the drawing to the back colour. */
    void clear();
    void setBackColor(const QColor& c) { back_ = c; }
    QColor backColor() const { return back_; }
    /** Pen width in pixels, pen and flood-fill border colour, fill brush. */
    void setPenWidth(int pixels) { penWidth_ = pixels; }
    void setForeColor(const QColor& c) { fore_ = c; }
    void setFillColor(const QColor& c) { fill_ = c; }
    /** Lines drawn with the inverting pen (each pixel becomes NOT(pen XOR
     *  pixel)), so that drawing the same figure twice restores the picture. */
    void setNotXorPen(bool on) { notXor_ = on; }

    void line(double x1, double y1, double x2, double y2);
    /** Open arc around (cx, cy) of radius r from angle a1 to a2 (radians,
     *  counter-clockwise on the screen, 0 pointing right). */
    void arc(double cx, double cy, double r, double a1, double a2);
    /** Circle filled with the fill colour, outlined in the fore colour. */
    void filledCircle(double cx, double cy, double r);
    /** Flood fill with the fill colour from (x, y) up to the fore colour. */
    int floodFill(double x, double y);

    /** Colour of the pixel under the point (x, y) in window twips. */
    QColor pixelAt(double x, double y) const;
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint toPixel(double x, double y) const;
    double toPixelF(double twips, bool vertical) const;
    int left_, top_;
    QImage image_;
    QColor back_, fore_ = Qt::black, fill_ = Qt::white;
    int penWidth_ = 1;
    bool notXor_ = false;
};

} // namespace plat
