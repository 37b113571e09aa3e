// The file check while other programs are at work: a writer saving to the file, a link
// turned by another thread, a check killed outright or still at work, and the program's own
// signal settings.
#include "CheckSupport.h"
#include "app/App.h"
#include "core/DatabaseCheck.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "platform/SQLDatabase.h"
#include "platform/Types.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A sound file whose hexagram descriptions fill many pages, so that each save changes many.
bool largeSoundFile(const QString& path) {
    return createDatabase(path, validDatabaseSql() + "UPDATE ENGLISH_DEFAULT SET DESCRIPTION = printf('%.20000c', 'a');");
}


// Another program saving to the file, each save one transaction over many pages with its journal
// (or its WAL) live: one save each time it is cued, as the test's check goes on. A process of its
// own: its locks are the locks the engine takes between programs. Cued, not in a loop: a reader
// gets in between a writer's saves only when it is given the moment, and a loop on a loaded machine
// may keep it out for longer than any wait.
class SavingWriter {
public:
    SavingWriter(const QString& path, bool wal) {
        int ready[2], cues[2], count[2];
        if (::pipe(ready) != 0 || ::pipe(cues) != 0 || ::pipe(count) != 0) return;
        child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(cues[1]);
            ::close(count[0]);
            sqlite3* db = nullptr;
            if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) ::_exit(1);
            sqlite3_busy_timeout(db, 60000);
            if (wal) sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
            int saves = 0;
            // The first save before it says it has started; then one on each cue, until the cues end.
            for (char cue = 0; saves == 0 || ::read(cues[0], &cue, 1) == 1; ++saves) {
                const QByteArray save = QString("BEGIN IMMEDIATE; UPDATE ENGLISH_DEFAULT SET DESCRIPTION = "
                                                "printf('%.20000c', char(%1)); INSERT INTO HexChains VALUES "
                                                "('saved%2', 'a chain', '1,2'); COMMIT;")
                                            .arg(97 + saves % 26)
                                            .arg(saves)
                                            .toUtf8();
                if (sqlite3_exec(db, save.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(2);
                if (saves == 0 && ::write(ready[1], "r", 1) != 1) ::_exit(3);
            }
            sqlite3_close(db);
            ::_exit(::write(count[1], &saves, sizeof saves) == sizeof saves ? 0 : 4);
        }
        ::close(ready[1]);
        ::close(cues[0]);
        ::close(count[1]);
        cueFd = cues[1];
        countFd = count[0];
        char r = 0;
        started = ::read(ready[0], &r, 1) == 1;
        ::close(ready[0]);
    }
    ~SavingWriter() { stop(); }
    SavingWriter(const SavingWriter&) = delete;
    SavingWriter& operator=(const SavingWriter&) = delete;

    bool started = false;
    // One more save, begun at once while the caller goes on; none once stopped.
    void cue() {
        if (child > 0) {
            EXPECT_EQ(::write(cueFd, "s", 1), 1);
        }
    }
    // Stops it once its saves are made: the number of them; -1 when it failed.
    int stop() {
        if (child <= 0) return -1;
        ::close(cueFd);
        int saves = -1, status = 0;
        if (::read(countFd, &saves, sizeof saves) != sizeof saves) saves = -1;
        ::close(countFd);
        ::waitpid(child, &status, 0);
        child = 0;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? saves : -1;
    }

private:
    pid_t child = 0;
    int cueFd = -1, countFd = -1;
};

// What no message about a sound file says: that it is damaged, that it should be restored or what
// lies beside it moved away (a journal a running program holds), or that a folder failed the copy.
void expectNothingUntrue(const Failure& fault, const QString& temporary) {
    const QString message = databaseFaultMessage("i_virev_DB", fault, "Outcome.");
    for (const char* untrue : {"damaged", "restore", "move ", "could not be checked"})
        EXPECT_FALSE(message.contains(untrue)) << message.toStdString();
    EXPECT_FALSE(message.contains(temporary)) << message.toStdString();
}

const QString CopyPrefix = ".yarrowen-check-";

// The private folders of checks in `folder`.
QStringList copyFolders(const QString& folder) {
    return QDir(folder).entryList({CopyPrefix + "*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}


// Whether another process finds a lock of this one on the bytes the engine locks in `path` (its
// pending, reserved and shared bytes), as F_GETLK tells it.
bool lockSeenByAnotherProcess(const QString& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int file = ::open(QFile::encodeName(path).constData(), O_RDWR);
        struct flock asked {};
        asked.l_type = F_WRLCK;
        asked.l_whence = SEEK_SET;
        asked.l_start = 0x40000000;
        asked.l_len = 512;
        ::_exit(file < 0 || ::fcntl(file, F_GETLK, &asked) != 0 ? 2 : asked.l_type != F_UNLCK ? 1 : 0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

}  // namespace

// While the program reads the file it is connected to, holding the engine's lock on it, a check of
// that same file (File > DataBase > Open... of the file in use) and the read-only notice leave the
// lock in place: another program still finds it, so none writes under the program's reads.
TEST(FileInUse, TheChecksOfTheFileInUseLeaveTheProgramsLockInPlace) {
    struct Case {
        const char* what;
        bool wal, notice;
    };
    const Case cases[] = {
        {"File > DataBase > Open... in rollback mode", false, false},
        {"File > DataBase > Open... in WAL mode", true, false},
        {"the read-only notice in rollback mode", false, true},
        {"the read-only notice in WAL mode", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const QString path = folder.path("i_virev_DB");
        ASSERT_TRUE(createDatabase(path, validDatabaseSql() + (c.wal ? "PRAGMA journal_mode = WAL;" : "")));
        if (c.notice) {
            // Only a later version of the engine may write to it: it is opened for reading.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(18) && file.write(QByteArray(1, '\3')) == 1);
        }
        ScriptedDialogs dialogs;
        const StartUpFile startUp(path);
        ASSERT_TRUE(App::getdatabase()) << dialogs.messages.join("|").toStdString();
        ASSERT_TRUE(M_globals::db->BeginTransaction() && M_globals::db->SQLSelect("SELECT count(*) FROM ProgramPrefs"));
        EXPECT_TRUE(lockSeenByAnotherProcess(path));
        if (c.notice) {
            tellWhenReadOnly();
            EXPECT_EQ(dialogs.messages.size(), 2);
        } else {
            SQLDatabase candidate;
            candidate.setDatabaseFile(path);
            chooseConnectionMode(candidate, path);
            EXPECT_TRUE(App::checkDatabase(candidate));
            EXPECT_TRUE(lockSeenByAnotherProcess(path));
        }
        EXPECT_TRUE(lockSeenByAnotherProcess(path));
    }
}

// The shared lock the check takes beneath the engine keeps a writer from committing until the
// connection closes; meanwhile the connection runs no statement, whose end would have the engine
// drop the lock.
TEST(FileInUse, ALockTakenBeneathTheEngineHoldsUntilTheConnectionCloses) {
    TestFolder folder;
    const QString path = folder.path("i_virev_DB");
    ASSERT_TRUE(createDatabase(path, validDatabaseSql()));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    const char* write = "UPDATE ProgramPrefs SET TextW = TextW";
    SQLDatabase probe;
    probe.setDatabaseFile(path);
    ASSERT_TRUE(succeeded(probe.Connect()));
    ASSERT_TRUE(succeeded(probe.lockShared()));
    EXPECT_EQ(sqlite3_exec(other, write, nullptr, nullptr, nullptr), SQLITE_BUSY);
    EXPECT_FALSE(probe.SQLSelect("SELECT count(*) FROM ProgramPrefs"));
    EXPECT_FALSE(probe.SQLExecute(write));
    EXPECT_EQ(sqlite3_exec(other, write, nullptr, nullptr, nullptr), SQLITE_BUSY);  // still held
    probe.Close();
    EXPECT_EQ(sqlite3_exec(other, write, nullptr, nullptr, nullptr), SQLITE_OK);
    // Connected again, it runs statements as any connection does.
    ASSERT_TRUE(succeeded(probe.Connect()));
    EXPECT_TRUE(succeeded(probe.SQLSelect("SELECT count(*) FROM ProgramPrefs")));
}

// In WAL mode a writer does not wait for readers: a table that another program drops as the
// connection is opened is found by the check, which runs on that connection, and the file is
// refused with nothing moved from its WAL into it.
TEST(FileInUse, ATableDroppedInWalModeAsTheConnectionIsMadeIsFound) {
    TestFolder folder;
    const QString path = folder.path("i_virev_DB");
    ASSERT_TRUE(createDatabase(path, validDatabaseSql() + "PRAGMA journal_mode = WAL;"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM ProgramPrefs", nullptr, nullptr, nullptr), SQLITE_OK);
    bool dropped = false;
    const CheckHook hook([&](CheckStage stage) {
        if (stage == CheckStage::Connecting && !dropped)
            dropped = sqlite3_exec(other, "DROP TABLE Commentary; DELETE FROM TheTables WHERE table_name = 'Commentary';",
                                   nullptr, nullptr, nullptr) == SQLITE_OK;
    });
    SQLDatabase db;
    const Failure fault = openDatabaseFile(db, path).failure();
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(fault.what.startsWith("Required Table Commentary not found.")) << fault.what.toStdString();
    EXPECT_FALSE(db.isConnected());
}

// While another program saves to the file, as each start begins and while its check reads, each
// start opens the file as a save left it: the file is never called damaged, nor is the user told to
// restore it or to move away the journal the other program holds. In WAL mode, where a writer does
// not wait for readers, a start may find it changing; it is checked again, and said to be changing.
TEST(FileInUse, AFileAnotherProgramSavesToIsNeverCalledDamaged) {
    for (const bool wal : {false, true}) {
        SCOPED_TRACE(wal ? "in WAL mode" : "with its journal");
        TestFolder folder, temporary;
        const QString path = folder.path("i_virev_DB");
        ASSERT_TRUE(largeSoundFile(path));
        const TemporaryFolderNamed tmp(temporary.path(""));
        SavingWriter writer(path, wal);
        ASSERT_TRUE(writer.started);
        int opened = 0;
        // A save while the check reads: in rollback mode it waits for the check's read to end.
        const CheckHook hook([&](CheckStage stage) {
            if (stage == CheckStage::Checked) writer.cue();
        });
        for (int start = 0; start < 40; ++start) {
            SQLDatabase db;
            writer.cue();
            const Failure fault = openDatabaseFile(db, path).failure();
            if (fault == Failure()) {
                ++opened;
                EXPECT_EQ(trigram3(db), "tri3");
                continue;
            }
            EXPECT_FALSE(db.isConnected());
            expectNothingUntrue(fault, temporary.path(""));
            EXPECT_TRUE(wal && fault.what.startsWith("It changed each time it was checked"))
                << fault.what.toStdString();
        }
        EXPECT_GE(writer.stop(), 1 + 40 + opened);
        // Between programs that keep to the engine's locks, a file in rollback mode always opens.
        if (!wal) {
            EXPECT_EQ(opened, 40);
        }
        EXPECT_TRUE(succeeded(openChecked(path)));
        EXPECT_EQ(copyFolders(temporary.path("")), QStringList());
    }
}

// A journal the engine leaves alone is no crash's journal: one whose writer (in another program or
// in this one) holds its lock, one a persistent journal mode keeps after its save, one of zeros that
// a crash left before it wrote its header, an empty one. The file opens as its last save left it,
// the journal as it was and not taken for part of the file, also when the engine, run by root,
// gives the journal a new owner each time it opens it.
TEST(FileInUse, ASoundFileBesideAJournalTheEngineDoesNotApplyOpens) {
    struct Case {
        const char* what;
        std::function<bool(const QString& path)> leave;  // the journal beside the sound file `path`
    };
    sqlite3* writer = nullptr;
    pid_t other = 0;  // another program saving, until `release` is closed
    int release = -1;
    const Case cases[] = {
        {"the journal of a save under way in another program",
         [&](const QString& path) {
             int ready[2], hold[2];
             if (::pipe(ready) != 0 || ::pipe(hold) != 0 || (other = ::fork()) < 0) return false;
             if (other == 0) {
                 ::close(ready[0]);
                 ::close(hold[1]);
                 sqlite3* db = nullptr;
                 char byte = 0;
                 if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                     // Unsynced, the journal begins with its header at once, not with zeros until the commit.
                     sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN IMMEDIATE; UPDATE TRIGRAMS_DEFAULT SET NAME = "
                                      "'unsaved';",
                                  nullptr, nullptr, nullptr) != SQLITE_OK ||
                     ::write(ready[1], "r", 1) != 1 || ::read(hold[0], &byte, 1) != 0)
                     ::_exit(1);
                 ::_exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 2);
             }
             ::close(ready[1]);
             ::close(hold[0]);
             release = hold[1];
             char byte = 0;
             const bool saving = ::read(ready[0], &byte, 1) == 1;
             ::close(ready[0]);
             return saving && fileBytes(path + "-journal").startsWith(char(0xd9));
         }},
        {"the journal of a save under way",
         [&](const QString& path) {
             return sqlite3_open_v2(path.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(writer, "BEGIN IMMEDIATE; UPDATE TRIGRAMS_DEFAULT SET NAME = 'unsaved';", nullptr,
                                 nullptr, nullptr) == SQLITE_OK &&
                    QFileInfo(path + "-journal").size() > 0;
         }},
        {"a persistent journal after its save",
         [](const QString& path) {
             sqlite3* db = nullptr;
             const bool saved = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
                                    SQLITE_OK &&
                                sqlite3_exec(db, "PRAGMA journal_mode = PERSIST; UPDATE ProgramPrefs SET rowid = rowid;",
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
             sqlite3_close(db);
             return saved && QFileInfo(path + "-journal").size() > 0;
         }},
        {"a journal of zeros",
         [](const QString& path) {
             QFile journal(path + "-journal");
             return journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(4096, '\0')) == 4096;
         }},
        {"an empty journal",
         [](const QString& path) {
             QFile journal(path + "-journal");
             return journal.open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const QString path = folder.path("i_virev_DB");
        ASSERT_TRUE(createDatabase(path, validDatabaseSql()));
        ASSERT_TRUE(c.leave(path));
        const QByteArray journal = fileBytes(path + "-journal");
        int copies = 0;
        const CheckHook hook([&](CheckStage stage) { copies += stage == CheckStage::Copying || stage == CheckStage::CopyMade; });
        SQLDatabase db;
        const Failure fault = openDatabaseFile(db, path).failure();
        ASSERT_EQ(fault, Failure()) << databaseFaultMessage(path, fault, "").toStdString();
        EXPECT_EQ(trigram3(db), "tri3");
        EXPECT_EQ(fileBytes(path + "-journal"), journal);
        // Nothing beside the file is taken for part of it.
        EXPECT_EQ(copies, 0);
        db.Close();
        if (other > 0) {
            // The other program's save goes on undisturbed.
            ::close(release);
            int status = 0;
            EXPECT_EQ(::waitpid(other, &status, 0), other);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            other = 0;
        }
        if (writer) {
            // The save under way goes on undisturbed.
            EXPECT_EQ(sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(writer);
            writer = nullptr;
        }
    }
}

// While another thread turns a link between a sound file and one that is refused, every file the
// program connects to through the link is the sound one it checked.
TEST(FileInUse, ALinkTurnedWhileTheFileIsOpenedNeverLeadsToAFileNotChecked) {
    TestFolder folder;
    const QString sound = folder.path("sound"), refused = folder.path("refused"), link = folder.path("i_virev_DB");
    ASSERT_TRUE(createDatabase(sound, validDatabaseSql()));
    ASSERT_TRUE(createDatabase(refused, validDatabaseSql() + "DROP TABLE Commentary;"));
    ASSERT_TRUE(QFile::link(sound, link));
    std::atomic<bool> stop = false;
    std::thread turner([&] {
        const QByteArray next = QFile::encodeName(folder.path("next")), name = QFile::encodeName(link);
        for (int turn = 0; !stop; ++turn) {
            const QByteArray target = QFile::encodeName(turn % 2 ? sound : refused);
            if (::symlink(target.constData(), next.constData()) == 0) ::rename(next.constData(), name.constData());
        }
    });
    int opened = 0;
    for (int start = 0; start < 300; ++start) {
        SQLDatabase db;
        const Failure fault = openDatabaseFile(db, link).failure();
        if (fault != Failure()) continue;
        ++opened;
        EXPECT_TRUE(db.SQLSelect("SELECT count(*) FROM Commentary")) << "connected to the refused file";
    }
    stop = true;
    turner.join();
    RecordProperty("opened", opened);
}

// The copy's clean-up takes only a signal left to its standard action: one the program ignores
// (as under nohup) stays ignored, and a handler of the program's own stays in charge; the check
// goes on, and its copy goes when it ends.
TEST(FileInUse, TheCheckKeepsTheProgramsOwnSignalSettings) {
    static volatile sig_atomic_t handled = 0;
    struct Case {
        const char* what;
        int signal;
        void (*action)(int);
    };
    const Case cases[] = {
        {"SIGHUP ignored", SIGHUP, SIG_IGN},
        {"SIGTERM handled", SIGTERM, [](int) { handled = 1; }},
        {"SIGINT handled", SIGINT, [](int) { handled = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder, temporary;
        const QString path = folder.path("i_virev_DB");
        ASSERT_TRUE(recoveredDatabases()[0].make(path));
        const TemporaryFolderNamed tmp(temporary.path(""));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            struct sigaction own {};
            own.sa_handler = c.action;
            sigemptyset(&own.sa_mask);
            sigaction(c.signal, &own, nullptr);
            const CheckHook hook([&](CheckStage stage) {
                if (stage == CheckStage::CopyMade) ::raise(c.signal);
            });
            const bool sound = bool(openChecked(path));
            struct sigaction after {};
            sigaction(c.signal, nullptr, &after);
            const bool kept = after.sa_handler == c.action;
            ::_exit(sound && kept ? (handled ? 7 : 0) : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), c.action == SIG_IGN ? 0 : 7);
        EXPECT_EQ(folderListing(temporary.path("")), QStringList());
    }
}

// A check killed outright (SIGKILL, as a power cut) leaves its private copy, in the temporary folder
// or beside the file; the next check removes it, but never the copy of a check still at work.
TEST(FileInUse, ACopyAKilledCheckLeftIsRemovedByTheNextOneNotOneAtWork) {
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "beside the file" : "in the temporary folder");
        TestFolder folder, temporary;
        const QString path = folder.path("i_virev_DB");
        ASSERT_TRUE(recoveredDatabases()[0].make(path));
        // Without a temporary folder the copy is made beside the file.
        const TemporaryFolderNamed tmp(beside ? temporary.path("missing") : temporary.path(""));
        const QString place = beside ? folder.path("") : temporary.path("");

        const pid_t killed = ::fork();
        ASSERT_GE(killed, 0);
        if (killed == 0) {
            const CheckHook hook([](CheckStage stage) {
                if (stage == CheckStage::CopyMade) ::raise(SIGKILL);
            });
            ignoreOutcome(openChecked(path));  // the child is killed in the check
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(killed, &status, 0), killed);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QStringList left = copyFolders(place);
        ASSERT_EQ(left.size(), 1);

        // A check at work, waiting once its copy is made; it has removed the copy left behind.
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t working = ::fork();
        ASSERT_GE(working, 0);
        if (working == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            const CheckHook hook([&](CheckStage stage) {
                char byte = 0;
                // Told to go on when the test closes its end.
                if (stage == CheckStage::CopyMade && (::write(ready[1], "r", 1) != 1 || ::read(go[0], &byte, 1) < 0))
                    ::_exit(2);
            });
            ::_exit(openChecked(path) ? 0 : 1);
        }
        ::close(ready[1]);
        ::close(go[0]);
        char byte = 0;
        const bool waiting = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        const QStringList atWork = copyFolders(place);
        if (waiting) {
            EXPECT_EQ(atWork.size(), 1);
            EXPECT_FALSE(atWork.contains(left[0]));
            // Another check meanwhile leaves the copy at work alone; the check at work keeps the
            // journal from being applied, so the file is in use.
            const Failure other = openChecked(path).failure();
            EXPECT_TRUE(other.what.startsWith("It is in use")) << other.what.toStdString();
            EXPECT_EQ(copyFolders(place), atWork);
        }
        ::close(go[1]);  // the check at work goes on
        ASSERT_EQ(::waitpid(working, &status, 0), working);
        EXPECT_TRUE(waiting && WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(copyFolders(place), QStringList());
        // The check at work applied the journal; nothing else is left beside the file.
        EXPECT_EQ(QDir(folder.path("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList("i_virev_DB"));
    }
}

// The private folder of a copy goes also when the folder it lies in can no longer be opened by its
// name as the check ends (its read permission taken away meanwhile): it is found again by what the
// check holds open, not by name.
TEST(FileInUse, TheCopysFolderGoesWhenItsPlaceCanNoLongerBeOpenedByName) {
    TestFolder folder, temporary;
    const QString path = folder.path("i_virev_DB"), place = temporary.path("tmp");
    ASSERT_TRUE(recoveredDatabases()[0].make(path));
    for (const QString& entry : {folder.path(""), temporary.path("")})
        ASSERT_EQ(::chmod(QFile::encodeName(entry).constData(), 0777), 0);
    // Whoever checks it may apply its journal.
    for (const QString& member : {path, path + "-journal"})
        ASSERT_EQ(::chmod(QFile::encodeName(member).constData(), 0666), 0);
    // Permissions do not stop root.
    const ActingAsNobody nobody;
    if (::geteuid() == 0 && !nobody.acting()) SKIP_OR_FAIL_IN_CI("running as root, unable to act as the user nobody");
    ASSERT_TRUE(QDir().mkdir(place));
    const TemporaryFolderNamed tmp(place);
    const CheckHook hook([&](CheckStage stage) {
        if (stage == CheckStage::CopyMade) {
            EXPECT_EQ(::chmod(QFile::encodeName(place).constData(), 0300), 0);
        }
    });
    const Failure fault = openChecked(path).failure();
    EXPECT_EQ(fault, Failure()) << fault.what.toStdString() << fault.why.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(place).constData(), 0700), 0);
    EXPECT_EQ(copyFolders(place), QStringList());
}

// A copy that fails its check while what it was copied from changed (another program committed to
// the WAL meanwhile, or wrote to the file and put its time back, as a sync tool keeps times, so the
// copy may be torn), or that could not be made because the WAL went as it was copied, blames
// nothing, neither the file nor the folders: the set is checked again, and opens as it is then.
TEST(FileInUse, ACopyThatFailsWhileTheSetChangedIsCheckedAgain) {
    struct Case {
        const char* what;
        CheckStage when;
        std::function<void(const QString& path)> change;
        QString trigram3;
    };
    const Case cases[] = {
        {"the WAL moved away", CheckStage::Copying,
         [](const QString& path) { ASSERT_TRUE(QFile::rename(path + "-wal", path + "-wal.moved")); }, "tri3"},
        {"a commit to the WAL", CheckStage::CopyMade,
         [](const QString& path) {
             sqlite3* writer = nullptr;
             ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(writer, "UPDATE TRIGRAMS_DEFAULT SET NAME = 'now' || NUMBER_BOOLEAN", nullptr,
                                    nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(writer);
         },
         "now3"},
        {"bytes written to the file, its time kept", CheckStage::CopyMade,
         [](const QString& path) {
             struct stat before {};
             ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
             QFile file(path);
             // The header's bytes kept for later versions, which the engine does not read.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(72) && file.write("kept", 4) == 4);
             file.close();
             const timespec times[] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
         },
         "wal3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder, temporary;
        const QString path = folder.path("i_virev_DB");
        ASSERT_TRUE(recoveredDatabases()[1].make(path));
        const TemporaryFolderNamed tmp(temporary.path(""));
        int copies = 0, checks = 0;
        const CheckHook hook([&](CheckStage stage) {
            checks += stage == CheckStage::Connecting;
            if (stage != c.when || copies++ > 0) return;
            const QStringList made = copyFolders(temporary.path(""));
            ASSERT_EQ(made.size(), 1);
            if (stage == CheckStage::CopyMade) {
                // The copy fails its check, as a torn copy may.
                QFile copy(QDir(temporary.path(made[0])).filePath("copy"));
                ASSERT_TRUE(copy.open(QIODevice::ReadWrite) && copy.write(QByteArray(16, 'x')) == 16);
            }
            c.change(path);
        });
        SQLDatabase db;
        const Failure fault = openDatabaseFile(db, path).failure();
        ASSERT_EQ(fault, Failure()) << databaseFaultMessage(path, fault, "").toStdString();
        EXPECT_EQ(trigram3(db), c.trigram3);
        // Checked again, on a copy or, once the WAL's index is there, on the connection.
        EXPECT_EQ(checks, 2);
    }
}
