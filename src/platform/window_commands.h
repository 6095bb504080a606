#pragma once
// Commands one window asks of another by what they mean, never by pressing the
// other's buttons: the main window's context menus of the two editor grids,
// the redrawing of a window's diagram, a change of the measured points, and the
// stop of the tracer animation.
// A window carries out each in the handler of its own button.
namespace plat {

/** The context menu of an editor grid (the data editor and the x-y editor). */
class EditorGridCommands {
public:
    /** "Kopieren": the marked cells to the clipboard. */
    virtual void copyMarkedCells() = 0;
    /** "Einfügen": the clipboard's text into the grid. */
    virtual void pasteClipboard() = 0;
    /** "markierte Zelle(n) => 0". */
    virtual void zeroMarkedCells() = 0;
    /** "markierte Zeile(n) entfernen". */
    virtual void removeMarkedRows() = 0;

protected:
    ~EditorGridCommands() = default;
};

/** A window that draws its diagram from its inputs (the concentration-time
 *  window after a change of the time unit, the fitting window after a new
 *  diagram kind). */
class DiagramWindow {
public:
    virtual void drawDiagram() = 0;

protected:
    ~DiagramWindow() = default;
};

/** A window that shows results computed from the measured points (the
 *  fitting window's ± and RMS): the data editor tells it when it has changed
 *  them, so that nothing computed from the old points stays beside the new. */
class MeasuredDataView {
public:
    virtual void measuredDataChanged() = 0;

protected:
    ~MeasuredDataView() = default;
};

/** A window whose run a menu stops (the tracer animation opens stopped). */
class StoppableWindow {
public:
    virtual void stopRun() = 0;

protected:
    ~StoppableWindow() = default;
};

/** A window that writes a file beside the event loop (the protocol): the
 *  exit lets it finish first, so that it asks nothing about rows being written. */
class WritingWindow {
public:
    /** Waits for a file being written and takes its outcome at once. */
    virtual void finishWriting() = 0;

protected:
    ~WritingWindow() = default;
};

} // namespace plat
