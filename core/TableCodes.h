#pragma once
// The rows of a text table that the program uses: for each code the book has (0..63 in a table of
// hexagram texts, 0..7 in a trigram table), the first row, in the table's own order, whose
// NUMBER_BOOLEAN the engine finds equal to the code. A row of another code, of none (NULL, a text, a
// fraction) and a second row of a code are left out by every reader: never listed, drawn, added to a
// chain, loaded as a trigram or shown in an editor. The table's own order is the order of a scan that
// uses no index (NOT INDEXED), which every statement here reads in, so each finds the same row.
#include "platform/Outcome.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class RecordSet;
class SQLDatabase;

namespace TableCodes {

// The row the program uses for the code bound to ?1: "SELECT <columns> FROM "<table>" NOT INDEXED
// WHERE NUMBER_BOOLEAN = ?1 LIMIT 1".
QString codeRow(const QString& table, const QString& columns = "*");

// Every row of `table` in its own order: the code of the kind it stands for first (NULL where it
// stands for none), then `columns`.
QString codedRows(const QString& table, int kind, const QString& columns = "*");

// Walks a record set of codedRows: which of its rows the program uses.
class UsedRows {
public:
    explicit UsedRows(int kind);
    // The code of the current row where the program uses it (the first row of a code of the kind);
    // nothing for a row left out.
    std::optional<int> code(RecordSet& rows);

private:
    std::vector<bool> taken;
};

// The code of the first row the program uses whose NUMBER_BOOK is `book` (as the engine compares
// them); nothing when there is none.
Outcome<std::optional<int>> codeOfBook(SQLDatabase& db, const QString& table, qint64 book);

// The code of the row after (or before) the row of `code` in book order: the rows the program uses
// whose NUMBER_BOOK is a number from 1 to 64, by that number as the file holds it (a fraction
// included), wrapping round at the ends; a gap in the numbers is passed. From a row of no such book
// number, the first (or the last). Nothing when no row has one.
Outcome<std::optional<int>> codeOfBookStep(SQLDatabase& db, const QString& table, int code, bool forward);

// What a text table holds beside one row for each code of its kind.
struct Findings {
    std::vector<int> missing;     // the codes it has no row for
    QStringList others;           // the first few values of NUMBER_BOOLEAN that are no code of the kind
    bool moreOthers = false;      // and more such values than `others` holds
    qint64 withoutCode = 0;       // rows whose NUMBER_BOOLEAN is NULL
    std::vector<int> repeated;    // the codes it has more than one row for
    std::vector<int> oddBooks;    // in a table of hexagram texts, the codes whose row the program uses has a
                                  // NUMBER_BOOK that is no whole number (NULL, a fraction, a text)
};
Outcome<Findings> find(SQLDatabase& db, int kind, const QString& table);

// "codes 2 to 7, 9" for the codes 2 to 7 and 9; "code 5" for 5 alone.
QString codeRanges(const std::vector<int>& codes);
// "It has no row for the code 5." for the missing codes.
QString missingCodesNote(const std::vector<int>& codes);
// What the user is told of the table's findings, beginning with its name; the codes it lacks only
// with `withMissing`. Empty when there is nothing to tell.
QString note(const QString& table, int kind, const Findings& found, bool withMissing);

// The one note of the file's check on the default tables ENGLISH_DEFAULT and TRIGRAMS_DEFAULT,
// which the program puts in use at start and after a switch: what each holds beside one row for each
// code, and the codes it lacks. Empty when both hold each code once, or when they can not be read.
QString defaultTablesNote(SQLDatabase& db);

}  // namespace TableCodes
