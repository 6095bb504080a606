#pragma once
// Message boxes of the running program: Messages over QMessageBox.
#include "platform/messages.h"

class QWidget;

namespace plat {

class QtMessages : public Messages {
public:
    /** `parent`: the window a box opens over when no other window asked (see askingWindow). */
    explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
    int msgBox(const std::string& text, int style, const std::string& title) override;
    void beep() override;
    void setParent(QWidget* parent) { parent_ = parent; }

private:
    QWidget* parent_;
};

} // namespace plat
