#pragma once
// What the windows that run the engine need of the chart window: the engine
// only fills the curve arrays (tSim, cSimA..cSimQ, rSimA..rSimQ, points
// 0..AnzIntervalle) and the axis cells of Bereiche; the calling window then
// hands them over through this interface, which the chart window implements.
#include <cstdint>

#include "shared/workspace.h"

namespace vel {

class ChartWindow {
public:
    virtual ~ChartWindow() = default;
    /** Sets the chart up for a diagram kind (remembered range, titles, curves
     *  still to draw) and shows it; showing draws from the curve arrays. */
    virtual void GrafZentrale(Workspace& ws, int16_t kind) = 0;
    /** The invisible "Zeichne Kurve" button: draws the curves still to draw
     *  into the open chart, each into a free slot. */
    virtual void pressDraw(Workspace& ws) = 0;
    /** The invisible marker button: a vertical line at the current mean
     *  residence time, "aktuelle mittl. Verweilzeit". */
    virtual void pressMarkConti(Workspace& ws) = 0;
    /** Closes the chart window; its next showing draws again. */
    virtual void unload() = 0;
    virtual bool isLoaded() const = 0;
};

} // namespace vel
