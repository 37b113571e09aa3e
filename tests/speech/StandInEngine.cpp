// A speech engine of the tests' own for Qt's text-to-speech, "yarrowen-standin", that never says it
// is done: it notes each call, and reports that it speaks each text (or, told so, nothing at all),
// never that it is ready, not even after a stop: an engine that hangs.
#include <QMutex>
#include <QStringList>
#include <QTextToSpeechEngine>
#include <QTextToSpeechPlugin>
#include <QTimer>
#include <QVoice>

namespace {
QMutex noted;
QStringList calls;   // under `noted`
bool begins = true;  // under `noted`: whether it reports that it speaks a text
}  // namespace

// What the engines made have been asked, in order ("say <text>", "stop").
extern "C" Q_DECL_EXPORT QStringList standInCalls() {
    const QMutexLocker lock(&noted);
    return calls;
}

// Whether the engines report that they speak each text from now on; forgets the calls noted.
extern "C" Q_DECL_EXPORT void standInBegins(bool reports) {
    const QMutexLocker lock(&noted);
    begins = reports;
    calls.clear();
}

class StandInEngine : public QTextToSpeechEngine {
public:
    explicit StandInEngine(QObject* parent) : QTextToSpeechEngine(parent) {}

    QList<QLocale> availableLocales() const override { return {QLocale(QLocale::English)}; }
    QList<QVoice> availableVoices() const override { return {}; }
    void say(const QString& text) override {
        const QMutexLocker lock(&noted);
        calls << "say " + text;
        // It reports as Qt's engines do, once the caller has returned.
        if (begins) QTimer::singleShot(0, this, [this] { setState(QTextToSpeech::Speaking); });
    }
    // It stops, and says nothing of it.
    void stop(QTextToSpeech::BoundaryHint) override {
        const QMutexLocker lock(&noted);
        calls << "stop";
        current = QTextToSpeech::Ready;
    }
    void pause(QTextToSpeech::BoundaryHint) override {}
    void resume() override {}
    double rate() const override { return speed; }
    bool setRate(double rate) override { speed = rate; return true; }
    double pitch() const override { return 0; }
    bool setPitch(double) override { return false; }
    QLocale locale() const override { return QLocale(QLocale::English); }
    bool setLocale(const QLocale&) override { return false; }
    double volume() const override { return 1; }
    bool setVolume(double) override { return false; }
    QVoice voice() const override { return QVoice(); }
    bool setVoice(const QVoice&) override { return false; }
    QTextToSpeech::State state() const override { return current; }
    QTextToSpeech::ErrorReason errorReason() const override { return QTextToSpeech::ErrorReason::NoError; }
    QString errorString() const override { return QString(); }

private:
    void setState(QTextToSpeech::State state) {
        if (state == current) return;
        current = state;
        emit stateChanged(state);
    }
    QTextToSpeech::State current = QTextToSpeech::Ready;
    double speed = 0;
};

class StandInPlugin : public QObject, public QTextToSpeechPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.qt.speech.tts.plugin/6.0" FILE "standin.json")
    Q_INTERFACES(QTextToSpeechPlugin)

public:
    QTextToSpeechEngine* createTextToSpeechEngine(const QVariantMap&, QObject* parent, QString*) const override {
        return new StandInEngine(parent);
    }
};

#include "StandInEngine.moc"
