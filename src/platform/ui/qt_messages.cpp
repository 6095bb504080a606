#include "platform/ui/qt_messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace plat {

namespace {

struct ButtonDef {
    QMessageBox::StandardButton button;
    int answer;
};

std::vector<ButtonDef> buttonsFor(int set) {
    using B = QMessageBox;
    switch (set) {
    case OkCancel: return {{B::Ok, AnsOk}, {B::Cancel, AnsCancel}};
    case AbortRetryIgnore: return {{B::Abort, AnsAbort}, {B::Retry, AnsRetry}, {B::Ignore, AnsIgnore}};
    case YesNoCancel: return {{B::Yes, AnsYes}, {B::No, AnsNo}, {B::Cancel, AnsCancel}};
    case YesNo: return {{B::Yes, AnsYes}, {B::No, AnsNo}};
    case RetryCancel: return {{B::Retry, AnsRetry}, {B::Cancel, AnsCancel}};
    default: return {{B::Ok, AnsOk}};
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

} // namespace

int QtMessages::msgBox(const std::string& text, int style, const std::string& title) {
    QMessageBox box(iconFor(iconOf(style)), QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::NoButton, parent_);
    auto defs = buttonsFor(buttonsOf(style));
    int defIndex = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    if (defIndex >= static_cast<int>(defs.size())) defIndex = 0;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        QPushButton* b = box.addButton(defs[i].button);
        if (static_cast<int>(i) == defIndex) box.setDefaultButton(b);
    }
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
