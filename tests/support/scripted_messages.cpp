#include "support/scripted_messages.h"

namespace testing_support {

int ScriptedMessages::defaultAnswer(int style) {
    using namespace plat;
    static const int sets[6][3] = {
        {AnsOk, AnsOk, AnsOk},          {AnsOk, AnsCancel, AnsCancel},
        {AnsAbort, AnsRetry, AnsIgnore}, {AnsYes, AnsNo, AnsCancel},
        {AnsYes, AnsNo, AnsNo},          {AnsRetry, AnsCancel, AnsCancel}};
    int set = buttonsOf(style);
    if (set > 5) set = 0;
    int which = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    return sets[set][which];
}

int ScriptedMessages::msgBox(const std::string& text, int style, const std::string& title) {
    shown.push_back({text, style, title});
    if (whileShown) whileShown(shown.back());
    if (answers.empty()) return defaultAnswer(style);
    int a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace testing_support
