// A select on the connection in use whose failure goes back to the window.
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "platform/SQLDatabase.h"

namespace M_globals {

Outcome<std::shared_ptr<RecordSet>> selectRows(const QString& notRead, const QString& sql, const QVariantList& values) {
    if (!db) return std::shared_ptr<RecordSet>();
    return sharedRows(notRead, db->SQLSelect(sql, values));
}

Outcome<std::shared_ptr<RecordSet>> sharedRows(const QString& notRead, Outcome<RecordSet> rows) {
    if (!rows) return readFailed(notRead, rows.failure());
    return std::make_shared<RecordSet>(std::move(*rows));
}

}  // namespace M_globals
