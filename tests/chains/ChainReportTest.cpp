// The chain report without a window: its lines for a chain of known hexagrams, its transitions,
// and what it does when the trigram table lacks a row or cannot be read.
#include "chains/ChainReport.h"

#include "ChainsSupport.h"
#include "core/M_globals.h"
#include "platform/SQLDatabase.h"
#include "platform/ShowFailure.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>

namespace {

QString trigram(int t) { return QString("tri%1  (family%1, body%1, animal%1, dir%1, attr%1)").arg(t); }

QString block(int k, int code) {
    return QString("Hexagram %1:  name%2").arg(k).arg(code) + CR + CR + "  above:  " + trigram(code / 8) + CR +
           "  below:  " + trigram(code % 8) + CR + CR + QString("  desc%1").arg(code) + CR +
           QString("  judg%1").arg(code) + CR;
}

QString chainOf(std::initializer_list<std::pair<int, int>> links, QStringList* messages = nullptr) {
    std::vector<M_globals::ChainLink> chain;
    for (const auto& [code, mask] : links) chain.push_back({code, mask});
    ScriptedDialogs dialogs;
    const auto [text, problems] = ChainReport::report(chain);
    showProblems(problems);  // as the text window says them
    if (messages) *messages = dialogs.messages;
    return text;
}

}  // namespace

TEST(ChainReport, TwoHexagramsWithAYangAndAYinLineChanging) {
    ProgramDatabase database({1, 8});
    const QString expected = block(1, 1) + CR + "  Transformations..." + CR + "    nine in the 1st place:" + CR +
                             "line1.1" + CR + "    six in the 4th place:" + CR + "line1.4" + CR + CR + block(2, 8);
    QStringList messages;
    EXPECT_EQ(chainOf({{1, 9}, {8, 0}}, &messages), expected);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(expected.split(CR).size(), 22) << "21 lines and the end of the last";
}

TEST(ChainReport, SectionsBetweenHexagrams) {
    ProgramDatabase database({0, 1, 21, 63});
    const QString header = CR + "  Transformations..." + CR;
    QString allYin, allYang;
    for (const char* ordinal : {"1st", "2nd", "3rd", "4th", "5th", "6th"}) {
        const int line = ordinal[0] - '0';
        allYin += QString("    six in the %1 place:").arg(ordinal) + CR + QString("line0.%1").arg(line) + CR;
        allYang += QString("    nine in the %1 place:").arg(ordinal) + CR + QString("line63.%1").arg(line) + CR;
    }
    struct Case {
        const char* what;
        QString text;
        QString expected;
    } cases[] = {
        {"one hexagram", chainOf({{21, 0}}), block(1, 21)},
        {"a link without changing lines", chainOf({{1, 0}, {21, 0}}), block(1, 1) + header + CR + block(2, 21)},
        {"all six yin lines change", chainOf({{0, 63}, {63, 0}}), block(1, 0) + header + allYin + CR + block(2, 63)},
        {"all six yang lines change", chainOf({{63, 63}, {0, 0}}), block(1, 63) + header + allYang + CR + block(2, 0)},
        {"the last mask is not read", chainOf({{21, 63}}), block(1, 21)},
        {"an empty chain", chainOf({}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(ChainReport, AMissingUpperTrigramRowIsNamedOnceAndTheReportGoesOn) {
    ProgramDatabase database({1, 8});
    database.exec("DELETE FROM TRIGRAMS_DEFAULT WHERE NUMBER_BOOLEAN = 0;");
    QStringList messages;
    const QString text = chainOf({{1, 9}, {8, 0}}, &messages);
    // Hexagram 1 has trigram 0 above, hexagram 2 below: only the upper one is reported.
    EXPECT_EQ(messages, QStringList({"Trigram 0 is not in the table TRIGRAMS_DEFAULT."}));
    EXPECT_TRUE(text.startsWith("Hexagram 1:  name1" + CR + CR + "  above:  " + CR + "  below:  " + trigram(1)));
    EXPECT_TRUE(text.contains("  above:  " + trigram(1) + CR + "  below:  " + CR + CR + "  desc8"));
}

TEST(ChainReport, ATrigramTableThatCannotBeReadIsReportedOnce) {
    ProgramDatabase database({1, 8});
    M_globals::TableTri = "GONE";
    QStringList messages;
    const QString text = chainOf({{1, 9}, {8, 0}}, &messages);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("no such table")) << messages[0].toStdString();
    EXPECT_TRUE(text.contains("Hexagram 2:  name8"));
}

namespace {

// A chain of `count` links alternating between hexagrams `a` and `b`.
std::vector<M_globals::ChainLink> alternating(int a, int b, int count) {
    std::vector<M_globals::ChainLink> chain;
    for (int k = 0; k < count; ++k) chain.push_back({k % 2 ? b : a, a ^ b});
    return chain;
}

QString transitionOf(int code) {
    QString text = CR + "  Transformations..." + CR;
    for (const auto& [line, ordinal] : {std::pair{1, "1st"}, std::pair{4, "4th"}})
        text += QString(code & (1 << (line - 1)) ? "    nine in the %1 place:" : "    six in the %1 place:").arg(ordinal) +
                CR + QString("line%1.%2").arg(code).arg(line) + CR;
    return text + CR;
}

QString leftOut(const QString& what) {
    return CR + "  The report stops here, at its size limit. Left out: " + what + "." + CR;
}

// What a text without long words or lines costs of a report's budget.
qsizetype units(const QString& text) { return text.size() + ChainReport::LineEndCost * text.count(CR); }

// Words of nine letters, each followed by a space or, every `lineLength` characters, a CR.
QString words(qsizetype size, qsizetype lineLength) {
    QString text;
    while (text.size() < size) text += (text.size() + 10) % lineLength == 0 ? "abcdefghi" + CR : QString("abcdefghi ");
    return text;
}

}  // namespace

TEST(ChainReport, PastItsBudgetItHoldsWhatFitsAndItsLastLineSaysWhatIsLeftOut) {
    ProgramDatabase database({1, 8});
    const std::vector<M_globals::ChainLink> chain = alternating(1, 8, 4);
    const QString first = block(1, 1) + transitionOf(1);
    const QString whole = first + block(2, 8) + transitionOf(8) + block(3, 1) + transitionOf(1) + block(4, 8);
    const QString intoSecond = first + "Hexagram 2:  name8" + CR + CR + "  above:  " + trigram(1) + CR + "  below:  " +
                               trigram(0) + CR + CR + "  des";
    const QString intoTransition = block(1, 1) + CR + "  Transformations..." + CR + "    nine in the 1st place:";
    struct Case {
        const char* what;
        qsizetype budget;
        QString expected;
    } cases[] = {
        {"the whole report fits", units(whole), whole},
        {"cut between two hexagrams", units(first), first + leftOut("hexagrams 2 to 4")},
        {"cut in a hexagram", units(intoSecond),
         intoSecond + CR + leftOut("the rest of hexagram 2, and hexagrams 3 to 4")},
        {"cut in a transition", units(intoTransition),
         intoTransition + CR + leftOut("the rest of the transformations after hexagram 1, and hexagrams 2 to 4")},
        {"cut in the last hexagram", units(whole) - 2 - ChainReport::LineEndCost - 1,
         whole.chopped(6) + "jud" + CR + leftOut("the rest of hexagram 4")},
        {"no room at all", 0, leftOut("hexagrams 1 to 4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        EXPECT_EQ(ChainReport::report(chain, c.budget).value, c.expected);
    }
}

// A text costs of the budget what the text window's editor spends on it: a long word or many lines
// cost more than their characters, and the report is cut at a space or line end.
TEST(ChainReport, LongWordsAndLineEndsCountAgainstTheBudget) {
    ProgramDatabase database({1});
    constexpr qsizetype budget = 30'000;
    struct Case {
        const char* what;
        QString description;
        bool whole;
    } cases[] = {
        {"25,000 characters of words on lines of 5,000", words(25'000, 5'000), true},
        {"10,000 characters of words", words(10'000, 1'000'000), true},
        {"a word of 10,000 letters", QString(10'000, QChar('x')), false},
        {"10,000 characters on lines of 10", words(10'000, 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        database.exec("UPDATE ENGLISH_DEFAULT SET DESCRIPTION = '" + c.description + "'");
        ScriptedDialogs dialogs;
        const QString text = ChainReport::report({{1, 0}}, budget).value;
        const qsizetype cut = text.indexOf(leftOut("the rest of hexagram 1"));
        EXPECT_EQ(cut < 0, c.whole);
        if (c.whole) continue;
        EXPECT_EQ(cut + leftOut("the rest of hexagram 1").size(), text.size()) << "the last line";
        // The description's kept part, and the end of its line.
        const QString head = block(1, 1).section("desc1", 0, 0);
        ASSERT_TRUE(text.startsWith(head));
        const QString kept = text.mid(head.size(), cut - head.size());
        ASSERT_TRUE(kept.endsWith(CR));
        const QString part = kept.chopped(1);
        EXPECT_TRUE(c.description.startsWith(part));
        EXPECT_LT(part.size(), c.description.size());
        if (c.description.contains(' ')) {
            EXPECT_TRUE(part.endsWith(' ') || c.description[part.size()] == CR[0]) << "cut at a space or line end";
        }
    }
}

// A line longer than LongestLine is broken where a line may break (after a blank, between two
// ideographs), else between two characters as the reader sees them; nothing is lost, and lines of
// the texts' own are kept as they are.
TEST(ChainReport, LongLinesAreBrokenWhereALineMayBreakAndNothingIsLost) {
    ProgramDatabase database({1});
    const auto repeated = [](const QString& unit, qsizetype size) { return unit.repeated(size / unit.size() + 1); };
    struct Case {
        const char* what;
        QString description;
        bool betweenWords;  // every break where a line may break, not only between two characters
    } cases[] = {
        {"words on one line", words(25'000, 1'000'000), true},
        {"one word of letters", QString(25'000, QChar('x')), false},
        {"CJK without blanks", repeated(QString::fromUtf16(u"\u4E00\u4E8C\u4E09\u56DB\u3002"), 25'000), true},
        {"Thai without blanks", repeated(QString::fromUtf16(u"\u0E01\u0E32\u0E23\u0E1A\u0E49\u0E32\u0E19"), 25'000), false},
        {"letters under combining marks", repeated(QString::fromUtf16(u"a\u0301\u0323\u0308"), 25'000), false},
        {"emoji joined by ZWJ", repeated(QString::fromUtf16(u"\U0001F469\u200D\U0001F469\u200D\U0001F467"), 25'000), false},
        {"a letter under 1,500 marks where the line is full",
         QString(9'500, QChar('b')) + "a" + QString(1'500, QChar(0x301)) + QString(5'000, QChar('b')), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(M_globals::db->SQLExecute("UPDATE ENGLISH_DEFAULT SET DESCRIPTION = ?1", {c.description}));
        ScriptedDialogs dialogs;
        const QString text = ChainReport::report({{1, 0}}).value;
        for (const QString& line : text.split(CR)) EXPECT_LE(line.size(), ChainReport::LongestLine);
        const qsizetype start = text.indexOf(CR + CR + "  ", text.indexOf("  below:  ")) + 4;
        const qsizetype end = text.indexOf(CR + "  judg1" + CR);
        ASSERT_TRUE(start >= 4 && end > start);
        const QString shown = text.mid(start, end - start);
        EXPECT_TRUE(QString(shown).remove(CR) == c.description) << "nothing lost";
        EXPECT_GE(shown.count(CR), c.description.size() / ChainReport::LongestLine);
        // Each break at a boundary of the text as it is, and not far from the line's end.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, c.description);
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, c.description);
        qsizetype at = 0, lineStart = -2;  // the description's first line follows two blanks
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] != CR[0]) {
                ++at;
                continue;
            }
            graphemes.setPosition(at);
            lines.setPosition(at);
            EXPECT_TRUE(graphemes.isAtBoundary()) << "at " << at;
            if (c.betweenWords) {
                EXPECT_TRUE(lines.isAtBoundary()) << "at " << at;
            }
            EXPECT_GT(at - lineStart, ChainReport::LongestLine - 1'000) << "at " << at;
            lineStart = at;
        }
    }
    // Lines of the texts' own, none too long, are kept as they are.
    const QString ownLines = words(25'000, 5'000);
    ASSERT_TRUE(M_globals::db->SQLExecute("UPDATE ENGLISH_DEFAULT SET DESCRIPTION = ?1", {ownLines}));
    ScriptedDialogs dialogs;
    EXPECT_TRUE(ChainReport::report({{1, 0}}).value.contains(CR + "  " + ownLines + CR));
}

// The real budget: megabytes of descriptions are cut, while a chain of 10,000 hexagrams whose texts
// are as long as the longest of the shipped texts is reported whole.
TEST(ChainReport, TheBudgetCutsLongDescriptionsAndKeepsTheShippedTextsWhole) {
    ProgramDatabase database({0, 1, 8, 63});
    database.exec("UPDATE ENGLISH_DEFAULT SET DESCRIPTION = '" + words(400'000, 600) +
                  "' WHERE NUMBER_BOOLEAN IN (1, 8)");
    // The longest shipped hexagram has 595 characters of name, description and judgement, and 1215
    // of its six lines.
    database.exec("UPDATE ENGLISH_DEFAULT SET DESCRIPTION = '" + words(300, 1000) + "', JUDGEMENT = '" +
                  words(290, 1000) + "', first = '" + words(203, 1000) + "', second = '" + words(203, 1000) +
                  "', third = '" + words(203, 1000) + "', fourth = '" + words(203, 1000) + "', fifth = '" +
                  words(203, 1000) + "', sixth = '" + words(203, 1000) + "' WHERE NUMBER_BOOLEAN IN (0, 63)");
    ScriptedDialogs dialogs;

    const QString cut = ChainReport::report(alternating(1, 8, 100)).value;
    EXPECT_LE(cut.size(), ChainReport::Budget);
    const QRegularExpression lastLine("Left out: the rest of hexagram (\\d+), and hexagrams (\\d+) to 100\\.\r$");
    const QRegularExpressionMatch match = lastLine.match(cut);
    ASSERT_TRUE(match.hasMatch()) << cut.right(200).toStdString();
    EXPECT_EQ(match.captured(1).toInt() + 1, match.captured(2).toInt());
    EXPECT_GT(match.captured(1).toInt(), 80);

    const QString whole = ChainReport::report(alternating(0, 63, 10'000)).value;
    EXPECT_TRUE(whole.endsWith("  " + words(290, 1000) + CR)) << whole.right(200).toStdString();
    EXPECT_FALSE(whole.contains("The report stops here"));
    EXPECT_TRUE(whole.contains(CR + "Hexagram 10000:  name63" + CR));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}
