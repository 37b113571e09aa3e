#include "platform/QtSpeechEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QList>
#include <QTextBoundaryFinder>
#include <QTextToSpeech>
#include <QThread>
#include <QTimer>
#include <QVersionNumber>
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <future>
#include <libspeechd.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// The limits of the waits on the engine, after which it counts as done with what it was asked.
constexpr int beginLimitMs = 3000, beginLimitPerCharacterMs = 20;  // until a piece sounds
constexpr int endLimitMs = 3000, endLimitPerCharacterMs = 150;     // until a piece that sounds ends
constexpr int stopLimitMs = 2000;                                  // until a stop is reported
constexpr int finishLimitMs = 5000;                                // until the engine's thread ends

constexpr int serviceAnswerLimitMs = 2000;  // until a speech service answers its first question

// Whether a speech service answers where Qt's engine would connect to it, without starting one.
// libspeechd waits without a limit for a service that takes the connection and never answers (a
// hung speech-dispatcher), as Qt's engine would then: the question is asked on a thread left to
// it, which ends when the service answers or goes.
bool speechServiceAnswers() {
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    std::thread([answer] {
        char* error = nullptr;
        SPDConnection* connection = spd_open2("yarrowen", "probe", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
        std::free(error);
        if (connection) spd_close(connection);
        answer->set_value(connection != nullptr);
    }).detach();
    return answered.wait_for(std::chrono::milliseconds(serviceAnswerLimitMs)) == std::future_status::ready && answered.get();
}

// Whether a unix socket at `path` takes a connection: a server listens there.
bool socketAnswers(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<size_t>(name.size()) >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (client < 0) return false;
    const bool answers = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    close(client);
    return answers;
}

// Whether the sound an engine makes can play anywhere: the system has a device that plays, or a
// sound server answers where its clients connect (PulseAudio's, or PipeWire's for its clients).
// Neither the engines nor the speech service say when their sound goes nowhere: Qt's engine for the
// speech service reports that it speaks, and never that it is done.
bool somewhereToPlay() {
    if (!QDir("/dev/snd").entryList({"pcmC*p"}, QDir::AllEntries | QDir::System).isEmpty()) return true;
    QStringList servers;
    if (const QString named = qEnvironmentVariable("PULSE_SERVER"); !named.isEmpty()) {
        servers = named.split(' ', Qt::SkipEmptyParts);
    } else {
        if (const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR"); !run.isEmpty()) servers << run + "/pulse/native";
        servers << QString("/run/user/%1/pulse/native").arg(getuid()) << "/var/run/pulse/native";
    }
    for (QString server : servers) {
        if (server.startsWith('{')) server = server.mid(server.indexOf('}') + 1);  // {machine}address
        if (server.startsWith("unix:")) server = server.mid(5);
        // A server over the network is taken as it is named.
        if (!server.startsWith('/') || socketAnswers(server)) return true;
    }
    return false;
}

bool isQt64Flite(const QTextToSpeech& engine) {
    const QVersionNumber qt = QLibraryInfo::version();
    return engine.engine() == "flite" && qt.majorVersion() == 6 && qt.minorVersion() == 4;
}

}  // namespace

QString desktopSpeechEngine() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.contains("speechd") && speechServiceAnswers()) return "speechd";
    if (engines.contains("flite")) return "flite";
    return QString();
}

// Drives Qt's engine on the engine's thread. Qt 6.4's flite engine needs more than the others:
//  - Its thread makes a text's sound for a while after the engine reports that it speaks, and its
//    audio sink runs that thread's pending events inside its own destructor, which it calls at a
//    stop and when the sound fails: a call that reaches the thread while it makes a sound (a stop
//    deletes the sink again, a text enters the synthesiser again) ends the program
//    (Talk.SwitchedAtAnyPaceItEndsAsLastChosen). The engine does not report when its thread has
//    made a text; it makes one in a small part of its time to sound, faster than makingTime says,
//    so nothing is handed to it before that time, nor between its report of a failed sound and the
//    Ready that follows it. It is handed a piece a sentence at a time, so that time stays short.
//  - About one text in four it drops the sound of (the last chunk flite gives is empty, which it
//    takes for a failed write, "Audio streaming error."); such a text is said again at a rate a
//    little different, which makes its sound another length (Talk.TalkOffIsHeard).
class QtSpeechEngine::Driver : public QObject {
public:
    Driver(const QString& engineName, QtSpeechEngine* facade, QObject* receiver)
        : engineName(engineName), facade(facade), receiver(receiver) {
        // Children, so that they move with this object to the engine's thread.
        for (QTimer* timer : {&limit, &makingTime}) {
            timer->setParent(this);
            timer->setSingleShot(true);
        }
        connect(&limit, &QTimer::timeout, this, [this] { limitPassed(); });
        connect(&makingTime, &QTimer::timeout, this, [this] { madeTimeUp(); });
    }

    void say(quint64 id, const QString& text) {
        wish = id;
        answered = false;
        wanted = text;
        cut = phase == Phase::Saying;
        applySoon();
    }

    void stop(quint64 id) {
        wish = id;
        answered = false;
        wanted.reset();
        rest.clear();
        cut = phase == Phase::Saying;
        applySoon();
    }

    // Stops what sounds, then deletes the engine and ends the thread; an engine that is not free
    // within the limit is left as it is.
    void finish() {
        finishing = true;
        wanted.reset();
        rest.clear();
        cut = phase == Phase::Saying;
        QTimer::singleShot(finishLimitMs - 1000, this, [this] { endThread(false); });
        applySoon();
    }

private:
    enum class Phase {
        Free,
        Saying,    // a text was handed; it has not ended
        Stopping,  // a stop was handed; it has not been reported
    };

    // What is asked is applied once the calls waiting are all taken: the last wish wins.
    void applySoon() {
        if (std::exchange(applyPosted, true)) return;
        QMetaObject::invokeMethod(this, [this] { apply(); }, Qt::QueuedConnection);
    }

    void apply() {
        applyPosted = false;
        if (finishing && !engine) return endThread(true);
        if (!engine) makeEngine();
        if (phase == Phase::Stopping) return;
        if (phase == Phase::Saying) {
            // An engine reports nothing of a stop before the text sounds; flite must have made it.
            if (cut && begun && !making) {
                phase = Phase::Stopping;
                limit.start(stopLimitMs);
                engine->stop();
            }
            return;
        }
        cut = false;
        if (finishing) return endThread(true);
        if (wanted) {
            rest = partsOf(*std::exchange(wanted, std::nullopt));
            retries = 0;
        }
        if (rest.isEmpty()) return answer();
        if (engineName.isNull() && !somewhereToPlay()) return fail("there is no sound device and no sound server to play it");
        if (broken) return fail(engine->errorString());
        const QString part = rest.takeFirst();
        if (part != current || !unheard) retries = 0;
        current = part;
        phase = Phase::Saying;
        begun = unheard = false;
        making = qt64Flite;
        said.start();
        limit.start(beginLimitMs + beginLimitPerCharacterMs * static_cast<int>(current.size()));
        constexpr double retryRates[] = {0, 0.02, -0.02, 0.04};
        engine->setRate(retryRates[retries]);
        engine->say(current);
        engine->setRate(0);
    }

    // The texts a piece is handed as: for flite its sentences, each holding a letter or a digit.
    QStringList partsOf(const QString& piece) const {
        if (!qt64Flite) return {piece};
        QStringList parts;
        QTextBoundaryFinder sentences(QTextBoundaryFinder::Sentence, piece);
        for (qsizetype start = 0, end = sentences.toNextBoundary(); end > start; start = end, end = sentences.toNextBoundary()) {
            const QString part = piece.mid(start, end - start);
            if (holdsWords(part)) parts << part;
        }
        return parts;
    }

    void makeEngine() {
        const bool desktops = engineName.isNull();
        engine = new QTextToSpeech(desktops ? desktopSpeechEngine() : engineName, this);
        // A speech service with no voice of its own reports an error at once.
        if (desktops && engine->engine() == "speechd" && engine->state() == QTextToSpeech::Error &&
            QTextToSpeech::availableEngines().contains("flite")) {
            delete engine;
            engine = new QTextToSpeech("flite", this);
        }
        qt64Flite = isQt64Flite(*engine);
        broken = engine->state() == QTextToSpeech::Error;
        connect(engine, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) { stateChanged(state); });
        // Each failed text sends an error, though the state may already be Error and stay so.
        connect(engine, &QTextToSpeech::errorOccurred, this,
                [this](QTextToSpeech::ErrorReason, const QString& text) { errorOccurred(text); });
        QMetaObject::invokeMethod(receiver, [facade = facade, made = engine] { facade->engineMade = made; },
                                  Qt::QueuedConnection);
    }

    void stateChanged(QTextToSpeech::State state) {
        reported = state;
        if (state == QTextToSpeech::Speaking) {
            if (phase == Phase::Saying && !begun) began();
            return;
        }
        if (state != QTextToSpeech::Ready && state != QTextToSpeech::Error) return;
        // Flite reports a failure of its sound before it deletes its sink, and Ready after.
        if (state == QTextToSpeech::Error && qt64Flite) {
            if (phase == Phase::Saying && begun) soundFailed();
            return;
        }
        // A text flite ends while it may still make its sound ends once that time is up.
        if (phase == Phase::Stopping || (phase == Phase::Saying && begun && (!making || unheard))) textEnded();
    }

    void began() {
        begun = true;
        limit.start(endLimitMs + endLimitPerCharacterMs * static_cast<int>(current.size()));
        if (making) {
            // Flite's thread makes a sentence in under 3.3 ms a character and 2.5 times the time
            // its sound took to begin, here under load; the margin is about twice that.
            const qint64 madeMs = std::max<qint64>(250 + 6 * current.size(), said.elapsed() * 5);
            makingTime.start(static_cast<int>(std::max<qint64>(0, madeMs - said.elapsed())));
        }
        apply();
    }

    void madeTimeUp() {
        making = false;
        if (phase == Phase::Saying && reported == QTextToSpeech::Ready) return textEnded();
        apply();
    }

    void errorOccurred(const QString& text) {
        if (phase != Phase::Saying) return;
        if (!begun) return fail(text);  // before a text sounds, the engine can not speak
        soundFailed();
    }

    // The sound of the text failed after it began. Flite tells of it before it deletes its sink:
    // nothing goes to it until the Ready that follows, which ends the text.
    void soundFailed() {
        unheard = true;
        makingTime.stop();
        if (qt64Flite) making = true;
    }

    void limitPassed() {
        if (phase != Phase::Free) textEnded();
    }

    void textEnded() {
        phase = Phase::Free;
        limit.stop();
        makingTime.stop();
        begun = making = false;
        if (cut || wanted || finishing) {
            rest.clear();
        } else if (qt64Flite && unheard && retries + 1 < 4) {
            ++retries;
            rest.prepend(current);  // said again, a little faster or slower
        }
        apply();
    }

    // Tells the facade that the engine is done with the last wish.
    void answer() {
        if (std::exchange(answered, true)) return;
        QMetaObject::invokeMethod(receiver, [facade = facade, id = wish] { facade->answer(id); }, Qt::QueuedConnection);
    }

    // Drops what is wished: the engine can not speak.
    void fail(const QString& reason) {
        phase = Phase::Free;
        limit.stop();
        makingTime.stop();
        begun = making = cut = false;
        wanted.reset();
        rest.clear();
        answered = true;
        QMetaObject::invokeMethod(receiver, [facade = facade, id = wish, reason] { facade->fail(id, reason); },
                                  Qt::QueuedConnection);
        if (finishing) endThread(true);
    }

    void endThread(bool engineFree) {
        if (std::exchange(ended, true)) return;
        // An engine still busy is not deleted, nor with this object: only the program's end takes it.
        if (engine && !engineFree) engine->setParent(nullptr);
        else delete engine;
        engine = nullptr;
        thread()->quit();
    }

    const QString engineName;
    QtSpeechEngine* const facade;
    QObject* const receiver;  // on the facade's thread: the answers run there
    QTextToSpeech* engine = nullptr;
    bool qt64Flite = false;  // Qt 6.4's flite engine (above)
    bool broken = false;     // the engine could not be made: every text fails with its reason

    std::optional<QString> wanted;  // the piece to speak next
    quint64 wish = 0;               // the facade's number of the last call
    bool answered = true;           // the facade was told that the last wish is done
    bool cut = false;               // the text handed is to be silenced

    Phase phase = Phase::Free;
    QTextToSpeech::State reported = QTextToSpeech::Ready;  // the engine's last report
    QStringList rest;            // the texts of the piece still to hand
    QString current;             // the text handed last
    int retries = 0;             // how often it was said again
    bool begun = false;          // the text handed sounds
    bool making = false;         // flite's thread may still make its sound
    bool unheard = false;        // its sound failed after it began
    QElapsedTimer said;          // since the text was handed
    QTimer limit;                // the current wait's limit
    QTimer makingTime;           // until flite has made the text that sounds
    bool applyPosted = false;
    bool finishing = false;
    bool ended = false;
};

struct QtSpeechEngine::Host {
    QThread thread;
    QObject receiver;  // on the facade's thread, for the driver's answers
    Driver* driver = nullptr;  // on the thread; deleted there as it ends
};

namespace {
// The engines whose threads run: each ends as the application ends, while it still exists.
QList<QtSpeechEngine*> running;
void finishRunning() {
    for (QtSpeechEngine* engine : QList<QtSpeechEngine*>(running)) engine->finish();
}
}  // namespace

QtSpeechEngine::QtSpeechEngine(const QString& engine) : engineName(engine) {}

QtSpeechEngine::~QtSpeechEngine() { finish(); }

void QtSpeechEngine::say(const QString& text) { ask(++asked, text, true); }

void QtSpeechEngine::stop() { ask(++asked, QString(), false); }

void QtSpeechEngine::ask(quint64 id, const QString& text, bool saying) {
    if (!host) {
        // Without an application object there is no engine, and nothing is spoken; before anything
        // was, there is nothing to silence.
        if (!QCoreApplication::instance() || !saying) {
            answered = asked;
            return;
        }
        host = std::make_unique<Host>();
        host->driver = new Driver(engineName, this, &host->receiver);
        host->driver->moveToThread(&host->thread);
        QObject::connect(&host->thread, &QThread::finished, host->driver, &QObject::deleteLater);
        host->thread.setObjectName("speech");
        host->thread.start();
        if (running.isEmpty()) qAddPostRoutine(finishRunning);
        running << this;
    }
    QMetaObject::invokeMethod(
        host->driver, [driver = host->driver, id, text, saying] { saying ? driver->say(id, text) : driver->stop(id); },
        Qt::QueuedConnection);
}

void QtSpeechEngine::answer(quint64 id) {
    answered = std::max(answered, id);
    if (answered == asked) reportReady();
}

void QtSpeechEngine::fail(quint64 id, const QString& reason) {
    answered = std::max(answered, id);
    reportFailure(reason);
}

void QtSpeechEngine::finish() {
    if (!host) return;
    running.removeAll(this);
    std::unique_ptr<Host> ending = std::move(host);
    QMetaObject::invokeMethod(ending->driver, [driver = ending->driver] { driver->finish(); }, Qt::QueuedConnection);
    engineMade = nullptr;
    answered = asked;
    // A thread that does not end is left running, with what it holds, as the program ends.
    if (!ending->thread.wait(QDeadlineTimer(finishLimitMs))) ending.release();
}
