#pragma once
// One hexagram of a chain: its texts from the hexagram table in use, its lines and changing lines,
// and its figure drawn as a group of line shapes in the display's or the chain page's geometry.
#include "core/M_globals.h"
#include "platform/SQLDatabase.h"
#include "platform/VectorShapes.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class Hexagram {
public:
    // Reads hexagram nBool from the hexagram table in use and draws its figure. What was not read
    // is told by readProblem.
    Hexagram(int nBool, bool isChainpage);

    // Builds a new figure from the my_ values and the trigram colours in force.
    void drawgroup();
    // Sets the changing lines: n is the next hexagram's Boolean number (isNextHex True) or a change
    // mask (False). Answers False only when the next hexagram equals this one.
    bool ninesANDsixes(int n, bool isNextHex);
    // Copies the drawing settings in force into the my_ values.
    void alterhexsettings();

    // The change mask held in places.
    int changeMask() const;
    // True when the row was read from the table in use.
    bool isLoaded() const { return bool(rowRead); }
    // Why the row was not read, in the words the program says it: "Hexagram n is not in the table
    // T." when the table holds no row for it, else the connection's or the engine's message.
    // Empty when it was read.
    QString readProblem() const { return rowRead.failure().message(); }
    // Which read of a row the texts come from: every read has its own number, and a copy keeps its
    // original's. So what is kept for these texts (their layout) is found by it, and never given
    // to texts read afresh: after a record was edited, or from another table or file.
    quint64 textsRead() const { return readNumber; }

    std::vector<std::shared_ptr<CurveShape>> Lines{nullptr};  // shapes from index 1
    std::shared_ptr<Group2D> thepic;
    int N_Bool = 0;
    std::array<bool, 7> YinYang{};
    std::array<bool, 7> places{};
    int N_Book = 0;
    QString name;
    // The long texts are decoded when first read (StoredText::string): a chain shows at once only
    // a few of them.
    StoredText description;
    StoredText judgement;
    QString china_phonics;
    int below = 0;
    int above = 0;
    std::array<StoredText, 7> placesSTR;
    QString shortname;
    int my_yinlength = 0;
    int my_GapLength = 0;
    int my_HexWidth = 0;
    int my_HexSpacing = 0;
    int my_yangLength = 0;
    std::shared_ptr<StringShape> shortstrShape;
    bool isChainpage = false;

private:
    void readRow();
    Outcome<void> rowRead = Failure{};  // not read until readRow reads it
    quint64 readNumber = 0;
};


// The one reader of hexagrams for the windows and printing: hexagram `code` from the hexagram
// table in use. One that cannot be read keeps empty texts, and its figure, drawn from the code;
// why it was not read is its readProblem, for the window to say.
std::shared_ptr<Hexagram> readHexagram(int code, bool isChainpage);
// The hexagrams of a chain's links, each with its link's changing lines, and why those that could
// not be read were not, each problem once, in the chain's order: what the window says in one
// message (showProblems).
ReadWithProblems<HexagramList> readChainHexagrams(const std::vector<M_globals::ChainLink>& links, bool isChainpage);
