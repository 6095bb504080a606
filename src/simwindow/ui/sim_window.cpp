/*
 * Gives the simulation windows their common behaviour. Callers address controls by name and index:
 * a registered widget is read or written directly, anything else goes to a placeholder store, and
 * an empty name means the window itself. Number boxes pass each key and each text change through
 * checks before the derived window hears of it, with InputTyped marking a pending edit by the
 * user. The tick boxes and options write their choices into the shared workspace ws_. Controls
 * must be registered before wireFamily runs, because it connects only those it finds. The window
 * takes its place from a stored position when first shown and writes it back on closing.
 */
#include "simwindow/ui/sim_window.h"

#include "platform/ui/number_box.h"

#include "platform/ui/mdi_frames.h"
#include "platform/ui/numeric_keys.h"
#include "platform/ui/screen.h"
#include "shared/ui/single_box.h"
#include "reactors/sim_family.h"
#include "shared/general.h"
#include "shared/model_setup.h"
#include "platform/numtext.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using plat::kNoIndex;
using plat::Prop;

SimWindowBase::SimWindowBase(SimContext& ctx, const char* name, int16_t& top, int16_t& left)
    : ctx_(ctx), ws_(ctx.app.ws), name_(name), top_(top), left_(left) {
    setObjectName(name);
    plat::requestFixedChildFrame(this);
    ctx_.app.registry.registerForm(name, this);
}

// closeEvent and unloadSelf unregister the window too, so the registry gets this call again for a
// window that was closed before being destroyed. unregisterForm has to bear that.
SimWindowBase::~SimWindowBase() { ctx_.app.registry.unregisterForm(this); }

// ---------------------------------------------------------------- contract

void SimWindowBase::registerControl(std::string_view name, int index, QWidget* w) {
    // Registering the same name and index again replaces the earlier widget. The object name is
    // set only where the widget has none: "Inp" with index 3 becomes "Inp(3)", a control without
    // index keeps the plain name.
    controls_[{plat::controlKey(name), index}] = w;
    if (w->objectName().isEmpty())
        w->setObjectName(index == kNoIndex ? QString::fromUtf8(name.data(), int(name.size()))
                                           : QString("%1(%2)").arg(QString::fromUtf8(name.data(), int(name.size()))).arg(index));
}

// Declares a control that has no widget here, so that code shared between windows can still set
// and read its properties. It starts invisible. A widget registered under the same name and index
// takes precedence, since the accessors ask control() first.
void SimWindowBase::addPlaceholder(std::string_view name, int index, const std::string& caption) {
    placeholders_.declare(name, index);
    placeholders_.setNum(name, index, Prop::Visible, 0);
    if (!caption.empty()) placeholders_.setText(name, index, Prop::Caption, caption);
}

QWidget* SimWindowBase::control(std::string_view name, int index) const {
    auto it = controls_.find({plat::controlKey(name), index});
    return it == controls_.end() ? nullptr : it->second;
}

QLineEdit* SimWindowBase::inp(int index) const { return controlAs<QLineEdit>("Inp", index); }

bool SimWindowBase::hasControl(std::string_view name, int index) const {
    // The empty name is the window itself, which exists in every case.
    if (name.empty()) return true;
    return control(name, index) != nullptr || placeholders_.hasControl(name, index);
}

// Writing Text to a line edit emits textChanged when the text differs, so for an input box the
// range check and Inp_Change run as they do for typing. Labels, buttons and group boxes take the
// value for any property except ToolTipText; line edits and combo boxes ignore everything but Text
// and the tooltip.
void SimWindowBase::setText(std::string_view name, int index, Prop p, const std::string& value) {
    const QString v = QString::fromStdString(value);
    if (name.empty()) {
        if (p == Prop::Caption) setWindowTitle(v);
        return;
    }
    QWidget* w = control(name, index);
    if (!w) {
        placeholders_.setText(name, index, p, value);
        return;
    }
    if (p == Prop::ToolTipText) {
        w->setToolTip(v);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (p == Prop::Text) e->setText(v);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Qt ignores this call on a combo box that isn't editable.
        if (p == Prop::Text) c->setEditText(v);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(v);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(v);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(v);
    }
}

std::string SimWindowBase::text(std::string_view name, int index, Prop p) const {
    if (name.empty()) return p == Prop::Caption ? windowTitle().toStdString() : std::string();
    QWidget* w = control(name, index);
    if (!w) return placeholders_.text(name, index, p);
    if (p == Prop::ToolTipText) return w->toolTip().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return p == Prop::Text ? e->text().toStdString() : std::string();
    if (auto* c = qobject_cast<QComboBox*>(w)) return p == Prop::Text ? c->currentText().toStdString() : std::string();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
    return {};
}

void SimWindowBase::setNum(std::string_view name, int index, Prop p, int value) {
    if (name.empty()) {
        if (p == Prop::Height) {
            QWidget* f = frame();
            // The height asked for is remembered even where the frame has to be larger, because
            // event() uses it as the lower bound at each later layout change.
            heightPx_ = plat::twipsToPixelsY(value, this);
            f->resize(f->width(), std::max(heightPx_, f->minimumSizeHint().height()));
        }
        return;
    }
    QWidget* w = control(name, index);
    if (!w) {
        placeholders_.setNum(name, index, p, value);
        return;
    }
    switch (p) {
    case Prop::Visible: w->setVisible(value != 0); break;
    case Prop::Enabled: w->setEnabled(value != 0); break;
    case Prop::Locked:
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(value != 0);
        break;
    case Prop::Value:
        // A change of state emits toggled, so the handlers connected in wireFamily run for a value
        // set by the program as well.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) b->setChecked(value != 0);
        break;
    case Prop::Top:
    case Prop::Height:
        // the window's layout places its controls; the value is kept for reading back
        geometry_[{plat::controlKey(name), index}][p] = value;
        break;
    default: break;
    }
}

int SimWindowBase::num(std::string_view name, int index, Prop p) const {
    if (name.empty()) return p == Prop::Height ? plat::pixelsToTwipsY(frame()->height(), this) : 0;
    QWidget* w = control(name, index);
    if (!w) return placeholders_.num(name, index, p);
    switch (p) {
    // isHidden asks for the control's own state. isVisible would report 0 for every control as
    // long as the window itself isn't shown.
    case Prop::Visible: return w->isHidden() ? 0 : 1;
    // Qt sets this attribute on the children of a disabled parent too, so a box in a disabled
    // group reads 0.
    case Prop::Enabled: return w->testAttribute(Qt::WA_Disabled) ? 0 : 1;
    case Prop::Locked: {
        auto* e = qobject_cast<QLineEdit*>(w);
        return e && e->isReadOnly() ? 1 : 0;
    }
    case Prop::Value: {
        auto* b = qobject_cast<QAbstractButton*>(w);
        return b && b->isChecked() ? 1 : 0;
    }
    case Prop::Top:
    case Prop::Height: {
        auto it = geometry_.find({plat::controlKey(name), index});
        // A value once written is returned unchanged although the layout never applied it. Only
        // without one does the answer come from the widget's real geometry, converted to twips.
        if (it != geometry_.end() && it->second.count(p)) return it->second.at(p);
        return p == Prop::Top ? plat::pixelsToTwipsY(w->y(), this) : plat::pixelsToTwipsY(w->height(), this);
    }
    default: return 0;
    }
}

void SimWindowBase::focusWindow() {
    if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
    setFocus();
}

// ---------------------------------------------------------------- boxes

QLineEdit* SimWindowBase::makeInp(int index) {
    auto* e = new QLineEdit(" 0");
    plat::fitNumberBox(e);
    registerControl("Inp", index, e);
    filterKeys(e, [this, index](int& key) { Inp_KeyPress(index, key); });
    selectOnFocus(e);
    // The starting text is stored before the connection is made, so the first refused entry
    // already has a text to fall back on.
    acceptedText_[index] = e->text();
    connect(e, &QLineEdit::textChanged, this, [this, e, index] {
        // The check comes before Inp_Change, so a derived window never handles a text that was
        // refused.
        if (refuseBeyondSingle(e, acceptedText_[index], inputName(index))) {
            InputTyped = 0; // the text taken back is no edit
            return;
        }
        Inp_Change(index);
    });
    return e;
}

bool SimWindowBase::refuseBeyondSingle(QLineEdit* box, QString& accepted, const std::string& input) {
    return vel::RefuseBeyondSingle(box, accepted, input, ctx_.app.msgs, refusalTitle());
}

// Names the input for the refusal message, as a German phrase in the accusative. Index 11 gives
// "die Geschwindigkeitskonstante k2"; indices 0 to 4 use the current caption of the matching
// lblStoff; an index outside the known ranges, such as 7, gives "Inp(7)".
std::string SimWindowBase::inputName(int index) const {
    if (index >= 0 && index <= 4) return "die Anfangskonzentration c(" + text("lblStoff", index, Prop::Caption) + ",0)";
    if (index >= 10 && index <= 12) return "die Geschwindigkeitskonstante k" + std::to_string(index - 9);
    if (index == 13) return "den Umsatz U(A)";
    return "Inp(" + std::to_string(index) + ")";
}

void SimWindowBase::filterKeys(QLineEdit* box, std::function<void(int&)> handler) {
    // The keyboard gives its keys to an editable combo box, which passes them
    // to its line edit past that box's filters: the filter sits on both.
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget()); combo && combo->lineEdit() == box) {
        // Both entries lead to the line edit, so the handler works on the same box whichever
        // object receives the key. The handler is copied here and moved only below, as moving it
        // first would leave this entry empty.
        keyHandlers_[combo] = {box, handler};
        combo->installEventFilter(this);
    }
    keyHandlers_[box] = {box, std::move(handler)};
    box->installEventFilter(this);
}

void SimWindowBase::selectOnFocus(QLineEdit* box) {
    focusSelect_[box] = box;
    box->installEventFilter(this);
}

bool SimWindowBase::eventFilter(QObject* obj, QEvent* ev) {
    if (ev->type() == QEvent::KeyPress) {
        auto it = keyHandlers_.find(obj);
        if (it != keyHandlers_.end())
            return plat::filterNumericKey(it->second.first, static_cast<QKeyEvent*>(ev), it->second.second);
    } else if (ev->type() == QEvent::FocusIn) {
        auto it = focusSelect_.find(obj);
        if (it != focusSelect_.end()) {
            QLineEdit* box = it->second;
            // Selects at once for focus gained by keyboard; the second call, from the event loop,
            // restores the selection after a click. The timer is bound to the box and lapses if
            // the box is destroyed first.
            box->selectAll();
            // a mouse click places the cursor after the focus arrives
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QWidget::eventFilter(obj, ev);
}

bool SimWindowBase::boxUsable(int index) const {
    QLineEdit* e = inp(index);
    return e && !e->isHidden() && !e->isReadOnly();
}

// Runs before the key reaches the box, so InputTyped is already set when textChanged calls
// Inp_Change. Key 3 passes without counting as an edit, and 22 counts as one without going through
// CheckNumKey. A refused key is handed back as 0.
void SimWindowBase::Inp_KeyPress(int index, int& key) {
    if (key == 3) return;
    if (key == 22) {
        InputTyped = vel::kTrue;
        return;
    }
    if (!vel::CheckNumKey(key)) {
        key = 0;
        return;
    }
    if (key != 13) {
        InputTyped = vel::kTrue;
        return;
    }
    key = 0;
    // Key 13 moves on to the next box that is neither hidden nor read-only. A negative result
    // means there is none, and the focus stays where it is.
    const int next = vel::NextInputIndex(index, [this](int i) { return boxUsable(i); });
    if (QLineEdit* e = next >= 0 ? inp(next) : nullptr) e->setFocus(Qt::TabFocusReason);
}

void SimWindowBase::Inp_GotFocus(int index) {
    if (QLineEdit* e = inp(index)) e->selectAll();
}

// Feeds whose boxes the current model hides must not enter the calculation. Box i belongs to c0[i
// + 1], so a hidden Inp(2) clears c0[3]. A box already at zero is left alone, which avoids a
// needless textChanged.
void SimWindowBase::dropHiddenFeeds() {
    for (int i = 0; i <= 4; ++i) {
        QLineEdit* e = inp(i);
        if (!e || !e->isHidden()) continue;
        ws_.c0[static_cast<std::size_t>(i + 1)] = 0;
        if (num::val(e->text().toStdString()) == 0) continue;
        InputTyped = 0; // the program's own write, no edit
        e->setText(QString::fromStdString(vel::boxText(ws_, 0)));
    }
}

void SimWindowBase::takeFeeds() {
    // Has to come first: the loop below reads hidden boxes as well, and a hidden box still holding
    // 0.5 would put that value back into c0.
    dropHiddenFeeds();
    for (int i = 0; i <= 4; ++i)
        if (QLineEdit* e = inp(i)) ws_.c0[static_cast<std::size_t>(i + 1)] = num::val(e->text().toStdString());
}

// Reading the flag clears it, so an edit is reported once and a second call returns false until
// the next one.
bool SimWindowBase::takeInputTyped() {
    const bool typed = InputTyped != 0;
    InputTyped = 0;
    return typed;
}

// ---------------------------------------------------------------- family handlers

void SimWindowBase::wireFamily() {
    // Must run once per window, since a second call would connect each handler again and run it
    // twice per click.
    if (auto* c = controlAs<QCheckBox>("chkDelDiagram")) connect(c, &QCheckBox::toggled, this, [this] { chkDelDiagram_Click(); });
    if (auto* c = controlAs<QCheckBox>("chkSpecialScaling"))
        connect(c, &QCheckBox::toggled, this, [this] { chkSpecialScaling_Click(); });
    for (int i = 0; i <= 4; ++i)
        if (auto* o = controlAs<QRadioButton>("optSpecialScaling", i))
            connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
                // Choosing an option also emits toggled from the one that loses its mark; only the
                // newly marked one may store its number.
                if (on) optSpecialScaling_Click(i);
            });
    if (auto* b = controlAs<QPushButton>("cmdReset_k")) connect(b, &QPushButton::clicked, this, [this] { cmdReset_k_Click(); });
}

void SimWindowBase::chkDelDiagram_Click() {
    const bool ticked = num("chkDelDiagram", kNoIndex, Prop::Value) == 1;
    ws_.KurvenZufuegen = vel::toFlag(ticked);
    setEnabled("chkSpecialScaling", kNoIndex, !ticked);
    if (ticked) {
        // curves added to an open chart keep its scale
        setNum("chkSpecialScaling", kNoIndex, Prop::Value, 0);
        // Needed even though clearing the tick above runs chkSpecialScaling_Click: if the box was
        // already clear, no signal comes and the options would keep their state.
        for (int i = 0; i <= 4; ++i) setEnabled("optSpecialScaling", i, false);
    }
}

void SimWindowBase::chkSpecialScaling_Click() {
    const bool ticked = num("chkSpecialScaling", kNoIndex, Prop::Value) == 1;
    ws_.SpecialScaling = vel::toFlag(ticked);
    // i counts the species from 1 as the mask test expects, while the options count from 0:
    // species 3 belongs to optSpecialScaling(2).
    for (int i = 1; i <= 5; ++i)
        setEnabled("optSpecialScaling", i - 1, vel::SpecialScalingOptionEnabled(ws_.SpeziesMaske, i, ticked));
    setEnabled("Label3", kNoIndex, ticked);
}

// Stored from 1, so option 0 gives 1.
void SimWindowBase::optSpecialScaling_Click(int index) { ws_.SpecialScalingNr = static_cast<int16_t>(index + 1); }

void SimWindowBase::cmdReset_k_Click() { ctx_.app.services.SetDefaultRateConstants(); }

void SimWindowBase::showHelp(int contextId) { ctx_.app.help.showTopic(contextId); }

// ---------------------------------------------------------------- lifecycle

QMdiSubWindow* SimWindowBase::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

// The widget whose size and position count on screen: the MDI child window around this one, or
// this window when it stands alone.
QWidget* SimWindowBase::frame() const {
    if (QWidget* sub = subWindow()) return sub;
    return const_cast<SimWindowBase*>(this);
}

bool SimWindowBase::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::LayoutRequest) {
        // Controls shown or hidden after the window's height was set (the
        // rate-constant rows of a model choice): the window keeps that height
        // where its controls fit, else it grows to hold them.
        QWidget* f = frame();
        if (fitHeight_ && layout()) layout()->activate(); // the hint of the controls as they are now
        const int need = f->sizeHint().height();
        // With a remembered height of 300, controls needing 340 make the frame 340, and when they
        // need only 250 it returns to 300. Without a remembered height the frame only grows,
        // unless fitHeight_ is set, which lets it shrink to its controls as well.
        if (heightPx_ > 0 && f->height() != std::max(heightPx_, need)) f->resize(f->width(), std::max(heightPx_, need));
        else if (f->height() < need || (fitHeight_ && f->height() != need))
            f->resize(std::max(f->width(), f->minimumSizeHint().width()), std::max(need, f->minimumSizeHint().height()));
        // A caption that grew (the units of another model, model 20's the
        // longest) widens the window rather than being cut at its edge.
        if (const int wide = f->minimumSizeHint().width(); f->width() < wide) f->resize(wide, f->height());
    }
    return handled;
}

void SimWindowBase::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first showing places the window; later ones leave it where the user moved it.
    if (placed_) return;
    placed_ = true;
    frame()->move(plat::twipsToPixelsX(left_, this), plat::twipsToPixelsY(top_, this));
    if (QMdiSubWindow* sub = subWindow(); sub && sub->mdiArea()) {
        // Connected here because the MDI child window around this one exists only once it has been
        // added to the area. The signal reports every activation in the area, hence the
        // comparison.
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
            if (active == sub) Form_Activate();
        });
        // already the active child: the activation has happened before this connection
        if (sub->mdiArea()->activeSubWindow() == sub) QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void SimWindowBase::Form_QueryUnload() {
    const QWidget* f = frame();
    left_ = vel::toIntegerTwips(plat::pixelsToTwipsX(f->x(), this));
    top_ = vel::toIntegerTwips(plat::pixelsToTwipsY(f->y(), this));
}

void SimWindowBase::closeEvent(QCloseEvent* e) {
    if (calculating()) {
        e->ignore(); // the calculation's results come back to this window
        return;
    }
    // The position is read while the frame still stands. A close ignored above leaves both the
    // stored position and the registration untouched.
    Form_QueryUnload();
    ctx_.app.registry.unregisterForm(this);
    e->accept();
}

void SimWindowBase::unloadSelf() {
    // Unregistering comes before the close, so the name is free at once although the object lives
    // on until the event loop deletes it. deleteLater lets a handler of this very window call
    // unloadSelf and still return; deleting the frame deletes this window with it.
    ctx_.app.registry.unregisterForm(this);
    QWidget* f = frame();
    f->close();
    f->deleteLater();
}

// Only model 20 shows its order in the caption, with two decimals: an nOrdnung of 1.5 appears as
// "(n = 1.50)". The caption must be set anew whenever the order changes.
void SimWindowBase::showOrderInModelCaption() {
    const auto& ws = ws_;
    if (ws.ModelNr != 20) return;
    setCaption("Label7", kNoIndex,
               "kinet. Modell:  " + ws.ModelText[20] + " (n = " +
                   num::formatSingle(ws.nOrdnung, "0.00", '.') + ")"); // the point, as the boxes beside it
}
