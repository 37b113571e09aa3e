#include "platform/Speech.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <QTextToSpeech>
#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Qt's engine, made at the first piece and owned by the application object; without an application
// object there is no engine and nothing is spoken.
//
// Qt 6.4's flite engine runs the calls that wait for its thread from inside its audio sink's
// destructor (the sink runs its thread's pending events there). It deletes its sink on a stop, and
// at the end of every text whose audio fills its last chunk exactly (about one in four: it takes
// the empty last chunk for a failed write, "Audio streaming error", and stops): a stop queued then
// deletes that sink a second time and a text queued then re-enters the synthesiser, and the program
// ends. So the engine has at most one call of ours at a time, and only when its thread is idle: a
// text is handed when the engine is Ready and its thread has finished the text before (it reports
// "processText() end" in its debug log, read here through Qt's logging), a stop only while it
// speaks a text it has finished making. What is asked meanwhile is kept, the last wish in place
// of the earlier ones, and applied when the engine reports (Talk.SwitchedAtAnyPaceItEndsAsLastChosen).
// A text whose audio so fails is not heard: it is said again at a rate a little different, which
// makes its audio another length (Talk.TalkOffIsHeard).
class QtSpeechEngine : public SpeechEngine {
public:
    void say(const QString& text) override {
        wanted = text;
        cut = spoken;
        apply();
    }
    void stop() override {
        wanted.reset();
        cut = spoken;
        // Without an engine nothing is spoken: a stop makes none (which loads its plug-in and voices).
        if (tts) apply();
    }
    bool isSpeaking() const override { return spoken || wanted.has_value(); }
    // The engine reports the texts it makes: each say keeps it busy until the report of its end.
    void synthesisBegan() { reportsSynthesis = true; }
    // The engine's thread has finished the text handed last.
    void synthesisEnded() {
        if (busy == Busy::Making) busy = Busy::No;
        apply();
    }

private:
    QTextToSpeech* engine();
    void apply();
    void stateChanged(QTextToSpeech::State state);
    void failed(QTextToSpeech::ErrorReason reason, const QString& text);
    QPointer<QTextToSpeech> tts;
    bool reportsSynthesis = false;    // the engine logs each text it makes (flite)
    std::optional<QString> wanted;    // the piece to hand next
    QString current;                  // the piece handed last
    int retries = 0;                  // how often it was said again
    bool spoken = false;              // a piece handed is not done with yet
    bool begun = false;               // the engine began playing it
    bool unheard = false;             // its audio failed after it began
    bool cut = false;                 // the piece spoken is to be silenced
    // A text is being made (from its say until the engine's thread has finished it), a stop is
    // on its way (until Ready), or the engine is free.
    enum class Busy { No, Making, Stopping } busy = Busy::No;
};

QtSpeechEngine qtEngine;

constexpr const char* fliteCategory = "qt.speech.tts.flite";
QMutex synthesisWatch;
QObject* synthesisReceiver = nullptr;  // the engine in use, under synthesisWatch
QtMessageHandler otherMessages = nullptr;
QLoggingCategory::CategoryFilter otherFilter = nullptr;

void enableFliteReports(QLoggingCategory* category) {
    if (otherFilter) otherFilter(category);
    if (qstrcmp(category->categoryName(), fliteCategory) == 0) category->setEnabled(QtDebugMsg, true);
}

// Runs on the engine's thread: its report that a text is made goes to the engine's owner; its other
// debug reports, enabled only for this, are not printed.
void readFliteReports(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg && context.category && qstrcmp(context.category, fliteCategory) == 0) {
        const bool began = message.startsWith("processText() begin"), ended = message.startsWith("processText() end");
        const QMutexLocker lock(&synthesisWatch);
        if (synthesisReceiver && (began || ended))
            QMetaObject::invokeMethod(synthesisReceiver, [ended] { ended ? qtEngine.synthesisEnded() : qtEngine.synthesisBegan(); },
                                      Qt::QueuedConnection);
        return;
    }
    if (otherMessages) otherMessages(type, context, message);
}

QTextToSpeech* QtSpeechEngine::engine() {
    if (!tts) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return nullptr;
        static const bool watching = [] {
            otherFilter = QLoggingCategory::installFilter(enableFliteReports);
            otherMessages = qInstallMessageHandler(readFliteReports);
            return true;
        }();
        Q_UNUSED(watching)
        // A new application's engine: nothing of the last one's is under way.
        spoken = begun = unheard = cut = reportsSynthesis = false;
        busy = Busy::No;
        tts = new QTextToSpeech(app);
        {
            const QMutexLocker lock(&synthesisWatch);
            synthesisReceiver = tts;
        }
        QObject::connect(tts, &QObject::destroyed, [] {
            const QMutexLocker lock(&synthesisWatch);
            synthesisReceiver = nullptr;
        });
        QObject::connect(tts, &QTextToSpeech::stateChanged, tts, [this](QTextToSpeech::State state) { stateChanged(state); });
        // Each failed text sends an error, though the state may already be Error and stay so.
        QObject::connect(tts, &QTextToSpeech::errorOccurred, tts,
                         [this](QTextToSpeech::ErrorReason reason, const QString& text) { failed(reason, text); });
    }
    return tts;
}

void QtSpeechEngine::apply() {
    QTextToSpeech* speaker = engine();
    if (!speaker || busy != Busy::No) return;
    const QTextToSpeech::State state = speaker->state();
    if (state == QTextToSpeech::Speaking || state == QTextToSpeech::Paused) {
        if (std::exchange(cut, false)) {
            busy = Busy::Stopping;
            speaker->stop();
        }
        return;
    }
    cut = false;
    if (!wanted) return;
    // An engine that could not be made (no plug-in, no voice) sends no signal for a text.
    if (state == QTextToSpeech::Error && speaker->errorReason() == QTextToSpeech::ErrorReason::Initialization) {
        wanted.reset();
        spoken = false;
        systemSpeech().engineFailed(speaker->errorString());
        return;
    }
    if (*wanted != current || !unheard) retries = 0;
    current = *std::exchange(wanted, std::nullopt);
    spoken = true;
    begun = unheard = false;
    busy = Busy::Making;
    // A text said again is said a little faster or slower, so that its audio has another length.
    constexpr double retryRates[] = {0, 0.02, -0.02, 0.04};
    speaker->setRate(retryRates[retries]);
    speaker->say(current);
    speaker->setRate(0);
}

void QtSpeechEngine::stateChanged(QTextToSpeech::State state) {
    if (state == QTextToSpeech::Speaking) {
        begun = begun || spoken;
    } else if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error) {
        if (busy == Busy::Stopping) {
            busy = Busy::No;
            spoken = false;
        } else if (state == QTextToSpeech::Ready && begun) {
            begun = false;
            if (unheard && !wanted && !cut && retries + 1 < 4) {
                ++retries;
                wanted = current;  // said again once the engine has finished with it
            } else if (!wanted) {
                spoken = false;
                systemSpeech().engineReady();
                return;
            }
        }
    }
    // An engine that does not report the texts it makes is free once it reports its state.
    if (!reportsSynthesis && busy == Busy::Making) busy = Busy::No;
    apply();
}

void QtSpeechEngine::failed(QTextToSpeech::ErrorReason reason, const QString& text) {
    // Its text made or not, the engine's thread is free after these.
    if (reason == QTextToSpeech::ErrorReason::Input || reason == QTextToSpeech::ErrorReason::Configuration) {
        if (busy == Busy::Making) busy = Busy::No;
    }
    // A piece whose audio fails after it began ends with the Ready that follows, and is said again.
    if (begun) {
        unheard = true;
        return;
    }
    // Before it began, the engine can not speak.
    if (!spoken || busy == Busy::Stopping) return;
    wanted.reset();
    spoken = cut = false;
    systemSpeech().engineFailed(text);
}

// True when the piece holds something to say: a letter or a digit.
bool holdsWords(const QString& piece) {
    const QList<uint> characters = piece.toUcs4();
    return std::any_of(characters.begin(), characters.end(), [](uint c) { return QChar::isLetterOrNumber(c); });
}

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
