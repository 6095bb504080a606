#pragma once
// Controls of another window reached by name, as the shared routines write
// them: "Inp" 10 of the open simulation window, "kCombo" 0 of the
// concentration-time window, "optZeit" 2 of the model window. The control
// names are a contract between the windows; a window that lacks a control
// ignores the write. A window is reached only while it is loaded: asking for
// one never creates it.
#include "platform/windows.h"

#include <string>
#include <string_view>

namespace plat {

/** Index for a control that is not part of a control array. */
inline constexpr int kNoIndex = -1;

class FormControls {
public:
    virtual ~FormControls() = default;
    /** Text of a text box or combo box. Writing it runs the box's change
     *  handler, as typing would. */
    virtual void setText(std::string_view control, int index, const std::string& text) = 0;
    /** Caption of a label, button or frame. */
    virtual void setCaption(std::string_view control, int index, const std::string& caption) = 0;
    virtual void setEnabled(std::string_view control, int index, bool enabled) = 0;
    virtual void setToolTip(std::string_view control, int index, const std::string& tip) = 0;
    /** Selects an option button (its Click handler runs as on a click). */
    virtual void select(std::string_view control, int index) = 0;
};

class Forms : public WindowQuery {
public:
    /** The controls of the loaded window of this name, or nullptr when it is not loaded. */
    virtual FormControls* loadedForm(std::string_view name) = 0;
};

// Windows the shared routines reach besides the simulation windows.
inline constexpr std::string_view frmVelModel = "frmVelModel";
inline constexpr std::string_view frmDatedit = "frmDatedit";

} // namespace plat
