#include "chains/ChainReport.h"

#include "core/Hexagram.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TableCodes.h"
#include "core/TextTableColumns.h"
#include "platform/Dialogs.h"
#include "platform/SQLDatabase.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>

namespace ChainReport {

namespace {

class Report {
public:
    explicit Report(qsizetype budget) : left(budget) {}

    QString text;
    // What could not be read, each once.
    QStringList problems;

    // Each answers false where the budget ran out within it: the report then ends with what fitted.
    bool block(int k, const Hexagram& h) {
        return add({u"Hexagram ", QString::number(k), u":  ", h.name, CR, CR}) &&
               add({u"  above:  ", trigramLine(h.above, true), CR}) &&
               add({u"  below:  ", trigramLine(h.below, false), CR, CR}) &&
               add({u"  ", h.description.string(), CR, u"  ", h.judgement.string(), CR});
    }

    bool transition(const Hexagram& h, int mask) {
        if (!add({CR, u"  Transformations...", CR})) return false;
        for (int line = 1; line <= 6; ++line) {
            if (!(mask & (1 << (line - 1)))) continue;
            const bool yang = h.N_Bool & (1 << (line - 1));
            if (!add({yang ? u"    nine in the " : u"    six in the ", M_globals::firsttosixth[line], u" place:", CR,
                      h.placesSTR[static_cast<size_t>(line)].string(), CR}))
                return false;
        }
        return add({CR});
    }

    // The last line of a report cut short, after the line it was cut in.
    void sayLeftOut(const QString& what) {
        if (!text.isEmpty() && !text.endsWith(CR)) text += CR;
        text += CR + "  The report stops here, at its size limit. Left out: " + what + "." + CR;
    }

private:
    bool readFailed = false;
    qsizetype left;
    qsizetype word = 0;  // characters of the word the report ends in
    qsizetype line = 0;  // characters of the line (paragraph) the report ends in

    static bool isLineEnd(QChar c) {
        return c == QChar(13) || c == QChar(10) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    }
    // A line end that ends the editor's paragraph (a line separator breaks a line inside one).
    static bool endsParagraph(QChar c) { return isLineEnd(c) && c != QChar::LineSeparator; }
    // A place where the editor may wrap a line: a space, or an ideograph or syllable of the scripts
    // written without spaces.
    static bool isWrapPlace(QChar c) {
        const char16_t u = c.unicode();
        return c.isSpace() || (u >= 0x2E80 && u < 0xD800) || (u >= 0xF900 && u < 0xFB00) || (u >= 0xFF00 && u < 0xFFF0);
    }

    // How many characters of `piece` fit in the budget left, which is lowered by what they cost.
    qsizetype fitting(QStringView piece) {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = piece[i];
            qsizetype cost = 1;
            if (isLineEnd(c)) cost += LineEndCost;
            if (isWrapPlace(c)) word = 0;
            else cost += word++ / WordCostStep;
            if (cost > left) return i;
            left -= cost;
            line = endsParagraph(c) ? 0 : line + 1;
        }
        return piece.size();
    }

    // The end of the first `length` characters of `piece` at its last space or line end, where one
    // lies near; else at `length`, a surrogate pair kept whole.
    static qsizetype cutAt(QStringView piece, qsizetype length) {
        for (qsizetype i = length; i > 0 && i > length - 1000; --i)
            if (piece[i - 1].isSpace()) return i;
        return wholeCharacters(piece, length);
    }
    static qsizetype wholeCharacters(QStringView piece, qsizetype length) {
        if (length > 0 && length < piece.size() && piece[length].isLowSurrogate()) --length;
        return length;
    }

    // Where a line that is full after `full` characters of `piece` is broken (see LongestLine).
    static qsizetype breakAt(QStringView piece, qsizetype full) {
        if (full == 0) return 0;
        const qsizetype from = std::max<qsizetype>(0, full - 1000);
        // The characters after `full` tell whether a line may break there.
        const QStringView near = piece.sliced(from, std::min(piece.size(), full + 16) - from);
        for (const auto type : {QTextBoundaryFinder::Line, QTextBoundaryFinder::Grapheme}) {
            QTextBoundaryFinder finder(type, near);
            finder.setPosition(full - from);
            const qsizetype at = finder.isAtBoundary() ? finder.position() : finder.toPreviousBoundary();
            if (at > 0) return from + at;
        }
        return wholeCharacters(piece, full);
    }

    // Appends what fits of `piece` in the budget; false where it did not all fit.
    bool append(QStringView piece) {
        const qsizetype fits = fitting(piece);
        if (fits < piece.size()) {
            text.append(piece.first(cutAt(piece, fits)));
            left = 0;
            return false;
        }
        // Room grows by half again, so that the report is copied a bounded number of times.
        const qsizetype size = text.size() + piece.size();
        if (size > text.capacity()) text.reserve(std::max(size, text.capacity() + text.capacity() / 2));
        text.append(piece);
        return true;
    }

    // Appends the pieces, a line end put in each line that would pass LongestLine.
    bool add(std::initializer_list<QStringView> pieces) {
        for (QStringView piece : pieces) {
            while (!piece.isEmpty()) {
                // As far as the line's end, or as much as the line has room for.
                const qsizetype room = LongestLine - line;
                qsizetype end = 0;
                while (end < piece.size() && end < room && !endsParagraph(piece[end])) ++end;
                if (end < piece.size() && endsParagraph(piece[end])) {
                    ++end;
                } else if (end < piece.size()) {
                    const qsizetype at = breakAt(piece, end);
                    if (!append(piece.first(at)) || !append(CR)) return false;
                    piece = piece.sliced(at);
                    continue;
                }
                if (!append(piece.first(end))) return false;
                piece = piece.sliced(end);
            }
        }
        return true;
    }

    // Lines read in this report: a trigram's row is read once.
    std::map<int, QString> trigramLines;

    // NAME  (FAMILY, BODY, ANIMAL, DIRECTION, ATTRIBUTE) of trigram t, empty when it cannot be read.
    QString trigramLine(int t, bool isUpper) {
        if (const auto found = trigramLines.find(t); found != trigramLines.end()) return found->second;
        SQLDatabase* db = M_globals::db.get();
        if (!db || readFailed) return {};
        auto rows = db->SQLSelect(TableCodes::codeRow(M_globals::TableTri), {t});
        if (!rows) {
            readFailed = true;
            addProblems(problems, {::readFailed(tableNotRead(M_globals::TableTri), rows.failure()).message()});
            return {};
        }
        rows->MoveFirst();
        if (rows->isEOF()) {
            // Said for an upper trigram; the lower one is left empty quietly.
            if (isUpper) addProblems(problems, {QString("Trigram %1 is not in the table %2.").arg(QString::number(t), M_globals::TableTri)});
            return {};
        }
        auto text = [&rows](const char* column) { return rows->Field(column).StringValue(); };
        const QString line = text(TextColumn::Name) + "  (" + text(TextColumn::Family) + ", " + text(TextColumn::Body) +
                             ", " + text(TextColumn::Animal) + ", " + text(TextColumn::Direction) + ", " +
                             text(TextColumn::Attribute) + ")";
        rows->Close();
        trigramLines[t] = line;
        return line;
    }
};

// Hexagrams from..to of the chain, as the last line of a cut report names them.
QString hexagramsFrom(int from, int to) {
    return from == to ? QString("hexagram %1").arg(to) : QString("hexagrams %1 to %2").arg(QString::number(from), QString::number(to));
}

}  // namespace

ReadWithProblems<QString> report(const std::vector<M_globals::ChainLink>& chain, qsizetype budget) {
    Report report(budget);
    auto [hexagrams, problems] = readChainHexagrams(chain, false);
    report.problems = std::move(problems);
    const int count = static_cast<int>(chain.size());
    for (int k = 1; k <= count; ++k) {
        const Hexagram& hexagram = *hexagrams[static_cast<size_t>(k - 1)];
        const qsizetype start = report.text.size();
        if (!report.block(k, hexagram)) {
            report.sayLeftOut(report.text.size() == start ? hexagramsFrom(k, count)
                              : k == count ? QString("the rest of hexagram %1").arg(k)
                                           : QString("the rest of hexagram %1, and ").arg(k) + hexagramsFrom(k + 1, count));
            break;
        }
        if (k < count && !report.transition(hexagram, chain[static_cast<size_t>(k - 1)].mask)) {
            report.sayLeftOut(QString("the rest of the transformations after hexagram %1, and ").arg(k) +
                              hexagramsFrom(k + 1, count));
            break;
        }
    }
    return {std::move(report.text), std::move(report.problems)};
}

}  // namespace ChainReport
