/*
 * Builds the SQL that picks, for each code of a text table's kind, the row the program uses, and
 * reads tables through it. codedRows gives each row its code or NULL, and UsedRows walks that
 * result so that only the first row of each code counts. codeOfBook and codeOfBookStep rely on
 * both, and codeRow picks the same row for a single code because all these statements scan with
 * NOT INDEXED. find counts codes, NULLs and stray values with its own queries. note turns those
 * findings into text through codeRanges, and defaultTablesNote runs both over the two default
 * tables.
 */
#include "core/TableCodes.h"

#include "core/TextTableColumns.h"
#include "core/TextTables.h"
#include "platform/SQLDatabase.h"
#include "platform/Types.h"

#include <algorithm>

namespace TableCodes {

namespace {

// The longest beginning of a value shown in a note, in characters (bytes of a blob).
constexpr int ShownValueLength = 20;
// The most values that are no code a note names.
constexpr int ShownValues = 10;

// "NUMBER_BOOLEAN IN (0, 1, ..., last)": the values in the list have no affinity of their own, so
// the engine compares each as it compares the column with a bound code.
QString isCodeOfKind(int kind) {
    // For kind 0 the list runs from 0 to 63, which is 64 literals; for any other kind it runs from
    // 0 to 7.
    QStringList codes;
    for (int code = 0; code <= textTableLastCode(kind); ++code) codes << QString::number(code);
    return QString(TextColumn::NumberBoolean) + " IN (" + codes.join(", ") + ")";
}

// The code a row stands for, NULL where it stands for none of the kind's.
QString codeOfRow(int kind) {
    // The CASE has no ELSE, so a row of no code yields NULL. The CAST turns a value the engine
    // finds equal to a code, such as the real 3.0, into the integer 3, so UsedRows and the GROUP
    // BY in find see one integer per code.
    return "CASE WHEN " + isCodeOfKind(kind) + " THEN CAST(" + TextColumn::NumberBoolean + " AS INTEGER) END";
}

// A value as a note shows it: a number as it is, a text in quotes and a blob in hex, their
// beginnings only.
QString shownValue() {
    const QString value = TextColumn::NumberBoolean;
    // %1 is the column name and %2 is the limit of 20. A text of 25 characters shows as its first
    // 20, quoted, followed by '...'; a shorter text, a number or NULL goes through quote() whole.
    return QString("CASE WHEN typeof(%1) IN ('text', 'blob') AND length(%1) > %2 THEN quote(substr(%1, 1, %2)) || '...' "
                   "ELSE quote(%1) END")
        .arg(value, QString::number(ShownValueLength));
}

}  // namespace

QString codeRow(const QString& table, const QString& columns) {
    // NOT INDEXED makes LIMIT 1 take the first matching row of a plain scan, which is the same row
    // UsedRows keeps for that code while walking codedRows.
    return "SELECT " + columns + " FROM " + quoteIdentifier(table) + " NOT INDEXED WHERE " + TextColumn::NumberBoolean +
           " = ?1 LIMIT 1";
}

QString codedRows(const QString& table, int kind, const QString& columns) {
    // The code comes first, so readers find it at field 1 and the requested columns from field 2
    // on.
    return "SELECT " + codeOfRow(kind) + ", " + columns + " FROM " + quoteIdentifier(table) + " NOT INDEXED";
}

// Holds one flag per code, 64 for kind 0 and 8 otherwise, all unset until a row claims its code.
UsedRows::UsedRows(int kind) : taken(static_cast<size_t>(textTableLastCode(kind) + 1), false) {}

std::optional<int> UsedRows::code(RecordSet& rows) {
    const DatabaseField field = rows.IdxField(1);
    if (field.isNull()) return std::nullopt;
    const qint64 code = field.IntegerValue();
    // A code out of range or already claimed gives nothing. The claim below means that after a
    // first row of code 5 gives 5, a second row of code 5 gives nothing.
    if (code < 0 || code >= static_cast<qint64>(taken.size()) || taken[static_cast<size_t>(code)]) return std::nullopt;
    taken[static_cast<size_t>(code)] = true;
    return static_cast<int>(code);
}

Outcome<std::optional<int>> codeOfBook(SQLDatabase& db, const QString& table, qint64 book) {
    // The second column is the comparison NUMBER_BOOK = ?1 itself, which is 1 where the engine
    // finds it true, so field 2 tells whether the row matches.
    auto rows = db.SQLSelect(codedRows(table, 0, QString(TextColumn::NumberBook) + " = ?1"), {book});
    if (!rows) return rows.failure();
    UsedRows used(0);
    // Every row goes through used.code, even one that does not match. As a result, a second row of
    // a code whose first row has another book is never returned.
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext())
        if (const std::optional<int> code = used.code(*rows); code && rows->IdxField(2).IntegerValue() == 1) return code;
    return std::optional<int>();
}

namespace {

// Whether a stored book number is a number (an integer or a fraction), and whether it is whole.
bool isNumber(const QVariant& value) {
    return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double;
}
bool isWholeNumber(const QVariant& value) {
    return value.typeId() == QMetaType::LongLong ||
           (value.typeId() == QMetaType::Double && value.toDouble() == static_cast<double>(static_cast<qint64>(value.toDouble())));
}

}  // namespace

Outcome<std::optional<int>> codeOfBookStep(SQLDatabase& db, const QString& table, int code, bool forward) {
    auto rows = db.SQLSelect(codedRows(table, 0, TextColumn::NumberBook));
    if (!rows) return rows.failure();
    struct Booked {
        double book;
        int code;
    };
    std::vector<Booked> booked;
    UsedRows used(0);
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) {
        const std::optional<int> found = used.code(*rows);
        const QVariant book = rows->IdxField(2).StoredValue();
        // used.code runs before these checks, so a row skipped here still claims its code and a
        // later row of that code cannot stand in for it. A book stored as text fails isNumber even
        // when it reads as a number.
        if (!found || !isNumber(book) || book.toDouble() < 1 || book.toDouble() > 64) continue;
        booked.push_back({book.toDouble(), *found});
    }
    if (booked.empty()) return std::optional<int>();
    // stable_sort keeps rows of equal book number in scan order, so stepping among ties follows
    // the table's order.
    std::stable_sort(booked.begin(), booked.end(), [](const Booked& a, const Booked& b) { return a.book < b.book; });
    const auto at = std::find_if(booked.begin(), booked.end(), [code](const Booked& b) { return b.code == code; });
    // Example: books 1, 2 and 3 are held by codes 5, 9 and 0. Forward from 0 wraps to 5, and
    // backward from 5 wraps to 0. From a code not in the list, forward gives 5 and backward gives
    // 0.
    if (at == booked.end()) return std::optional<int>(forward ? booked.front().code : booked.back().code);
    if (forward) return std::optional<int>(at + 1 == booked.end() ? booked.front().code : (at + 1)->code);
    return std::optional<int>(at == booked.begin() ? booked.back().code : (at - 1)->code);
}

Outcome<Findings> find(SQLDatabase& db, int kind, const QString& table) {
    const QString from = " FROM " + quoteIdentifier(table) + " NOT INDEXED";
    const QString key = TextColumn::NumberBoolean;
    Findings found;
    // codeOfRow yields only codes of the kind, so each code read back indexes rowsOf within range.
    auto counts = db.SQLSelect("SELECT code, count(*) FROM (SELECT " + codeOfRow(kind) + " AS code" + from +
                               ") WHERE code IS NOT NULL GROUP BY code");
    if (!counts) return counts.failure();
    std::vector<qint64> rowsOf(static_cast<size_t>(textTableLastCode(kind) + 1), 0);
    for (counts->MoveFirst(); !counts->isEOF(); counts->MoveNext())
        rowsOf[static_cast<size_t>(counts->IdxField(1).IntegerValue())] = counts->IdxField(2).IntegerValue();
    // A code with no rows goes into missing and a code with three rows goes into repeated; a code
    // with exactly one row goes into neither.
    for (int code = 0; code < static_cast<int>(rowsOf.size()); ++code) {
        if (rowsOf[static_cast<size_t>(code)] == 0) found.missing.push_back(code);
        if (rowsOf[static_cast<size_t>(code)] > 1) found.repeated.push_back(code);
    }
    auto nulls = db.SQLSelect("SELECT count(*)" + from + " WHERE " + key + " IS NULL");
    if (!nulls) return nulls.failure();
    nulls->MoveFirst();
    found.withoutCode = nulls->IdxField(1).IntegerValue();
    // ?1 is bound to 11, one more than is shown. Getting an eleventh row is how moreOthers learns
    // there are more, and that row is then dropped so that 10 are listed. DISTINCT works on the
    // shown form, so two long texts that share their first 20 characters count once.
    auto others = db.SQLSelect("SELECT DISTINCT " + shownValue() + from + " WHERE " + key + " IS NOT NULL AND NOT " +
                                   isCodeOfKind(kind) + " LIMIT ?1",
                               {ShownValues + 1});
    if (!others) return others.failure();
    for (others->MoveFirst(); !others->isEOF(); others->MoveNext()) found.others << others->IdxField(1).StringValue();
    found.moreOthers = found.others.size() > ShownValues;
    if (found.moreOthers) found.others.removeLast();
    // A table that lacks the column is said where its columns are checked.
    if (kind == 0) {
        // Only the row UsedRows keeps for each code is judged, and a failing query leaves oddBooks
        // empty. The sort puts the codes in ascending order, which codeRanges needs to join runs,
        // since the scan returns them in table order.
        if (auto books = db.SQLSelect(codedRows(table, 0, TextColumn::NumberBook))) {
            UsedRows used(0);
            for (books->MoveFirst(); !books->isEOF(); books->MoveNext())
                if (const std::optional<int> code = used.code(*books); code && !isWholeNumber(books->IdxField(2).StoredValue()))
                    found.oddBooks.push_back(*code);
            std::sort(found.oddBooks.begin(), found.oddBooks.end());
        }
    }
    return found;
}

// Expects ascending codes: {2, 3, 4, 7, 9} gives "codes 2 to 4, 7, 9". A run breaks wherever the
// next code is not one more than the one before it.
QString codeRanges(const std::vector<int>& codes) {
    QStringList parts;
    for (size_t i = 0; i < codes.size();) {
        size_t j = i;
        while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
        parts << (i == j ? QString::number(codes[i]) : QString("%1 to %2").arg(QString::number(codes[i]), QString::number(codes[j])));
        i = j + 1;
    }
    return (codes.size() == 1 ? "code " : "codes ") + parts.join(", ");
}

QString missingCodesNote(const std::vector<int>& codes) { return "It has no row for the " + codeRanges(codes) + "."; }

QString note(const QString& table, int kind, const Findings& found, bool withMissing) {
    QStringList lines;
    // withMissing is false when called from textTableUsable, which lists missing codes itself
    // among the reasons a table cannot be used.
    if (withMissing && !found.missing.empty()) lines << missingCodesNote(found.missing);
    if (!found.others.isEmpty())
        lines << QString("Its rows of %1 %2%3 are left out: they are no code of the table.")
                     .arg(found.others.size() == 1 && !found.moreOthers ? "the value" : "the values",
                          found.others.join(", "), found.moreOthers ? " and more" : "");
    if (found.withoutCode == 1) lines << "Its row without a code is left out.";
    else if (found.withoutCode > 1) lines << QString("Its %1 rows without a code are left out.").arg(found.withoutCode);
    if (!found.repeated.empty())
        lines << "It has more than one row of the " + codeRanges(found.repeated) +
                     ": only the first row of each is used, the others are left out.";
    QString books;
    if (!found.oddBooks.empty())
        books = (found.oddBooks.size() == 1 ? "Its row of the " : "Its rows of the ") + codeRanges(found.oddBooks) +
                (found.oddBooks.size() == 1 ? " has" : " have") +
                " a book number that is no whole number: it is shown as the table holds it, and Book > Next and "
                "Previous pass a row without a number.";
    // Odd book numbers alone do not make the table incomplete, so they get the milder heading.
    // When there are other findings, they come last, after the heading saying the table lacks one
    // row per code.
    if (lines.isEmpty()) return books.isEmpty() ? QString() : "The table " + table + " is used as it is." + CR + books;
    if (!books.isEmpty()) lines << books;
    return QString("The table %1 does not hold exactly one row for each of the codes 0 to %2.")
               .arg(table, QString::number(textTableLastCode(kind))) +
           CR + lines.join(CR);
}

QString defaultTablesNote(SQLDatabase& db) {
    struct Default {
        const char* table;
        int kind;
    };
    QStringList notes;
    for (const Default& table : {Default{"ENGLISH_DEFAULT", 0}, Default{"TRIGRAMS_DEFAULT", 1}}) {
        // A table that can not be read is said where it is read.
        const Outcome<Findings> found = find(db, table.kind, table.table);
        if (!found) continue;
        // The notes of the two tables are separated by an empty line.
        if (const QString text = note(table.table, table.kind, *found, true); !text.isEmpty()) notes << text;
    }
    return notes.join(CR + CR);
}

}  // namespace TableCodes
