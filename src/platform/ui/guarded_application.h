#pragma once
// The application object of both programs. An exception that a handler lets
// through would end the program in the event loop, and with it every unsaved
// measurement and protocol row: here it is told in a message naming the
// command, the window and the fault, and the program goes on. It also keeps
// every box to the characters typed (no completion from a history).
#include <QApplication>
#include <QPointer>

#include <string>

class QAction;

namespace plat {

class Messages;

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);

    /** Where a fault is told; until there is one, a fault ends the program as
     *  it would without this guard. */
    void setMessages(Messages* messages) { messages_ = messages; }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void report(const std::string& fault, QObject* receiver);

    Messages* messages_ = nullptr;
    bool reporting_ = false;
    QPointer<QAction> menuItem_; // the item of the menu that got the event
};

} // namespace plat
