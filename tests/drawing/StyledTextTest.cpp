#include "core/FormattedText.h"
#include "core/StyledTextDrawing.h"
#include "support/FontTables.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QPainter>
#include <algorithm>
#include <functional>

using namespace StyledTextDrawing;

namespace {

const QString EOL = EndOfLine();
const QString Font = "DejaVu Sans";

StyleRun run(const QString& text, bool italic = false, int size = 12) {
    StyleRun r;
    r.Text = text;
    r.Font = Font;
    r.Size = size;
    r.Italic = italic;
    return r;
}

StyledText styled(std::initializer_list<StyleRun> runs) {
    StyledText st;
    for (const StyleRun& r : runs) st.AppendStyleRun(r);
    return st;
}

QStringList runTexts(const FormattedText& ft) {
    QStringList texts;
    for (const FormattedTextRun& r : ft.StyleRuns) texts << r.Text;
    return texts;
}

// The width the layout gives a text in the test font, or in `font`.
int widthOf(const QString& text, int size = 12, const QString& font = Font) {
    DrawnSection section;
    section.TextFont = font;
    section.TextSize = size;
    section.SectionText = text;
    return section.SectionWidth();
}

int lineHeightOf(int size) {
    DrawnSection section;
    section.TextFont = Font;
    section.TextSize = size;
    return section.SectionTextHeight();
}

// The lines the layout takes off st at width, each as its sections' texts joined. Fails the test
// instead of hanging when a line takes nothing off the queue.
QStringList layoutLines(const StyledText& st, int width, std::vector<int>* lineWidths = nullptr) {
    FormattedText queue(st);
    QStringList lines;
    while (!queue.StyleRuns.empty()) {
        const size_t runsBefore = queue.StyleRuns.size();
        const qsizetype frontBefore = queue.StyleRuns.front().Text.size();
        DrawnLine line = PrepareLine(queue, width);
        QString text;
        for (const DrawnSection& s : line.Sections) text += s.SectionText;
        lines << text;
        if (lineWidths) lineWidths->push_back(line.LineWidth());
        if (queue.StyleRuns.size() == runsBefore && queue.StyleRuns.front().Text.size() == frontBefore) {
            ADD_FAILURE() << "the layout makes no progress";
            break;
        }
    }
    return lines;
}

// Prose of about `size` characters: words of 1 to 13 letters, capitals after a full stop,
// punctuation, and now and then two blanks in a row.
QString prose(int size) {
    const QStringList words = {"Heaven", "above,", "the", "lake", "below:", "the", "superior", "man", "discriminates",
                               "between", "high", "and", "low.", "Thus", "he", "fortifies", "the", "thinking", "of",
                               "the", "people.", "Perseverance", "furthers;", "no", "blame.", "A", "T", "V", "W,"};
    QString text;
    for (int i = 0; text.size() < size; ++i) text += words[(i * 7 + i / 5) % words.size()] + (i % 17 == 16 ? "  " : " ");
    return text;
}

// The length of the longest beginning of `word` whose letters `measure` calls pairwise, after
// checking that each such beginning is exactly as wide as the sum of what each letter adds to the
// one before it.
qsizetype pairwiseBeginning(const TextMeasure& measure, const QString& word) {
    double sum = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!measure.pairwise(i > 0 ? word[i - 1] : QChar(), word[i])) return i;
        sum += measure.width(word.mid(std::max<qsizetype>(0, i - 1), i > 0 ? 2 : 1)) -
               (i > 0 ? measure.width(word.mid(i - 1, 1)) : 0);
        EXPECT_EQ(sum, measure.width(word.first(i + 1))) << word.first(i + 1).toStdString();
    }
    return word.size();
}

}  // namespace

TEST(FormattedText, QueueOfRunsSplitAfterLineEnds) {
    struct Case {
        const char* name;
        StyledText text;
        QStringList expected;
    };
    const Case cases[] = {
        {"worked example", styled({run("The "), run("Creative" + CR + "Heaven" + CR, true)}),
         {"The ", "Creative" + EOL, "Heaven" + EOL, ""}},
        {"two line ends in a row", styled({run("a" + CR + CR + "b")}), {"a" + EOL, EOL, "b"}},
        {"other line-end conventions", styled({run("x\r\ny\nz")}), {"x" + EOL, "y" + EOL, "z"}},
        {"an empty style run", styled({run("a"), run(""), run("b")}), {"a", "", "b"}},
        {"no style runs", StyledText(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FormattedText ft(c.text);
        EXPECT_EQ(runTexts(ft), c.expected);
        EXPECT_EQ(runTexts(ft).join(""), ReplaceLineEndings(c.text.Text(), EOL));
    }
    // Every piece keeps its style run's style.
    const FormattedText ft(styled({run("The "), run("Creative" + CR + "Heaven" + CR, true)}));
    EXPECT_FALSE(ft.StyleRuns[0].Italic);
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(ft.StyleRuns[i].Italic) << i;
}

TEST(FormattedText, PiecesTakeTheAlignmentOfTheParagraphWhereTheirRunStarts) {
    // Paragraphs: "ab⏎" (0..2), "cd⏎" (3..5), "ef" (6..7).
    StyledText st = styled({run("ab" + CR), run("cd" + CR + "ef")});
    st.setParagraphAlignment(0, 0);
    st.setParagraphAlignment(1, 3);
    st.setParagraphAlignment(2, 2);
    const FormattedText ft(st);
    ASSERT_EQ(ft.StyleRuns.size(), 4u);
    EXPECT_EQ(ft.StyleRuns[0].Alignment, 0);  // "ab⏎"
    EXPECT_EQ(ft.StyleRuns[1].Alignment, 0);  // the empty last piece of the first run
    // The second run starts on the first character of paragraph 1: all its pieces take that
    // paragraph's alignment, also the piece that lies in paragraph 2.
    EXPECT_EQ(ft.StyleRuns[2].Alignment, 3);
    EXPECT_EQ(ft.StyleRuns[3].Alignment, 3);

    EXPECT_EQ(FormattedText::FindParagraph(st, 2), 0);   // a paragraph's line end is its own
    EXPECT_EQ(FormattedText::FindParagraph(st, 3), 1);
    EXPECT_EQ(FormattedText::FindParagraph(st, 7), 2);
    EXPECT_EQ(FormattedText::FindParagraph(st, 99), 0);  // past every paragraph
}

TEST(FormattedText, CopiesAreDeepAndConversionKeepsStylesButNotAlignment) {
    StyleRun bold = run("Heaven ", true, 20);
    bold.Bold = true;
    bold.Underline = true;
    bold.TextColor = RGB(30, 30, 200);
    StyledText st = styled({bold, run("earth")});
    st.setParagraphAlignment(0, 3);
    const FormattedText original(st);

    FormattedText copy = original.MakeCopy();
    copy.StyleRuns.front().Text = "changed";
    copy.StyleRuns.pop_back();
    EXPECT_EQ(runTexts(original), (QStringList{"Heaven ", "earth"}));

    const auto back = original.ToStyledText();
    ASSERT_EQ(back->StyleRunCount(), 2);
    const StyleRun first = back->styleRun(0);
    EXPECT_EQ(first.Text, "Heaven ");
    EXPECT_EQ(first.Font, Font);
    EXPECT_EQ(first.Size, 20);
    EXPECT_TRUE(first.Bold && first.Italic && first.Underline);
    EXPECT_EQ(first.TextColor, RGB(30, 30, 200));
    EXPECT_EQ(back->paragraph(0).Alignment, 0);
}

TEST(DrawnSection, MeasuresInTheStyleOfItsFirstMeasure) {
    DrawnSection section;
    section.TextFont = Font;
    section.TextSize = 12;
    EXPECT_EQ(section.SectionWidth(), 0);  // empty text: no width...
    EXPECT_GT(section.SectionTextHeight(), 0);  // ...but its font's height
    section.TextSize = 40;
    section.SectionText = "Heaven";
    EXPECT_EQ(section.SectionWidth(), widthOf("Heaven", 12));
    EXPECT_EQ(section.SectionTextHeight(), lineHeightOf(12));

    DrawnLine none;
    EXPECT_EQ(none.LineTextHeight(), 0);
    EXPECT_EQ(none.LineTextAscent(), 0);
    EXPECT_EQ(none.LineWidth(), 0);
}

TEST(StyledTextLayout, BreaksAtTheExactWidthAndKeepsBlanks) {
    const QString text = "Heaven above and earth below";
    const int whole = widthOf(text);
    // A run exactly as wide as the line does not fit.
    EXPECT_EQ(layoutLines(styled({run(text)}), whole + 1), QStringList{text});
    const QStringList cut = layoutLines(styled({run(text)}), whole);
    EXPECT_EQ(cut, (QStringList{"Heaven above and earth ", "below"}));

    // A word that fits only without its blank goes to the next line.
    const int upToAbove = widthOf("Heaven above");
    EXPECT_EQ(layoutLines(styled({run(text)}), upToAbove + 1).first(), "Heaven ");
    EXPECT_EQ(layoutLines(styled({run(text)}), widthOf("Heaven above ") + 1).first(), "Heaven above ");

    // Several blanks in a row are kept, the rest may begin with a blank.
    EXPECT_EQ(layoutLines(styled({run("aaa  bbb")}), widthOf("aaa  ")).join("|"), "aaa |" " bbb");

    // A run that fits and holds a line end closes the line.
    EXPECT_EQ(layoutLines(styled({run("a" + CR), run("b")}), 1000), (QStringList{"a" + EOL, "b"}));
}

TEST(StyledTextLayout, EveryInputTerminatesWithEveryCharacterPlacedOnce) {
    const QString longWord = "Supercalifragilisticexpialidocious";
    struct Case {
        const char* name;
        StyledText text;
        int width;
    };
    const Case cases[] = {
        {"a word wider than the line", styled({run("in " + longWord + " out")}), widthOf("in out")},
        {"the long word first", styled({run(longWord + " out")}), 20},
        {"width 0", styled({run("The Creative"), run(" works" + CR + "sublime", true)}), 0},
        {"negative width", styled({run("The Receptive")}), -5},
        {"empty runs", styled({run(""), run("a"), run(""), run("")}), 0},
        {"only empty runs", styled({run(""), run("")}), 100},
        {"blanks only", styled({run("   ")}), 0},
        {"a text ending with line ends", styled({run("one" + CR + CR)}), 0},
        {"mixed sizes", styled({run("small words here ", false, 9), run("BIG WORDS THERE", false, 30)}), 80},
        {"a CR LF split between runs", styled({run("one\r"), run("\ntwo")}), 0},
        {"a long run without blanks", styled({run(QString(3000, 'x'))}), 100},
        {"characters of two code units and combining marks",
         styled({run(QString(40, QChar(0x00e9)) + QString::fromUtf8("\U0001D538\U0001D539e\u0301e\u0301"))}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = layoutLines(c.text, c.width);
        EXPECT_EQ(lines.join(""), ReplaceLineEndings(c.text.Text(), EOL));
        for (const QString& line : lines) {
            EXPECT_FALSE(!line.isEmpty() && line.back().isHighSurrogate()) << "half a character at a line's end";
            EXPECT_FALSE(!line.isEmpty() && line.front().category() == QChar::Mark_NonSpacing) << "a mark begins a line";
        }
    }
    // At width 0 every line holds one character, a word's last one with its blank.
    EXPECT_EQ(layoutLines(styled({run("The Ox" + CR)}), 0), (QStringList{"T", "h", "e ", "O", "x" + EOL, ""}));
}

TEST(StyledTextLayout, AWordWiderThanTheLineIsBrokenBetweenCharacters) {
    const QString longWord = "Supercalifragilisticexpialidocious";
    const int width = widthOf("in out");
    struct Case {
        const char* name;
        StyledText text;
        QString before, word, after;  // the lines before the word's, the word, the lines after
    };
    const Case cases[] = {
        {"inside a text: the word starts a line", styled({run("in " + longWord + " out")}), "in ", longWord + " ", "out"},
        {"a run without blanks", styled({run(longWord)}), "", longWord, ""},
        {"before a line end", styled({run(longWord + CR + "out")}), "", longWord + EOL, "out"},
        {"a run after a run", styled({run("in "), run(longWord, true)}), "in ", longWord, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> widths;
        const QStringList lines = layoutLines(c.text, width, &widths);
        ASSERT_EQ(lines.join(""), c.before + c.word + c.after);
        // Whole lines before and after the word, the word's pieces between them.
        QStringList pieces = lines;
        if (!c.before.isEmpty()) {
            EXPECT_EQ(pieces.takeFirst(), c.before);
        }
        if (!c.after.isEmpty()) {
            EXPECT_EQ(pieces.takeLast(), c.after);
        }
        EXPECT_EQ(pieces.join(""), c.word);
        EXPECT_GT(pieces.size(), 2);
        for (size_t i = 0; i < widths.size(); ++i) EXPECT_LT(widths[i], width) << lines[static_cast<qsizetype>(i)].toStdString();
        // Each piece but the last is as long as fits: one more character does not.
        qsizetype at = 0;
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            at += pieces[i].size();
            EXPECT_GE(widthOf(pieces[i] + c.word[at]), width) << pieces[i].toStdString();
        }
    }
    // A word that fits only without its blank still goes on a line of its own, blank and all.
    EXPECT_EQ(layoutLines(styled({run("no on")}), widthOf("no") + 1), (QStringList{"no ", "on"}));

    // Drawn, the word stays inside the column.
    auto picture = NewPicture(300, 200, 32);
    const QString wide = QString(40, 'W');
    DrawStyledText(*picture->graphics(), styled({run(wide)}), 10, 0, 100);
    int rightmost = -1, darkRows = 0;
    for (int y = 0; y < picture->Height(); ++y) {
        bool dark = false;
        for (int x = 0; x < picture->Width(); ++x) {
            if (picture->Pixel(x, y).lightness() >= 128) continue;
            rightmost = std::max(rightmost, x);
            dark = true;
        }
        darkRows += dark;
    }
    EXPECT_GE(rightmost, 10 + 100 - widthOf("W"));
    EXPECT_LT(rightmost, 10 + 100);
    EXPECT_GT(darkRows, 4 * lineHeightOf(12) / 2);  // several lines of it
}

TEST(StyledTextLayout, CrLfIsOneLineEndWhereverTheRunsSplitIt) {
    // "ab CR LF cd" cut into two runs at every position, and into three with an empty run between.
    const QString text = "ab\r\ncd";
    for (qsizetype cut = 0; cut <= text.size(); ++cut) {
        for (const bool emptyBetween : {false, true}) {
            SCOPED_TRACE(QString("cut at %1%2").arg(cut).arg(emptyBetween ? ", an empty run between" : "").toStdString());
            const StyledText st = emptyBetween ? styled({run(text.left(cut)), run(""), run(text.mid(cut), true)})
                                               : styled({run(text.left(cut)), run(text.mid(cut), true)});
            const FormattedText ft(st);
            QStringList texts;
            int lineEnds = 0;
            for (const FormattedTextRun& r : ft.StyleRuns) {
                texts << r.Text;
                lineEnds += static_cast<int>(r.Text.count(EOL));
                EXPECT_TRUE(!r.Text.contains(EOL) || r.Text.endsWith(EOL)) << r.Text.toStdString();
            }
            EXPECT_EQ(texts.join(""), "ab" + EOL + "cd");
            EXPECT_EQ(lineEnds, 1);
            EXPECT_EQ(st.ParagraphCount(), 2);
            EXPECT_EQ(layoutLines(st, 1000), (QStringList{"ab" + EOL, "cd"}));
        }
    }
    // Only a CR followed by an LF makes a pair.
    struct Case {
        QString first, second, expected;
    };
    const Case cases[] = {
        {"a\r", "\r\nb", "a" + EOL + EOL + "b"},
        {"a\n", "\rb", "a" + EOL + EOL + "b"},
        {"a\r", "\n\nb", "a" + EOL + EOL + "b"},
        {"a\r", "b\n", "a" + EOL + "b" + EOL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.first + "|" + c.second).toStdString());
        const StyledText st = styled({run(c.first), run(c.second)});
        EXPECT_EQ(runTexts(FormattedText(st)).join(""), c.expected);
        EXPECT_EQ(runTexts(FormattedText(st)).join(""), ReplaceLineEndings(st.Text(), EOL));
    }
}

TEST(StyledTextLayout, AMegabyteOfTextIsLaidOutWhole) {
    // Long paragraphs of ordinary words, one word of 100 000 characters and a few short lines.
    QString text;
    const QStringList words = {"heaven ", "earth ", "the ", "superior ", "man ", "perseveres "};
    for (int i = 0; text.size() < (1 << 20); ++i) {
        text += words[i % words.size()];
        if (i % 20000 == 19999) text += CR;
        if (i == 50000) text += QString(100000, 'z') + ' ';
    }
    const StyledText st = styled({run(text)});
    auto picture = NewPicture(300, 100, 32);
    Graphics& g = *picture->graphics();
    const int height = StyledTextHeight(g, st, 230);
    EXPECT_EQ(height % lineHeightOf(12), 0);
    EXPECT_GT(height / lineHeightOf(12), 20000);
    // Through the queue the lines hold every character once, in order.
    std::vector<int> widths;
    const QStringList lines = layoutLines(st, 230, &widths);
    EXPECT_EQ(lines.size() * lineHeightOf(12), height);
    EXPECT_TRUE(lines.join("") == ReplaceLineEndings(text, EOL));
    EXPECT_LT(*std::max_element(widths.begin(), widths.end()), 230);
    // Drawn into a screenful, the rest is the text after the lines drawn.
    const auto rest = DrawStyledText(g, st, 0, 0, 230, 100);
    ASSERT_NE(rest, nullptr);
    const qsizetype drawn = lines.mid(0, 100 / lineHeightOf(12)).join("").size();
    EXPECT_TRUE(rest->Text() == ReplaceLineEndings(text, EOL).mid(drawn));
}

// Long words are broken from estimates of their characters' widths: each line still holds the
// most characters that fit, measured whole, in fonts and scripts that kern, join or fall back.
TEST(StyledTextLayout, ALongWordBreaksWhereItsBeginningMeasuredWholeNoLongerFits) {
    const QString kerned = QString("AVAWATAYToVaWaYoLTFrPAr.y,f'f\"1/7").repeated(12);
    const QString ligatures = QString("fiflffiffltttfjfi").repeated(20);
    const QString mixed = QString("Wa\u00e9\u03a9\u0416\u6c34\u00a0\u2014x").repeated(30);
    const QString joined = QString("\u0627\u0644\u0633\u0644\u0627\u0645").repeated(40);  // shaped by context
    const QString marked = QString("ae\u0301o\u0308").repeated(60);                       // combining marks
    struct Case {
        const char* name;
        QString text;
        const char* font;
        int size, width;
    };
    const Case cases[] = {
        {"one letter", QString(500, 'm'), "DejaVu Serif", 12, 230},
        {"kerned pairs", kerned, "DejaVu Serif", 12, 230},
        {"kerned pairs, small", kerned, "DejaVu Sans", 9, 97},
        {"ligatures", ligatures, "DejaVu Serif", 17, 160},
        {"scripts and fallback fonts", mixed, "DejaVu Sans", 12, 150},
        {"after words", "the lake " + kerned, "DejaVu Sans", 12, 120},
        {"shaped by context", joined, "DejaVu Sans", 12, 110},
        {"combining marks", marked, "DejaVu Sans", 12, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StyleRun r = run(c.text + CR + "end", false, c.size);
        r.Font = c.font;
        const StyledText st = styled({r});
        const QStringList lines = layoutLines(st, c.width);
        ASSERT_EQ(lines.join(""), c.text + EOL + "end");
        ASSERT_GT(lines.size(), 3);
        for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].toStdString());
            EXPECT_LT(widthOf(lines[i], c.size, c.font), c.width);
            if (lines[i].endsWith(' ') || lines[i].endsWith(EOL)) continue;
            // The next character (a grapheme with its marks) does not fit any more.
            const QString& next = lines[i + 1];
            qsizetype nextLength = 1;
            while (nextLength < next.size() && next[nextLength].isMark()) ++nextLength;
            EXPECT_GE(widthOf(lines[i] + next.left(nextLength), c.size, c.font), c.width);
        }
        // Laid out once, the text is as high as those lines.
        EXPECT_EQ(LaidOutText(st, c.width).Height(), static_cast<int>(lines.size()) * [&] {
            DrawnSection section;
            section.TextFont = c.font;
            section.TextSize = c.size;
            return section.SectionTextHeight();
        }());
    }
}

// A text of letters is exactly as wide as the sum of what each letter adds to the one before it
// wherever the font's tables say so: not where a ligature ("fi", "ffl") or a glyph shaped by context
// may form. The layout breaks a long word by that sum alone, so a claim is checked on every word.
TEST(StyledTextLayout, LettersArePairwiseExactlyWhereNoLigatureOrContextCanForm) {
    const QStringList words = {"perseverance", "WAVETo", "yi\u00e9\u0131\u0142jy", "humiliation", "difficulty",
                               "office",       "afflict", "fjord",  "conflict"};
    for (const char* font : {"DejaVu Sans", "DejaVu Serif"}) {
        for (const int size : {9, 12, 13, 17}) {
            const auto measure = TextMeasure::of(font, size, false, false, false);
            for (const QString& word : words) {
                SCOPED_TRACE(QString("%1 %2: %3").arg(font).arg(size).arg(word).toStdString());
                const qsizetype pairwise = pairwiseBeginning(*measure, word);
                if (word.contains("ffi") || word.contains("ffl")) {
                    EXPECT_LT(pairwise, word.size());
                }
                if (!word.contains('f')) {
                    EXPECT_EQ(pairwise, word.size());
                }
            }
        }
    }
}

// A word of letters alone on its lines is broken by the sum of its letters' pairs: at every width,
// in both fonts and several sizes, each line holds exactly the most characters whose whole width
// fits.
TEST(StyledTextLayout, AWordOfLettersBreaksWhereItsWholeWidthNoLongerFitsAtEveryWidth) {
    const QString word = QStringLiteral("perseverancehumiliationWAVEToyi\u00e9\u0131\u0142jyreceptiveAVAWATAYTo").repeated(3);
    for (const char* font : {"DejaVu Sans", "DejaVu Serif"}) {
        for (const int size : {9, 12, 13, 17}) {
            StyleRun r = run(word, false, size);
            r.Font = font;
            const StyledText st = styled({r});
            for (int width = 40; width < 200; width += 3) {
                SCOPED_TRACE(QString("%1 %2 at %3").arg(font).arg(size).arg(width).toStdString());
                const QStringList lines = layoutLines(st, width);
                ASSERT_EQ(lines.join(""), word);
                for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                    EXPECT_LT(widthOf(lines[i], size, font), width) << lines[i].toStdString();
                    EXPECT_GE(widthOf(lines[i] + lines[i + 1][0], size, font), width) << lines[i].toStdString();
                }
            }
        }
    }
}

// Fonts made from DejaVu Sans with a layout table malformed or costly to read, each chosen as the
// text's font: a long word is laid out with every character on its lines, each line narrower than
// the column and holding the most characters that fit, measured whole.
TEST(StyledTextLayout, ALongWordInAFontOfMalformedTablesBreaksWhereItsWholeWidthNoLongerFits) {
    const QByteArray dejaVu = FontTables::dejaVuSans();
    ASSERT_FALSE(dejaVu.isEmpty()) << "DejaVu Sans (fonts-dejavu-core) is needed";
    const QString word = QStringLiteral("perseverancehumiliationWAVEToofficeafflictyi\u00e9\u0131\u0142jy").repeated(4);
    int number = 0;
    for (const FontTables::Malformed& malformed : FontTables::malformedTables(dejaVu)) {
        SCOPED_TRACE(malformed.name);
        const QString family = QString("Malformed Tables %1").arg(QChar('A' + number++));
        const int id =
            QFontDatabase::addApplicationFontFromData(FontTables::fontWith(dejaVu, malformed.tag, malformed.table, family));
        ASSERT_NE(id, -1);
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
        for (const int size : {12, 17}) {
            pairwiseBeginning(*TextMeasure::of(family, size, false, false, false), word);
            StyleRun r = run(word, false, size);
            r.Font = family;
            const StyledText st = styled({r});
            for (const int width : {60, 97, 150}) {
                SCOPED_TRACE(QString("%1 at %2").arg(size).arg(width).toStdString());
                const QStringList lines = layoutLines(st, width);
                ASSERT_EQ(lines.join(""), word);
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    EXPECT_LT(widthOf(lines[i], size, family), width) << lines[i].toStdString();
                    if (i + 1 < lines.size()) {
                        EXPECT_GE(widthOf(lines[i] + lines[i + 1][0], size, family), width) << lines[i].toStdString();
                    }
                }
            }
        }
    }
}

// A font whose ligatures make a run of letters far narrower or wider than the sum of its pairs
// ("ff" as the narrow "i": a row of f is half as wide as its pairs say): its lines are no wider
// than their width and hold every character, in one long word, in words and at word ends.
TEST(StyledTextLayout, LinesInAFontOfLigaturesUnlikeTheirLettersFitTheirWidth) {
    const QByteArray dejaVu = FontTables::dejaVuSans();
    ASSERT_FALSE(dejaVu.isEmpty()) << "DejaVu Sans (fonts-dejavu-core) is needed";
    const QString longWord = "o" + QString(60, 'f') + "i";
    const struct Font {
        const char* name;
        const char* letters;
        char result;
    } fonts[] = {
        {"ff as i", "ff", 'i'},
        {"oo as o", "oo", 'o'},
        {"ff as W", "ff", 'W'},
        {"fff as i", "fff", 'i'},
        {"fi as W", "fi", 'W'},
    };
    const struct Text {
        const char* name;
        QString text;
    } texts[] = {
        {"one long word, thrice", longWord.repeated(3)},
        {"long words", (longWord + ' ').repeated(3)},
        {"short words", QStringLiteral("offfi ").repeated(40)},
        {"words of o", QStringLiteral("ooooooo ").repeated(30) + QString(200, 'o')},
        {"ligatures between other letters", QStringLiteral("xfixafiyfio").repeated(30)},
        {"letters of all kinds", QStringLiteral("ffo\u00e9ffff\u0301f\tff \u05d0ffffff\u4e00ffffffffffff ").repeated(8)},
    };
    int number = 0;
    for (const Font& font : fonts) {
        SCOPED_TRACE(font.name);
        const QString family = QString("Ligatures %1").arg(QChar('A' + number++));
        const QByteArray table = FontTables::ligatureTable(dejaVu, font.letters, QChar(font.result));
        ASSERT_NE(QFontDatabase::addApplicationFontFromData(FontTables::fontWith(dejaVu, "GSUB", table, family)), -1);
        EXPECT_EQ(widthOf(font.letters, 30, family), widthOf(QString(font.result), 30, family));
        for (const Text& t : texts) {
            for (const int size : {12, 17}) {
                StyleRun r = run(t.text, false, size);
                r.Font = family;
                const StyledText st = styled({r});
                for (const int width : {60, 97, 150, 300}) {
                    SCOPED_TRACE(QString("%1 at %2, %3").arg(t.name).arg(size).arg(width).toStdString());
                    const QStringList lines = layoutLines(st, width);
                    EXPECT_EQ(lines.join(""), t.text);
                    for (QString line : lines) {
                        // Only a single character wider than the line stands on a line it overflows;
                        // the blank after a word is not drawn.
                        if (QTextBoundaryFinder(QTextBoundaryFinder::Grapheme, line).toNextBoundary() == line.size()) continue;
                        while (line.endsWith(' ')) line.chop(1);
                        EXPECT_LT(widthOf(line, size, family), width) << line.toStdString();
                    }
                }
            }
        }
    }
}

// A run of empty lines is held as one entry: its lines, their heights and their drawing are those
// of the lines laid out one at a time.
TEST(StyledTextLayout, RunsOfEmptyLinesAreLaidOutAsTheirLinesOneByOne) {
    const QString empty = CR.repeated(40);
    StyledText aligned = styled({run("right" + empty + "x", false, 14)});
    aligned.setParagraphAlignment(0, 3);
    const struct Case {
        const char* name;
        StyledText text;
    } cases[] = {
        {"one run", styled({run(empty + "text" + empty)})},
        {"after a line of words", styled({run("a line" + empty + "b")})},
        {"sizes change", styled({run("big" + empty, false, 30), run(empty + "small" + CR + CR, false, 9)})},
        {"after an empty run", styled({run("", false, 40), run(empty + "z")})},
        {"CR LF", styled({run(QString("\r\n").repeated(30) + "w")})},
        {"aligned", aligned},
    };
    auto draw = [](const std::function<void(Graphics&)>& how) {
        auto picture = NewPicture(120, 3000, 32);
        how(*picture->graphics());
        return picture->image();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = 100;
        const LaidOutText laid(c.text, width);
        EXPECT_EQ(laid.Height(), StyledTextHeight(*NewPicture(1, 1, 32)->graphics(), c.text, width));
        EXPECT_EQ(laid.LineCount(), layoutLines(c.text, width).size());
        // Drawn whole, and in bands that start and end inside the runs of empty lines.
        TextFlow flow(c.text);
        const QImage whole = draw([&](Graphics& g) { flow.Draw(g, 5, 3, width, 3000, false); });
        ASSERT_TRUE(flow.AtEnd());
        EXPECT_TRUE(draw([&](Graphics& g) { laid.draw(g, 5, 3); }) == whole);
        for (const int top : {7, laid.Height() / 2, laid.Height() - 20}) {
            const int rows = std::min(50, laid.Height() - top);
            const QImage band = draw([&](Graphics& g) { laid.draw(g, 5, 3, top, top + rows); });
            EXPECT_TRUE(band.copy(0, 3 + top, 120, rows) == whole.copy(0, 3 + top, 120, rows)) << top;
        }
    }
}

TEST(StyledTextLayout, EachLineHoldsTheMostWholeWordsThatFit) {
    const QString text = prose(3000);
    struct Case {
        const char* font;
        int size;
        int width;
    };
    const Case cases[] = {
        {"DejaVu Sans", 12, 230}, {"DejaVu Serif", 10, 168}, {"DejaVu Serif", 17, 300},
        {"DejaVu Sans Mono", 12, 150}, {"DejaVu Sans", 12, 97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 at %3").arg(c.font).arg(c.size).arg(c.width).toStdString());
        StyleRun r = run(text, false, c.size);
        r.Font = c.font;
        const QStringList lines = layoutLines(styled({r}), c.width);
        ASSERT_EQ(lines.join(""), text);
        // Every line but the last fits strictly, and would not with the next word and its blank.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].toStdString());
            const QString& next = lines[i + 1];
            const QString nextWord = next.left(next.indexOf(' ') + 1);
            EXPECT_LT(widthOf(lines[i], c.size, c.font), c.width);
            EXPECT_GE(widthOf(lines[i] + (nextWord.isEmpty() ? next : nextWord), c.size, c.font), c.width);
        }
    }
}

TEST(StyledTextLayout, ALaidOutTextDrawsAnyBandOfItsLinesAsTheWholeTextIsDrawn) {
    const int width = 180, h = lineHeightOf(12);
    StyledText mixed = styled({run(prose(300)), run("in italics" + CR, true, 15), run(prose(200) + CR + "centred")});
    mixed.setParagraphAlignment(mixed.ParagraphCount() - 1, 2);
    const StyledText plain = styled({run(prose(600))});
    auto draw = [&](const std::function<void(Graphics&)>& how) {
        auto picture = NewPicture(200, 1000, 32);
        how(*picture->graphics());
        return picture->image();
    };
    for (const StyledText* st : {static_cast<const StyledText*>(&mixed), &plain}) {
        const LaidOutText laid(*st, width);
        EXPECT_EQ(laid.Height(), StyledTextHeight(*NewPicture(1, 1, 32)->graphics(), *st, width));
        const QImage whole = draw([&](Graphics& g) { DrawStyledText(g, *st, 5, 3, width); });
        EXPECT_TRUE(draw([&](Graphics& g) { laid.draw(g, 5, 3); }) == whole);
    }
    // Rows 2h + 1 to 4h of the text reach into its lines 2, 3 and 4 (from 0): those are drawn, as
    // in the whole text, and nothing else is.
    const LaidOutText laid(plain, width);
    ASSERT_GT(laid.LineCount(), 6);
    const QImage whole = draw([&](Graphics& g) { DrawStyledText(g, plain, 5, 3, width); });
    const QImage band = draw([&](Graphics& g) { laid.draw(g, 5, 3, 2 * h + 1, 4 * h + 1); });
    EXPECT_TRUE(band.copy(0, 3 + 2 * h, 200, 3 * h) == whole.copy(0, 3 + 2 * h, 200, 3 * h));
    EXPECT_EQ(lastInkedRow(band.copy(0, 0, 200, 3 + 2 * h)), -1);
    EXPECT_EQ(lastInkedRow(band.copy(0, 3 + 5 * h, 200, 1000 - 3 - 5 * h)), -1);
    EXPECT_GE(lastInkedRow(band), 3 + 4 * h);

    // A long text, its lines laid out again from a mark above each band: every band, about a mark's
    // place, within a run of empty lines or past them, shows the rows of the whole text.
    const StyledText longText = styled({run(prose(3000) + CR), run(CR.repeated(70) + "after" + CR, true, 15),
                                        run(prose(2000))});
    const LaidOutText tall(longText, width);
    ASSERT_GT(tall.LineCount(), 150);
    auto drawTall = [&](const std::function<void(Graphics&)>& how) {
        auto picture = NewPicture(200, tall.Height() + 6, 32);
        how(*picture->graphics());
        return picture->image();
    };
    const QImage wholeTall = drawTall([&](Graphics& g) { DrawStyledText(g, longText, 5, 3, width); });
    for (const auto& [top, bottom] : std::vector<std::pair<int, int>>{{0, h},
                                                                      {31 * h + 2, 33 * h + 5},
                                                                      {64 * h - 1, 64 * h + 1},
                                                                      {tall.Height() / 2, tall.Height() / 2 + 3 * h},
                                                                      {tall.Height() - 2 * h, tall.Height()},
                                                                      {-h, tall.Height() + h}}) {
        SCOPED_TRACE(std::to_string(top) + ".." + std::to_string(bottom));
        const QImage tallBand = drawTall([&](Graphics& g) { tall.draw(g, 5, 3, top, bottom); });
        const int from = std::max(0, top), to = std::min(tall.Height(), bottom);
        EXPECT_TRUE(tallBand.copy(0, 3 + from, 200, to - from) == wholeTall.copy(0, 3 + from, 200, to - from));
    }
}

TEST(StyledTextLayout, ATextLaidOutInPartsHasTheLinesOfTheTextLaidOutWhole) {
    const int width = 180;
    QString marks, emoji;
    for (int i = 0; i < 1200; ++i) {
        marks += QChar('a' + i % 26) + QString::fromUtf16(u"\u0301\u0323\u0308") + (i % 5 == 4 ? " " : "");
        if (i < 400) emoji += QString::fromUtf16(u"\U0001F469\u200D\U0001F469\u200D\U0001F467");
    }
    QString cjk;
    for (int i = 0; i < 1500; ++i) cjk += QChar(0x4E00 + (i * 37) % 2000);
    const struct Case {
        const char* what;
        StyledText text;
    } cases[] = {
        {"prose", styled({run(prose(4000))})},
        {"two styles and empty lines", styled({run(prose(1500) + CR.repeated(40)), run(prose(1500), true, 15)})},
        {"CJK without spaces", styled({run(cjk)})},
        {"letters under combining marks", styled({run(marks)})},
        {"words between tabs", styled({run(prose(3000).replace(' ', QChar(9)))})},
        {"emoji joined by ZWJ", styled({run(emoji)})},
        {"one long word", styled({run(QString(3000, QChar('m')))})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LaidOutText whole(c.text, width);
        ASSERT_GT(whole.LineCount(), 20);
        auto draw = [&](const LaidOutText& laid, int layOutAhead) {
            auto picture = NewPicture(200, whole.Height() + 6, 32);
            laid.draw(*picture->graphics(), 5, 3, 0, INT_MAX, layOutAhead);
            return picture->image();
        };
        // The first drawing of some glyphs differs by a few pixels of their antialiasing from the
        // next ones: the whole text is drawn once before.
        draw(whole, INT_MAX);
        const QImage wholeDrawn = draw(whole, INT_MAX);
        // Three steps laid out: the height estimated from them, and only their lines drawn where no
        // more may be laid out (marks stand out of their line by a few rows).
        const LaidOutText parts(c.text, width, 3);
        EXPECT_FALSE(parts.Complete());
        EXPECT_LE(parts.LineCount(), 3 * 40);
        EXPECT_GT(parts.LaidOutHeight(), 0);
        EXPECT_GT(parts.Height(), parts.LaidOutHeight());
        const QImage first = draw(parts, 0);
        const int overhang = 20, laid = 3 + parts.LaidOutHeight();
        EXPECT_EQ(lastInkedRow(first.copy(0, laid + overhang, 200, first.height() - laid - overhang)), -1);
        EXPECT_TRUE(first.copy(0, 0, 200, laid - overhang) == wholeDrawn.copy(0, 0, 200, laid - overhang));
        // The rest in parts of five steps: the same lines, drawn as the whole text's.
        while (!parts.Complete()) ASSERT_GT(parts.layOut(5), 0u);
        EXPECT_EQ(parts.LineCount(), whole.LineCount());
        EXPECT_EQ(parts.Height(), whole.Height());
        EXPECT_TRUE(draw(parts, 0) == wholeDrawn);
        // Drawn with no limit, a text laid out in part lays out the rest first.
        const LaidOutText drawnFirst(c.text, width, 1);
        EXPECT_TRUE(draw(drawnFirst, INT_MAX) == wholeDrawn);
        EXPECT_TRUE(drawnFirst.Complete());
    }
}

// A long text is queued a part at a time as its layout comes to it, each part ending at a line end:
// it breaks into the lines of the text queued whole, with the same height and pixels, whatever its
// line ends (CR, LF, CR LF, one split between two runs or met where a part would end) and however
// long its paragraphs. A text given as parts in one style, each but the last ending with a line end
// or followed by one, breaks as the parts joined.
TEST(StyledTextLayout, ATextQueuedAPartAtATimeBreaksAsTheTextQueuedWhole) {
    const int width = 180;
    auto paragraphs = [](const QString& end) {
        QString text;
        for (const int length : {8191, 30, 8192, 12000, 0, 0, 700, 9000}) text += prose(length).left(length) + end;
        return text;
    };
    const QString first = prose(9000), second = prose(9500);
    const struct Case {
        const char* what;
        StyledText text, whole;  // laid out, and the same text queued whole
    } cases[] = {
        {"line ends CR", styled({run(paragraphs(CR))}), styled({run(paragraphs(CR))})},
        {"line ends LF", styled({run(paragraphs("\n"))}), styled({run(paragraphs("\n"))})},
        {"line ends CR LF", styled({run(paragraphs("\r\n"))}), styled({run(paragraphs("\r\n"))})},
        {"a CR LF split between runs", styled({run(first + CR), run("\n" + second, true)}),
         styled({run(first + CR), run("\n" + second, true)})},
        {"empty lines across a part's end", styled({run(prose(8150) + CR.repeated(100) + prose(3000))}),
         styled({run(prose(8150) + CR.repeated(100) + prose(3000))})},
        {"one paragraph", styled({run(prose(30000))}), styled({run(prose(30000))})},
        {"parts joined", styled({run(first), run(CR + CR), run(second)}), styled({run(first + CR + CR + second)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto picture = [&](int height, const std::function<void(Graphics&)>& how) {
            auto drawn = NewPicture(200, height + 6, 32);
            how(*drawn->graphics());
            return drawn->image();
        };
        const int height = StyledTextHeight(*NewPicture(1, 1, 32)->graphics(), c.whole, width);
        // The first drawing of some glyphs differs by a few pixels of their antialiasing.
        picture(height, [&](Graphics& g) { DrawStyledText(g, c.whole, 5, 3, width); });
        const QImage whole = picture(height, [&](Graphics& g) { DrawStyledText(g, c.whole, 5, 3, width); });
        const LaidOutText laid(c.text, width);
        EXPECT_EQ(laid.Height(), height);
        EXPECT_TRUE(picture(height, [&](Graphics& g) { laid.draw(g, 5, 3); }) == whole);
        const LaidOutText inParts(c.text, width, 3);
        while (!inParts.Complete()) ASSERT_GT(inParts.layOut(7), 0u);
        EXPECT_EQ(inParts.LineCount(), laid.LineCount());
        EXPECT_EQ(inParts.Height(), height);
    }
}

// A text laid out once and then drawn band after band, as a window scrolled over it draws it, each
// band from the mark of its first line: every band shows the rows of the whole text drawn at once,
// whatever the text's shape. That the bands cost no more than one drawing (a band does not search
// its paragraph again from its mark to the paragraph's end), the benchmark's text section measures.
TEST(StyledTextLayout, ALongParagraphDrawnBandByBandShowsTheWholeDrawing) {
    const struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"prose", prose(20000)},
        {"blanks", QString(20000, ' ') + "end"},
        {"one word", QString(20000, 'm')},
        {"paragraphs", (prose(1000) + CR).repeated(20)},
    };
    const int width = 230, band = 3 * lineHeightOf(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LaidOutText laid(styled({run(c.text)}), width);
        ASSERT_GT(laid.LineCount(), 200);
        const auto drawn = [&](int top, int height) {
            auto picture = NewPicture(width, height, 32);
            laid.draw(*picture->graphics(), 0, -top, top, top + height);
            return picture->image();
        };
        // The first drawing of some glyphs differs by a few pixels of their antialiasing from the
        // next ones: the whole text is drawn once before.
        drawn(0, laid.Height());
        const QImage whole = drawn(0, laid.Height());
        QList<int> differing;
        for (int top = 0; top + band <= laid.Height(); top += band)
            if (drawn(top, band) != whole.copy(0, top, width, band)) differing << top;
        EXPECT_TRUE(differing.isEmpty()) << differing.size() << " bands differ, the first at " << differing.value(0);
    }
}

TEST(StyledTextLayout, LinesAreAlignedByTheirParagraph) {
    // Full blocks fill their advance, so the first dark column is where the line starts.
    const QString blocks = QString(3, QChar(0x2588));
    const int lineWidth = widthOf(blocks);
    struct Case {
        int alignment;
        int expectedLeft;
    };
    const Case cases[] = {
        {0, 10}, {1, 10}, {2, Int(10 + (100 - lineWidth) / 2.0)}, {3, 10 + 100 - lineWidth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        auto picture = NewPicture(140, 40, 32);
        StyledText st = styled({run(blocks)});
        st.setParagraphAlignment(0, c.alignment);
        DrawStyledText(*picture->graphics(), st, 10, 5, 100);
        int left = -1;
        for (int x = 0; x < picture->Width() && left < 0; ++x)
            if (picture->Pixel(x, 15).lightness() < 128) left = x;
        EXPECT_EQ(left, c.expectedLeft);
    }
}

TEST(StyledTextLayout, ClippedFormReturnsExactlyTheUndrawnRest) {
    const int h = lineHeightOf(12);
    const StyledText five = styled({run("one" + CR + "two" + CR), run("three" + CR + "four" + CR + "five", true)});
    auto picture = NewPicture(300, 300, 32);
    Graphics& g = *picture->graphics();

    struct Case {
        int height;
        const char* rest;  // nullptr: all drawn
    };
    const Case cases[] = {
        {2 * h, "three\nfour\nfive"},   // a line ending exactly at y + height is drawn
        {2 * h - 1, "two\nthree\nfour\nfive"},
        {h - 1, "one\ntwo\nthree\nfour\nfive"},  // not even the first line: the whole text
        {5 * h, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const auto rest = DrawStyledText(g, five, 0, 7, 300, c.height);
        if (!c.rest) {
            EXPECT_EQ(rest, nullptr);
            continue;
        }
        ASSERT_NE(rest, nullptr);
        EXPECT_EQ(rest->Text(), QString(c.rest));
    }
    // The rest keeps each run's style: the empty last piece of the plain run, then "three" in
    // italics.
    const auto rest = DrawStyledText(g, five, 0, 0, 300, 2 * h);
    ASSERT_EQ(rest->StyleRunCount(), 4);
    EXPECT_FALSE(rest->styleRun(0).Italic);
    EXPECT_EQ(rest->styleRun(1).Text, "three" + EOL);
    EXPECT_TRUE(rest->styleRun(1).Italic);

    // A rest that begins inside a cut run: drawn lines and rest make the whole text.
    const StyledText prose = styled({run("Heaven above and earth below, the lake and the mountain")});
    const int width = widthOf("Heaven above and ");
    const QStringList lines = layoutLines(prose, width);
    ASSERT_GE(lines.size(), 3);
    const auto prosesRest = DrawStyledText(g, prose, 0, 0, width, 2 * h);
    ASSERT_NE(prosesRest, nullptr);
    EXPECT_EQ(prosesRest->Text(), prose.Text().mid(lines[0].size() + lines[1].size()));
    EXPECT_EQ(DrawStyledText(g, StyledText(), 0, 0, 100, 100), nullptr);
}

TEST(StyledTextLayout, HeightIsTheHeightDrawn) {
    auto picture = NewPicture(50, 50, 32);
    Graphics& g = *picture->graphics();
    struct Case {
        const char* name;
        StyledText text;
        int width;
    };
    const Case cases[] = {
        {"prose", styled({run("Heaven above and earth below, the lake and the mountain")}), 90},
        {"ending with a line end", styled({run("one" + CR)}), 200},
        // The empty last piece of a large run keeps its height on the next line.
        {"mixed sizes", styled({run("big" + CR, false, 30), run("small", false, 9)}), 200},
        {"width 0", styled({run("a b c")}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int height = StyledTextHeight(g, c.text, c.width);
        EXPECT_EQ(LaidOutText(c.text, c.width).Height(), height);
        // Everything fits into exactly that height, and not into one unit less.
        EXPECT_EQ(DrawStyledText(g, c.text, 0, 0, c.width, height), nullptr);
        EXPECT_NE(DrawStyledText(g, c.text, 0, 0, c.width, height - 1), nullptr);
    }
    EXPECT_EQ(StyledTextHeight(g, styled({run("one" + CR)}), 200), 2 * lineHeightOf(12));
    EXPECT_EQ(StyledTextHeight(g, styled({run("big" + CR, false, 30), run("small", false, 9)}), 200),
              2 * lineHeightOf(30));
    EXPECT_EQ(StyledTextHeight(g, StyledText(), 100), 0);
}

TEST(StyledTextLayout, DrawingKeepsTheCallersTextSettings) {
    auto picture = NewPicture(200, 100, 32);
    Graphics& g = *picture->graphics();
    g.TextFont = "DejaVu Serif";
    g.TextSize = 17;
    g.ForeColor = RGB(1, 2, 3);
    g.Bold = true;
    g.Italic = false;
    g.Underline = true;
    StyleRun red = run("red italic", true, 9);
    red.TextColor = RGB(200, 0, 0);
    const StyledText st = styled({red});
    for (int form = 0; form < 2; ++form) {
        SCOPED_TRACE(form);
        if (form == 0)
            DrawStyledText(g, st, 0, 0, 200);
        else
            DrawStyledText(g, st, 0, 0, 200, 5);
        EXPECT_EQ(g.TextFont, "DejaVu Serif");
        EXPECT_EQ(g.TextSize, 17);
        EXPECT_EQ(g.ForeColor, RGB(1, 2, 3));
        EXPECT_TRUE(g.Bold);
        EXPECT_FALSE(g.Italic);
        EXPECT_TRUE(g.Underline);
    }
}

// Texts of every kind break into sound lines: each line narrower than the column (but a grapheme
// alone wider than it), none ending inside a grapheme, every character kept in order, and each
// line as long as fits, measured whole: the next word (after a blank) or the next grapheme (inside
// a word wider than the line) no longer fits. Words are estimated a character at a time and
// measured whole only near the edge; tabs stand where the text before them puts them.
TEST(StyledTextLayout, TextsOfEveryKindBreakIntoLinesThatFitAndHoldEveryCharacter) {
    // A text of `length` code units or more, piece after piece, the pieces chosen in turn by a
    // small random generator.
    auto text = [](const QStringList& pieces, int length) {
        QString t;
        for (quint32 state = 2463534242u; t.size() < length;) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            t += pieces[static_cast<qsizetype>(state % static_cast<quint32>(pieces.size()))];
        }
        return t;
    };
    auto marked = [](const QString& letter, int marks) {
        QString s = letter;
        for (int k = 0; k < marks; ++k) s += QChar(char16_t(0x300 + (k * 37 + letter[0].unicode()) % 0x70));
        return s;
    };
    const QStringList ideographs = {"天", "地", "雷", "風", "水", "火", "山", "澤", "乾", "坤", "。", "、"};
    const QStringList zalgo = {marked("a", 6), marked("V", 5), marked("y", 7), marked("T", 3), " ", marked("o", 9)};
    const QStringList heavy = {marked("m", 16), marked("A", 16), marked("w", 16)};
    const QStringList tabbed = {"heaven\t", "earth\t", "W\t", "lake\t", "thunderous\t", "AV\t"};
    const QStringList tabsAndBlanks = {"x\ty ", "the\tlake ", "AV\tTo ", "wind ", "\t", "mountain\tfire "};
    const QStringList emoji = {"👨‍👩‍👧‍👦", "👩‍🔬", "🏳️‍🌈", "👍🏽", "🇯🇵", "😀"};
    const QStringList thai = {"ก", "ข", "ค", "น้ำ", "ที่", "สวัสดี", "ครับ", "ไทย", "ภาษา", "กำ"};
    const QStringList arabic = {"السلام ", "كتاب ", "في ", "الأرض ", "لا ", "السماء "};
    const QStringList arabicJoined = {"السلام", "كتاب", "لا", "الأرض"};
    const QStringList devanagari = {"नमस्ते ", "भारत ", "क्षमा ", "ज्ञान ", "पृथ्वी ", "द्वार "};
    const QStringList controls = {"ab\u0001", "c\u0007d", "\u00ad", "e\u200bf", "\u200e", "g\u202eh", "\ufdd0",
                                  "\ufffe", "\uffff", "ij ", "\u007f", "k\u0085 "};
    const QStringList mixed = {"heaven ", "οὐρανός ", "небо ", "שָׁמַיִם ", "السماء ", "天地 ", "ცა ", "空 ", "आकाश ",
                               "WAVE ", "T", "e\u0301 ", "\U0001D538 "};
    const QStringList hangul = {"하늘", "땅", "천둥", "바람", "한", "물"};
    // Common characters that start a line take the script of the letter after them, in its fonts.
    const QStringList leads = {"\U0001D538 ", "12 ", "(", "— ", "आकाश ", "天地 ", "ცა ", "💡 ", "« ", "ab "};
    struct Case {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"CJK without blanks", text(ideographs, 900)},
        {"letters under many marks, words", text(zalgo, 1500)},
        {"letters under 16 marks", text(heavy, 2000)},
        {"words between tabs", text(tabbed, 900)},
        {"tabs and blanks", text(tabsAndBlanks, 900)},
        {"emoji sequences without blanks", text(emoji, 600)},
        {"Thai without blanks", text(thai, 900)},
        {"Arabic words, right to left", text(arabic, 900)},
        {"Arabic without blanks", text(arabicJoined, 500)},
        {"Arabic letters joined by a long stretch", text({"ب", "ـ", "ـ", "ـ", "ل", "ـ", "ـ", "ي"}, 900)},
        {"Devanagari words, no font", text(devanagari, 900)},
        {"Devanagari without blanks", text(devanagari, 900).remove(' ')},
        {"controls and noncharacters", text(controls, 900)},
        {"mixed scripts", text(mixed, 900)},
        {"Hangul syllables and jamo", text(hangul, 600)},
        {"common characters before letters of other scripts", text(leads, 900)},
    };
    struct Column {
        const char* font;
        int size, width;
    };
    const Column columns[] = {{"DejaVu Serif", 12, 230}, {"DejaVu Sans", 17, 160}, {"DejaVu Sans", 9, 61}};
    for (const Case& c : cases) {
        for (const Column& column : columns) {
            SCOPED_TRACE(QString("%1, %2 %3 at %4").arg(c.name, column.font).arg(column.size).arg(column.width).toStdString());
            StyleRun r = run(c.text + CR + "end", false, column.size);
            r.Font = column.font;
            const StyledText st = styled({r});
            const QStringList lines = layoutLines(st, column.width);
            const QString whole = c.text + EOL + "end";
            ASSERT_EQ(lines.join(""), whole);
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
            qsizetype at = 0;
            for (qsizetype i = 0; i + 2 < lines.size(); ++i) {
                SCOPED_TRACE(lines[i].toStdString());
                graphemes.setPosition(at);
                const bool oneGrapheme = graphemes.toNextBoundary() >= at + lines[i].size();
                at += lines[i].size();
                graphemes.setPosition(at);
                EXPECT_TRUE(graphemes.isAtBoundary()) << "a line ends inside a grapheme";
                graphemes.toNextBoundary();
                const QString nextGrapheme = whole.mid(at, graphemes.position() - at);
                // A word alone on its line keeps its blank, which may stand past the edge.
                QString shown = lines[i];
                if (shown.endsWith(' ') && shown.count(' ') == 1) shown.chop(1);
                if (!oneGrapheme) {
                    EXPECT_LT(widthOf(shown, column.size, column.font), column.width);
                }
                if (lines[i].endsWith(EOL)) continue;
                // The next word with its blank, up to the line end.
                const qsizetype blank = whole.indexOf(' ', at), lineEnd = whole.indexOf(EOL, at);
                const qsizetype wordEnd = blank >= 0 && blank < lineEnd ? blank + 1 : lineEnd;
                const QString more = lines[i].endsWith(' ') ? whole.mid(at, wordEnd - at) : nextGrapheme;
                EXPECT_GE(widthOf(lines[i] + more, column.size, column.font), column.width) << "more would have fitted";
            }
            EXPECT_EQ(LaidOutText(st, column.width).LineCount(), lines.size());
        }
    }
}

// The line and paragraph separators end lines as line ends do: a text holding them breaks, measures
// and draws as the same text with line ends in their place, wherever they stand.
TEST(StyledTextLayout, LineAndParagraphSeparatorsEndLines) {
    const QString LS(QChar::LineSeparator), PS(QChar::ParagraphSeparator);
    struct Case {
        const char* what;
        std::vector<QString> runs;  // alternately plain and italic
    };
    const Case cases[] = {
        {"between words", {"one two" + LS + "three four" + PS + "five six"}},
        {"at the start and the end", {PS + "heaven" + LS}},
        {"in a row", {"a" + LS + LS + PS + "b"}},
        {"beside CR LF", {"a" + CR + LS + "b" + PS + CR + "\nc"}},
        {"ending a style run", {"bold words" + LS, "then more" + PS, "end"}},
        {"in a long paragraph", {prose(400) + LS + prose(300) + PS + prose(200)}},
    };
    const int width = 160;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StyledText withSeparators, withLineEnds;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            withSeparators.AppendStyleRun(run(c.runs[i], i % 2 == 1));
            withLineEnds.AppendStyleRun(run(QString(c.runs[i]).replace(LS, CR).replace(PS, CR), i % 2 == 1));
        }
        const QStringList lines = layoutLines(withSeparators, width);
        EXPECT_EQ(lines, layoutLines(withLineEnds, width));
        for (const QString& line : lines) EXPECT_FALSE(line.contains(LS) || line.contains(PS)) << line.toStdString();
        auto draw = [&](const StyledText& st) {
            auto picture = NewPicture(200, 600, 32);
            DrawStyledText(*picture->graphics(), st, 5, 3, width);
            return picture->image();
        };
        EXPECT_TRUE(draw(withSeparators) == draw(withLineEnds));
        auto picture = NewPicture(1, 1, 32);
        Graphics& g = *picture->graphics();
        EXPECT_EQ(StyledTextHeight(g, withSeparators, width), StyledTextHeight(g, withLineEnds, width));
        EXPECT_EQ(LaidOutText(withSeparators, width).LineCount(), lines.size());
    }
}

// Right-to-left text and bidirectional controls are ordered as Qt's own layout orders the paragraph
// at the same line breaks: an embedding, override or isolate goes on over the lines it spans, and the
// right-to-left words of a line go where they belong whatever style runs they are in. Drawn whole, a
// band at a time, and over printed parts alike.
TEST(StyledTextLayout, RightToLeftTextAndBidiControlsAreOrderedAsQtOrdersTheParagraph) {
    const QString hebrew = QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD");
    // (no lam-alef: Qt's layout counts a line's columns in glyphs)
    const QString arabic = QString::fromUtf16(u"\u0643\u062A\u0628 \u0628\u064A\u062A \u0643\u0628\u064A\u0631");
    auto c = [](char16_t u) { return QString(QChar(u)); };
    const QString RLO = c(0x202E), LRO = c(0x202D), RLE = c(0x202B), LRE = c(0x202A), PDF = c(0x202C);
    const QString RLI = c(0x2067), LRI = c(0x2066), FSI = c(0x2068), PDI = c(0x2069);
    struct Case {
        const char* what;
        std::vector<QString> runs;  // alternately plain and bold
    };
    const Case cases[] = {
        {"an override over three lines", {RLO + "reversed text goes on over the lines " + PDF + "and ends"}},
        {"an embedding over lines", {"left " + RLE + "words embedded to the right and more of them " + PDF + "after"}},
        {"a left override in right-to-left text", {hebrew + " " + LRO + "forced left words " + hebrew + PDF + " end"}},
        {"isolates over lines", {RLI + "isolated words that go on " + PDI + " then " + FSI + hebrew + " x" + PDI +
                                 " and " + LRI + "left " + hebrew + PDI}},
        {"an isolate closes the embedding inside it", {RLI + "a " + LRE + "b c d e f g h i " + PDI + "j k l m n o"}},
        {"unmatched closers", {PDF + "a b " + PDI + "c d e f g h i j k l m n " + PDF}},
        {"a paragraph end closes them", {RLO + "over the end" + CR + "after the end of it"}},
        {"right-to-left words over style runs", {"say " + hebrew.left(4), hebrew.mid(4) + " and", " more " + hebrew}},
        {"an override over style runs and lines", {RLO + "plain words then ", "bold words in the", " override" + PDF}},
        {"Arabic over style runs", {arabic.left(3), arabic.mid(3) + " x " + arabic}},
        // (on the last line only: Qt's layout counts a line's columns in glyphs)
        {"marks on Hebrew", {hebrew + " a " + hebrew + " b " + QString::fromUtf16(u"\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD")}},
    };
    const int width = 120, h = lineHeightOf(12);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StyledText st;
        QString whole;
        for (size_t i = 0; i < k.runs.size(); ++i) {
            StyleRun r = run(k.runs[i]);
            r.Bold = i % 2 == 1;
            st.AppendStyleRun(r);
            whole += k.runs[i];
        }
        const QStringList lines = layoutLines(st, width);
        ASSERT_GE(lines.size(), 2);
        // Qt's layout of each paragraph, broken where the layout broke it, each baseline where it is.
        QImage expected = NewPicture(200, 20 * h, 32)->image();
        {
            QPainter painter(&expected);
            QList<QTextLayout::FormatRange> formats;
            for (qsizetype i = 0, at = 0; i < static_cast<qsizetype>(k.runs.size()); at += k.runs[i++].size()) {
                QTextCharFormat format;
                format.setFont(textFont(Font, 12, i % 2 == 1, false, false));
                formats.append({static_cast<int>(at), static_cast<int>(k.runs[i].size()), format});
            }
            qsizetype lineIndex = 0, start = 0;
            const int ascent = QFontMetrics(textFont(Font, 12, false, false, false)).ascent();
            for (const QString& paragraph : whole.split(CR)) {
                QTextLayout layout(paragraph, textFont(Font, 12, false, false, false));
                QTextOption option;
                option.setTextDirection(Qt::LeftToRight);
                option.setWrapMode(QTextOption::WrapAnywhere);
                layout.setTextOption(option);
                QList<QTextLayout::FormatRange> shifted;
                for (QTextLayout::FormatRange f : formats) {
                    f.start -= static_cast<int>(start);
                    shifted.append(f);
                }
                layout.setFormats(shifted);
                layout.beginLayout();
                for (qsizetype taken = 0; taken < paragraph.size(); ++lineIndex) {
                    QString text = lines[lineIndex];
                    text.remove(EOL);
                    QTextLine line = layout.createLine();
                    ASSERT_TRUE(line.isValid()) << lineIndex << lines.join("|").toStdString();
                    line.setNumColumns(static_cast<int>(text.size()));
                    line.setPosition(QPointF(0, lineIndex * h + ascent - line.ascent()));
                    taken += text.size();
                }
                layout.endLayout();
                layout.draw(&painter, QPointF(5, 3));
                start += paragraph.size() + 1;
            }
        }
        auto draw = [&](const std::function<void(Graphics&)>& how) {
            auto ours = NewPicture(200, 20 * h, 32);
            how(*ours->graphics());
            return ours->image();
        };
        EXPECT_TRUE(draw([&](Graphics& g) { DrawStyledText(g, st, 5, 3, width); }) == expected);
        // A band from the second line on, laid out again from a mark above it.
        const LaidOutText laid(st, width);
        const QImage band = draw([&](Graphics& g) { laid.draw(g, 5, 3, h, 20 * h); });
        EXPECT_TRUE(band.copy(0, 3 + h, 200, 19 * h - 3) == expected.copy(0, 3 + h, 200, 19 * h - 3));
        // Printed a line at a time.
        TextFlow flow(st);
        const QImage parts = draw([&](Graphics& g) {
            for (int top = 3; !flow.AtEnd(); top += h) flow.Draw(g, 5, top, width, h, false);
        });
        EXPECT_TRUE(parts == expected);
    }
}

TEST(StyledTextLayout, ABandDeepInAParagraphIsOrderedWithinTheControlsOpenedAboveIt) {
    auto c = [](char16_t u) { return QString(QChar(u)); };
    const QString RLO = c(0x202E), RLE = c(0x202B), LRE = c(0x202A), PDF = c(0x202C), RLI = c(0x2067), PDI = c(0x2069);
    const QString hebrew = QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD ");
    struct Case {
        const char* what;
        StyledText text;
    };
    const Case cases[] = {
        {"an override over the whole paragraph", styled({run(RLO + prose(3000) + PDF + " end")})},
        // The italic run is a long piece of its own, its mark within the embedding.
        {"an embedding over style runs", styled({run("left " + RLE + prose(1500)), run(prose(1200), true),
                                                 run(PDF + " after " + prose(300))})},
        {"nested controls over Hebrew and Latin", styled({run(RLI + (hebrew + "and more words ").repeated(40) + LRE +
                                                              (hebrew + "then ").repeated(40) + PDF + prose(600) +
                                                              PDI + " out " + prose(400))})},
        {"a paragraph end closes them", styled({run(RLO + prose(1500) + CR + prose(1500))})},
    };
    const int width = 180, h = lineHeightOf(12);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const LaidOutText laid(k.text, width);
        ASSERT_GT(laid.LineCount(), 80);
        auto draw = [&](const std::function<void(Graphics&)>& how) {
            auto picture = NewPicture(200, laid.Height() + 6, 32);
            how(*picture->graphics());
            return picture->image();
        };
        const QImage whole = draw([&](Graphics& g) { DrawStyledText(g, k.text, 5, 3, width); });
        // Laid out whole, and laid out as a window scrolled down over it lays it out, a band at a time.
        const LaidOutText inParts(k.text, width, 3);
        for (const LaidOutText* text : {&laid, &inParts}) {
            for (const int top : {17 * h + 2, 33 * h, laid.Height() / 2, laid.Height() - 3 * h, 40 * h - 1}) {
                SCOPED_TRACE(top);
                const int rows = std::min(3 * h, laid.Height() - top);
                const QImage band = draw([&](Graphics& g) { text->draw(g, 5, 3, top, top + rows); });
                EXPECT_TRUE(band.copy(0, 3 + top, 200, rows) == whole.copy(0, 3 + top, 200, rows));
            }
        }
    }
}
