#pragma once
// The saved chains in the table HexChains: one row per chain, its name, an optional comment and its
// stored form ("width,height;" and the chain string). A list holds the rowid and the beginning of
// each name and a fingerprint of the row; a row is read whole when it is chosen, and read again and deleted only while it
// is still the row listed: its rowid, name and stored form all match. The table has no
// AUTOINCREMENT key, so another program's new chain may take the rowid of one it deleted. The
// names and comments that the user types go in as bound values.
#include <QString>
#include <optional>
#include <vector>

namespace HexChainsTable {

// A row as the table holds it whole.
struct Row {
    QString name;
    qint64 id = 0;  // the rowid
    QString chain;  // the stored form
};

// A row as the list holds it: its rowid, the beginning of its name (at most ShownNameLength
// characters, whatever the name's length) and the fingerprint of its whole name and stored form.
inline constexpr int ShownNameLength = 256;
struct Listed {
    qint64 id = 0;
    QString shown;
    qint64 print = 0;
};

// What a failed save or delete of the chain `name` says was not done, as in "The chain "x" was
// not saved".
QString notSaved(const QString& name);
QString notDeleted(const QString& name);

// Every row, in the order the database returns them. error holds the message to show when the
// table could not be read; after `done`, a change just written, it says that too.
struct Listing {
    std::vector<Listed> rows;
    QString error;
};
Listing list(const QString& done = {});

// The whole row and its comment.
struct Entry {
    Row row;
    QString comment;
};
// The listed row read whole; nothing when it is no longer in the table as listed (error then
// holds the message to show if the select failed).
std::optional<Entry> choose(const Listed& listed, QString& error);
// The row read whole before, read again; nothing when it is no longer in the table as read.
std::optional<Entry> read(const Row& whole, QString& error);

// Adds a row and commits it. The comment is written only when it holds more than blanks. Answers
// the message of the step that failed, or the refusal of a chain too long to load back, empty
// when the row is stored.
QString add(const QString& name, const QString& comment, const QString& chain);

// Deletes the row read whole before and commits. Missing: it is no longer in the table as read,
// and no row was deleted; Failed: error holds the message to show.
enum class Removal { Deleted, Missing, Failed };
Removal remove(const Row& whole, QString& error);

// The rowids of the rows whose name (column Name) or stored form (column Chain) is exactly `text`;
// empty also when the table can not be read.
std::vector<qint64> rowsWhere(const char* column, const QString& text);

}  // namespace HexChainsTable
