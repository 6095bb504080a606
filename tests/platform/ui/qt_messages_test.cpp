/*
 * Opens real message boxes and file dialogs and answers them from within. The opening call blocks
 * in an event loop of its own, so each test first queues a zero timer, which fires inside that
 * loop, notes what the box shows and closes it; only then does the call return and the checks run.
 * The timer must therefore be queued before the box is opened, and whatever it writes to must live
 * until the call is over.
 */
#include "platform/ui/qt_file_dialogs.h"
#include "platform/ui/qt_messages.h"
#include "platform/ui/german_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Runs `act` on the message box as soon as it is shown.
void onBox(const std::function<void(QMessageBox&)>& act) {
    // The timer fires after onBox has returned, so it holds its own copy of act. The search ends
    // at the first visible box, since act usually closes it.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                act(*box);
                return;
            }
    });
}

std::vector<std::string> captions(const QMessageBox& box) {
    std::vector<std::string> texts;
    // The mnemonic mark is taken from a copy of the text, so "&Ja" would count as "Ja". Sorting
    // makes the result independent of the order in which the platform's style lays out the
    // buttons.
    for (QAbstractButton* b : box.buttons()) texts.push_back(b->text().remove('&').toStdString());
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

TEST(QtMessages, ButtonsSpeakGermanAndGiveTheirAnswers) {
    struct Case {
        int style;
        std::vector<std::string> captions; // sorted
        QMessageBox::StandardButton press;
        int answer;
    };
    // "Abbrechen" is the caption of Cancel in some rows and of Abort in the last, so a row names
    // the button to press by its standard value, not by its caption.
    const std::vector<Case> cases{
        {OkOnly, {"OK"}, QMessageBox::Ok, AnsOk},
        {OkCancel, {"Abbrechen", "OK"}, QMessageBox::Cancel, AnsCancel},
        {YesNo | Question, {"Ja", "Nein"}, QMessageBox::No, AnsNo},
        {YesNoCancel | Exclamation, {"Abbrechen", "Ja", "Nein"}, QMessageBox::Yes, AnsYes},
        {RetryCancel, {"Abbrechen", "Wiederholen"}, QMessageBox::Retry, AnsRetry},
        {AbortRetryIgnore, {"Abbrechen", "Ignorieren", "Wiederholen"}, QMessageBox::Ignore, AnsIgnore},
    };
    QtMessages msgs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        std::vector<std::string> seen;
        std::string title;
        onBox([&](QMessageBox& box) {
            // Captions and title are copied before the click, because the click ends the box.
            seen = captions(box);
            title = box.windowTitle().toStdString();
            box.button(c.press)->click();
        });
        EXPECT_EQ(msgs.msgBox("Fehler aufgetreten: \r\nÜberlauf", c.style, "Meldung von Sub X"), c.answer);
        EXPECT_EQ(seen, c.captions);
        EXPECT_EQ(title, "Meldung von Sub X");
    }
}

TEST(GermanUi, QtDialogTextsAreGerman) {
    ASSERT_TRUE(plat::installGermanQtTexts(*QCoreApplication::instance()));
    // translate() gives back the source text where it finds no translation, so "&Open" would come
    // out here if none were installed.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QString("&Öffnen"));
}

// A long title is never cut: the box is at least as wide as its title in a
// bold title font with the frame's buttons beside it.
TEST(QtMessages, BoxIsWideEnoughForItsTitle) {
    QtMessages msgs;
    const QString title = " Ausführung nicht möglich - die Eingaben enthalten Fehler ";
    int width = 0;
    onBox([&](QMessageBox& box) {
        width = box.width();
        if (const char* out = std::getenv("VELORAN_GRAB_DIR")) box.grab().save(QString(out) + "/message_box.png");
        box.button(QMessageBox::Ok)->click();
    });
    // The short text needs little room, so the width has to come from the title.
    msgs.msgBox("kurz", OkOnly, title.toStdString());
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GT(width, QFontMetrics(bold).horizontalAdvance(title) + 60);
}

// A box or file dialog opens over the window that asked; a window that stays
// on top would hide anything beneath it, so while one is shown the box opens
// over that window instead.
TEST(QtMessages, BoxesAndFileDialogsOpenOverTheAskingOrTheTopmostWindow) {
    QWidget main;
    main.setWindowTitle("main");
    QWidget other;
    other.setWindowTitle("other");
    QtMessages msgs(&main);
    QtFileDialogs files(&main);
    QWidget* boxParent = nullptr;
    QWidget* dialogParent = nullptr;
    // Activation as the window system gives it back after each box.
    QWidget* active = nullptr;
    auto ask = [&] {
        // Both are reset so that a box or dialog that is never found leaves null and fails the
        // check, instead of passing with the parent from the round before.
        boxParent = dialogParent = nullptr;
        QApplication::setActiveWindow(active);
        onBox([&](QMessageBox& box) {
            boxParent = box.parentWidget();
            box.button(QMessageBox::Ok)->click();
        });
        msgs.msgBox("Text", OkOnly, "Titel");
        QApplication::setActiveWindow(active);
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialogParent = d->parentWidget();
                d->reject();
            }
        });
        EXPECT_FALSE(files.openFile(FileDialogRequest{"Laden", "x (*.x)|*.x", ".x", "", ""}));
    };

    main.show();
    other.show();
    active = &other;
    ask();
    EXPECT_EQ(boxParent, &other) << "the active window asked";
    EXPECT_EQ(dialogParent, &other);

    // `active` still points to the other window in this round, so a choice by activation alone
    // would give that one and fail.
    QWidget topmost(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    topmost.setWindowTitle("topmost");
    topmost.show();
    ask();
    EXPECT_EQ(boxParent, &topmost) << "beneath the topmost window the box would be hidden";
    EXPECT_EQ(dialogParent, &topmost);

    // The topmost window still exists but is hidden, so this round also shows that only a visible
    // one takes the boxes.
    topmost.hide();
    other.hide();
    active = nullptr;
    ask();
    EXPECT_EQ(boxParent, &main) << "no window active: the program's main window";
    EXPECT_EQ(dialogParent, &main);
}
