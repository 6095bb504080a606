#include "platform/ui/qt_messages.h"

#include "platform/ui/asking_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QStyle>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

namespace {

struct ButtonDef {
    QMessageBox::StandardButton button;
    int answer;
    const char* caption; // the German caption of the system's message boxes
};

std::vector<ButtonDef> buttonsFor(int set) {
    using B = QMessageBox;
    const ButtonDef ok{B::Ok, AnsOk, "OK"};
    const ButtonDef cancel{B::Cancel, AnsCancel, "Abbrechen"};
    const ButtonDef yes{B::Yes, AnsYes, "&Ja"};
    const ButtonDef no{B::No, AnsNo, "&Nein"};
    const ButtonDef retry{B::Retry, AnsRetry, "&Wiederholen"};
    switch (set) {
    case OkCancel: return {ok, cancel};
    case AbortRetryIgnore: return {{B::Abort, AnsAbort, "&Abbrechen"}, retry, {B::Ignore, AnsIgnore, "&Ignorieren"}};
    case YesNoCancel: return {yes, no, cancel};
    case YesNo: return {yes, no};
    case RetryCancel: return {retry, cancel};
    default: return {ok};
    }
}

QMessageBox::Icon iconFor(int icon) {
    switch (icon) {
    case Critical: return QMessageBox::Critical;
    case Question: return QMessageBox::Question;
    case Exclamation: return QMessageBox::Warning;
    case Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

/** A message box sizes itself to its text only; a long title would be cut
 *  ("Ausfüh…öglich"). A spacer as wide as the title in the title bar's font,
 *  plus room for the frame's buttons, keeps the whole title readable. */
void fitTitle(QMessageBox& box) {
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true); // window managers often draw titles bold
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
    const int frameButtons = box.style()->pixelMetric(QStyle::PM_TitleBarHeight) * 3 + 48;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(titleWidth + frameButtons, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int QtMessages::msgBox(const std::string& text, int style, const std::string& title) {
    QMessageBox box(iconFor(iconOf(style)), QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::NoButton, askingWindow(parent_));
    auto defs = buttonsFor(buttonsOf(style));
    int defIndex = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    if (defIndex >= static_cast<int>(defs.size())) defIndex = 0;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        QPushButton* b = box.addButton(defs[i].button);
        // Without this Qt writes its own English captions.
        b->setText(QString::fromUtf8(defs[i].caption));
        if (static_cast<int>(i) == defIndex) box.setDefaultButton(b);
    }
    fitTitle(box);
    box.exec();
    auto pressed = box.standardButton(box.clickedButton());
    for (const auto& d : defs)
        if (d.button == pressed) return d.answer;
    // Closed with Escape or the title bar: Cancel where there is one, else the last button.
    for (const auto& d : defs)
        if (d.answer == AnsCancel) return AnsCancel;
    return defs.back().answer;
}

void QtMessages::beep() { QApplication::beep(); }

} // namespace plat
