#pragma once
// Qt's text-to-speech as the engine speech speaks on. The engine is made at the first call, on a
// thread of its own (the desktop's speech service lists all its voices first, which takes seconds),
// and is driven there by its public signals: it is handed one call at a time, a text when it is
// free and a stop once the text sounds, so that each report it gives is known to be of the call
// before it, and what is asked meanwhile is kept, the last wish in place of the earlier ones.
// Every wait on the engine has a limit, after which it counts as done and the next wish is handed.
// The engine's thread ends with the application, or with this object.
#include "platform/Speech.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QTextToSpeech;

// The engine the desktop offers: its speech service (speech-dispatcher, Qt's "speechd") where one
// answers, else Qt's own flite; empty where Qt has neither, for Qt's default.
QString desktopSpeechEngine();

class QtSpeechEngine : public SpeechEngine {
public:
    // Speaks on the desktop's engine (desktopSpeechEngine), or on the one of Qt's that is named:
    // the tests name an engine of their own. The desktop's engine is handed no text while there is
    // no sound device and no sound server to play it: each fails, as one the engine can not speak.
    explicit QtSpeechEngine(const QString& engine = QString());
    ~QtSpeechEngine() override;
    QtSpeechEngine(const QtSpeechEngine&) = delete;
    QtSpeechEngine& operator=(const QtSpeechEngine&) = delete;

    void say(const QString& text) override;
    void stop() override;
    bool isSpeaking() const override { return asked != answered; }

    // Qt's engine, which lives on the engine's thread, once made; null before and after its end.
    // The tests and the benchmark follow what it does by its signals.
    QTextToSpeech* textToSpeech() const { return engineMade; }
    // Ends the engine's thread: what it speaks is stopped as soon as the engine may be told, and the
    // engine is deleted there, within a few seconds at most. Later calls make a new one.
    void finish();

private:
    class Driver;
    struct Host;
    void ask(quint64 id, const QString& text, bool saying);
    void answer(quint64 id);
    void fail(quint64 id, const QString& reason);

    QString engineName;
    std::unique_ptr<Host> host;
    quint64 asked = 0;     // the number of the last call
    quint64 answered = 0;  // the number of the last call the engine is done with
    QTextToSpeech* engineMade = nullptr;
};
