#pragma once
// One decimal separator per window: every number a window shows in its
// boxes, labels, lists and grids is written with the same decimal sign, and
// every box writes a digit before it.
// Looked at on a German system, where the system's separator is the comma
// and the program's own number form the point.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testing_support {

/** A text shown in a window, with where it stands. */
struct ShownText {
    std::string where;
    QString text;
};

/** The decimal sign a text writes its numbers with: '.', ',' or 0 when it
 *  holds none (whole numbers); '?' when it holds both. A sign counts where a
 *  digit follows it and a digit, a blank, a sign or the start of the text
 *  stands before it (" .5", "-,25", "0,15", "1.5E-07"). */
inline char decimalSignOf(const QString& text) {
    static const QRegularExpression point(R"((^|[\d\s(=;:+-])\.\d)");
    static const QRegularExpression comma(R"((^|[\d\s(=;:+-]),\d)");
    const bool p = point.match(text).hasMatch(), c = comma.match(text).hasMatch();
    return p && c ? '?' : p ? '.' : c ? ',' : 0;
}

/** Every number text `root` shows: boxes, combo boxes, labels, frame titles
 *  and the cells of its lists and grids in view (at most `rows` rows each). */
inline std::vector<ShownText> numberTextsShown(const QWidget* root, int rows = 200) {
    std::vector<ShownText> out;
    auto add = [&out](const QWidget* w, const QString& text, const std::string& cell = {}) {
        if (decimalSignOf(text)) out.push_back({w->objectName().toStdString() + cell, text});
    };
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        if (const auto* e = qobject_cast<const QLineEdit*>(w); e && e->echoMode() == QLineEdit::Normal) add(w, e->text());
        else if (const auto* l = qobject_cast<const QLabel*>(w)) add(w, l->text());
        else if (const auto* g = qobject_cast<const QGroupBox*>(w)) add(w, g->title());
        else if (const auto* c = qobject_cast<const QComboBox*>(w)) add(w, c->currentText());
        else if (const auto* v = qobject_cast<const QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int r = 0; r < std::min(rows, m->rowCount()); ++r)
                for (int col = 0; col < m->columnCount(); ++col)
                    add(w, m->index(r, col).data().toString(), "[" + std::to_string(r) + "," + std::to_string(col) + "]");
        }
    }
    return out;
}

/** Every number `root` shows uses one decimal sign; the texts of each are named where they are not. */
inline void expectOneSeparator(const QWidget* root, const std::string& what) {
    const std::vector<ShownText> texts = numberTextsShown(root);
    auto with = [&texts](char sign) {
        std::string s;
        for (const ShownText& t : texts)
            if (decimalSignOf(t.text) == sign) s += "\n  " + t.where + " \"" + t.text.toStdString() + "\"";
        return s;
    };
    const std::string both = with('?'), points = with('.'), commas = with(',');
    EXPECT_TRUE(both.empty()) << what << ": texts with both separators:" << both;
    EXPECT_TRUE(points.empty() || commas.empty())
        << what << ": one window shows two decimal separators; with a point:" << points << "\nwith a comma:" << commas;
}

/** Every number box `root` shows writes a digit before its decimal sign
 *  ("0.15", "-0.5"; never " .15" or "-.5"), whichever writer filled it; the
 *  boxes that break the rule are named. */
inline void expectLeadingDigitInBoxes(const QWidget* root, const std::string& what) {
    static const QRegularExpression noLeadingDigit(R"((^|[\s(=;:+-])[.,]\d)");
    std::string bare;
    for (const QLineEdit* e : root->findChildren<QLineEdit*>())
        if (e->isVisibleTo(root) && e->echoMode() == QLineEdit::Normal && noLeadingDigit.match(e->text()).hasMatch())
            bare += "\n  " + (e->objectName().isEmpty() && e->parentWidget() ? e->parentWidget() : e)->objectName().toStdString() +
                    " \"" + e->text().toStdString() + "\"";
    EXPECT_TRUE(bare.empty()) << what << ": boxes without a digit before the decimal sign:" << bare;
}

} // namespace testing_support
