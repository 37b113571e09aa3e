// Huge data a user may open or write: megabytes of hexagram text, chains of tens of thousands of
// links, a hundred thousand and a million saved chains, a huge comment and a huge trigram name.
// Each case runs the program on a copy of the shipped database changed to hold the data, and
// prints its goal.
#include "Bench.h"

#include "app/App.h"
#include "chains/ChainPage.h"
#include "chains/HexChainsTable.h"
#include "chains/Whexchains.h"
#include "chains/Wtext.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "editors/WdbEditText.h"
#include "lists/ListsWindow.h"
#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/Random.h"
#include "platform/SQLDatabase.h"
#include "support/StandIns.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>

namespace {

// The row of the saved-chains list named `name`, -1 when none is.
int rowNamed(Whexchains* chains, const QString& name) {
    for (int r = 0; r < chains->ListBox1->ListCount(); ++r)
        if (chains->ListBox1->Cell(r, 0) == name) return r;
    return -1;
}

// Notes that the widget it watches has painted.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The saved-chains window opened to load, over what the table holds: until its list has painted
// its rows, as the user waits for it.
double openSavedChainsMs(displayWindow* display) {
    PaintWatch watch;
    const double ms = timeMs([&] {
        display->_HexChainsLoad_Action();
        Whexchains* chains = Whexchains::instance();
        chains->ListBox1->viewport()->installEventFilter(&watch);
        QDeadlineTimer bound(60000);
        while (!watch.painted && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        settle();
    });
    if (!watch.painted) std::printf("(the list did not paint within a minute)\n");
    return ms;
}

// Loads the saved chain named `name` as the user does: Load, a click on its row, the button.
double loadSaved(displayWindow* display, const QString& name) {
    return timeMs([&] {
        display->_HexChainsLoad_Action();
        Whexchains* chains = Whexchains::instance();
        const int row = rowNamed(chains, name);
        if (row >= 0) {
            chains->ListBox1_CellClick(row, 0);
            chains->PBsave_Action();
        }
        settle();
    });
}

// A window's text field laid out to its end, as the user scrolling to the end sees it.
void layOutWhole(QTextEdit* edit) { edit->document()->size(); }

// The text window opened on the display window's chain, on screen.
double textWindowMs(displayWindow* display) {
    return timeMs([&] {
        display->_OptionsText_Action();
        settle();
    });
}

}  // namespace

void benchHugeText() {
    // Texts in paragraphs of about 600 characters, and texts of one paragraph each.
    for (const qsizetype paragraph : {qsizetype(600), qsizetype(1) << 40}) {
        const char* kind = paragraph == 600 ? "paragraphs" : "one paragraph";
        const QString judgement = prose(qsizetype(4) << 20, paragraph);
        const QString first = prose(qsizetype(1) << 20, paragraph);

        // The floor: Qt's own text editor laying out the same texts in a window.
        double floorMs = 0;
        {
            QWidget window;
            window.resize(640, 340);
            QTextEdit edit(&window);
            edit.setGeometry(0, 0, 640, 340);
            edit.setFont(textFont("DejaVu Sans", 14, false, false, false));
            window.show();
            settle();
            QString both = judgement + CR + first;
            both.replace(CR, QChar(10));
            floorMs = timeMs([&] {
                edit.setPlainText(both);
                layOutWhole(&edit);
                settle();
            });
        }
        std::printf("%s: floor, QTextEdit with the 4 MB and the 1 MB text: %.0f ms\n", kind, floorMs);
        std::fflush(stdout);

        BenchProgram program(
            {{"UPDATE ENGLISH_DEFAULT SET JUDGEMENT = ?1, first = ?2 WHERE NUMBER_BOOLEAN = 0", {judgement, first}}});
        if (!program.started()) return;
        displayWindow* display = displayWindow::instance();
        const double hex0 = timeMs([&] {
            display->newhex(0, true);
            settle();
        });
        const double hex1 = timeMs([&] {
            display->newhex(1, true);
            settle();
        });
        const double text = textWindowMs(display);
        const double total = hex0 + hex1 + text;
        std::printf("%s: hexagram 0 (4 MB judgement) %.0f ms, hexagram 1 (1 MB line text) %.0f ms, text window %.0f ms\n",
                    kind, hex0, hex1, text);
        std::printf("%s: total %.0f ms = %.2f x the floor (goal <= 2)\n", kind, total, total / floorMs);
        // A repaint deep down the text lays nothing out again.
        display->Show();
        settle();
        const double scroll = timeMs([&] {
            display->ScrollBarV->setValue(display->ScrollBarV->Maximum() / 2);
            display->Canvas1->repaint();
            settle();
        });
        std::printf("%s: the display scrolled to the middle of %d rows and painted: %.1f ms\n", kind,
                    display->drawbuffer->Height(), scroll);
        std::fflush(stdout);
    }
    std::printf("peak memory: %.0f MB\n", peakMemoryMB());
}

void benchLongChain() {
    const std::vector<int> lengths = {1024, 4096, ChainLogic::MaxChainLength, ChainLogic::MaxChainLength + 1, 40001};
    std::vector<BoundStatement> chains;
    for (const int length : lengths)
        chains.push_back({"INSERT INTO HexChains (NAME, chain) VALUES (?1, ?2)",
                          {QString("walk %1").arg(length), "0,500;" + walkChain(length)}});
    BenchProgram program(chains);
    if (!program.started()) return;
    ScriptedDialogs dialogs;
    displayWindow* display = displayWindow::instance();
    display->newhex(1, true);
    display->newhex(9, true);
    settle();
    for (const int length : lengths) {
        dialogs.messages.clear();
        const double ms = loadSaved(display, QString("walk %1").arg(length));
        if (display->virevcount == length) {
            std::printf("stored chain of %d links: loaded in %.0f ms (%.2f ms a link)", length, ms, ms / length);
            const double text = textWindowMs(display);
            const double page = timeMs([&] {
                display->_OptionsChainWindow_Action();
                settle();
            });
            std::printf("; text window %.0f ms, chain page %.0f ms\n", text, page);
            Wtext::instance()->Close();
            ChainPage::instance()->Close();
            settle();
        } else
            std::printf("stored chain of %d links: %s in %.0f ms, %d links shown\n", length,
                        dialogs.messages.isEmpty() ? "not loaded" : "refused", ms, display->virevcount);
    }
    std::printf("goal: loaded within 10000 ms, or refused within 2000 ms\n");
    std::printf("peak memory: %.0f MB\n", peakMemoryMB());
}

namespace {

// The saved-chains window over `count` chains of short names, its time to open held to `goalMs`.
void manyShortNames(int count, double goalMs) {
    BenchProgram program({{"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                           "INSERT INTO HexChains (NAME, comment, chain) "
                           "SELECT 'chain ' || i, 'comment ' || i, '680,500;1,8;9,0' FROM n",
                           {count}}});
    if (!program.started()) return;
    settle();
    const double before = statusMB("VmRSS");
    const bool peakKnown = resetPeakMemory();
    const double open = openSavedChainsMs(displayWindow::instance());
    const double peak = statusMB("VmHWM");
    Whexchains* chains = Whexchains::instance();
    const int rows = chains->ListBox1->ListCount();
    std::printf("saved-chains window over %d chains: opened in %.0f ms (goal < %.0f), %s", rows, open, goalMs,
                open < goalMs ? "within the goal" : "PAST THE GOAL");
    if (peakKnown) std::printf("; %.0f MB more at its peak", peak - before);
    std::printf("\n");
    const double again = timeMs([&] {
        chains->wakeup(2);
        settle();
    });
    std::printf("listed again in %.0f ms, of which reading the table %.0f ms\n", again,
                timeMs([] { ignoreOutcome(HexChainsTable::list()); }));  // timed
    const double click = timeMs([&] {
        chains->ListBox1_CellClick(rows - 1, 0);
        settle();
    });
    std::printf("a click on the last row: %.1f ms\n", click);
    chains->Close();
    settle();
}

// The saved-chains window over 100,000 chains whose names are 5,000 characters long: its time to
// open, its peak memory, and what it keeps after it closed.
void manyLongNames() {
    constexpr int count = 100000, nameLength = 5000;
    constexpr double peakGoalMB = 300, keptGoalMB = 50, openGoalMs = 1000;
    BenchProgram program({{"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                           "INSERT INTO HexChains (NAME, comment, chain) "
                           "SELECT substr(printf('chain %06d ', i) || replace(hex(zeroblob(?2)), '0', 'x'), 1, ?2), "
                           "'comment ' || i, '680,500;1,8;9,0' FROM n",
                           {count, nameLength}}});
    if (!program.started()) return;
    settle();
    const double before = statusMB("VmRSS");
    const bool peakKnown = resetPeakMemory();
    const double open = openSavedChainsMs(displayWindow::instance());
    const double peak = statusMB("VmHWM");
    Whexchains* chains = Whexchains::instance();
    const int rows = chains->ListBox1->ListCount();
    chains->Close();
    settle();
    const double kept = statusMB("VmRSS") - before;
    auto verdict = [](bool within) { return within ? "within the goal" : "PAST THE GOAL"; };
    std::printf("saved-chains window over %d chains with names of %d characters: opened in %.0f ms (goal < %.0f), %s\n",
                rows, nameLength, open, openGoalMs, verdict(open < openGoalMs));
    if (peakKnown)
        std::printf("  peak memory while it opened: %.0f MB (goal < %.0f), %s\n", peak, peakGoalMB,
                    verdict(peak < peakGoalMB));
    else
        std::printf("  peak memory while it opened: unknown (the kernel does not reset the peak)\n");
    std::printf("  memory after it closed: %.0f MB above before it opened (goal < %.0f), %s\n", kept, keptGoalMB,
                verdict(kept < keptGoalMB));
    std::fflush(stdout);
}

}  // namespace

void benchManyChains() {
    // Ten times the chains take no more than ten times the time.
    manyShortNames(100001, 500);
    manyShortNames(1000000, 5000);
    manyLongNames();
}

void benchHugeComment() {
    for (const qsizetype paragraph : {qsizetype(600), qsizetype(1) << 40}) {
        const char* kind = paragraph == 600 ? "paragraphs" : "one paragraph";
        const QString comment = prose(qsizetype(4) << 20, paragraph);
        BenchProgram program(
            {{"INSERT INTO HexChains (NAME, comment, chain) VALUES ('commented', ?1, '680,500;1,8;9,0')", {comment}}});
        if (!program.started()) return;
        const double open = openSavedChainsMs(displayWindow::instance());
        Whexchains* chains = Whexchains::instance();
        const int row = rowNamed(chains, "commented");
        const double click = timeMs([&] {
            chains->ListBox1_CellClick(row, 0);
            layOutWhole(chains->ef1[1]->textEdit());
            settle();
        });
        std::printf("a 4 MB comment in %s: the saved-chains window opened in %.0f ms (goal < 1000); its row "
                    "clicked, the comment shown: %.0f ms\n", kind, open, click);
        std::fflush(stdout);
    }
}

void benchHugeName() {
    // Trigram 7 (heaven) takes the name; the input window's random proposal at start draws it
    // above and below, and hexagram 63 shows it in both captions.
    // Twice each, so that the first start's warming up shows as such.
    for (const bool huge : {false, true, false, true}) {
        const QString name = huge ? prose(qsizetype(3) << 20, qsizetype(1) << 40) : QString("Heaven");
        const std::vector<BoundStatement> change = {{"UPDATE TRIGRAMS_DEFAULT SET NAME = ?1 WHERE NUMBER_BOOLEAN = 7", {name}}};
        ScriptedRandom draws;
        draws.draws = {0, 7, 7};
        auto program = std::make_unique<BenchProgram>(change);
        if (!program->started()) return;
        const double start = program->startMs();
        const QString other = program->folderPath() + "/other_DB";
        if (!BenchProgram::copyDatabase(other, change)) return;
        displayWindow* display = displayWindow::instance();
        const double show = timeMs([&] {
            display->newhex(63, true);
            display->newhex(0, true);
            settle();
        });
        const double lists = timeMs([&] {
            ListsWindow::instance()->WakeUp(1);
            settle();
        });
        const double text = textWindowMs(display);
        const double page = timeMs([&] {
            display->_OptionsChainWindow_Action();
            settle();
        });
        ScriptedDialogs dialogs;
        dialogs.buttons = {DialogButton::Action};
        dialogs.files = {other};
        draws.draws = {0, 7, 7};
        const double sw = timeMs([&] {
            program->app()._DataBaseOpen_Action();
            settle();
        });
        std::printf("%s trigram name: start-up %.0f ms, switch to the file %.0f ms, two hexagrams %.0f ms, "
                    "trigram list %.0f ms, text window %.0f ms, chain page %.0f ms\n",
                    huge ? "3 MB" : "short", start, sw, show, lists, text, page);
        std::fflush(stdout);
    }
    std::printf("goal: as fast with the 3 MB name as with the short one\n");
}

void benchHugeRecord() {
    // The row of book number 2 takes a name of 10 MB in one line; the editor steps onto it from book
    // 1, then on to book 3 and book 4.
    const QString name = prose(qsizetype(10) << 20, qsizetype(1) << 40);
    // The floor: Qt's own line edit showing the same text in a window.
    double floorMs = 0;
    {
        QWidget window;
        window.resize(400, 100);
        QLineEdit edit(&window);
        window.show();
        settle();
        floorMs = timeMs([&] {
            edit.setText(name);
            settle();
        });
    }
    BenchProgram program({{"UPDATE ENGLISH_DEFAULT SET NAME = ?1 WHERE NUMBER_BOOK = 2", {name}}});
    if (!program.started()) return;
    WdbEditText* editor = showWindow<WdbEditText>([](WdbEditText& e) { e.wakeup("ENGLISH_DEFAULT", true); });
    settle();
    // What no window can do faster: the row read from the file, its pages already in the engine's
    // cache as for the step, which reads it once more.
    const auto readRow = [] { (void)M_globals::db->SQLSelect("SELECT * FROM ENGLISH_DEFAULT WHERE NUMBER_BOOK = 2"); };
    readRow();
    const double readMs = timeMs(readRow);
    const double onto = timeMs([&] {
        editor->goNext();
        settle();
    });
    const double off = timeMs([&] {
        editor->goNext();
        settle();
    });
    const double ordinary = timeMs([&] {
        editor->goNext();
        settle();
    });
    const double goalMs = 2 * floorMs + readMs;
    std::printf("a 10 MB name: floor, QLineEdit showing it %.0f ms, its row read %.0f ms; the editor stepping onto its "
                "row %.0f ms (goal <= %.0f, twice the floor and the read), %s; off it %.0f ms; an ordinary step %.0f ms\n",
                floorMs, readMs, onto, goalMs, onto <= goalMs ? "within the goal" : "PAST THE GOAL", off, ordinary);
    std::fflush(stdout);
}
