#pragma once
// Shared pieces of the benchmark: its sections, a clock, the process's peak memory, long texts and
// the program started on a copy of the shipped database.
#include "support/StandIns.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

class App;
class ScriptedDialogs;
class displayWindow;

// Each section prints its own figures, one per line.
void benchChain();       // the display window: adding, loading and updating long chains
void benchTextLayout();  // styled-text layout of long texts
void benchPrinting();    // printing a chain whose texts are long
void benchDatabaseCheck();  // the check of a database file when it is opened
void benchCatalogue();     // start-up, the check and the schema list over thousands of tables
void benchHugeText();    // a hexagram with megabytes of text, shown and reported
void benchLongChain();   // stored chains of tens of thousands of links, loaded
void benchManyChains();  // the saved-chains window over a hundred thousand and a million chains
void benchHugeComment(); // the saved-chains window over a chain with a huge comment
void benchHugeName();    // start-up and a switch of file with a huge trigram name
void benchHugeRecord();  // the hexagram-text editor stepping onto a row with a 10 MB name
void benchCopy();        // Edit > Copy of the whole chain, 64 to 10,000 hexagrams
void benchLongTexts();   // loading and reporting 10,000 hexagrams of long descriptions
void benchFirstScreen(); // the display window's first screen of a chain of long texts of many kinds
void benchSpeech();      // Talk of a whole chain of 10,000 hexagrams
void benchKinds();       // texts of many kinds laid out, against Qt's own layout of them
void benchFonts();       // a long word in fonts of malformed layout tables
void benchTextWindow();  // the text window's answer to a key typed as it appears

// Milliseconds that `work` takes.
inline double timeMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The process's peak resident memory so far, in megabytes.
double peakMemoryMB();
// A figure of /proc/self/status in megabytes ("VmRSS", "VmHWM"); 0 when it can not be read.
double statusMB(const char* name);
// Sets the process's peak resident memory (VmHWM) back to what it holds now; false when the kernel
// does not allow it.
bool resetPeakMemory();

// A small random generator, the same numbers on every run.
struct Xorshift {
    quint32 state = 2463534242u;
    quint32 next(quint32 bound) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state % bound;
    }
};

// About `size` characters of the words `word` gives, each followed by a blank or, where its
// paragraph has passed `paragraphLength` characters, by CR.
QString wordsOf(qsizetype size, qsizetype paragraphLength, const std::function<QString(Xorshift&)>& word,
                Xorshift random = {});

// Ordinary prose of about `size` characters: words of 1 to 12 letters, the same text on every
// run, in paragraphs of about `paragraphLength` characters ended by CR.
QString prose(qsizetype size, qsizetype paragraphLength);

// Hexagram i of the chains measured: a walk through all 64 codes in which neighbours differ in
// several lines, so that the transitions carry long texts.
inline int codeAt(int i) { return (i * 37) % 64; }
// The chain string of the first `count` hexagrams of the walk.
QString walkChain(int count);

// Runs what the event loop has waiting: the repaints a change asks for, deferred deletes.
void settle();

// The program started as main() starts it, on a copy of the shipped database ("i_virev_DB.shipped" beside
// the benchmark) changed first by `changes` (statements with bound values, run in order). Quits
// when destroyed; the next one starts afresh on its own copy.
struct BoundStatement {
    QString sql;
    QVariantList values;
};
// True when the case named is to run: with ONLY=words set, the case of `names` it names whole, else
// the cases whose name holds them.
bool caseWanted(const char* name, const QStringList& names = {});
// The change that gives every hexagram of the shipped table this description; none for an empty one.
std::vector<BoundStatement> descriptionChanges(const QString& description);

// A case of a section: its name, and the description every hexagram of the shipped table is given
// (empty: the shipped texts).
struct DescriptionCase {
    const char* name;
    QString description;
};
// Runs `measure` on each case that caseWanted takes, in turn, each in a program of its own started on
// a copy of the shipped database with the case's descriptions, its dialogs answered by a stand-in that
// keeps their messages. Stops at a program that did not start.
void runCases(const std::vector<DescriptionCase>& cases,
              const std::function<void(const DescriptionCase&, displayWindow&, const ScriptedDialogs&)>& measure);

class BenchProgram {
public:
    explicit BenchProgram(const std::vector<BoundStatement>& changes = {});
    ~BenchProgram();
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    bool started() const { return running; }
    // How long the start took, the copy of the database not counted.
    double startMs() const { return startTime; }
    App& app() { return *application; }
    QString folderPath() const { return folder.path(); }
    // Makes a changed copy of the shipped database at `path`; false (after a message) on failure.
    static bool copyDatabase(const QString& path, const std::vector<BoundStatement>& changes);

private:
    QTemporaryDir folder;
    ProgramFolder programFolder{folder.path()};
    std::unique_ptr<App> application;
    bool running = false;
    double startTime = 0;
};
