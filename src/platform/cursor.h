#pragma once
// The screen's mouse pointer as the core sees it: a small interface the GUI
// implements over Qt's application-wide override cursor and tests fake.
namespace plat {

// Mouse pointers by number: the numbers are what callers pass and saved values hold.
enum MousePointer : int {
    PtrDefault = 0,
    PtrArrow = 1,
    PtrCross = 2,
    PtrIBeam = 3,
    PtrHourglass = 11,
};

class CursorControl {
public:
    virtual ~CursorControl() = default;
    /** The pointer the whole program shows now (a MousePointer). */
    virtual int current() const = 0;
    /** Shows `pointer` over every window of the program; PtrDefault gives each window its own again. */
    virtual void set(int pointer) = 0;
};

} // namespace plat
