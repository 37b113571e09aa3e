// A select on the connection in use whose failure goes back to the window.
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "platform/SQLDatabase.h"

namespace M_globals {

Outcome<std::shared_ptr<RecordSet>> selectRows(const QString& notRead, const QString& sql, const QVariantList& values) {
    if (!db) return std::shared_ptr<RecordSet>();
    std::shared_ptr<RecordSet> rows = db->SQLSelect(sql, values);
    if (!rows || db->Error()) return readFailed(notRead);
    return rows;
}

}  // namespace M_globals
