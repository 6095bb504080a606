#pragma once
// The stirred tanks of the reactor pictures. In the row of the cascade and
// the tracer windows tank i is centred at x = 1240 + 1920 (i - 1) twips,
// joined to the next by a pipe from its outlet over the top into the next
// tank's inlet; the single stirred tank is the same tank drawn higher.
#include <QColor>

namespace plat {
class TwipsPicture;
}

namespace reactors {

/** Centre of tank i (1..7) in window twips. */
inline double tankCentre(int i) { return 1240 + 1920.0 * (i - 1); }

/** A downward arrow centred at x (window twips): stem from y to y + 200, 140
 *  wide; head from y + 200 (280 wide) to its tip at y + 450. */
void drawArrow(plat::TwipsPicture& p, double x, double y);

/** Where a tank is drawn: its centre x, how far above the row of the
 *  cascade (rim at y = 2800 twips) it stands, and how far its shaft reaches
 *  above the rim. */
struct TankPlace {
    double x = 0;
    double up = 0;
    double shaft = 340;
};

/** Draws a tank in black: walls, cone, outlet pipe, liquid level, the liquid
 *  filled with `liquid`, shaft and blade at its wide figure. */
void drawTankBody(plat::TwipsPicture& p, const TankPlace& at, const QColor& liquid);

/** Draws tank i of the row: its body and the outlines of the inlet and
 *  outlet arrows (left unfilled). */
void drawStirredTank(plat::TwipsPicture& p, int i, const QColor& liquid);

/** Colours tank i: liquid, outlet arrow and blade triangles in `own`, and
 *  for i > 1 the inlet arrow in `inlet`, the colour of the stream from the
 *  tank before. */
void fillStirredTank(plat::TwipsPicture& p, int i, const QColor& own, const QColor& inlet);

/** The feed pipe above tank 1 and the pipes joining tanks 1..n. */
void drawTankPipes(plat::TwipsPicture& p, int n);

} // namespace reactors
