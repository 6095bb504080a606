#include "platform/ui/number_box.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

namespace plat {

namespace {

// QLineEdit keeps 2 px between its frame and the text on each side, and one
// more for the cursor.
constexpr int kInnerMargin = 2;

int textRoom(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QMargins m = box->textMargins();
    return r.width() - m.left() - m.right() - 2 * kInnerMargin - 1;
}

void showStartOfCodeWrites(QLineEdit* box) {
    // setText() leaves the cursor at the end, which scrolls a long text to its
    // end; a user's own typing (isModified) keeps its cursor.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (!box->isModified() && !box->hasFocus()) box->setCursorPosition(0);
    });
}

} // namespace

int numberBoxWidth(const QLineEdit* box, const QString& sample) {
    const int need = QFontMetrics(box->font()).horizontalAdvance(sample);
    return box->width() - textRoom(box) + need;
}

void fitNumberBox(QLineEdit* box, const QString& sample) {
    const int w = numberBoxWidth(box, sample);
    if (box->width() < w) box->resize(w, box->height());
    box->setMinimumWidth(std::max(box->minimumWidth(), w));
    showStartOfCodeWrites(box);
}

void fitNumberBox(QComboBox* box, const QString& sample) {
    QLineEdit* e = box->lineEdit();
    if (!e) return;
    // The edit field's place before the combo box was ever laid out.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = true;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    const int need = QFontMetrics(e->font()).horizontalAdvance(sample) + 2 * kInnerMargin + 3;
    const int extra = need - field.width();
    if (extra > 0) {
        box->resize(box->width() + extra, box->height());
        box->setMinimumWidth(std::max(box->minimumWidth(), box->width()));
    }
    showStartOfCodeWrites(e);
}

bool showsWholeText(const QLineEdit* box) {
    return QFontMetrics(box->font()).horizontalAdvance(box->text()) <= textRoom(box);
}

} // namespace plat
