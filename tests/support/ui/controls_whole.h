#pragma once
// Looking at a window: every control of it shows its caption or value whole,
// inside the window, and no other control covers it; the cells of a table in
// view show their texts whole; a control without a caption (slider, picture,
// chart) lies inside its parent, and a push button with a caption has the
// size its style asks for.
#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

/** The controls that show a caption or a value. */
inline bool showsText(const QWidget* c) {
    return qobject_cast<const QLabel*>(c) || qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QLineEdit*>(c) ||
           qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const QComboBox*>(c) || qobject_cast<const QGroupBox*>(c);
}

/** The widest line of a caption and its number of lines. */
inline QSize textBlock(const QFontMetrics& fm, const QString& text) {
    const QStringList lines = QString(text).remove('&').split('\n');
    int w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    return {w, fm.height() + (int(lines.size()) - 1) * fm.lineSpacing()};
}

/** The width a line edit has for its text: inside its frame and text margins. */
inline int lineEditTextWidth(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    const QMargins m = e->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2;  // the edit keeps 2 pixels either side of its text
}

/** The part of a control that shows its text: a label's text, a frame's
 *  title, any other control whole (in its parent's coordinates). */
inline QRect shownPart(const QWidget* c) {
    if (const auto* l = qobject_cast<const QLabel*>(c); l && !l->wordWrap() && l->pixmap().isNull()) {
        if (l->text().isEmpty()) return {};
        const QSize t = textBlock(l->fontMetrics(), l->text());
        const QRect r = QStyle::alignedRect(l->layoutDirection(), l->alignment(), t, l->contentsRect());
        return r.translated(l->pos()) & l->geometry();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(c)) {
        if (g->title().isEmpty()) return {};
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.rect = g->rect();
        opt.text = g->title();
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g).translated(g->pos());
    }
    return c->geometry();
}

/** True for the controls that only show a text and cover nothing beside it (labels and frames). */
inline bool onlyText(const QWidget* c) { return qobject_cast<const QLabel*>(c) || qobject_cast<const QGroupBox*>(c); }

/** What a control needs to show its caption or value whole, as width x height; 0 where nothing is asked. */
inline QSize textNeed(const QWidget* c) {
    const QFontMetrics fm = c->fontMetrics();
    if (const auto* l = qobject_cast<const QLabel*>(c)) {
        if (l->wordWrap()) return {0, l->hasHeightForWidth() ? l->heightForWidth(l->width()) : 0};
        return l->minimumSizeHint();
    }
    if (const auto* b = qobject_cast<const QPushButton*>(c)) {
        // the style's own measure of a caption, without its least button width
        if (b->text().isEmpty()) return {};
        const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        const QSize t = textBlock(fm, b->text());
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return {t.width() + icon + 2 * frame + margin, t.height() + 2 * frame};
    }
    if (qobject_cast<const QCheckBox*>(c) || qobject_cast<const QRadioButton*>(c)) {
        const auto* b = static_cast<const QAbstractButton*>(c);
        if (b->text().isEmpty()) return {};
        return {c->minimumSizeHint().width(), textBlock(fm, b->text()).height()};
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(c)) {
        if (g->title().trimmed().isEmpty()) return {};
        QFont f = g->font();
        return {QFontMetrics(f).horizontalAdvance(g->title()) + 2 * fm.horizontalAdvance(' '), 0};
    }
    if (qobject_cast<const QAbstractSpinBox*>(c)) return {c->minimumSizeHint().width(), 0};
    if (const auto* cb = qobject_cast<const QComboBox*>(c)) {
        if (cb->isEditable()) return {};  // its line edit shows the text
        QStyleOptionComboBox opt;
        opt.initFrom(cb);
        opt.rect = cb->rect();
        const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
        const int text = fm.horizontalAdvance(cb->currentText());
        return {cb->width() - field.width() + text, 0};
    }
    return {};
}

/** True when `w` is the page of a scroll area (a page may be larger than the part shown). */
inline bool scrolledPage(const QWidget* w) {
    const QWidget* v = w->parentWidget();
    const auto* area = v && v->parentWidget() ? qobject_cast<const QAbstractScrollArea*>(v->parentWidget()) : nullptr;
    return area && area->viewport() == v;
}

/** The part of `c`'s shown text that its parents let show, in `root`'s coordinates. */
inline QRect visibleInRoot(const QWidget* c, const QWidget* root, const QRect& inParent) {
    QRect r = inParent.translated(c->parentWidget()->mapTo(root, QPoint()));
    for (const QWidget* a = c->parentWidget(); a && a != root; a = a->parentWidget()) {
        if (scrolledPage(a)) return r;  // scrolled out of view is not cut
        r &= QRect(a->mapTo(root, QPoint()), a->size());
    }
    return r & root->rect();
}

/** Everything that is not whole below `root`, one line per fault (empty when all is well). */
inline std::vector<std::string> controlsNotWhole(const QWidget* root) {
    std::vector<std::string> faults;
    auto name = [](const QWidget* c) {
        QString n = c->objectName();
        if (const auto* l = qobject_cast<const QLabel*>(c)) n += " \"" + l->text() + "\"";
        else if (const auto* b = qobject_cast<const QAbstractButton*>(c)) n += " \"" + b->text() + "\"";
        else if (const auto* g = qobject_cast<const QGroupBox*>(c)) n += " \"" + g->title() + "\"";
        else if (const auto* e = qobject_cast<const QLineEdit*>(c)) n += " \"" + e->text() + "\"";
        return std::string(c->metaObject()->className()) + " " + n.toStdString();
    };
    for (const QWidget* c : root->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(root) || c->isWindow() || !c->parentWidget() || c->width() <= 0 || c->height() <= 0) continue;
        // the cells of a table or a tree in view show their texts whole in their columns
        auto columnsWhole = [&](const auto* t) {
            for (int col = 0; t->model() && col < t->model()->columnCount(t->rootIndex()); ++col) {
                const int hint = static_cast<const QAbstractItemView*>(t)->sizeHintForColumn(col);
                if (!t->isColumnHidden(col) && t->columnWidth(col) > 0 && hint > t->columnWidth(col))
                    faults.push_back(name(c) + " column " + std::to_string(col) + " is cut: " +
                                     std::to_string(t->columnWidth(col)) + " for " + std::to_string(hint));
            }
        };
        if (const auto* t = qobject_cast<const QTableView*>(c)) columnsWhole(t);
        if (const auto* t = qobject_cast<const QTreeView*>(c); t && t->isVisibleTo(root)) columnsWhole(t);
        const QWidget* parent = c->parentWidget();
        if (!showsText(c)) {
            // a slider, a picture or a chart lies inside its parent too
            if (!scrolledPage(c) && !parent->rect().contains(c->geometry()))
                faults.push_back(name(c) + " lies outside its parent");
            continue;
        }
        // a push button with a caption is not squeezed below the size its style asks for
        if (const auto* b = qobject_cast<const QPushButton*>(c);
            b && !b->text().isEmpty() && (b->width() < b->sizeHint().width() || b->height() < b->sizeHint().height()))
            faults.push_back(name(c) + " is smaller than its size hint: " + std::to_string(b->width()) + "x" +
                             std::to_string(b->height()) + " for " + std::to_string(b->sizeHint().width()) + "x" +
                             std::to_string(b->sizeHint().height()));
        const QRect shown = shownPart(c);
        // the edges of the parents cut nothing off
        if (visibleInRoot(c, root, shown).size() != shown.size()) faults.push_back(name(c) + " is cut by the edge of its window or frame");
        const QSize need = textNeed(c);
        if (c->width() < need.width() || c->height() < need.height())
            faults.push_back(name(c) + " is cut: " + std::to_string(c->width()) + "x" + std::to_string(c->height()) + " for " +
                             std::to_string(need.width()) + "x" + std::to_string(need.height()));
        if (const auto* e = qobject_cast<const QLineEdit*>(c);
            e && e->echoMode() == QLineEdit::Normal && e->fontMetrics().horizontalAdvance(e->displayText()) > lineEditTextWidth(e))
            faults.push_back(name(c) + " shows part of its text");
        // No control covers a caption or a value: two captions never meet, and
        // no control lies on top of one (a button may sit on a picture or a
        // chart; a frame may stand around controls).
        const QObjectList& stack = parent->children();
        for (const QWidget* o : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (o == c || !o->isVisibleTo(root) || o->isWindow() || o->width() <= 0 || o->height() <= 0) continue;
            const bool above = stack.indexOf(const_cast<QWidget*>(o)) > stack.indexOf(const_cast<QWidget*>(c));
            std::vector<QRect> covers;
            if (showsText(o)) {
                if (o < c) continue;  // each pair of captions once
                covers.push_back(above && !onlyText(o) ? o->geometry() : shownPart(o));
                // a frame covers with what it holds
                for (const QWidget* inside : o->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (qobject_cast<const QGroupBox*>(o) && inside->isVisibleTo(root) && !inside->isWindow())
                        covers.push_back(inside->geometry().translated(o->pos()) & o->geometry());
            } else if (above) {
                covers.push_back(o->geometry());
            }
            if (std::any_of(covers.begin(), covers.end(), [&](const QRect& r) { return shown.intersects(r); }))
                faults.push_back(name(c) + " overlaps " + name(o));
        }
    }
    return faults;
}

/** A state of a window to look at, in the system's font or in one a point
 *  larger (another font on another system may be as much wider). */
struct LookView {
    std::string name;
    bool largerFont = false;
};

/** Every view of a table of views, in both fonts. */
template <class Views>
std::vector<LookView> inBothFonts(const Views& views) {
    std::vector<LookView> v;
    for (const auto& [name, f] : views)
        for (bool larger : {false, true}) v.push_back({name, larger});
    return v;
}

/** The test name of a view. */
inline std::string lookViewName(const ::testing::TestParamInfo<LookView>& p) {
    return p.param.name + (p.param.largerFont ? "_larger_font" : "");
}

/** The application font a point larger while it lives (when `on`). */
class LargerFont {
public:
    explicit LargerFont(bool on) : on_(on) {
        if (!on_) return;
        QFont f = system_;
        if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() + 1);
        else f.setPixelSize(f.pixelSize() + 1);
        QApplication::setFont(f);
    }
    ~LargerFont() {
        if (on_) QApplication::setFont(system_);
    }
    LargerFont(const LargerFont&) = delete;
    LargerFont& operator=(const LargerFont&) = delete;

private:
    const QFont system_ = QApplication::font();
    bool on_;
};

/** Every caption and value below `root` shows whole: inside its window, not
 *  squeezed, and not covered by another control. */
inline void expectControlsWhole(const QWidget* root, const std::string& what) {
    for (const std::string& f : controlsNotWhole(root)) ADD_FAILURE() << what << ": " << f;
}

} // namespace testing_support
