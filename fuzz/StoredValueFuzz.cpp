// Values of any bytes as another program stores them (text not valid UTF-8, a blob, NULs inside),
// read by a record set and bound again: no crash, each finds exactly its own row, a row of other
// bytes that reads as the same text is never taken for it, and the text read is the bytes decoded.
#include "FuzzInput.h"

#include "platform/SQLDatabase.h"

namespace {

SQLDatabase& database() {
    static SQLDatabase* db = [] {
        auto* made = new SQLDatabase;
        made->setDatabaseFile(":memory:");
        FUZZ_CHECK(made->Connect());
        FUZZ_CHECK(made->SQLExecute("CREATE TABLE t (value varchar)"));
        return made;
    }();
    return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QByteArray first = input.bytes(input.number(0, 64)), second = input.rest();
    SQLDatabase& db = database();
    FUZZ_CHECK(db.SQLExecute("DELETE FROM t"));
    // Each set of bytes as text and as a blob.
    for (const QByteArray& bytes : {first, second}) {
        FUZZ_CHECK(db.SQLExecute("INSERT INTO t VALUES (CAST(?1 AS TEXT))", {bytes}));
        FUZZ_CHECK(db.SQLExecute("INSERT INTO t VALUES (?1)", {bytes}));
    }
    auto rows = db.SQLSelect("SELECT rowid AS rowid, value, typeof(value) AS type FROM t");
    FUZZ_CHECK(rows && rows->RecordCount() == 4);
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) {
        const DatabaseField value = rows->Field("value");
        const QByteArray& bytes = rows->Field("rowid").IntegerValue() <= 2 ? first : second;
        FUZZ_CHECK(value.StringValue() == QString::fromUtf8(bytes));
        // The rows holding the same type and bytes.
        auto same = db.SQLSelect("SELECT rowid FROM t WHERE value IS ?1", {value.StoredValue()});
        auto expected = db.SQLSelect("SELECT rowid FROM t WHERE typeof(value) = ?1 AND CAST(value AS BLOB) = ?2",
                                     {rows->Field("type").StringValue(), bytes});
        FUZZ_CHECK(same && expected && same->RecordCount() == expected->RecordCount());
        for (same->MoveFirst(), expected->MoveFirst(); !same->isEOF(); same->MoveNext(), expected->MoveNext())
            FUZZ_CHECK(same->IdxField(1).IntegerValue() == expected->IdxField(1).IntegerValue());
    }
    return 0;
}
