#pragma once
// Small routines every window calls: the key filter of the numeric boxes, the
// nested busy cursor and its scope, path helpers, the file test and a short
// blocking wait.
// Paths use "/"; names read from files written on Windows may use "\", so
// both count as folder separators here.
#include "platform/cursor.h"

#include <string>
#include <string_view>

namespace vel {

/** Key filter of every numeric text box: digits, "E", "e", ",", "-", ".",
 *  carriage return, backspace and delete pass; a comma is rewritten to a
 *  point in `keyAscii`. False means the caller discards the key. */
bool CheckNumKey(int& keyAscii);

/** Refusal of a typed number beyond what its box can hold: "Die Zahl "1E40"
 *  für <input> liegt außerhalb des Zahlenbereichs." (without " für <input>"
 *  when `input` is empty); the typed text without its outer blanks, left out
 *  with its quotes when there is none. */
std::string OutOfRangeText(std::string_view typed, std::string_view input);

/** The same refusal as a line of a check's message, "- " ... `nl`, for a
 *  number the program holds: written as a Double, and left out when it lies
 *  beyond even that range. */
std::string OutOfRangeLine(double value, std::string_view input, std::string_view nl);

/** Shortens a path for display to about n characters: the first three
 *  characters, "...", and the tail from the first separator at or after
 *  character L - n + 6. Counts characters, not bytes, of the UTF-8 text. */
std::string ShortenPath(const std::string& path, int n);

/** The part of the path after its last separator (the whole text when it has none). */
std::string StripPath(const std::string& path);

/** The path up to and including its last separator (empty when it has none). */
std::string FolderOf(const std::string& path);

/** The text with its ASCII letters in capitals, as file names are compared. */
std::string UpperCase(std::string text);

/** True when both paths end in the same file name, letter case aside. */
bool SameFileName(const std::string& a, const std::string& b);

/** `text` without the n bytes starting at 1-based position `pos` (positions as
 *  found by searching the text). pos < 1 or pos + n < 1 is an invalid call
 *  (vel::RunError, InvalidCall). */
std::string DeleteChars(const std::string& text, int pos, int n);

/** Makes the program folder the current folder; false when that fails. */
bool GoToProgramFolder(const std::string& programFolder);

/** Blocks the calling (GUI) thread for s seconds without serving events, so
 *  windows are not repainted meanwhile. */
void WaitSeconds(float s);

/** The busy cursor of long calculations. HourglassOn/HourglassOff nest: only
 *  the outermost On saves the pointer shown before, and only the Off that
 *  brings the count below 1 puts it back. An unbalanced Off drives the count
 *  below 0, so the next On does not save a new pointer: keep calls balanced,
 *  also on error paths. */
class Hourglass {
public:
    explicit Hourglass(plat::CursorControl& cursor) : cursor_(cursor) {}
    void HourglassOn();
    void HourglassOff();
    int count() const { return count_; }

private:
    plat::CursorControl& cursor_;
    int count_ = 0;
    int saved_ = plat::PtrDefault;
};

/** The busy cursor for one scope: On when made, Off when the scope ends, also
 *  when an exception leaves it. Without an hourglass (nullptr) it does
 *  nothing. Held in a std::optional it spans work that ends later (a timer
 *  sequence, a calculation in a thread). */
class BusyScope {
public:
    explicit BusyScope(Hourglass& h) : h_(&h) { h_->HourglassOn(); }
    explicit BusyScope(Hourglass* h) : h_(h) {
        if (h_) h_->HourglassOn();
    }
    ~BusyScope() {
        if (h_) h_->HourglassOff();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Hourglass* h_;
};

} // namespace vel
