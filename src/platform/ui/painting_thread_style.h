#pragma once
// The application's style, painting on the thread that paints.
//
// Qt's raster painter hands a blend of 96 spans or more (a line of translucent
// pixels across a wide toolbar, the stretched edges of a tall group box's
// frame) in pieces to its global thread pool and waits for them. On a busy
// machine every such hand-over waits for a free core twice, once for the pool
// and once to wake the painting thread again: the main window's first paint
// waited that way for about 20 fills. This proxy paints those elements in
// strips narrower than that, so each blend stays on the painting thread. A
// strip only clips: every pixel is the one the style paints without it.
#include <QProxyStyle>

namespace plat {

class PaintingThreadStyle : public QProxyStyle {
public:
    /** Over the application's style (QProxyStyle's default), or over `base`. */
    explicit PaintingThreadStyle(QStyle* base = nullptr);

    /** The widest strip: the longest run of spans Qt blends on the calling thread. */
    static constexpr int kStrip = 64;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

/** Puts the proxy over the application's style; once the application object
 *  exists and before the first window. */
void paintOnThePaintingThread();

} // namespace plat
