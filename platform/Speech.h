#pragma once
// Speech. Speak starts speaking and returns at once; with interrupt true it first stops whatever is
// spoken and drops what waits, otherwise its texts wait for those before them. Texts go to the
// engine in pieces of at most MaxSpeechPiece characters, the next when the engine is done with the
// last, and a source's texts are asked for one at a time as the pieces run out: the first words
// come at once and speech of any length holds little memory. When the engine cannot speak (no
// voice, no audio device: it fails before it begins a piece) what waits is dropped, and the first
// time the Failure goes to the receiver the speaking window gave.
#include "platform/Outcome.h"

#include <QString>
#include <deque>
#include <functional>

// Yields the next text to speak each time it is called; a null string once there are no more.
using SpeechSource = std::function<QString()>;
// Receives the failure of the engine in use, the first time it can not speak: the window shows it.
using SpeechFailed = std::function<void(const Failure&)>;

void Speak(const QString& text, bool interrupt, SpeechFailed failed);  // blank text with interrupt only stops
void Speak(SpeechSource source, bool interrupt, SpeechFailed failed);
// Silences speech and drops what waits.
void StopSpeaking();

// The longest piece handed to the engine. A piece ends at the last sentence end that fits, else at
// the last word end, else at the last user-perceived character, by Unicode's rules; one without a
// letter or a digit is not handed.
constexpr qsizetype MaxSpeechPiece = 300;

// True when the text holds something to say: a letter or a digit.
bool holdsWords(const QString& text);

class EngineSpeech;

// What speaking needs of an engine. The engine tells the speech that uses it each time it is done
// with a piece (spoken or stopped), and when it can not speak.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Starts speaking the text, in place of any text being spoken.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
    virtual bool isSpeaking() const = 0;

protected:
    void reportReady();
    void reportFailure(const QString& reason);

private:
    friend class EngineSpeech;
    EngineSpeech* speech = nullptr;  // the speech that uses this engine
};

// Speaking on an engine, which reports to engineReady each time it is done with a piece (spoken or
// stopped) and to engineFailed when it cannot speak.
class EngineSpeech {
public:
    explicit EngineSpeech(SpeechEngine& engine);
    void speak(const QString& words, bool interrupt, SpeechFailed failed);
    void speak(SpeechSource source, bool interrupt, SpeechFailed failed);
    void stop();
    void engineReady();
    // Drops what waits; the first failure of an engine goes to the receiver of the speech.
    void engineFailed(const QString& reason);
    // True while a text waits for its pieces to be handed.
    bool hasWaiting() const { return next < text.size(); }
    // Speaks on `engine` from now on, as a new one: nothing waits, no failure said yet. The tests
    // and the benchmark speak on engines of their own through it.
    void setEngine(SpeechEngine& engine);
    SpeechEngine& currentEngine() const { return *engine; }

private:
    // Hands the engine the next piece that holds something to say; false when none is left.
    bool handNext();
    void dropWaiting();
    // Reads on until a text has something left to cut or no source is left: so what waits is known.
    void readOn();
    SpeechEngine* engine;
    std::deque<SpeechSource> sources;  // the first is the one being read
    QString text;                      // the text being cut into pieces
    qsizetype next = 0;                // where its next piece starts
    SpeechFailed failed;               // the receiver of the speech asked for last
    bool failureSaid = false;
};

// The speech the program uses: Qt's engine (QtSpeechEngine) unless another was set.
EngineSpeech& systemSpeech();
