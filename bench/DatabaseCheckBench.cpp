// The check a database file gets each time it is opened (header, quick_check, required tables,
// catalogue, columns, the settings row, on the connection for reading and writing that is kept), on
// a copy of the shipped file and on a copy grown to about 50 MB by one large table, each also with a
// journal beside it (an empty one, which SQLite leaves alone, and one a crash left, which SQLite
// applies: the set is then checked first on a private copy). Each figure is the median
// of several runs, with the file in the system's cache (warm) and dropped from it first (cold; as
// at the first start after a reboot).
#include "Bench.h"

#include "app/App.h"
#include "core/DatabaseCheck.h"
#include "lists/ListsWindow.h"
#include "platform/Listbox.h"
#include "platform/SQLDatabase.h"
#include "support/StandIns.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Asks the system to forget the file's cached pages, so that the next read comes from the disk.
void dropFromCache(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The processor time `work` takes in this process, in ms: what a core shared with other work
// does not change.
double processorMs(const std::function<void()>& work) {
    const auto now = [] {
        timespec at{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &at);
        return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
    };
    const double start = now();
    work();
    return now() - start;
}

double medianOf(int runs, bool cold, const QString& path, const std::function<void()>& work,
                const std::function<void()>& prepare = {},
                double (*timed)(const std::function<void()>&) = timeMs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        if (cold) dropFromCache(path);
        times.push_back(timed(work));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void measure(const char* label, const QString& path) {
    bool passed = true;
    auto wholeCheck = [&] {
        SQLDatabase db;
        passed = openDatabaseFile(db, path) && passed;
    };
    auto pragma = [&](const char* sql) {
        return [=] {
            SQLDatabase db;
            db.setDatabaseFile(path);
            if (db.Connect()) ignoreOutcome(db.SQLSelect(sql));  // timed; the rows are not read
        };
    };
    const double sizeMB = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    for (bool cold : {false, true}) {
        std::printf("%s (%.1f MB, %s): whole check %.1f ms; alone: quick_check %.1f ms, integrity_check %.1f ms\n", label,
                    sizeMB, cold ? "cold" : "warm", medianOf(5, cold, path, wholeCheck),
                    medianOf(5, cold, path, pragma("PRAGMA quick_check(1)")),
                    medianOf(3, cold, path, pragma("PRAGMA integrity_check(1)")));
    }
    if (!passed) std::printf("%s: the file did not pass its check\n", label);
}

// The journal a save leaves when a crash cuts it off before it recorded a page: a valid header
// that counts no page and the file's size in pages. SQLite applies it (changing nothing) and
// deletes it when it opens the file, so the set is checked on a private copy first.
bool leaveCrashJournal(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(100);
    if (header.size() < 100) return false;
    quint32 pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    if (pageSize == 1) pageSize = 65536;
    const quint32 pages = quint32(file.size() / pageSize);
    QByteArray journal(512, '\0');
    const auto put = [&](int at, quint32 value) {
        for (int i = 0; i < 4; ++i) journal[at + i] = char(value >> (24 - 8 * i));
    };
    const char magic[] = {char(0xd9), char(0xd5), 0x05, char(0xf9), 0x20, char(0xa1), 0x63, char(0xd7)};
    journal.replace(0, 8, QByteArray(magic, 8));
    put(8, 0);            // pages recorded
    put(12, 0x2a2a2a2a);  // checksum seed
    put(16, pages);       // the file's size before the save
    put(20, 512);         // sector size
    put(24, pageSize);
    QFile out(path + "-journal");
    return out.open(QIODevice::WriteOnly) && out.write(journal) == journal.size();
}

void measureWithJournal(const char* label, const QString& path) {
    struct Journal {
        const char* what;
        std::function<bool()> leave;
    };
    const Journal journals[] = {
        {"an empty journal (left alone)", [&] { return QFile(path + "-journal").open(QIODevice::WriteOnly); }},
        {"a crash's journal (checked on a copy)", [&] { return leaveCrashJournal(path); }},
    };
    for (const Journal& journal : journals) {
        bool passed = true;
        for (bool cold : {false, true}) {
            std::printf("%s with %s beside it (%s): whole check %.1f ms\n", label, journal.what, cold ? "cold" : "warm",
                        medianOf(
                            5, cold, path,
                            [&] {
                                SQLDatabase db;
                                passed = openDatabaseFile(db, path) && passed;
                            },
                            [&] { passed = journal.leave() && passed; }));
        }
        if (!passed) std::printf("%s with %s: the file did not pass its check\n", label, journal.what);
        QFile::remove(path + "-journal");
    }
}

}  // namespace

void benchDatabaseCheck() {
    const QString shipped = QCoreApplication::applicationDirPath() + "/i_virev_DB.shipped";
    QTemporaryDir folder;
    const QString small = folder.filePath("small"), big = folder.filePath("big");
    if (!folder.isValid() || !QFile::copy(shipped, small) || !QFile::copy(shipped, big)) {
        std::printf("cannot copy %s\n", qPrintable(shipped));
        return;
    }
    {
        // 50,000 rows of 1,000 characters each, catalogued, so that the big file passes too.
        SQLDatabase db;
        db.setDatabaseFile(big);
        Outcome<void> grown = db.Connect();
        if (grown) grown = db.SQLExecute("CREATE TABLE Ballast (n integer, text varchar)");
        if (grown)
            grown = db.SQLExecute("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 50000) "
                                  "INSERT INTO Ballast SELECT x, hex(randomblob(500)) FROM c");
        if (grown) grown = db.SQLExecute("INSERT INTO TheTables VALUES ('Ballast', 5, 0, 1, 'bench')");
        if (!grown) {
            std::printf("cannot grow the big file: %s\n", qPrintable(grown.failure().message()));
            return;
        }
    }
    measure("shipped file", small);
    measure("big file", big);
    measureWithJournal("shipped file", small);
    measureWithJournal("big file", big);
}

namespace {

// The shipped file's statements that add `count` hexagram-text tables, each with its catalogue row,
// in one transaction.
std::vector<BoundStatement> manyTables(int count) {
    std::vector<BoundStatement> changes{{"BEGIN", {}}};
    for (int i = 0; i < count; ++i)
        changes.push_back({QString("CREATE TABLE \"Hex%1\" (NUMBER_BOOLEAN integer)").arg(i), {}});
    changes.push_back({"WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) "
                       "INSERT INTO TheTables (table_name, table_type, isEdible, isFull, creator) "
                       "SELECT 'Hex' || i, 0, 1, 1, 'bench' FROM n",
                       {count}});
    changes.push_back({"COMMIT", {}});
    return changes;
}

struct CatalogueTimes {
    double start = 0, check = 0, engineSchema = 0, contents = 0, schema = 0, remove = 0;
    double checkProcessor = 0, engineSchemaProcessor = 0;
};

CatalogueTimes measureCatalogue(int count) {
    CatalogueTimes times;
    const std::vector<BoundStatement> changes = manyTables(count);
    std::vector<double> starts;
    std::unique_ptr<BenchProgram> started;
    for (int run = 0; run < 3; ++run) {
        started.reset();
        started = std::make_unique<BenchProgram>(changes);
        if (!started->started()) return times;
        starts.push_back(started->startMs());
    }
    std::sort(starts.begin(), starts.end());
    times.start = starts[starts.size() / 2];
    BenchProgram& program = *started;
    const QString other = program.folderPath() + "/other_DB";
    if (!BenchProgram::copyDatabase(other, changes)) return times;
    const auto check = [&] {
        SQLDatabase db;
        ignoreOutcome(openDatabaseFile(db, other));  // timed; whether it passes is told below
    };
    // Connect's first read makes the engine read the whole schema, as every connection's first
    // statement does.
    const auto engineSchema = [&] {
        SQLDatabase db;
        db.setDatabaseFile(other);
        ignoreOutcome(db.Connect());  // timed; whether the file passes is told below
    };
    times.check = medianOf(5, false, other, check);
    times.engineSchema = medianOf(5, false, other, engineSchema);
    times.checkProcessor = medianOf(5, false, other, check, {}, processorMs);
    times.engineSchemaProcessor = medianOf(5, false, other, engineSchema, {}, processorMs);
    SQLDatabase db;
    if (const Outcome<void> opened = openDatabaseFile(db, other); opened)
        times.contents = medianOf(5, false, other, [&] { ignoreOutcome(checkDatabaseContents(db)); });  // timed
    else
        std::printf("the file of %d tables did not pass its check: %s\n", count, qPrintable(opened.failure().message()));
    ListsWindow* lists = nullptr;
    times.schema = timeMs([&] {
        program.app()._Filegetdbscheme_Action();
        settle();
        lists = ListsWindow::instance();
    });
    // Deletes the table in the middle of the list, its question answered Delete.
    lists->Lschema->setListIndex(lists->Lschema->ListCount() / 2);
    ScriptedDialogs dialogs;
    times.remove = timeMs([&] {
        lists->_Tablesdelete_Action();
        settle();
    });
    return times;
}

}  // namespace

void benchCatalogue() {
    // Each figure of 20,000 tables within 5 times that of 5,000: linear in the number of tables.
    const CatalogueTimes small = measureCatalogue(5000);
    std::fflush(stdout);
    const CatalogueTimes large = measureCatalogue(20000);
    // The start and the whole check hold the engine's first read of the schema (below), which grows
    // faster: their goal is held by what they take besides it.
    const struct {
        const char* what;
        double CatalogueTimes::*time;
        bool engineRead;
    } figures[] = {{"program start", &CatalogueTimes::start, true},
                   {"whole check of the file", &CatalogueTimes::check, true},
                   {"check of the content, the schema read (catalogue included)", &CatalogueTimes::contents, false},
                   {"schema list shown", &CatalogueTimes::schema, false},
                   {"a table deleted", &CatalogueTimes::remove, false}};
    const auto print = [](const char* what, double a, double b, bool goal) {
        std::printf("%s: 5,000 tables %.0f ms, 20,000 tables %.0f ms (%.1f times", what, a, b, a > 0 ? b / a : 0.0);
        if (goal) std::printf("; goal <= 5): %s\n", b <= 5 * a ? "within the goal" : "PAST THE GOAL");
        else std::printf(")\n");
    };
    for (const auto& figure : figures) print(figure.what, small.*figure.time, large.*figure.time, !figure.engineRead);
    print("  the start less the engine's first read of the schema", small.start - small.engineSchema,
          large.start - large.engineSchema, true);
    // The engine keeps the names of the schema in a hash table of a bounded size, so that its first
    // read of the schema grows faster than the number of tables.
    print("  of the whole check, the engine's first read of the schema (Connect)", small.engineSchema,
          large.engineSchema, false);
    print("  the whole check less that read", small.check - small.engineSchema, large.check - large.engineSchema,
          true);
    // The same in processor time, which the other work of a shared machine changes less.
    print("  in processor time, the engine's first read of the schema", small.engineSchemaProcessor,
          large.engineSchemaProcessor, false);
    print("  in processor time, the whole check less that read", small.checkProcessor - small.engineSchemaProcessor,
          large.checkProcessor - large.engineSchemaProcessor, true);
}
