// Talk with Qt's own engines on a private sound server of the tests' own (a null sink, whose
// monitor records what plays): flite, or, with YARROWEN_TEST_SPEECH_SERVICE set, the desktop's
// speech service (a private speech-dispatcher speaking through espeak-ng to that sound server).
// Switched at any pace it never ends the program and ends as last chosen, and Talk off is heard;
// with no sound server and no device, Talk says once that nothing can be heard.
// An engine of the tests' own that never says it is done leaves Talk free after the limits.
#include "ShellSupport.h"

#include "app/MenuBar1.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "platform/Menus.h"
#include "platform/QtSpeechEngine.h"
#include "platform/Speech.h"
#include "support/ScopedEnvironment.h"
#include "support/TerminalWatch.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QLibrary>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextToSpeech>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <libspeechd.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// libspeechd reads the speech service's list of voices by strstr over the rest of the list, which
// the sanitizer's check of each call reads whole: espeak-ng's thousands of voices then take minutes
// to list.
extern "C" const char* __asan_default_options() { return "intercept_strstr=0"; }
#endif

namespace {

constexpr const char* sinkName = "yarrowen_test";

// A program the tests start ends with them, also when they are cut off.
void endWithTheTests(QProcess& process) {
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Whether this run speaks through the desktop's speech service rather than Qt's own flite.
bool throughSpeechService() { return !qEnvironmentVariableIsEmpty("YARROWEN_TEST_SPEECH_SERVICE"); }

// A server the tests start, in a folder of their own, with HOME and XDG_RUNTIME_DIR there.
class PrivateServer {
public:
    PrivateServer() {
        QDir().mkpath(runFolder());
        QFile::setPermissions(runFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder.path());
        environment.insert("XDG_RUNTIME_DIR", runFolder());
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::MergedChannels);
        endWithTheTests(server);
    }
    ~PrivateServer() {
        server.terminate();
        server.waitForFinished(10000);
    }
    bool ready = false;
    QString why;

protected:
    QString runFolder() const { return folder.filePath("run"); }
    QTemporaryDir folder;
    QProcess server;
};

// A PulseAudio server of the tests' own with one null sink, the process's sound server while it runs.
class SoundServer : public PrivateServer {
public:
    SoundServer() {
        const QString socket = folder.filePath("native");
        QProcessEnvironment environment = server.processEnvironment();
        environment.remove("PULSE_SERVER");
        server.setProcessEnvironment(environment);
        server.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr", "--log-level=info",
                                    "-L", QString("module-null-sink sink_name=") + sinkName,
                                    "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket});
        // It says when it is ready to serve.
        QByteArray said;
        ready = server.waitForStarted(10000) && eventsUntil([&] {
                    said += server.readAll();
                    return said.contains("Daemon startup complete") || server.state() == QProcess::NotRunning;
                }, 30) && said.contains("Daemon startup complete");
        if (ready) qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        else why = said.isEmpty() ? server.errorString() : QString::fromLocal8Bit(said.right(400));
    }
};

// A speech-dispatcher of the tests' own with a configuration of its own, speaking through espeak-ng
// to the process's sound server; the process's speech service while it runs.
class SpeechService : public PrivateServer {
public:
    SpeechService() {
        const QString config = folder.filePath("config"), socket = runFolder() + "/speechd.sock";
        QDir().mkpath(config + "/modules");
        QFile::copy("/etc/speech-dispatcher/modules/espeak-ng.conf", config + "/modules/espeak-ng.conf");
        QFile settings(config + "/speechd.conf");
        ready = settings.open(QIODevice::WriteOnly) &&
                settings.write("AudioOutputMethod \"pulse\"\n"
                               "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                               "DefaultModule espeak-ng\n"
                               "DefaultLanguage \"en\"\n") > 0;
        settings.close();
        server.start("speech-dispatcher", {"--run-single", "--config-dir", config, "--communication-method", "unix_socket",
                                           "--socket-path", socket, "--timeout", "0", "--log-level", "1",
                                           "--log-dir", folder.path()});
        // It serves once a client connects.
        const QByteArray address = ("unix_socket:" + socket).toUtf8();
        qputenv("SPEECHD_ADDRESS", address);
        auto answers = [] {
            char* error = nullptr;
            SPDConnection* connection = spd_open2("yarrowen-test", "probe", nullptr, SPD_MODE_SINGLE, nullptr, 0, &error);
            std::free(error);
            if (connection) spd_close(connection);
            return connection != nullptr;
        };
        // Its socket's folder tells when the socket is made.
        QFileSystemWatcher folderOfSocket({runFolder()});
        ready = ready && server.waitForStarted(10000) &&
                eventsUntil([&] { return (QFile::exists(socket) && answers()) || server.state() == QProcess::NotRunning; }, 30) &&
                answers();
        if (!ready) {
            qunsetenv("SPEECHD_ADDRESS");
            why = server.errorString() + " " + QString::fromLocal8Bit(server.readAll().right(400));
        }
    }
};

// What plays on the test's sink, as 16-bit samples at 16 kHz, from the moment it records.
class Recording {
public:
    Recording() {
        endWithTheTests(recorder);
        recorder.start("parec", {"-d", QString(sinkName) + ".monitor", "--raw", "--format=s16le", "--rate=16000",
                                 "--channels=1", "--latency-msec=20"});
        // The monitor sends silence while nothing plays: its first bytes tell that it records.
        started = recorder.waitForStarted(10000) && eventsUntil([&] { return read() > 0; }, 30);
    }
    ~Recording() {
        recorder.terminate();
        recorder.waitForFinished(10000);
    }
    // Samples louder than a whisper.
    int loudSamples() {
        read();
        int loud = 0;
        const auto* samples = reinterpret_cast<const qint16*>(data.constData());
        for (qsizetype i = 0; i < data.size() / 2; ++i) loud += std::abs(samples[i]) > 1000;
        return loud;
    }
    bool started = false;

private:
    qsizetype read() {
        data += recorder.readAllStandardOutput();
        return data.size();
    }
    QProcess recorder;
    QByteArray data;
};

// Descriptions of some sentences, so that each hexagram is a piece or two.
QString proseDescriptionsSql() {
    QString text;
    for (int i = 0; i < 12; ++i) text += QString("The superior man waits %1 days by the water. ").arg(i);
    return "UPDATE ENGLISH_DEFAULT SET DESCRIPTION = DESCRIPTION || '" + text + "';\n";
}

void talkKeys(displayWindow* display) { QTest::keyClick(display, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier); }

QtSpeechEngine& qtEngine() { return dynamic_cast<QtSpeechEngine&>(systemSpeech().currentEngine()); }

// What the engine in use has reported, once it is made: its state, how many reports and how many
// beginnings to speak. The engine lives on a thread of its own; its reports come through events.
class Reports {
public:
    // Waits for the engine that Talk makes: the speech service lists all its voices first.
    bool follow() {
        if (connection) return true;
        if (!eventsUntil([] { return qtEngine().textToSpeech() != nullptr; }, 180)) return false;
        connection = QObject::connect(qtEngine().textToSpeech(), &QTextToSpeech::stateChanged, &context,
                                      [this](QTextToSpeech::State reported) {
                                          state = reported;
                                          ++count;
                                          begun += reported == QTextToSpeech::Speaking;
                                      });
        return true;
    }
    ~Reports() { QObject::disconnect(connection); }
    QTextToSpeech::State state = QTextToSpeech::Ready;
    int count = 0, begun = 0;

private:
    QObject context;
    QMetaObject::Connection connection;
};

}  // namespace

class Talk : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sound = std::make_unique<SoundServer>();
        if (!sound->ready) return;
        if (throughSpeechService()) {
            service = std::make_unique<SpeechService>();
        } else {
            // A desktop's speech service is not asked: nothing answers there.
            qputenv("SPEECHD_ADDRESS", "unix_socket:" + QDir::temp().filePath("yarrowen-no-speech-service").toUtf8());
        }
    }
    static void TearDownTestSuite() {
        qEngineFinish();
        service.reset();
        sound.reset();
    }
    // The engine made for a server that ends with the suite ends first.
    static void qEngineFinish() { qtEngine().finish(); }

    void SetUp() override {
        // CI runs every test: there a server or an engine that is missing fails it.
        QString missing;
        if (!sound->ready) missing = "no sound server: " + sound->why;
        else if (throughSpeechService() && !QTextToSpeech::availableEngines().contains("speechd"))
            missing = "no engine of Qt's for the speech service (qt6-speech-speechd-plugin)";
        else if (throughSpeechService() && !service->ready) missing = "no speech service: " + service->why;
        if (!missing.isEmpty()) {
            if (qgetenv("CI") == "true") FAIL() << missing.toStdString();
            GTEST_SKIP() << missing.toStdString();
        }
        program = std::make_unique<StartedProgram>(validDatabaseSql() + proseDescriptionsSql());
        display = displayWindow::instance();
        StartedProgram::closeInputWindow();
        M_globals::isspeaking = false;
    }
    void TearDown() override {
        if (program) StopSpeaking();
        program.reset();
    }

    void talkKeys() { ::talkKeys(display); }
    // The engine Talk made: the desktop's speech service or Qt's flite, as this run asks.
    void expectTheEngineAsked() {
        ASSERT_NE(qtEngine().textToSpeech(), nullptr);
        EXPECT_EQ(qtEngine().textToSpeech()->engine(), throughSpeechService() ? "speechd" : "flite");
    }
    // True once the engine has spoken or dropped all it was given.
    bool idle() const {
        return !systemSpeech().currentEngine().isSpeaking() && !systemSpeech().hasWaiting() &&
               reports.state != QTextToSpeech::Speaking;
    }

    static std::unique_ptr<SoundServer> sound;
    static std::unique_ptr<SpeechService> service;
    std::unique_ptr<StartedProgram> program;
    displayWindow* display = nullptr;
    Reports reports;
};

std::unique_ptr<SoundServer> Talk::sound;
std::unique_ptr<SpeechService> Talk::service;

TEST_F(Talk, SwitchedAtAnyPaceItEndsAsLastChosen) {
    const int codes[] = {0, 1, 5, 6, 7, 12, 21, 42, 45, 56, 62, 63};
    for (int i = 0; i < 64; ++i) display->newhex(codes[i % 12], true);
    talkKeys();  // Talk on: the engine is made and speaks
    ASSERT_TRUE(reports.follow());
    expectTheEngineAsked();
    // From now on the engine speaks to a terminal of its own: it says nothing there.
    const TerminalWatch terminal;
    ASSERT_TRUE(eventsUntil([&] { return reports.state == QTextToSpeech::Speaking; }));
    // Paces set by events, not by times: the engine's reports fall at every moment of its work.
    struct Pace {
        const char* name;
        std::function<bool()> between;  // false: the engine did not report within its bound
    } paces[] = {
        {"back to back", [] { return true; }},
        {"each after the events it caused", [] { QCoreApplication::processEvents(); return true; }},
        {"at each report of the engine", [&] { const int seen = reports.count; return eventsUntil([&] { return reports.count > seen; }, 30); }},
        {"each time it begins to speak", [&] { const int seen = reports.begun; return eventsUntil([&] { return reports.begun > seen; }, 30); }},
    };
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        const bool wasOn = M_globals::isspeaking;
        for (int i = 0; i < 200; ++i) {
            talkKeys();
            ASSERT_TRUE(pace.between()) << "switch " << i << ": the engine stopped reporting";
        }
        EXPECT_EQ(M_globals::isspeaking, wasOn) << "200 switches end as they began";
        runEnablingPass(display);
        EXPECT_EQ(OptionsTalk()->Checked(), wasOn);
        // The last choice wins: Talk on speaks the chain and goes on; Talk off says its word and is done.
        if (wasOn) {
            const int seen = reports.begun;
            EXPECT_TRUE(eventsUntil([&] { return reports.begun > seen || reports.state == QTextToSpeech::Speaking; }));
            talkKeys();
        }
        ASSERT_TRUE(eventsUntil([&] { return idle(); })) << "the engine settles";
        EXPECT_FALSE(M_globals::isspeaking);
        talkKeys();  // on again, for the next pace
        ASSERT_TRUE(eventsUntil([&] { return reports.state == QTextToSpeech::Speaking; })) << "it still speaks";
    }
    EXPECT_EQ(program->dialogs.messages, QStringList()) << "nothing said of the engine";
    EXPECT_EQ(TerminalWatch::lines(), QStringList());
}

TEST_F(Talk, TalkOffIsHeard) {
    // On and off once, for the engine to be made: "Bye" is its first text.
    ChooseMenuItem(display, "OptionsTalk");
    ChooseMenuItem(display, "OptionsTalk");
    ASSERT_TRUE(reports.follow());
    expectTheEngineAsked();
    ASSERT_TRUE(eventsUntil([&] { return idle(); })) << "nothing plays before";
    ChooseMenuItem(display, "OptionsTalk");  // on, in an empty window: silence
    const TerminalWatch terminal;
    Recording recording;
    ASSERT_TRUE(recording.started);
    ChooseMenuItem(display, "OptionsTalk");  // off: "Bye"
    ASSERT_FALSE(M_globals::isspeaking);
    ASSERT_TRUE(eventsUntil([&] { return idle(); }));
    // What played reaches the monitor a little later.
    EXPECT_TRUE(eventsUntil([&] { return recording.loudSamples() > 1600; }, 10)) << recording.loudSamples() << " loud samples";
    EXPECT_EQ(program->dialogs.messages, QStringList());
    EXPECT_EQ(TerminalWatch::lines(), QStringList());
}

namespace {
// The stand-in engine's own record (its library is the one Qt loaded).
QStringList standInCalls() {
    static const auto calls = reinterpret_cast<QStringList (*)()>(QLibrary::resolve(STANDIN_ENGINE, "standInCalls"));
    return calls();
}
void standInBegins(bool begins) {
    static const auto set = reinterpret_cast<void (*)(bool)>(QLibrary::resolve(STANDIN_ENGINE, "standInBegins"));
    set(begins);
}
}  // namespace

// A speech service that takes the connection and never answers (a hung speech-dispatcher) is
// passed over for Qt's own engine, where the service's engine would wait for it for ever.
TEST(DesktopSpeechEngine, AServiceThatNeverAnswersIsPassedOver) {
    if (!QTextToSpeech::availableEngines().contains("flite")) GTEST_SKIP() << "Qt's flite engine is not installed";
    QTemporaryDir folder;
    const QByteArray path = folder.filePath("speechd.sock").toLocal8Bit();
    // Listens, and never reads nor answers what it takes.
    const int hung = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(hung, 0);
    const auto closeIt = qScopeGuard([hung] { close(hung); });
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(name.sun_path));
    std::memcpy(name.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(bind(hung, reinterpret_cast<const sockaddr*>(&name), sizeof(name)), 0);
    ASSERT_EQ(listen(hung, 4), 0);
    const ScopedEnvironment address("SPEECHD_ADDRESS", ("unix_socket:" + path).constData());
    EXPECT_EQ(desktopSpeechEngine(), "flite");
}

// Talk on an engine that never says it is done with a text or a stop, whether or not it says that
// it speaks: each wait has its limit, after which the next wish goes to the engine.
TEST(TalkOnAnEngineThatHangs, IsFreeAgainAfterTheLimits) {
    StartedProgram program(validDatabaseSql());
    displayWindow* display = displayWindow::instance();
    StartedProgram::closeInputWindow();
    display->newhex(21, true);
    M_globals::isspeaking = false;
    SpeechEngine& programs = systemSpeech().currentEngine();
    QtSpeechEngine standIn("yarrowen-standin");
    systemSpeech().setEngine(standIn);
    const auto restore = qScopeGuard([&] { systemSpeech().setEngine(programs); });
    struct Case {
        const char* what;
        bool begins;
    } cases[] = {{"it says that it speaks each text", true}, {"it never says that it speaks", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standInBegins(c.begins);
        M_globals::isspeaking = false;
        talkKeys(display);  // on: the hexagram
        ASSERT_TRUE(eventsUntil([] { return standInCalls().size() == 1; }, 10));
        const QString hexagram = standInCalls()[0];
        EXPECT_TRUE(hexagram.startsWith("say ")) << hexagram.toStdString();
        // Off: "Bye" goes once the engine counts as done: stopped, or never begun.
        talkKeys(display);
        const QStringList off = c.begins ? QStringList{hexagram, "stop", "say Bye"} : QStringList{hexagram, "say Bye"};
        EXPECT_TRUE(eventsUntil([&] { return standInCalls().size() >= off.size(); }, 30));
        EXPECT_EQ(standInCalls(), off);
        EXPECT_FALSE(M_globals::isspeaking);
        // On again: the hexagram is spoken again.
        talkKeys(display);
        const QStringList on = off + (c.begins ? QStringList{"stop", hexagram} : QStringList{hexagram});
        EXPECT_TRUE(eventsUntil([&] { return standInCalls().size() >= on.size(); }, 30));
        EXPECT_EQ(standInCalls(), on);
        EXPECT_TRUE(M_globals::isspeaking);
        StopSpeaking();
        EXPECT_TRUE(eventsUntil([&] { return !standIn.isSpeaking(); }, 30)) << "silence is done after its limit";
    }
    EXPECT_EQ(program.dialogs.messages, QStringList());
}

// With no sound device and no sound server, Talk says once that nothing can be heard, whether the
// desktop's engine is the speech service (which says that it speaks, and never that it is done) or
// Qt's own flite; Talk stays on.
TEST(TalkWithNothingToPlayOn, SaysOnceThatNothingCanBeHeard) {
    if (!QDir("/dev/snd").entryList({"pcmC*p"}, QDir::AllEntries | QDir::System).isEmpty())
        GTEST_SKIP() << "this computer has a sound device";
    QTemporaryDir nowhere;
    const ScopedEnvironment noServer("PULSE_SERVER", ("unix:" + nowhere.filePath("no-sound-server")).toUtf8().constData());
    struct Case {
        const char* what;
        bool service;  // a speech service of the test's own answers
    } cases[] = {{"through the speech service", true}, {"through Qt's own engine", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnvironment noService("SPEECHD_ADDRESS",
                                          ("unix_socket:" + nowhere.filePath("no-speech-service")).toUtf8().constData());
        std::unique_ptr<SpeechService> service;
        if (c.service) {
            if (!QTextToSpeech::availableEngines().contains("speechd")) GTEST_SKIP() << "no engine of Qt's for the speech service";
            service = std::make_unique<SpeechService>();
            ASSERT_TRUE(service->ready) << service->why.toStdString();
        }
        StartedProgram program(validDatabaseSql() + proseDescriptionsSql());
        displayWindow* display = displayWindow::instance();
        StartedProgram::closeInputWindow();
        display->newhex(21, true);
        display->newhex(42, true);
        M_globals::isspeaking = false;
        SpeechEngine& programs = systemSpeech().currentEngine();
        QtSpeechEngine desktops;
        systemSpeech().setEngine(desktops);
        const auto restore = qScopeGuard([&] {
            systemSpeech().setEngine(programs);
            desktops.finish();
        });
        talkKeys(display);  // on: the chain
        ASSERT_TRUE(eventsUntil([&] { return !program.dialogs.messages.isEmpty(); }, 180));
        ASSERT_TRUE(eventsUntil([&] { return !desktops.isSpeaking(); }));
        EXPECT_EQ(program.dialogs.messages.size(), 1);
        EXPECT_TRUE(program.dialogs.messages[0].startsWith("Nothing can be heard: "))
            << program.dialogs.messages[0].toStdString();
        // Off ("Bye") and on again: silent, and nothing more said of it.
        talkKeys(display);
        ASSERT_TRUE(eventsUntil([&] { return !desktops.isSpeaking(); }));
        talkKeys(display);
        ASSERT_TRUE(eventsUntil([&] { return !desktops.isSpeaking(); }));
        EXPECT_EQ(program.dialogs.messages.size(), 1) << program.dialogs.messages.join(" | ").toStdString();
        EXPECT_TRUE(M_globals::isspeaking);
    }
}
