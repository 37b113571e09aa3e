// Talk with Qt's own engine on a private sound server of the tests' own (a null sink, whose monitor
// records what plays): switched at any pace it never ends the program and ends as last chosen, and
// Talk off is heard.
#include "ShellSupport.h"

#include "app/MenuBar1.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "platform/Menus.h"
#include "platform/Speech.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <csignal>
#include <sys/prctl.h>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextToSpeech>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr const char* sinkName = "yarrowen_test";

// Runs the event loop until `done` holds; false when it does not within `seconds`.
bool eventsUntil(const std::function<bool()>& done, int seconds = 60) {
    QDeadlineTimer deadline(seconds * 1000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return done();
}

// A program the tests start ends with them, also when they are cut off.
void endWithTheTests(QProcess& process) {
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// A PulseAudio server of the tests' own with one null sink, the process's sound server while it runs.
class SoundServer {
public:
    SoundServer() {
        const QString run = folder.filePath("run");
        QDir().mkpath(run);
        QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        socket = folder.filePath("native");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder.path());
        environment.insert("XDG_RUNTIME_DIR", run);
        environment.remove("PULSE_SERVER");
        server.setProcessEnvironment(environment);
        server.setProcessChannelMode(QProcess::MergedChannels);
        endWithTheTests(server);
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
    ~SoundServer() {
        server.terminate();
        server.waitForFinished(10000);
    }
    bool ready = false;
    QString why;

private:
    QTemporaryDir folder;
    QString socket;
    QProcess server;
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

}  // namespace

class Talk : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<SoundServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        // CI runs every test: there a server that does not start fails it.
        if (!server->ready) {
            if (qgetenv("CI") == "true") FAIL() << "no sound server: " << server->why.toStdString();
            GTEST_SKIP() << "no sound server: " << server->why.toStdString();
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

    void talkKeys() { QTest::keyClick(display, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier); }
    static QTextToSpeech* engine() { return QCoreApplication::instance()->findChild<QTextToSpeech*>(); }
    // True once the engine has spoken or dropped all it was given.
    static bool idle() {
        return !systemSpeech().currentEngine().isSpeaking() && !systemSpeech().hasWaiting() && engine() &&
               engine()->state() != QTextToSpeech::Speaking;
    }

    static std::unique_ptr<SoundServer> server;
    std::unique_ptr<StartedProgram> program;
    displayWindow* display = nullptr;
};

std::unique_ptr<SoundServer> Talk::server;

TEST_F(Talk, SwitchedAtAnyPaceItEndsAsLastChosen) {
    const int codes[] = {0, 1, 5, 6, 7, 12, 21, 42, 45, 56, 62, 63};
    for (int i = 0; i < 64; ++i) display->newhex(codes[i % 12], true);
    talkKeys();  // Talk on: the engine is made and speaks
    ASSERT_TRUE(eventsUntil([] { return engine() && engine()->state() == QTextToSpeech::Speaking; }));
    int reports = 0, begun = 0;
    const QMetaObject::Connection counting =
        QObject::connect(engine(), &QTextToSpeech::stateChanged, engine(), [&](QTextToSpeech::State state) {
            ++reports;
            begun += state == QTextToSpeech::Speaking;
        });
    const auto stopCounting = qScopeGuard([&] { QObject::disconnect(counting); });
    // Paces set by events, not by times: the engine's reports fall at every moment of its work.
    struct Pace {
        const char* name;
        std::function<bool()> between;  // false: the engine did not report within its bound
    } paces[] = {
        {"back to back", [] { return true; }},
        {"each after the events it caused", [] { QCoreApplication::processEvents(); return true; }},
        {"at each report of the engine", [&] { const int seen = reports; return eventsUntil([&] { return reports > seen; }, 30); }},
        {"each time it begins to speak", [&] { const int seen = begun; return eventsUntil([&] { return begun > seen; }, 30); }},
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
            const int seen = begun;
            EXPECT_TRUE(eventsUntil([&] { return begun > seen || engine()->state() == QTextToSpeech::Speaking; }));
            talkKeys();
        }
        ASSERT_TRUE(eventsUntil(idle)) << "the engine settles";
        EXPECT_FALSE(M_globals::isspeaking);
        talkKeys();  // on again, for the next pace
        ASSERT_TRUE(eventsUntil([] { return engine()->state() == QTextToSpeech::Speaking; })) << "it still speaks";
    }
    EXPECT_EQ(program->dialogs.messages, QStringList()) << "nothing said of the engine";
}

TEST_F(Talk, TalkOffIsHeard) {
    if (engine()) {
        ASSERT_TRUE(eventsUntil(idle)) << "nothing plays before";
    }
    Recording recording;
    ASSERT_TRUE(recording.started);
    ChooseMenuItem(display, "OptionsTalk");  // on, in an empty window: silence
    ChooseMenuItem(display, "OptionsTalk");  // off: "Bye"
    ASSERT_FALSE(M_globals::isspeaking);
    ASSERT_TRUE(eventsUntil(idle));
    // What played reaches the monitor a little later.
    EXPECT_TRUE(eventsUntil([&] { return recording.loudSamples() > 1600; }, 10)) << recording.loudSamples() << " loud samples";
    EXPECT_EQ(program->dialogs.messages, QStringList());
}
