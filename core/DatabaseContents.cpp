// The checks of the content, on a connection, in one read transaction: what the engine reads is
// what is checked.
#include "core/DatabaseCheckStages.h"

#include "core/FixedTableColumns.h"
#include "core/TextTableColumns.h"
#include "core/TextTables.h"
#include "platform/SQLDatabase.h"
#include "platform/Types.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

// The first 16 bytes of every SQLite 3 database file.
const QByteArray SQLiteHeader("SQLite format 3\0", 16);
constexpr int HeaderSize = 100;

// The default tables and the kind each is read as, whatever its catalogue row says.
struct DefaultTable {
    const char* name;
    int kind;
};
const DefaultTable DefaultTables[] = {{"ENGLISH_DEFAULT", 0}, {"TRIGRAMS_DEFAULT", 1}};

const char* const CatalogueError =
    "Error in Database accessing TheTables info,aborting the opening of this database: error is...";
const char* const Damaged = "The file is damaged.";

// The engine's findings without its heading line ("*** in database main ***").
QString findings(RecordSet& rows) {
    QStringList lines;
    for (rows.MoveFirst(); !rows.isEOF(); rows.MoveNext())
        for (const QString& line : rows.IdxField(1).StringValue().split('\n'))
            if (!line.startsWith("***") && !line.trimmed().isEmpty()) lines << line;
    return lines.join(CR);
}

// The engine's check of every page (quick_check).
Outcome<void> checkDatabaseSound(SQLDatabase& db) {
    // The first finding is enough to tell; the whole list can be long.
    auto rows = db.SQLSelect("PRAGMA quick_check(1)");
    if (!rows) return fails("The file could not be read.", rows.failure().why, true);
    if (rows->RecordCount() == 1 && rows->IdxField(1).StringValue() == "ok") return {};
    return fails(Damaged, findings(*rows));
}

// Every table of the list has its row in TheTables, read once for all of them.
Outcome<void> checkCatalogue(SQLDatabase& db, RecordSet& tables) {
    Catalogue catalogue;
    if (const Outcome<void> read = readCatalogue(db, catalogue); !read) return fails(CatalogueError, read.failure().why);
    for (tables.MoveFirst(); !tables.isEOF(); tables.MoveNext()) {
        const DatabaseField name = tables.IdxField(1);
        if (!catalogue.find(textBytes(name.StoredValue())))
            return fails("Missing table from TheTables, aborting operation." + CR + "The table " +
                         name.StringValue() + " has no row there.");
    }
    return {};
}

// The required table `name` in the table list; one the file holds as a view is said as a view.
Outcome<void> checkRequiredTableIn(SQLDatabase& db, RecordSet& tables, const QString& name) {
    Outcome<void> found = checkRequiredTable(tables, name);
    if (found) return found;
    auto view = db.SQLSelect("SELECT 1 FROM sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE", {name});
    if (!view) return fails(CatalogueError, view.failure().why, true);
    if (view->isEOF()) return found;
    return fails("Required Table " + name + " is a view, not a table. " + CR + "Connection to this database is being stopped.");
}

// The columns read in the fixed and default tables, and the settings row.
Outcome<void> checkTableColumns(SQLDatabase& db) {
    for (const QString& table : requiredTables()) {
        QStringList wanted = fixedTableColumns(table);
        for (const DefaultTable& textTable : DefaultTables)
            if (table == textTable.name)
                wanted = textTableIntegerColumns(textTable.kind) + textTableTextColumns(textTable.kind);
        if (wanted.isEmpty()) continue;
        auto columns = db.FieldSchema(table);
        if (!columns) return fails(QString("The table %1 could not be read.").arg(table), columns.failure().why, true);
        const QStringList missing = missingColumns(*columns, wanted);
        if (!missing.isEmpty()) return fails(incompleteTableText(table, {missingColumnsNote(missing)}));
    }
    // The settings are read from, and written to, the first row; nothing makes one.
    auto prefs = db.SQLSelect("SELECT * FROM ProgramPrefs LIMIT 1");
    if (!prefs) return fails("The table ProgramPrefs could not be read.", prefs.failure().why, true);
    if (prefs->isEOF()) return fails(incompleteTableText("ProgramPrefs", {"It has no row."}));
    return {};
}

// Every check after the first read, in the read transaction it began.
Outcome<void> checkInTransaction(SQLDatabase& db) {
    // The header as the transaction reads the file: another program may have committed since the
    // check began. In WAL mode, pages the WAL holds need not be in the file yet (a checkpoint writes
    // them back, page 1 first): the file's size tells only where the WAL is empty. A page that
    // reads as zeros is found by quick_check.
    Header header;
    if (Outcome<void> read = readHeader(db, header); !read) return read;
    if (QFileInfo(db.DatabaseFile() + "-wal").size() <= 0)
        if (Outcome<void> whole = checkNotCutShort(header.size, header.pages, header.pageSize); !whole) return whole;
    if (Outcome<void> sound = checkDatabaseSound(db); !sound) return sound;
    auto tables = db.TableSchema();
    if (!tables) return fails(CatalogueError, tables.failure().why, true);
    for (const QString& name : requiredTables())
        if (Outcome<void> found = checkRequiredTableIn(db, *tables, name); !found) return found;
    if (Outcome<void> catalogued = checkCatalogue(db, *tables); !catalogued) return catalogued;
    return checkTableColumns(db);
}

}  // namespace

const QStringList& requiredTables() {
    static const QStringList names{"ProgramPrefs",    "TheTables", "Commentary",      "Dictionary_Default",
                                   "ENGLISH_DEFAULT", "HexChains", "TRIGRAMS_DEFAULT"};
    return names;
}

// The count of pages is valid only when it is not 0 and the change counter (offset 24) equals the
// number it was written with (offset 92), as the engine reads it; the page size 1 stands for 65536.
Outcome<void> readHeader(SQLDatabase& db, Header& header) {
    const qint64 size = db.fileSize();
    if (size < 0) return fails("The file could not be read.", {}, true);
    if (size == 0) return fails("The file is empty (0 bytes): it holds no database.");
    const QByteArray bytes = db.readFile(0, HeaderSize);
    if (!bytes.startsWith(SQLiteHeader)) return fails("The file is not a database file.");
    const auto at = [&](int offset) { return reinterpret_cast<const uchar*>(bytes.constData()) + offset; };
    if (bytes.size() < HeaderSize)
        return fails(Damaged, QString("It is cut short: it holds %1 bytes, less than its header.").arg(size));
    header.walMode = *at(18) == 2 || *at(19) == 2;
    header.writeVersion = *at(18);
    header.size = size;
    const bool counted = qFromBigEndian<quint32>(at(24)) == qFromBigEndian<quint32>(at(92));
    header.pages = counted ? qFromBigEndian<quint32>(at(28)) : 0;
    header.pageSize = qFromBigEndian<quint16>(at(16));
    if (header.pageSize == 1) header.pageSize = 65536;
    return {};
}

// Where the file is shorter, the engine would read the missing bytes as zeros.
Outcome<void> checkNotCutShort(qint64 size, qint64 pages, qint64 pageSize) {
    if (pages <= 0 || size >= pageSize * pages) return {};
    return fails(Damaged, QString("It is cut short: it holds %1 bytes, and its header counts %2 pages of %3 bytes "
                                  "(%4 bytes).")
                              .arg(QString::number(size), QString::number(pages), QString::number(pageSize),
                                   QString::number(pageSize * pages)));
}

Outcome<void> checkRequiredTable(RecordSet& tables, const QString& name) {
    for (tables.MoveFirst(); !tables.isEOF(); tables.MoveNext())
        if (sameTableName(tables.IdxField(1).StringValue(), name)) return {};
    return fails("Required Table " + name + " not found. " + CR + "Connection to this database is being stopped.");
}

Outcome<void> checkDatabaseContents(SQLDatabase& db) {
    if (db.inTransaction()) return checkInTransaction(db);
    // The first read takes the engine's shared lock; ending the transaction lets it go.
    SQLTransaction read(db);
    Outcome<void> begun = read.begun();
    if (begun) begun = db.SQLSelect("SELECT count(*) FROM sqlite_master");
    if (!begun) return fails(NotOpened, begun.failure().why, true);
    return checkInTransaction(db);
}

QString headerReadOnlyReason(SQLDatabase& db) {
    Header header;
    if (!readHeader(db, header) || header.writeVersion <= 2) return {};
    return QString("Its header says that only a later version of the database engine may write to it (write version "
                   "%1); this one only reads it.")
        .arg(header.writeVersion);
}
