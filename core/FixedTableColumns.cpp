#include "core/FixedTableColumns.h"

#include "platform/SQLDatabase.h"

#include <utility>

namespace {

// A catalogue row's name as text, whatever it is stored as: the engine's CAST keeps a text's or a
// blob's bytes as they are.
QString storedName() { return QString("CAST(%1 AS TEXT)").arg(CatalogueColumn::TableName); }

}  // namespace

QString catalogueRowCondition() { return storedName() + " = ?1 COLLATE NOCASE"; }

Outcome<void> readCatalogue(SQLDatabase& db, Catalogue& catalogue) {
    using namespace CatalogueColumn;
    // The name is asked for by name, so that a catalogue without it fails; the other columns read
    // as empty where they are missing.
    auto rows = db.SQLSelect(QString("SELECT %1, * FROM TheTables").arg(storedName()));
    if (!rows) return rows.failure();
    const DatabaseField name = rows->IdxField(1), type = rows->Field(TableType),
                        editable = rows->Field(IsEdible), creator = rows->Field(Creator);
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext())
        catalogue.add(textBytes(name.StoredValue()), {type.IntegerValue(), editable.BooleanValue(), creator.StringValue()});
    return {};
}

const QStringList& fixedTableColumns(const QString& table) {
    using namespace CatalogueColumn;
    using namespace PrefsColumn;
    static const std::pair<const char*, QStringList> tables[] = {
        {"ProgramPrefs",
         {FontAbove, FontTitle, FontJudgement, FontShort, FontSixnines, FontText, DisplayW, ListsW, ChainW, TextW}},
        {"TheTables", {TableName, TableType, IsEdible, IsFull, Creator}},
        {"HexChains", {ChainColumn::Name, ChainColumn::Comment, ChainColumn::Chain}},
    };
    static const QStringList none;
    for (const auto& [name, columns] : tables)
        if (sameTableName(name, table)) return columns;
    return none;
}
