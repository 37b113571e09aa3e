#pragma once
// The tests' engine for speech: records every piece handed, in order, and speaks each until
// finishPiece. Installs itself as the system's engine while it lives.
#include "platform/Speech.h"

#include <QStringList>

class RecordingSpeech : public SpeechEngine {
public:
    RecordingSpeech();
    ~RecordingSpeech() override;
    RecordingSpeech(const RecordingSpeech&) = delete;
    RecordingSpeech& operator=(const RecordingSpeech&) = delete;

    QStringList pieces;  // every piece handed, in order
    int stops = 0;       // how often it was told to stop
    bool speaking = false;

    void say(const QString& text) override;
    void stop() override;
    bool isSpeaking() const override { return speaking; }
    // The piece being spoken ends, and the next is handed; false when none was being spoken.
    bool finishPiece();
    // Speaks what waits to its end.
    void finishAll();
    // True while a piece is spoken or more wait.
    bool busy() const { return speaking || systemSpeech().hasWaiting(); }
    // The engine fails as Qt's does when it can not speak.
    void fail(const QString& reason);

private:
    SpeechEngine* previous;
};
