#pragma once
// The columns of the program's fixed tables: the catalogue TheTables, the saved chains HexChains
// and the settings ProgramPrefs (its first row). Every reader, writer and statement names a column
// through this file, so each name is written here once.
#include "platform/SQLDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

class SQLDatabase;

namespace CatalogueColumn {

// The catalogued table's name, its kind (0 hexagram texts, 1 trigrams), whether it may be edited
// and deleted, whether it is complete (written, never read) and who made it.
inline constexpr char TableName[] = "table_name", TableType[] = "table_type", IsEdible[] = "isEdible",
                      IsFull[] = "isFull", Creator[] = "creator";

}  // namespace CatalogueColumn

namespace ChainColumn {

// A saved chain's name, its optional comment and its stored form ("width,height;" and the chain).
inline constexpr char Name[] = "NAME", Comment[] = "comment", Chain[] = "chain";

}  // namespace ChainColumn

namespace PrefsColumn {

// Font names: the trigram captions, the hexagram names, the description and judgement, the short
// names, the changing lines and the windows' text fields.
inline constexpr char FontAbove[] = "font_above", FontTitle[] = "font_title", FontJudgement[] = "font_judgement",
                      FontShort[] = "font_short", FontSixnines[] = "font_sixnines", FontText[] = "font_text";
// Window places ("top,left,height,width"): the display window, the lists window, the chain page
// and the text window.
inline constexpr char DisplayW[] = "DisplayW", ListsW[] = "ListsW", ChainW[] = "ChainW", TextW[] = "TextW";

}  // namespace PrefsColumn

// The condition that finds the catalogue rows of the table whose name is bound to ?1: by the bytes
// of the name as the row stores it, whether as text (valid UTF-8 or not), a blob or a number, its
// letter case ignored as the engine ignores it in table names.
QString catalogueRowCondition();

// What a catalogue row tells of its table: its kind (0 hexagram texts, 1 trigrams, 5 the program's
// own), whether it may be edited and deleted, and who made it.
struct CatalogueRow {
    qint64 type = 0;
    bool editable = false;
    QString creator;
};
// TheTables by table name, as the engine compares names, the bytes of each: the first row where
// several name one table.
class Catalogue {
public:
    void add(const QByteArray& name, CatalogueRow row) { rows.emplace(name, std::move(row)); }
    // The row of the table named by these bytes, in any letter case; null when it has none.
    const CatalogueRow* find(const QByteArray& name) const {
        const auto it = rows.find(name);
        return it == rows.end() ? nullptr : &it->second;
    }
    const CatalogueRow* find(const QString& name) const { return find(name.toUtf8()); }

private:
    std::map<QByteArray, CatalogueRow, TableNameOrder> rows;
};
// The whole of TheTables in one read: the first row where several name one table, as
// catalogueRowCondition finds it. Fails with the engine's message when TheTables can not be read.
Outcome<void> readCatalogue(SQLDatabase& db, Catalogue& catalogue);

// Every column the program reads or writes in the fixed table `table` (its name in any letter
// case); none for any other table.
const QStringList& fixedTableColumns(const QString& table);
