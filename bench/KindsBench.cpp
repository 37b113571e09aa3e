// Descriptions of many kinds loaded into the display window and laid out whole, each against Qt's
// own layout of the same texts in the same font and width: scripts without blanks, marks, tabs,
// joined emoji, right-to-left words, scripts no font has, control characters and noncharacters,
// mixed scripts. KB=n sets the descriptions' length (300 KB unless set); ONLY=words runs the kinds
// so named.
#include "Bench.h"

#include "core/Hexagram.h"
#include "core/M_globals.h"
#include "display/ChainDrawing.h"
#include "display/displayWindow.h"
#include "support/StandIns.h"

#include <QTextLayout>
#include <cstdio>

namespace {

QString character(char32_t u) { return QString::fromUcs4(&u, 1); }

// A text of about `size` characters: `unit` gives its pieces, in paragraphs of about 600 characters.
QString kindText(qsizetype size, const std::function<QString(Xorshift&)>& unit) {
    Xorshift random;
    QString text;
    qsizetype paragraph = 0;
    while (text.size() < size) {
        text += unit(random);
        if (text.size() - paragraph > 600) {
            text += CR;
            paragraph = text.size();
        }
    }
    return text;
}

QString letters(Xorshift& r, int count, char32_t first, quint32 range) {
    QString word;
    for (int i = 0; i < count; ++i) word += character(first + r.next(range));
    return word;
}

QString marked(Xorshift& r, int letters, int marks) {
    QString word;
    for (int i = 0; i < letters; ++i) {
        word += QChar(u'a' + r.next(26));
        for (int k = 0; k < marks; ++k) word += QChar(char16_t(0x300 + r.next(0x70)));
    }
    return word;
}

// Words of a language, for prose in its script.
const char* const arabicWords[] = {"السلام", "كتاب", "الكتاب", "في", "من", "على", "إلى", "هذا", "التي", "الذي",
                                   "كان", "قال", "مع", "عن", "بين", "كل", "بعد", "قبل", "حتى", "الأرض", "السماء",
                                   "الماء", "النار", "الجبل", "البحيرة", "الرعد", "الريح", "لا", "لام", "ألف"};
const char* const devanagariWords[] = {"नमस्ते", "भारत", "पानी", "आग", "पहाड़", "झील", "हवा", "गरज", "स्वर्ग",
                                       "पृथ्वी", "और", "है", "का", "की", "में", "से", "को", "पर", "यह", "वह",
                                       "श्रेष्ठ", "क्षमा", "ज्ञान", "त्रिकोण", "द्वार"};
template <size_t n>
QString wordOf(Xorshift& r, const char* const (&words)[n]) {
    return QString::fromUtf8(words[r.next(n)]);
}

struct Kind {
    const char* name;
    std::function<QString(Xorshift&)> unit;
};

const Kind kinds[] = {
    {"CJK without blanks", [](Xorshift& r) { return letters(r, 20, 0x4E00, 0x5000) + QChar(0x3002); }},
    {"a letter under many marks, words", [](Xorshift& r) { return marked(r, 1 + r.next(5), 6) + ' '; }},
    {"letters under 16 marks", [](Xorshift& r) { return marked(r, 1, 16); }},
    {"words between tabs", [](Xorshift& r) { return letters(r, 1 + r.next(9), 'a', 26) + '\t'; }},
    {"emoji joined by ZWJ", [](Xorshift& r) {
         static const char32_t people[] = {0x1F468, 0x1F469, 0x1F467, 0x1F466};
         QString s;
         for (int i = 0, n = 2 + int(r.next(3)); i < n; ++i) s += (i ? QString(QChar(0x200D)) : QString()) + character(people[r.next(4)]);
         return s;
     }},
    {"Thai without blanks", [](Xorshift& r) { return letters(r, 30, 0x0E01, 0x2E); }},
    {"Arabic prose, right to left", [](Xorshift& r) { return wordOf(r, arabicWords) + ' '; }},
    {"Arabic without blanks", [](Xorshift& r) { return wordOf(r, arabicWords); }},
    {"Devanagari prose, no font", [](Xorshift& r) { return wordOf(r, devanagariWords) + ' '; }},
    {"controls and noncharacters", [](Xorshift& r) {
         static const char16_t odd[] = {0x1, 0x7, 0x1B, 0x7F, 0x85, 0xAD, 0x200B, 0x200E, 0x202E, 0xFDD0, 0xFFFE, 0xFFFF};
         return letters(r, 1 + r.next(6), 'a', 26) + QChar(odd[r.next(12)]) + letters(r, 1 + r.next(3), 'a', 26) + ' ';
     }},
    {"mixed scripts", [](Xorshift& r) {
         static const QStringList words = QString::fromUtf8(
             "heaven earth οὐρανός γῆ небо земля שמים ארץ السماء الأرض 天 地 乾坤 ცა დედამიწა 空 大地 आकाश पृथ्वी "
             "thunder βροντή гром רעם الرعد 雷 ჭექა 雷鳴 गरज lake λίμνη озеро אגם البحيرة 湖 ტბა みずうみ झील").split(' ');
         return words[r.next(static_cast<quint32>(words.size()))] + ' ';
     }},
};

// Qt's own layout of the text, each paragraph in a QTextLayout broken at word boundaries, or
// anywhere where a word is wider than the line.
int qtLayout(const QString& text, const QFont& font, int width) {
    int lines = 0;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString& paragraph : text.split(CR)) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

}  // namespace

void benchKinds() {
    const int width = ChainDrawing::Column::textWidth;
    const qsizetype size = qEnvironmentVariableIsSet("KB") ? qsizetype(qEnvironmentVariableIntValue("KB")) << 10 : 300 << 10;
    constexpr int chainLength = 64;  // each hexagram once: 64 column texts laid out
    std::vector<DescriptionCase> cases;
    for (const Kind& k : kinds) cases.push_back({k.name, kindText(size, k.unit)});
    std::printf("every description %lld KB of one kind, a chain of the %d hexagrams loaded and laid out whole, against "
                "Qt's layout of its %d column texts at the column's width\n",
                static_cast<long long>(size >> 10), chainLength, chainLength);
    std::printf("%-36s %10s %10s\n", "kind", "load ms", "Qt ms");
    runCases(cases, [&](const DescriptionCase& c, displayWindow& display, const ScriptedDialogs& dialogs) {
        // The column texts as the display window styles them.
        QStringList texts;
        for (int i = 0; i < chainLength; ++i) {
            const auto hexagram = readHexagram(codeAt(i), false);
            texts << hexagram->description.string() + CR + CR + hexagram->judgement.string();
        }
        const QFont font = textFont(M_globals::font_judgement, 12, false, false, false);
        // The fonts of the text's scripts are found and loaded at their first use, outside the times.
        qtLayout(c.description.left(4000), font, width);
        // A load lays out the first screen at once and the rest later: the whole is what Qt's does.
        const double load = timeMs([&] {
            display.DoLoadHexChain("0,500;" + walkChain(chainLength));
            settle();
            display.finishLayout();
        });
        const double qt = timeMs([&] {
            for (const QString& t : texts) qtLayout(t, font, width);
        });
        if (display.virevcount != chainLength) {
            std::printf("%-36s the chain was not loaded (%s)\n", c.name, qPrintable(dialogs.messages.join(' ')));
            return;
        }
        std::printf("%-36s %10.0f %10.0f  %s\n", c.name, load, qt, load <= qt ? "within the goal" : "PAST THE GOAL");
        std::fflush(stdout);
    });
}
