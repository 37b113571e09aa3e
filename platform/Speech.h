#pragma once
// Speech. Speak starts speaking and returns at once; with interrupt true it first stops whatever is
// spoken and drops what waits, otherwise its texts wait for those before them. Texts go to the
// engine in pieces of at most MaxSpeechPiece characters, the next when the engine is done with the
// last, and a source's texts are asked for one at a time as the pieces run out: the first words
// come at once and speech of any length holds little memory. When the engine cannot speak (no
// voice, no audio device: it fails before it begins a piece) what waits is dropped and one
// message says so, the first time. Tests install RecordingSpeech, an engine that records the
// pieces it is handed.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

// Yields the next text to speak each time it is called; a null string once there are no more.
using SpeechSource = std::function<QString()>;

void Speak(const QString& text, bool interrupt);  // blank text with interrupt only stops
void Speak(SpeechSource source, bool interrupt);
// Silences speech and drops what waits.
void StopSpeaking();

// The longest piece handed to the engine. A piece ends at the last sentence end that fits, else at
// the last word end, else at the last user-perceived character, by Unicode's rules; one without a
// letter or a digit is not handed.
constexpr qsizetype MaxSpeechPiece = 300;

// What speaking needs of an engine: Qt's text-to-speech in the program.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Starts speaking the text, in place of any text being spoken.
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
    virtual bool isSpeaking() const = 0;
};

// Speaking on an engine, which reports to engineReady each time it is done with a piece (spoken or
// stopped) and to engineFailed when it cannot speak.
class EngineSpeech {
public:
    explicit EngineSpeech(SpeechEngine& engine) : engine(&engine) {}
    void speak(const QString& words, bool interrupt);
    void speak(SpeechSource source, bool interrupt);
    void stop();
    void engineReady();
    // Drops what waits; the first failure of an engine is said in a message.
    void engineFailed(const QString& reason);
    // True while a text waits for its pieces to be handed.
    bool hasWaiting() const { return next < text.size(); }
    // Speaks on `engine` from now on, as a new one: nothing waits, no failure said yet.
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
    bool failureSaid = false;
};

// The speech the program uses: Qt's engine unless a test installed another.
EngineSpeech& systemSpeech();

// The test stand-in for the engine: records every piece handed, in order, and speaks each until
// finishPiece. Installs itself as the system's engine while it lives.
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
