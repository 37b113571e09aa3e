// yarrowen_bench [SECTION...]: runs the named sections, or all of them, offscreen, on copies of
// the shipped database file "i_virev_DB.shipped" beside the executable. yarrowen_bench --sections
// lists the sections; yarrowen_bench --cases SECTION lists the section's cases, one "case: NAME"
// line each, which ONLY=NAME runs alone (none: the section runs whole). scripts/benchmark.sh runs
// each case so, three times on a core of its own, and writes the middle run's figures down.
#include "Bench.h"

#include "app/App.h"
#include "display/displayWindow.h"
#include "platform/BusyCursor.h"
#include "platform/SQLDatabase.h"
#include "platform/Types.h"
#include "support/StandIns.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

double peakMemoryMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double statusMB(const char* name) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(QByteArray(name) + ':')) return line.mid(qstrlen(name) + 1).trimmed().split(' ')[0].toDouble() / 1024.0;
    return 0;
}

bool resetPeakMemory() {
    QFile clear("/proc/self/clear_refs");
    // Writing "5" to clear_refs asks the kernel to reset the peak resident size. This succeeds
    // only when the file opens and exactly one byte is written.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

QString wordsOf(qsizetype size, qsizetype paragraphLength, const std::function<QString(Xorshift&)>& word,
                Xorshift random) {
    QString text;
    // The text may run past `size` by one word and its separator, so 64 extra characters are
    // reserved.
    text.reserve(size + 64);
    qsizetype paragraph = 0;
    while (text.size() < size) {
        text += word(random);
        // The count runs from the last break. With paragraphLength 10, "heaven" (6) is followed by
        // a blank, but after "earth" the count is 12, so a CR follows and the next paragraph
        // starts there.
        if (text.size() - paragraph > paragraphLength) {
            text += CR;
            paragraph = text.size();
        } else {
            text += ' ';
        }
    }
    return text;
}

QString prose(qsizetype size, qsizetype paragraphLength) {
    static const QStringList words = {
        "the", "superior", "man", "heaven", "earth", "above", "below", "thunder", "wind", "water",
        "fire", "mountain", "lake", "perseverance", "furthers", "no", "blame", "it", "is", "a",
        "of", "great", "success", "humiliation", "creative", "receptive", "difficulty", "beginning",
        "youthful", "folly", "waiting", "conflict", "army", "holding", "together", "taming", "power"};
    // The generator is taken by value with its fixed seed, so every call yields the same word
    // sequence.
    return wordsOf(size, paragraphLength,
                   [](Xorshift& random) { return words[random.next(static_cast<quint32>(words.size()))]; });
}

QString walkChain(int count) {
    QStringList links;
    links.reserve(count);
    for (int i = 0; i < count; ++i)
        links << QString("%1,%2").arg(codeAt(i)).arg(i + 1 < count ? codeAt(i) ^ codeAt(i + 1) : 0);
    return links.join(';');
}

void settle() {
    // Several rounds are run because handling events can post more. The deferred deletes are sent
    // explicitly, since processEvents outside a running loop leaves them pending.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {
bool listingCases = false;  // --cases: the cases are named, none is run
}  // namespace

bool caseWanted(const char* name, const QStringList& names) {
    // In listing mode each case prints its name and is refused, so no case runs.
    if (listingCases) {
        std::printf("case: %s\n", name);
        return false;
    }
    const QString only = qEnvironmentVariable("ONLY");
    // An empty ONLY takes every case. When ONLY is exactly one of the names, only that case runs;
    // otherwise any name containing it runs. With names "short" and "shortest", ONLY=short picks
    // only "short", while ONLY=sho picks both.
    return only.isEmpty() || (names.contains(only) ? only == name : QString(name).contains(only));
}

std::vector<BoundStatement> descriptionChanges(const QString& description) {
    if (description.isEmpty()) return {};
    // One statement sets the DESCRIPTION of every row, with the text bound as a value.
    return {{"UPDATE ENGLISH_DEFAULT SET DESCRIPTION = ?1", {description}}};
}

bool BenchProgram::copyDatabase(const QString& path, const std::vector<BoundStatement>& changes) {
    const QString shipped = QCoreApplication::applicationDirPath() + "/i_virev_DB.shipped";
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(shipped, path)) {
        std::printf("cannot copy %s\n", qPrintable(shipped));
        return false;
    }
    // The copy is made owner-readable and writable, so the program does not open it as a read-only
    // file.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (changes.empty()) return true;
    SQLDatabase db;
    db.setDatabaseFile(path);
    if (!db.Connect()) return false;
    const auto failed = [](const QString& what, const Outcome<void>& done) {
        if (!done) std::printf("%s: %s\n", qPrintable(what.left(60)), qPrintable(done.failure().message()));
        return !done;
    };
    // Changes run in order and stop at the first failure, which prints the first 60 characters of
    // its SQL. The commit is checked last.
    for (const BoundStatement& change : changes)
        if (failed(change.sql, db.SQLExecute(change.sql, change.values))) return false;
    return !failed("COMMIT", db.Commit());
}

BenchProgram::BenchProgram(const std::vector<BoundStatement>& changes) {
    // If the temporary folder or the copy fails, `running` stays false and the start is never
    // timed.
    if (!folder.isValid() || !copyDatabase(folder.filePath("i_virev_DB"), changes)) return;
    // The timing covers construction, preparation, Start and one settle, but not the database
    // copy.
    startTime = timeMs([&] {
        application = std::make_unique<App>();
        prepareApplication(*application);
        running = application->Start();
        settle();
    });
    if (!running) std::printf("the program did not start\n");
}

BenchProgram::~BenchProgram() {
    if (!application) return;
    // Events are settled both before and after the reset, so deferred deletions run while the App
    // still exists and again once it is gone.
    if (!application->hasShutDown()) application->Quit(0);
    settle();
    application.reset();
    settle();
}

void runCases(const std::vector<DescriptionCase>& cases,
              const std::function<void(const DescriptionCase&, displayWindow&, const ScriptedDialogs&)>& measure) {
    QStringList names;
    // All names are gathered first, so caseWanted can tell an exact name from a partial one.
    for (const DescriptionCase& c : cases) names << c.name;
    for (const DescriptionCase& c : cases) {
        if (!caseWanted(c.name, names)) continue;
        BenchProgram program(descriptionChanges(c.description));
        // A program that fails to start ends the loop, skipping the remaining cases.
        if (!program.started()) return;
        ScriptedDialogs dialogs;
        measure(c, *displayWindow::instance(), dialogs);
    }
}

int main(int argc, char** argv) {
    // Offscreen is only the default; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    CommandApplication application(argc, argv);
    // A section of cases picks them by caseWanted alone: listing them runs nothing else of it.
    struct Section { const char* name; void (*run)(); bool ofCases = false; } sections[] = {
        {"chain", benchChain},
        {"text", benchTextLayout},
        {"print", benchPrinting},
        {"check", benchDatabaseCheck},
        {"catalogue", benchCatalogue},
        {"hugetext", benchHugeText},
        {"longchain", benchLongChain},
        {"manychains", benchManyChains},
        {"hugecomment", benchHugeComment},
        {"hugename", benchHugeName},
        {"hugerecord", benchHugeRecord},
        {"copy", benchCopy},
        {"longtexts", benchLongTexts, true},
        {"firstscreen", benchFirstScreen, true},
        {"speech", benchSpeech, true},
        {"kinds", benchKinds, true},
        {"fonts", benchFonts},
        {"textwindow", benchTextWindow},
    };
    if (argc == 2 && std::strcmp(argv[1], "--sections") == 0) {
        for (const Section& section : sections) std::printf("%s\n", section.name);
        return 0;
    }
    // Only case sections run here, with listingCases set, so they print their case names and
    // measure nothing.
    if (argc == 3 && std::strcmp(argv[1], "--cases") == 0) {
        listingCases = true;
        for (const Section& section : sections)
            if (section.ofCases && std::strcmp(argv[2], section.name) == 0) section.run();
        return 0;
    }
    for (const Section& section : sections) {
        // With no arguments every section runs; otherwise a section runs when any argument names
        // it exactly, and unknown arguments are ignored.
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], section.name) == 0;
        if (!wanted) continue;
        std::printf("== %s\n", section.name);
        std::fflush(stdout);
        section.run();
        std::fflush(stdout);
    }
    // The figure is the peak over the whole run, across every section.
    std::printf("peak memory: %.0f MB\n", peakMemoryMB());
    return 0;
}
