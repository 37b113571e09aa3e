#pragma once
// The busy cursor. Every event the program takes from the event loop (a click, a key, a menu
// command, a timer) runs as a command; one that runs longer than half a second shows the busy
// cursor over the program's windows until it ends. The program's own thread is busy with the
// command then, so a watchdog thread shows the cursor, through Qt's connection to the X server;
// the program's thread gives the windows their cursors back when the command ends, so a quick
// command changes no cursor at all. Where there is no X server, no cursor changes. While a command
// waits for the user (a modal dialog), it is not busy, and what the user does there counts as
// commands of their own.
#include <QApplication>
#include <functional>
#include <memory>

class BusyWatchdog;

// The program's QApplication: it times the commands.
class CommandApplication : public QApplication {
public:
    CommandApplication(int& argc, char** argv);
    ~CommandApplication() override;
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::unique_ptr<BusyWatchdog> watchdog;
};

// While one lives, the command running waits for the user: the busy cursor goes, and shows again
// only once the command has run another half second after the wait.
class WaitForUser {
public:
    WaitForUser();
    ~WaitForUser();
    // Runs `then` once the innermost wait for the user running now has ended (the modal loop it
    // waits in has returned); at once when none runs.
    static void afterThisWait(std::function<void()> then);
    WaitForUser(const WaitForUser&) = delete;
    WaitForUser& operator=(const WaitForUser&) = delete;

private:
    int depth;
};
