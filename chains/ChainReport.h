#pragma once
// The chain as plain text: for each hexagram its place in the chain, its name, its two trigrams
// with five attributes each, its description and judgement; between two hexagrams the texts of
// the lines that change. Lines end in CR (13). Every hexagram and trigram is read afresh from the
// tables in use.
//
// A report is bounded whatever the chain and its texts, so that the text window takes it within
// seconds and a few hundred megabytes. It is measured in units, one a character; a line end and a
// character deep in a long word cost more, as the window's editor spends on them. Where the whole
// report would pass its budget, it holds what fits, cut at a space or line end, and says in a last
// line what it leaves out.
//
// The text window's editor lays out a paragraph whole as soon as it shows any of it: so that it
// answers each key at once whatever the texts, no line of a report is longer than LongestLine.
#include "core/M_globals.h"
#include "platform/Outcome.h"

#include <QString>
#include <vector>

namespace ChainReport {

// The budget of a report in the text window: a chain of 10,000 hexagrams of the shipped texts is
// reported whole (it costs at most about 31 million units).
constexpr qsizetype Budget = 36'000'000;
// What a line end costs more than a character: the editor keeps a block for each line.
constexpr qsizetype LineEndCost = 52;
// A character in a word costs one unit more for each WordCostStep characters of the word before
// it: the editor seeks a place to wrap a long word through the whole word, line after line.
constexpr qsizetype WordCostStep = 800;
// The most characters of a line: a longer line of the texts is broken (a line end put in) at the
// last place within the 1,000 characters before where a line may break (after a blank, between two
// ideographs), else between two characters as the reader sees them (not inside a letter with its
// marks or a joined emoji, unless one alone is longer than those 1,000 characters).
constexpr qsizetype LongestLine = 10'000;

// The report of the chain, each link a hexagram code and its change mask toward the next; empty
// for an empty chain, with what could not be read (a hexagram or an upper trigram without a row in
// the table in use, or the engine's message on a failed read), each once, for the window to say.
// Past `budget` units the report is cut (see above).
ReadWithProblems<QString> report(const std::vector<M_globals::ChainLink>& chain, qsizetype budget = Budget);

}  // namespace ChainReport
