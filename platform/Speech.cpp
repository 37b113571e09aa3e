#include "platform/Speech.h"

#include "platform/QtSpeechEngine.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <utility>

namespace {

// The end of the piece of `text` that starts at `from`: the last sentence end that fits, else the
// last place a line may break (after a word and its blanks), else the last user-perceived character
// that fits; by Unicode's rules, through Qt. The rules look a little past the bound, never over
// the whole text, so that cutting a long text stays linear in it.
qsizetype speechPieceEnd(const QString& text, qsizetype from) {
    if (text.size() - from <= MaxSpeechPiece) return text.size();
    constexpr qsizetype lookahead = 64;
    const qsizetype window = std::min(text.size() - from, MaxSpeechPiece + lookahead);
    unsigned char attributes[MaxSpeechPiece + lookahead + 1];  // the finder's working memory, one byte a character
    for (const auto type : {QTextBoundaryFinder::Sentence, QTextBoundaryFinder::Line, QTextBoundaryFinder::Grapheme}) {
        QTextBoundaryFinder finder(type, text.constData() + from, window, attributes, sizeof attributes);
        finder.setPosition(MaxSpeechPiece);
        const qsizetype end = finder.isAtBoundary() ? MaxSpeechPiece : finder.toPreviousBoundary();
        if (end > 0) return from + end;
    }
    // One character of more than a piece (a letter with hundreds of marks) is cut, never inside a
    // surrogate pair.
    const qsizetype bound = from + MaxSpeechPiece;
    return text[bound - 1].isHighSurrogate() ? bound - 1 : bound;
}

}  // namespace

bool holdsWords(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [](uint c) { return QChar::isLetterOrNumber(c); });
}

void SpeechEngine::reportReady() {
    // A speech that moved to another engine hears nothing more of this one.
    if (speech && &speech->currentEngine() == this) speech->engineReady();
}

void SpeechEngine::reportFailure(const QString& reason) {
    if (speech && &speech->currentEngine() == this) speech->engineFailed(reason);
}

EngineSpeech::EngineSpeech(SpeechEngine& engine) : engine(&engine) { engine.speech = this; }

EngineSpeech& systemSpeech() {
    static QtSpeechEngine qtEngine;
    static EngineSpeech speech(qtEngine);
    return speech;
}

void EngineSpeech::speak(const QString& words, bool interrupt, SpeechFailed receiver) {
    speak([words, given = false]() mutable { return std::exchange(given, true) ? QString() : words; }, interrupt,
          std::move(receiver));
}

void EngineSpeech::speak(SpeechSource source, bool interrupt, SpeechFailed receiver) {
    failed = std::move(receiver);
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
    if (std::exchange(failureSaid, true) || !failed) return;
    QString why = reason.trimmed();
    if (why.endsWith('.')) why.chop(1);
    failed(Failure{"Nothing can be heard", "the speech engine can not speak (" + why + ")."});
}

void EngineSpeech::setEngine(SpeechEngine& replacement) {
    dropWaiting();
    failureSaid = false;
    engine = &replacement;
    replacement.speech = this;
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

void Speak(const QString& text, bool interrupt, SpeechFailed failed) {
    systemSpeech().speak(text, interrupt, std::move(failed));
}

void Speak(SpeechSource source, bool interrupt, SpeechFailed failed) {
    systemSpeech().speak(std::move(source), interrupt, std::move(failed));
}

void StopSpeaking() { systemSpeech().stop(); }
