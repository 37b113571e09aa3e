// The text window's answer to the user: Text chosen on a long chain whose descriptions are long texts
// of many scripts, and Ctrl+End and a letter typed the moment the window appears, queued as the
// window system queues them. The time the command takes (the window appears when it returns), the
// time after it to the keys taken, the view then at the report's end; then the time and memory of
// the whole report laid out, as the user scrolling to its end sees it. ONLY=words runs the case of
// that name, else the cases whose name holds the words.
#include "Bench.h"

#include "chains/Wtext.h"
#include "display/displayWindow.h"
#include "platform/Dialogs.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <cstdio>

namespace {

constexpr double keysGoalMs = 250;  // after the window appears

QString character(char32_t u) { return QString::fromUcs4(&u, 1); }

// About `size` characters of words of Arabic, CJK, Devanagari and Thai, joined emoji and letters
// under combining marks, in paragraphs of about `paragraphLength` characters; `seed` varies it.
QString mixedScripts(qsizetype size, qsizetype paragraphLength, quint32 seed) {
    static const QStringList arabic = QString::fromUtf8("السلام كتاب الكتاب في من على إلى هذا التي الأرض السماء").split(' ');
    static const QStringList devanagari = QString::fromUtf8("नमस्ते भारत पानी आग पहाड़ झील श्रेष्ठ क्षमा ज्ञान").split(' ');
    static const char32_t people[] = {0x1F468, 0x1F469, 0x1F467, 0x1F466};
    const auto word = [](Xorshift& r) {
        QString text;
        switch (r.next(6)) {
        case 0: return arabic[r.next(static_cast<quint32>(arabic.size()))];
        case 1:
            for (int i = 0, n = 2 + int(r.next(12)); i < n; ++i) text += QChar(char16_t(0x4E00 + r.next(0x5000)));
            return text;
        case 2: return devanagari[r.next(static_cast<quint32>(devanagari.size()))];
        case 3:
            for (int i = 0, n = 3 + int(r.next(20)); i < n; ++i) text += QChar(char16_t(0x0E01 + r.next(0x2E)));
            return text;
        case 4:
            for (int i = 0, n = 2 + int(r.next(3)); i < n; ++i)
                text += (i ? QString(QChar(0x200D)) : QString()) + character(people[r.next(4)]);
            return text;
        default:
            for (int i = 0, n = 1 + int(r.next(6)); i < n; ++i) {
                text += QChar(u'a' + r.next(26));
                for (int k = 0, m = int(r.next(4)); k < m; ++k) text += QChar(char16_t(0x300 + r.next(0x70)));
            }
            return text;
        }
    };
    return wordsOf(size, paragraphLength, word, Xorshift{2463534242u + seed});
}

// Each of the 64 hexagrams a description of its own.
std::vector<BoundStatement> mixedDescriptions(qsizetype size, qsizetype paragraphLength) {
    std::vector<BoundStatement> changes;
    for (int code = 0; code < 64; ++code)
        changes.push_back({"UPDATE ENGLISH_DEFAULT SET DESCRIPTION = ?1 WHERE NUMBER_BOOLEAN = ?2",
                           {mixedScripts(size, paragraphLength, static_cast<quint32>(code)), code}});
    return changes;
}

struct Case {
    const char* name;
    int chainLength;
    qsizetype descriptionSize;  // 0: the shipped texts
    qsizetype paragraphLength;
};

double msSince(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

// The report laid out to its end, as the user scrolling to its end sees it.
void layOutReport(const QPlainTextEdit* edit) {
    const QAbstractTextDocumentLayout* layout = edit->document()->documentLayout();
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) layout->blockBoundingRect(block);
}

void post(QWidget* to, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

}  // namespace

void benchTextWindow() {
    std::printf("goal: Ctrl+End and a letter typed as the text window appears are taken within %.0f ms of it\n",
                keysGoalMs);
    constexpr qsizetype descriptionSize = 300 << 10, onePararaph = qsizetype(1) << 40;
    const Case cases[] = {
        {"shipped texts, 10000 hexagrams", 10000, 0, 0},
        {"mixed scripts, 47 hexagrams of 300 KB descriptions in paragraphs", 47, descriptionSize, 600},
        {"mixed scripts, 3009 hexagrams of 300 KB descriptions in paragraphs", 3009, descriptionSize, 600},
        {"mixed scripts, 47 hexagrams of 300 KB descriptions of one paragraph", 47, descriptionSize, onePararaph},
        {"mixed scripts, 3009 hexagrams of 300 KB descriptions of one paragraph", 3009, descriptionSize, onePararaph},
    };
    QStringList names;
    for (const Case& c : cases) names << c.name;
    for (const Case& c : cases) {
        if (!caseWanted(c.name, names)) continue;
        BenchProgram program(c.descriptionSize ? mixedDescriptions(c.descriptionSize, c.paragraphLength)
                                               : std::vector<BoundStatement>{});
        if (!program.started()) return;
        ScriptedDialogs dialogs;
        displayWindow& display = *displayWindow::instance();
        display.DoLoadHexChain("0,500;" + walkChain(c.chainLength));
        display.finishLayout();
        settle();

        QElapsedTimer clock;
        clock.start();
        display._OptionsText_Action();
        const double windowMs = msSince(clock);
        QPlainTextEdit* edit = Wtext::instance()->EF1->plainTextEdit();
        post(edit, Qt::Key_End, Qt::ControlModifier);
        post(edit, Qt::Key_X, Qt::NoModifier, "x");
        while (!edit->document()->lastBlock().text().endsWith('x')) QCoreApplication::processEvents();
        const double keysMs = msSince(clock) - windowMs;
        const bool atEnd = edit->textCursor().atEnd() && edit->viewport()->rect().contains(edit->cursorRect());

        resetPeakMemory();
        const double wholeMs = timeMs([edit] { layOutReport(edit); });
        std::printf("%s: a report of %d characters in %d lines\n  window %8.0f ms\n  keys   %8.0f ms after it, %s  %s\n"
                    "  the whole report laid out %.0f ms more, peak %.0f MB\n",
                    c.name, edit->document()->characterCount(), edit->document()->blockCount(), windowMs, keysMs,
                    atEnd ? "the end in view" : "NOT AT THE END", keysMs <= keysGoalMs && atEnd ? "within the goal" : "PAST THE GOAL",
                    wholeMs, statusMB("VmHWM"));
        std::fflush(stdout);
    }
}
