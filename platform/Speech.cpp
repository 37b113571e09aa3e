#include "platform/Speech.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextToSpeech>
#include <algorithm>
#include <utility>

namespace {

// Qt's engine, made at the first piece and owned by the application object; without an application
// object there is no engine and nothing is spoken. A piece is done when the engine, having begun
// it, is Ready again: the Ready that a stop or a replaced piece sends late is not taken for it.
class QtSpeechEngine : public SpeechEngine {
public:
    void say(const QString& text) override;
    void stop() override {
        handed = begun = false;
        if (tts) tts->stop();
    }
    bool isSpeaking() const override { return tts && (handed || begun); }

private:
    QTextToSpeech* engine();
    void stateChanged(QTextToSpeech::State state);
    void failed(const QString& reason);
    QPointer<QTextToSpeech> tts;
    bool handed = false;  // a piece was handed and has not begun
    bool begun = false;   // the piece handed is spoken
};

QtSpeechEngine qtEngine;

QTextToSpeech* QtSpeechEngine::engine() {
    if (!tts) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return nullptr;
        handed = begun = false;
        tts = new QTextToSpeech(app);
        QObject::connect(tts, &QTextToSpeech::stateChanged, tts, [this](QTextToSpeech::State state) { stateChanged(state); });
        // Each failed text sends an error, though the state may already be Error and stay so.
        QObject::connect(tts, &QTextToSpeech::errorOccurred, tts,
                         [this](QTextToSpeech::ErrorReason, const QString& reason) { failed(reason); });
    }
    return tts;
}

void QtSpeechEngine::say(const QString& text) {
    QTextToSpeech* speaker = engine();
    if (!speaker) return;
    // An engine that could not be made (no plug-in, no voice) sends no signal for a text.
    if (speaker->state() == QTextToSpeech::Error && speaker->errorReason() == QTextToSpeech::ErrorReason::Initialization) {
        systemSpeech().engineFailed(speaker->errorString());
        return;
    }
    handed = true;
    begun = false;
    speaker->say(text);
}

void QtSpeechEngine::stateChanged(QTextToSpeech::State state) {
    if (state == QTextToSpeech::Speaking) {
        begun = begun || handed;
        handed = false;
    } else if (state == QTextToSpeech::Ready && std::exchange(begun, false)) {
        systemSpeech().engineReady();
    }
}

void QtSpeechEngine::failed(const QString& reason) {
    // A piece that began playing ends with the Ready that follows: the engine can speak, though it
    // fails on some short texts ("Bye": "Audio streaming error").
    if (!handed) return;
    handed = false;
    systemSpeech().engineFailed(reason);
}

// True when the piece holds something to say: a letter or a digit.
bool holdsWords(const QString& piece) {
    const QList<uint> characters = piece.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [](uint c) { return QChar::isLetterOrNumber(c); });
}

bool endsParagraph(QChar c) { return c == QChar(13) || c == QChar(10) || c == QChar(9); }

// The end of the piece of `text` that starts at `from`.
qsizetype speechPieceEnd(const QString& text, qsizetype from) {
    const qsizetype bound = from + MaxSpeechPiece;
    if (text.size() <= bound) return text.size();
    // Cuts fall after a blank, so that the next piece starts with its first word.
    qsizetype sentenceEnd = -1, wordEnd = -1;
    QChar lastMark;  // the last character before the blanks
    for (qsizetype i = from; i < bound; ++i) {
        const QChar c = text[i];
        if (!c.isSpace()) {
            lastMark = c;
            continue;
        }
        wordEnd = i + 1;
        if (endsParagraph(c) || lastMark == '.' || lastMark == '!' || lastMark == '?' || lastMark == ';' || lastMark == ':')
            sentenceEnd = i + 1;
    }
    if (sentenceEnd > from) return sentenceEnd;
    if (wordEnd > from) return wordEnd;
    // One word longer than a piece is cut, never inside a surrogate pair.
    return text[bound - 1].isHighSurrogate() ? bound - 1 : bound;
}

}  // namespace

EngineSpeech& systemSpeech() {
    static EngineSpeech speech(qtEngine);
    return speech;
}

void EngineSpeech::speak(const QString& words, bool interrupt) {
    speak([words, given = false]() mutable { return std::exchange(given, true) ? QString() : words; }, interrupt);
}

void EngineSpeech::speak(SpeechSource source, bool interrupt) {
    if (interrupt) dropWaiting();
    sources.push_back(std::move(source));
    // An interrupting text takes the engine's place at once; silence only stops.
    if (interrupt) {
        if (!handNext()) engine->stop();
    } else if (!engine->isSpeaking()) {
        handNext();
    }
}

void EngineSpeech::stop() {
    dropWaiting();
    engine->stop();
}

void EngineSpeech::engineReady() {
    if (!engine->isSpeaking()) handNext();
}

void EngineSpeech::engineFailed(const QString& reason) {
    dropWaiting();
    if (std::exchange(failureSaid, true)) return;
    QString why = reason.trimmed();
    if (why.endsWith('.')) why.chop(1);
    MsgBox("Nothing can be heard: the speech engine can not speak (" + why + ").");
}

void EngineSpeech::setEngine(SpeechEngine& replacement) {
    dropWaiting();
    failureSaid = false;
    engine = &replacement;
}

void EngineSpeech::dropWaiting() {
    sources.clear();
    text.clear();
    next = 0;
}

void EngineSpeech::readOn() {
    while (next >= text.size() && !sources.empty()) {
        text = sources.front()();
        next = 0;
        if (text.isNull()) sources.pop_front();
    }
}

bool EngineSpeech::handNext() {
    for (readOn(); next < text.size(); readOn()) {
        const qsizetype end = speechPieceEnd(text, next);
        const QString piece = text.mid(next, end - next);
        next = end;
        if (!holdsWords(piece)) continue;
        readOn();
        // The engine may report back at once: nothing here is touched after it is called.
        engine->say(piece);
        return true;
    }
    return false;
}

void Speak(const QString& text, bool interrupt) { systemSpeech().speak(text, interrupt); }

void Speak(SpeechSource source, bool interrupt) { systemSpeech().speak(std::move(source), interrupt); }

void StopSpeaking() { systemSpeech().stop(); }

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
    systemSpeech().engineReady();
    return true;
}

void RecordingSpeech::finishAll() {
    while (finishPiece()) {
    }
}

void RecordingSpeech::fail(const QString& reason) {
    speaking = false;
    systemSpeech().engineFailed(reason);
}
