#pragma once
// While one lives, what Qt and the program write to the terminal is kept instead, from any thread:
// a message handler installed after it passes on to it.
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

class TerminalWatch {
public:
    TerminalWatch() {
        const QMutexLocker lock(&keeping);
        written.clear();
        before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            const QMutexLocker lock(&keeping);
            written << message;
        });
    }
    ~TerminalWatch() { qInstallMessageHandler(before); }
    TerminalWatch(const TerminalWatch&) = delete;
    TerminalWatch& operator=(const TerminalWatch&) = delete;

    static QStringList lines() {
        const QMutexLocker lock(&keeping);
        return written;
    }

private:
    static inline QMutex keeping;
    static inline QStringList written;
    QtMessageHandler before;
};
