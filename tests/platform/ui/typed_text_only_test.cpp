// Boxes of both programs take exactly the characters typed: no history of an
// editable combo box, and no completer a window gives a box, writes into
// what the user types, whenever the box got it; the history stays in the list.
#include "platform/ui/guarded_application.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QStringList kHistory = {"0.0999999", "0.40040004", "60.25", "H2SO4"};

/** Replaces the box's text by typing `text` key by key into `to`. */
void retype(QLineEdit* box, QWidget* to, const QString& text) {
    box->setFocus();
    box->selectAll();
    box->del();
    QTest::keyClicks(to, text);
}

TEST(TypedTextOnly, APrefixOfAHistoryEntryStaysAsTyped) {
    ASSERT_NE(dynamic_cast<plat::GuardedApplication*>(QCoreApplication::instance()), nullptr)
        << "the window tests run on the programs' application object";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // made editable before and after the window is shown, its keys sent to the
    // combo box (as the keyboard does) and to its line edit
    auto* before = new QComboBox;
    before->setInsertPolicy(QComboBox::NoInsert); // as the windows' history boxes
    before->setEditable(true);
    before->addItems(kHistory);
    layout->addWidget(before);
    auto* after = new QComboBox;
    after->setInsertPolicy(QComboBox::NoInsert);
    after->addItems(kHistory);
    layout->addWidget(after);
    // a box given an inline completer of its own after it is shown
    auto* own = new QLineEdit;
    layout->addWidget(own);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "keys go to the box with the focus";
    after->setEditable(true);
    auto* inline_ = new QCompleter(kHistory, own);
    inline_->setCompletionMode(QCompleter::InlineCompletion);
    own->setCompleter(inline_);

    const struct {
        QLineEdit* box;
        QWidget* keysTo;
    } boxes[] = {{before->lineEdit(), before}, {before->lineEdit(), before->lineEdit()},
                 {after->lineEdit(), after},   {after->lineEdit(), after->lineEdit()},
                 {own, own}};
    for (const auto& b : boxes) {
        for (const char* typed : {"0.0999", "0.4004", "60.2", "60", "h2so", "H2S"}) {
            SCOPED_TRACE(typed);
            retype(b.box, b.keysTo, typed);
            EXPECT_EQ(b.box->text().toStdString(), typed);
            QTest::keyClick(b.keysTo, Qt::Key_Return);
            EXPECT_EQ(b.box->text().toStdString(), typed) << "Enter takes no entry of another case for what was typed";
        }
    }
    // the history stays choosable from the list
    EXPECT_EQ(before->count(), kHistory.size());
    before->setCurrentIndex(1);
    EXPECT_EQ(before->currentText(), "0.40040004");
}

// A completer that only offers a list, and leaves the text to the user's
// choice (the file dialog's), stays.
TEST(TypedTextOnly, AListOfSuggestionsStays) {
    QLineEdit box;
    auto* popup = new QCompleter(kHistory, &box);
    popup->setCompletionMode(QCompleter::PopupCompletion);
    box.setCompleter(popup);
    box.show();
    retype(&box, &box, "0.0");
    EXPECT_EQ(box.text(), "0.0");
    EXPECT_EQ(box.completer(), popup);
}

} // namespace
