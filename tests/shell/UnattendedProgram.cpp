// The program as the start-up test runs it whole, in a process of its own: app/main.cpp with the
// stand-ins, its dialogs showing nothing. Each message writes its text to standard error
// ("MsgBox: <text>") and every dialog takes its default answer.
#include "support/StandIns.h"

#include <cstdio>

namespace {

void report(const char* kind, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kind, qPrintable(displayLines(text)));
    std::fflush(stderr);
}

class UnattendedDialogs : public ScriptedDialogs {
public:
    void msgBox(const QString& text) override {
        report("MsgBox", text);
        ScriptedDialogs::msgBox(text);
    }
    DialogButton showMessageDialog(const MessageDialog& dialog) override {
        report("MessageDialog", dialog.Message);
        return ScriptedDialogs::showMessageDialog(dialog);
    }
    bool showURL(const QString& url) override {
        report("ShowURL", url);
        return ScriptedDialogs::showURL(url);
    }
};

// Installed before main() starts, for the whole run.
UnattendedDialogs unattended;

}  // namespace
