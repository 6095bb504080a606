#pragma once
// The base of every simulation window (concentration-time window, reactor
// windows, fitting window, blood-alcohol window): the named-control contract
// plat::SimForm over the window's real controls and invisible placeholders,
// and the family handlers that are the same on every window: numeric keys
// with the edit flag and the Enter walk, selecting a box's text on focus, the
// add-curves and special-scaling boxes, standard values, help, close and the
// remembered position. What only the reactor windows share is in their own
// base (reactors/ui/reactor_window.h).
//
// A window builds its controls, registers each under its contract name
// (registerControl / makeInp), declares placeholders for the names it carries
// without use (addPlaceholder), and calls wireFamily() once. Its own change
// handler of the input boxes is Inp_Change; it acts on a user's edit only
// while InputTyped is set (takeInputTyped()), so the program's own writes into
// a box never count as edits.
#include "platform/control_store.h"
#include "platform/sim_form.h"
#include "simwindow/ui/sim_context.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

class QLineEdit;
class QMdiSubWindow;

class SimWindowBase : public QWidget, public plat::SimForm {
    Q_OBJECT
public:
    /** `name` is the window's name in the registry ("frmBatch", ...); `top`
     *  and `left` its remembered position in the workspace (twips). */
    SimWindowBase(SimContext& ctx, const char* name, int16_t& top, int16_t& left);
    ~SimWindowBase() override;

    // ---- the control contract
    using plat::SimForm::setText;
    using plat::SimForm::text;
    // both bases name these; the contract's forms take a control name
    using QWidget::setEnabled;
    using plat::SimForm::setEnabled;
    using QWidget::setVisible;
    using plat::SimForm::setVisible;
    using QWidget::setToolTip;
    using plat::SimForm::setToolTip;
    bool hasControl(std::string_view name, int index = plat::kNoIndex) const override;
    void setText(std::string_view name, int index, plat::Prop p, const std::string& value) override;
    std::string text(std::string_view name, int index, plat::Prop p) const override;
    void setNum(std::string_view name, int index, plat::Prop p, int value) override;
    int num(std::string_view name, int index, plat::Prop p) const override;
    void focusWindow() override;

    /** The real control of a name, nullptr for a placeholder or an unknown name. */
    QWidget* control(std::string_view name, int index = plat::kNoIndex) const;
    template <class W>
    W* controlAs(std::string_view name, int index = plat::kNoIndex) const {
        return qobject_cast<W*>(control(name, index));
    }
    /** Input box Inp(index), nullptr for a placeholder. */
    QLineEdit* inp(int index) const;
    const char* formName() const { return name_; }

    // ---- the family handlers
    /** Numeric key filter, edit flag and Enter walk of the input boxes. */
    void Inp_KeyPress(int index, int& keyAscii);
    void Inp_GotFocus(int index);
    void chkDelDiagram_Click();
    void chkSpecialScaling_Click();
    void optSpecialScaling_Click(int index);
    void cmdReset_k_Click();
    /** Opens the window's help topic; the answer is ignored. */
    void showHelp(int contextId);
    /** Stores the position for the program run; never cancels the unload. */
    void Form_QueryUnload();
    /** Unloads the window itself (from one of its own handlers). */
    void unloadSelf();

    /** A feed box Inp(0..4) the chosen model hides stands for a species the
     *  model does not have: it holds no feed (c0 0, the box written 0),
     *  whatever an earlier model's run took from it, so that neither a run,
     *  its diagram, its protocol row nor a project saved (before or after
     *  the run) carries that feed. */
    void dropHiddenFeeds();
    /** Reads the feed boxes Inp(0..4) into c0, the hidden ones dropped. */
    void takeFeeds();

    /** Set by a user's keyboard edit of an input box. */
    int16_t InputTyped = 0;
    /** Reads and clears InputTyped: true when the change being handled is the user's. */
    bool takeInputTyped();

    /** True while a calculation of this window runs beside the event loop
     *  (its results come back to the window, which stays open until then). */
    virtual bool calculating() const { return false; }

signals:
    /** A calculation that ran beside the event loop has ended and shown its results. */
    void calculationFinished();

protected:
    /** Registers a control under its contract name (index kNoIndex for a plain control). */
    void registerControl(std::string_view name, int index, QWidget* w);
    /** A real input box Inp(index) with the family's key and focus handling. */
    QLineEdit* makeInp(int index);
    /** Declares an invisible placeholder that keeps what is written to it. */
    void addPlaceholder(std::string_view name, int index = plat::kNoIndex, const std::string& caption = {});
    /** Connects the family's boxes and buttons that the window carries. */
    void wireFamily();
    /** Routes key presses of a box (not an Inp box) through a KeyAscii handler. */
    void filterKeys(QLineEdit* box, std::function<void(int&)> handler);
    /** Selects the whole text of a box when it gets the focus. */
    void selectOnFocus(QLineEdit* box);
    /** A number in `box` that a Single cannot hold, typed, pasted or written:
     *  refused with a message naming `input` ("Die Zahl "1E40" für ... liegt
     *  außerhalb des Zahlenbereichs."), and the box takes back `accepted`, the
     *  last text it held; otherwise `accepted` becomes its text. The input
     *  boxes Inp run this before their change handler. True when refused. */
    bool refuseBeyondSingle(QLineEdit* box, QString& accepted, const std::string& input);
    /** The input of Inp(index) as a refusal names it ("die Anfangskonzentration c(A,0)"). */
    virtual std::string inputName(int index) const;
    /** The title of the window's refusals of its inputs. */
    virtual const char* refusalTitle() const { return " Ausführung nicht möglich "; }

    /** Model 20: Label7 names the model with its order n ("0.00"). */
    void showOrderInModelCaption();
    /** Change handler of Inp(index); runs for every change of the text. */
    virtual void Inp_Change(int) {}
    /** Runs when the window becomes the active child (also after loading). */
    virtual void Form_Activate() {}

    QWidget* frame() const; // the MDI sub-window, or the window itself
    QMdiSubWindow* subWindow() const;

    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

    SimContext& ctx_;
    vel::Workspace& ws_;
    /** The window's height follows its controls (rows a model hides leave no gap). */
    bool fitHeight_ = false;

private:
    bool boxUsable(int index) const;
    using Key = std::pair<std::string, int>;
    const char* name_;
    int16_t& top_;
    int16_t& left_;
    std::map<Key, QWidget*> controls_;
    std::map<Key, std::map<plat::Prop, int>> geometry_; // Top/Height written to controls a layout places
    plat::ControlStore placeholders_;
    std::map<QObject*, std::pair<QLineEdit*, std::function<void(int&)>>> keyHandlers_;
    std::map<QObject*, QLineEdit*> focusSelect_;
    std::map<int, QString> acceptedText_; // Inp(index): the last text that a Single holds
    bool placed_ = false;
    int heightPx_ = 0; // height the model choice asked for (0 = none)
};
