#pragma once
// Message boxes as the core sees them. Core routines that must tell the user
// something (or ask) get a Messages& and never touch a window themselves; the
// GUI implements it with QMessageBox, tests script the answers.
#include <string>

namespace plat {

// Style bits of a message box: one button set plus one icon plus a default button.
enum MsgStyle : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

// The button the user pressed.
enum MsgAnswer : int { AnsOk = 1, AnsCancel = 2, AnsAbort = 3, AnsRetry = 4, AnsIgnore = 5, AnsYes = 6, AnsNo = 7 };

inline int buttonsOf(int style) { return style & 7; }
inline int iconOf(int style) { return style & 0x70; }

class Messages {
public:
    virtual ~Messages() = default;
    /** Shows a modal message box and returns the button pressed (an MsgAnswer). */
    virtual int msgBox(const std::string& text, int style, const std::string& title) = 0;
    /** The system's warning sound. */
    virtual void beep() = 0;
};

} // namespace plat
