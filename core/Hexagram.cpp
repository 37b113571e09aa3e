/*
 * Builds one hexagram from its Boolean code 0..63: the constructor takes the trigrams from the
 * code, reads the hexagram's row from the hexagram table, picks line sizes for the chain page or
 * from the global settings, then draws the figure as line shapes. Whether the row read is kept in
 * rowRead, and the figure is drawn either way. ninesANDsixes fills `places` with the changing
 * lines, and changeMask packs them into bits. readChainHexagrams builds a chain's hexagrams,
 * reading each code's row once.
 */
#include "core/Hexagram.h"

#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TableCodes.h"
#include "core/TextTableColumns.h"
#include "platform/SQLDatabase.h"

#include <map>

Hexagram::Hexagram(int nBool, bool isChainpage) : N_Bool(nBool), isChainpage(isChainpage) {
    // The trigrams follow from the code, so that a hexagram whose row is not read is not shown
    // with the names of trigram 0; a row read gives its own.
    if (M_globals::isSixLines(nBool)) {
        // For code 19: above = 19 / 8 = 2, below = 19 % 8 = 3.
        above = nBool / 8;
        below = nBool % 8;
    }
    // Read before shortstrShape is made, which takes the short name read here.
    readRow();
    if (isChainpage) {
        shortstrShape = std::make_shared<StringShape>();
        shortstrShape->TextSize = 9;
        shortstrShape->Text = shortname;
        shortstrShape->Bold = true;
        my_HexSpacing = 3;
        my_HexWidth = 4;
        my_yinlength = 15;
        my_GapLength = 14;
        my_yangLength = 44;
    } else {
        alterhexsettings();
    }
    // Drawn even when no row was read: the figure depends only on the Boolean number.
    drawgroup();
}

void Hexagram::readRow() {
    // Counts reads across every hexagram, so each read gets a new, larger readNumber; a copy made
    // from another keeps that one's number.
    static quint64 reads = 0;
    readNumber = ++reads;
    if (!M_globals::db || !M_globals::db->isConnected()) {
        rowRead = noConnection();
        return;
    }
    // A code outside 0..63 is no hexagram, whatever row a table holds for it.
    if (!M_globals::isSixLines(N_Bool)) {
        rowRead = Failure{QString("Hexagram %1 is not 0 to 63: there is no such hexagram.").arg(N_Bool), {}};
        return;
    }
    auto row = M_globals::db->SQLSelect(TableCodes::codeRow(M_globals::TableHex), {N_Bool}, TextDecoding::WhenRead);
    if (!row) {
        const QString notRead = QString("Hexagram %1 could not be read from the table %2").arg(QString::number(N_Bool), M_globals::TableHex);
        rowRead = readFailed(notRead, row.failure());
        // The engine's failure can carry no message; this one then names the hexagram and the
        // table.
        if (rowRead.failure().message().isEmpty()) rowRead = Failure{notRead + ".", {}};
        return;
    }
    if (row->isEOF()) {
        rowRead = Failure{QString("Hexagram %1 is not in the table %2.").arg(QString::number(N_Bool), M_globals::TableHex), {}};
        return;
    }
    // Reached only with a row; placesSTR[0] holds the all-nines text and 1..6 the six lines.
    N_Book = static_cast<int>(row->Field(TextColumn::NumberBook).IntegerValue());
    name = row->Field(TextColumn::Name).StringValue();
    description = row->Field(TextColumn::Description).TextValue();
    judgement = row->Field(TextColumn::Judgement).TextValue();
    china_phonics = row->Field(TextColumn::ChinaPhonics).StringValue();
    for (int k = 1; k <= 6; ++k) placesSTR[static_cast<size_t>(k)] = row->Field(TextColumn::Lines[k - 1]).TextValue();
    placesSTR[0] = row->Field(TextColumn::AllNines).TextValue();
    above = static_cast<int>(row->Field(TextColumn::Above).IntegerValue());
    below = static_cast<int>(row->Field(TextColumn::Below).IntegerValue());
    shortname = row->Field(TextColumn::ShortName).StringValue();
    row->Close();
    rowRead = {};
}

void Hexagram::drawgroup() {
    const int W = my_HexWidth, S = my_HexSpacing, A = my_yangLength, H = my_yinlength, G = my_GapLength;
    thepic = std::make_shared<Group2D>();
    Lines.assign(1, nullptr);
    auto addLine = [&](int line, double x1, double x2, double y) {
        auto shape = std::make_shared<CurveShape>();
        shape->X = x1;
        shape->Y = y;
        shape->X2 = x2;
        shape->Y2 = y;
        shape->BorderWidth = W;
        shape->BorderColor = line >= 4 ? M_globals::Used_upperTricolor : M_globals::Used_lowerTriColor;
        Lines.push_back(shape);
        thepic->Append(shape);
    };
    // The stroke is centred on y, so half its width keeps the top line's edge at 0.
    int y = Int(W / 2.0);
    int remainder = N_Bool;
    for (int line = 6, weight = 32; line >= 1; --line, weight /= 2) {
        const bool yang = M_globals::takeLine(remainder, weight);
        YinYang[static_cast<size_t>(line)] = yang;
        if (yang) {
            addLine(line, 0, A, y);
        } else {
            // A yin line is two strokes with a gap of G: on the chain page 0..15 and 29..44.
            addLine(line, 0, H, y);
            addLine(line, H + G, A, y);
        }
        // Each line moves down its width plus the spacing: 4 + 3 = 7 on the chain page.
        y += W + S;
    }
    if (isChainpage && shortstrShape) {
        shortstrShape->X = A / 2.0;
        shortstrShape->Y = -6;
        shortstrShape->TextFont = M_globals::font_short;
        thepic->Append(shortstrShape);
    }
}

bool Hexagram::ninesANDsixes(int n, bool isNextHex) {
    // A next hexagram equal to this one has no changing lines: YinYang[0] is cleared and `places`
    // is left as it was.
    if (isNextHex && n == N_Bool) {
        YinYang[0] = false;
        return false;
    }
    if (isNextHex) YinYang[0] = true;
    int next = n, own = N_Bool;
    for (int line = 6, weight = 32; line >= 1; --line, weight /= 2) {
        const bool nextLine = M_globals::takeLine(next, weight);
        if (isNextHex) {
            const bool ownLine = M_globals::takeLine(own, weight);
            // Against a next hexagram, a line changes where the two codes differ; otherwise
            // `places` takes the lines of n itself.
            places[static_cast<size_t>(line)] = nextLine != ownLine;
        } else {
            places[static_cast<size_t>(line)] = nextLine;
        }
    }
    return true;
}

void Hexagram::alterhexsettings() {
    my_HexSpacing = M_globals::Used_HexSpacing;
    my_HexWidth = M_globals::Used_HexWidth;
    my_yinlength = M_globals::Used_YinLength;
    my_GapLength = M_globals::Used_GapLength;
    my_yangLength = M_globals::Used_yangLength;
}

int Hexagram::changeMask() const {
    int mask = 0;
    for (int k = 1; k <= 6; ++k)
        if (places[static_cast<size_t>(k)]) mask += 1 << (k - 1);
    return mask;
}

std::shared_ptr<Hexagram> readHexagram(int code, bool isChainpage) {
    return std::make_shared<Hexagram>(code, isChainpage);
}

ReadWithProblems<HexagramList> readChainHexagrams(const std::vector<M_globals::ChainLink>& links, bool isChainpage) {
    HexagramList hexagrams;
    QStringList problems;
    hexagrams.reserve(links.size());
    // A hexagram that the chain holds again is read once and copied; one that could not be read is
    // tried again. The copies share their figure, which is
    // only drawn, except on the chain page, which places each figure in its own cell.
    std::map<int, std::shared_ptr<const Hexagram>> read;
    for (const M_globals::ChainLink& link : links) {
        // First sight of a code leaves an empty entry, which stays empty after a failed read, so
        // the next link with that code reads again.
        auto& row = read[link.code];
        std::shared_ptr<Hexagram> hexagram;
        if (row) {
            hexagram = std::make_shared<Hexagram>(*row);
            if (isChainpage) {
                // On the chain page the copy gets its own caption shape and a new figure;
                // elsewhere copies share the one drawn.
                hexagram->shortstrShape = std::make_shared<StringShape>(*row->shortstrShape);
                hexagram->drawgroup();
            }
        } else {
            hexagram = readHexagram(link.code, isChainpage);
            if (hexagram->isLoaded()) row = hexagram;
            else addProblems(problems, {hexagram->readProblem()});
        }
        // The link's mask is taken as the changing lines directly, not compared with another code.
        hexagram->ninesANDsixes(link.mask, false);
        hexagrams.push_back(std::move(hexagram));
    }
    return {std::move(hexagrams), std::move(problems)};
}
