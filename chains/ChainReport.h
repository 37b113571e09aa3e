#pragma once
// The chain as plain text: for each hexagram its place in the chain, its name, its two trigrams
// with five attributes each, its description and judgement; between two hexagrams the texts of
// the lines that change. Lines end in CR (13). Every hexagram and trigram is read afresh from the
// tables in use.
//
// A report is bounded whatever the chain and its texts, so that the text window lays it out within
// seconds and a few hundred megabytes. It is measured in units, one a character; a line end, a
// character deep in a long word and one far along a long line cost more, as the window's editor
// spends on them. Where the whole report would pass its budget, it holds what fits, cut at a space
// or line end, and says in a last line what it leaves out.
#include "core/M_globals.h"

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
// A character past the first LongLine of its line costs LongLineCost more: the editor keeps the
// glyphs of a line it shows.
constexpr qsizetype LongLine = 10'000, LongLineCost = 6;

// The report of the chain, each link a hexagram code and its change mask toward the next; empty
// for an empty chain. What cannot be read (a hexagram or an upper trigram without a row in the
// table in use, or the engine's message on a failed read) is said (sayReadProblem), for the window
// to gather into one message, each once (gatherReadProblems). Past `budget` units the report is
// cut (see above).
QString report(const std::vector<M_globals::ChainLink>& chain, qsizetype budget = Budget);

}  // namespace ChainReport
