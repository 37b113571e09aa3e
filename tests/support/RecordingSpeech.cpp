/*
 * Installs itself as the system's speech engine while it lives and restores the one it found; each
 * piece said stays spoken until finishPiece or fail ends it.
 */
#include "support/RecordingSpeech.h"

RecordingSpeech::RecordingSpeech() : previous(&systemSpeech().currentEngine()) { systemSpeech().setEngine(*this); }

RecordingSpeech::~RecordingSpeech() { systemSpeech().setEngine(*previous); }

void RecordingSpeech::say(const QString& text) {
    pieces << text;
    speaking = true;
}

void RecordingSpeech::stop() {
    ++stops;
    speaking = false;
}

bool RecordingSpeech::finishPiece() {
    if (!speaking) return false;
    speaking = false;
    // Cleared before reportReady, so a piece handed during that call leaves speaking set.
    reportReady();
    return true;
}

void RecordingSpeech::finishAll() {
    while (finishPiece()) {
    }
}

void RecordingSpeech::fail(const QString& reason) {
    speaking = false;
    reportFailure(reason);
}
