/*
 * Installs a Qt message handler that drops three known warnings and passes every other message to
 * the handler it replaced.
 */
#include "platform/QtNotices.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler passedOn = nullptr;

bool noticeOfQt(QtMsgType type, const QString& message) {
    if (type != QtWarningMsg) return false;
    // Only the font-warning prefix is matched after trimming; the other two must match exactly.
    return message.trimmed().startsWith("OpenType support missing for \"") ||
           message == "QPageSetupDialog: Cannot be used on non-native printers" ||
           message == "PulseAudioService: pa_context_connect() failed";
}

void leaveOutNotices(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!noticeOfQt(type, message)) passedOn(type, context, message);
}

}  // namespace

// Keeps the replaced handler so other messages still reach it.
void leaveOutNoticesOfQt() { passedOn = qInstallMessageHandler(leaveOutNotices); }
