#pragma once
// The simulation windows' control contract. The model window, the rate-constant
// defaults, the time-unit routines and the protocol window write into whichever
// simulation window is open (concentration-time, stirred tank, batch, tube,
// cascade, fitting) by control name and index, without knowing its kind. Every
// simulation window implements SimForm; names are compared without regard to
// case ("Inp" and "inp" are one name), control arrays take their index
// (Inp(0..16), lblStoff(0..9), Bz(5..7), ...), plain controls take kNoIndex, and
// the window itself is addressed by the empty name (Height, focus).
//
// A window carries every name the outside routines address on its kind: where
// it has no use for one it keeps an invisible placeholder that simply remembers
// what was written, so a write never fails and a read gives back the last write.
// A name that is not part of the window at all is ignored on write and reads
// as empty / 0.
//
// SimForm extends FormControls (the writes the shared routines make through
// plat::Forms) with reading back, visibility, locking, numbers, the focus and
// the window's reset, so one object serves both.
#include "platform/forms.h"

#include <string>
#include <string_view>

namespace plat {

/** Properties written and read by name. Text, Caption and ToolTipText are
 *  texts; Visible, Enabled and Locked are flags (true/false); Value (check
 *  box: 0 unticked, 1 ticked; option: 1 selected), Top and Height (twips)
 *  are numbers. */
enum class Prop { Text, Caption, ToolTipText, Visible, Enabled, Locked, Value, Top, Height };

class SimForm : public FormControls {
public:
    virtual ~SimForm() = default;

    /** True when the window carries the control (placeholders included). */
    virtual bool hasControl(std::string_view name, int index = kNoIndex) const = 0;

    /** Writes a text property (Text, Caption, ToolTipText). Writing Text runs
     *  the control's change handler, as a user's edit of the box would. */
    virtual void setText(std::string_view name, int index, Prop p, const std::string& value) = 0;
    virtual std::string text(std::string_view name, int index, Prop p) const = 0;

    /** Writes a number or flag property (Visible, Enabled, Locked as 0/1;
     *  Value, Top, Height as numbers). */
    virtual void setNum(std::string_view name, int index, Prop p, int value) = 0;
    virtual int num(std::string_view name, int index, Prop p) const = 0;

    /** Gives the window the focus (reactor windows after a model choice). */
    virtual void focusWindow() = 0;

    /** The window's reset for a new model or order: InitSimulation of the
     *  concentration-time window, InitBatch, InitRohr, InitRKconti,
     *  InitCascade of the reactor windows; the fitting window drops the
     *  results that no longer belong to its parameters. */
    virtual void reinit() {}

    // The writes of FormControls, in terms of the properties above.
    void setText(std::string_view name, int index, const std::string& v) override { setText(name, index, Prop::Text, v); }
    void setCaption(std::string_view name, int index, const std::string& v) override { setText(name, index, Prop::Caption, v); }
    void setToolTip(std::string_view name, int index, const std::string& v) override { setText(name, index, Prop::ToolTipText, v); }
    void setEnabled(std::string_view name, int index, bool v) override { setNum(name, index, Prop::Enabled, v ? 1 : 0); }
    void select(std::string_view name, int index) override { setNum(name, index, Prop::Value, 1); }

    // Short forms of the other writes the outside routines make.
    void setBoxText(std::string_view name, int index, const std::string& v) { setText(name, index, Prop::Text, v); }
    void setVisible(std::string_view name, int index, bool v) { setNum(name, index, Prop::Visible, v ? 1 : 0); }
    void setLocked(std::string_view name, int index, bool v) { setNum(name, index, Prop::Locked, v ? 1 : 0); }
    bool visible(std::string_view name, int index = kNoIndex) const { return num(name, index, Prop::Visible) != 0; }
    bool enabled(std::string_view name, int index = kNoIndex) const { return num(name, index, Prop::Enabled) != 0; }
    std::string boxText(std::string_view name, int index = kNoIndex) const { return text(name, index, Prop::Text); }
    std::string caption(std::string_view name, int index = kNoIndex) const { return text(name, index, Prop::Caption); }
};

/** Lower-case key of a control name, for comparing names without regard to case. */
std::string controlKey(std::string_view name);

} // namespace plat
