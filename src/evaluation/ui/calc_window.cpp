#include "evaluation/ui/calc_window.h"

#include "platform/ui/mdi_frames.h"
#include "platform/ui/numeric_keys.h"
#include "platform/ui/screen.h"
#include "shared/general.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

CalcWindowBase::CalcWindowBase(SimContext& ctx, const char* name, int16_t& top, int16_t& left)
    : ctx_(ctx), ws_(ctx.app.ws), top_(top), left_(left) {
    setObjectName(name);
    plat::requestFixedChildFrame(this);
    ctx_.app.registry.registerForm(name, this);
}

CalcWindowBase::~CalcWindowBase() { ctx_.app.registry.unregisterForm(this); }

QWidget* CalcWindowBase::frame() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<CalcWindowBase*>(this);
}

void CalcWindowBase::activate() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        if (sub->mdiArea()->activeSubWindow() == sub) activated(); // already active: no signal comes
        else sub->mdiArea()->setActiveSubWindow(sub);
    } else {
        activated();
    }
    setFocus();
}

void CalcWindowBase::numericBox(QLineEdit* box, std::function<void()> enter) {
    boxes_[box] = {box, std::move(enter)};
    box->installEventFilter(this);
}

void CalcWindowBase::cancelButton(QPushButton* b) {
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, b, &QPushButton::click);
}

bool CalcWindowBase::eventFilter(QObject* obj, QEvent* ev) {
    auto it = boxes_.find(obj);
    if (it != boxes_.end()) {
        QLineEdit* box = it->second.first;
        if (ev->type() == QEvent::KeyPress) {
            const auto& enter = it->second.second;
            return plat::filterNumericKey(box, static_cast<QKeyEvent*>(ev), [&enter](int& key) {
                if (key == 3 || key == 22) return;
                if (!vel::CheckNumKey(key)) {
                    key = 0;
                    return;
                }
                if (key == 13) {
                    key = 0;
                    if (enter) enter();
                }
            });
        }
        if (ev->type() == QEvent::FocusIn) {
            box->selectAll();
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void CalcWindowBase::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (placed_) return;
    placed_ = true;
    frame()->move(plat::twipsToPixelsX(left_, this), plat::twipsToPixelsY(top_, this));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow* active) {
            if (active == sub) activated();
        });
        if (sub->mdiArea()->activeSubWindow() == sub) QTimer::singleShot(0, this, [this] { activated(); });
    }
    fitContents();
}

void CalcWindowBase::activated() {
    Form_Activate();
    fitContents();
}

void CalcWindowBase::fitContents() {
    // The captions change with law and unit: the window grows to show them whole.
    QWidget* f = frame();
    const QSize need = f->sizeHint();
    if (f->width() < need.width() || f->height() < need.height())
        f->resize(std::max(f->width(), need.width()), std::max(f->height(), need.height()));
}

void CalcWindowBase::closeEvent(QCloseEvent* e) {
    const QWidget* f = frame();
    left_ = vel::toIntegerTwips(plat::pixelsToTwipsX(f->x(), this));
    top_ = vel::toIntegerTwips(plat::pixelsToTwipsY(f->y(), this));
    ctx_.app.registry.unregisterForm(this);
    e->accept();
}

void CalcWindowBase::unloadSelf() {
    ctx_.app.registry.unregisterForm(this);
    QWidget* f = frame();
    f->close();
    f->deleteLater();
}
