#include "support/scripted_messages.h"

#include <gtest/gtest.h>

using namespace plat;
using testing_support::ScriptedMessages;

TEST(ScriptedMessages, AnswersFromScriptThenDefaultButton) {
    ScriptedMessages m;
    m.answers.push_back(AnsNo);
    EXPECT_EQ(m.msgBox("Speichern?", YesNoCancel | Question, "Warnung"), AnsNo);
    EXPECT_EQ(m.msgBox("Speichern?", YesNoCancel | Question | DefaultButton2, "Warnung"), AnsNo);
    EXPECT_EQ(m.msgBox("x", OkOnly | Critical, "t"), AnsOk);
    ASSERT_EQ(m.shown.size(), 3u);
    EXPECT_EQ(m.last().title, "t");
    EXPECT_EQ(iconOf(m.last().style), Critical);
}
