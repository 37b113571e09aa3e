#pragma once
// The saved chains in the table HexChains: one row per chain, its name, an optional comment and its
// stored form ("width,height;" and the chain string). A list holds the key and the beginning of
// each name, and the file's data version when it was read; a row is read whole when it is chosen,
// and only while it is as listed: no other program has changed the file since the list was read,
// or the row still shows the beginning of the name listed. It is read again and deleted only while
// it holds exactly the values read: the table has no AUTOINCREMENT key, so another program's new
// chain may take the rowid of one it deleted. A row's key is its rowid under
// a name the table's columns leave free, or the primary key of a table made WITHOUT ROWID
// (RowKey). Rows of any bytes (text not valid UTF-8, a blob, a NUL inside) are found so like any
// other. The names and comments that the user types go in as bound values.
#include "platform/Outcome.h"

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace HexChainsTable {

// What finds one row: the value of its key (RowKey) as read, or the list of its values where the
// key has several columns. A list of many rows holds one value each, with nothing to allocate.
using Key = QVariant;

// A row read whole: its key, its name, comment and stored form as text, and the three exactly as
// the table holds them.
struct Row {
    Key key;
    QString name, comment, chain;
    QVariantList stored;
};

// A row as the list holds it: its key and the beginning of its name (at most ShownNameLength
// characters, whatever the name's length).
inline constexpr int ShownNameLength = 256;
struct Listed {
    Key key;
    QString shown;
};

// What a failed save or delete of the chain `name` says was not done, as in "The chain "x" was
// not saved".
QString notSaved(const QString& name);
QString notDeleted(const QString& name);

// Every row, in the order the database returns them, and the file's data version as they were
// read (SQLite's PRAGMA data_version, which another connection's change moves on). A table that
// could not be read fails; after `done`, a change just written, the failure says that too.
struct Listing {
    std::vector<Listed> rows;
    qint64 version = 0;
};
Outcome<Listing> list(const QString& done = {});

// The row of `key`, listed at the data version `version` as `shown`, read whole; nothing when it is
// gone, or when another program has changed the file since the list was read and the row no longer
// shows `shown`: a change elsewhere in the file leaves it chosen. A select that fails fails.
Outcome<std::optional<Row>> choose(const Key& key, const QString& shown, qint64 version);
// The row read whole before, read again; nothing when it no longer holds exactly what was read.
Outcome<std::optional<Row>> read(const Row& whole);

// Adds a row and commits it, in one transaction with a last look that the name is not in use
// (sameName); the row is read back before it is committed, so that a trigger of the file that
// ignores or changes it, or any refusal, leaves nothing saved and says why. The comment is written
// only when it holds more than blanks. Fails with the step that failed, or with the refusal of a
// chain too long to load back.
Outcome<void> add(const QString& name, const QString& comment, const QString& chain);

// Deletes the row read whole before and commits. Missing: it no longer holds exactly what was read,
// and no row was deleted. A trigger of the file that ignores the delete, or a foreign key of
// another table that refuses it, fails saying so, and nothing is deleted.
enum class Removal { Deleted, Missing };
Outcome<Removal> remove(const Row& whole);

// What is said of the chain listed as `name` under `key` that is no longer as it was listed:
// "can't find record: the chain "x" was deleted since it was listed." or, where a row still has
// its key, "... was changed since it was listed."
QString notAsListed(const QString& name, const Key& key);

// The keys of the rows whose name is `name` by the file's own rule (the collation of the column
// Name) or by Unicode's canonical equivalence: the names in use for a save of `name`.
Outcome<std::vector<Key>> sameName(const QString& name);

// The keys of the rows whose name (column Name) or stored form (column Chain) is exactly `text`.
// A table that can not be read fails: it tells nothing of what is there.
Outcome<std::vector<Key>> rowsWhere(const char* column, const QString& text);

}  // namespace HexChainsTable
