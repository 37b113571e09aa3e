#pragma once
// The one way the data layers report a failure: a result holds a value or a Failure, and goes back
// to the window, which shows the failure's message. Nothing below the windows shows a message.
#include <QString>
#include <QStringList>

#include <utility>
#include <variant>

// What failed and why, in the user's words: "The chain "x" was not saved" and "the file /p/i_virev_DB
// is locked by another program." Either may be empty: a failure told by the engine's message alone
// has no `what`, one that explains itself ("Hexagram 5 is not in the table T.") no `why`.
struct Failure {
    // The engine's answers that callers act on.
    enum class Kind {
        Other,
        Busy,            // another connection held a lock past the busy wait (SQLITE_BUSY)
        JournalToApply,  // a connection that only reads may not apply the journal of a save a crash cut
                         // off (SQLITE_READONLY_ROLLBACK)
        FileMoved,       // the file was renamed, deleted or replaced while open (SQLITE_READONLY_DBMOVED)
        ForeignKey,      // the file's own foreign key refused the change (SQLITE_CONSTRAINT_FOREIGNKEY)
        Ignored,         // a trigger of the file made the change touch no row (RAISE(IGNORE))
        NotKept,         // the row read back does not hold what was written (a trigger or a column type of the file)
        RowGone,         // the row to change is no longer in the table
    };
    // What the check of a database file found beside what is wrong (`what`) and the engine's reason
    // (`why`), for the message that tells it (databaseFaultMessage).
    struct FileFindings {
        bool unreadable = false;  // the file could not be opened: in use by another program, or damaged
        bool unwritable = false;  // the engine must write to the file or beside it before it can be used (then
                                  // also unreadable), and the file or its folder can not be written to
        QStringList beside;       // the names of the journal or WAL beside the file, which belongs with it
        QString applied;          // the journal the engine began to apply to the file and could not finish;
                                  // empty when nothing was written
        QString target;           // the file a link leads to, which the engine uses with what lies beside it;
                                  // empty when the path is no link
        QString remedy;           // what the user can do, where it is not the usual advice for a file that fails
        bool operator==(const FileFindings&) const = default;
    };

    QString what;
    QString why;
    Kind kind = Kind::Other;
    FileFindings file{};

    // The text shown: "<what>: <why>", or the one of them there is.
    QString message() const {
        if (what.isEmpty()) return why;
        if (why.isEmpty()) return what;
        return what + ": " + why;
    }
    bool operator==(const Failure&) const = default;
};

// A value, or the Failure that took its place. An outcome dropped unread is a warning: a failure is
// said, handed on, or let go with a word why (ignoreOutcome).
template <class T>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : held(std::move(value)) {}
    Outcome(Failure failure) : held(std::move(failure)) {}

    explicit operator bool() const { return held.index() == 0; }
    T& operator*() { return std::get<0>(held); }
    const T& operator*() const { return std::get<0>(held); }
    T* operator->() { return &std::get<0>(held); }
    const T* operator->() const { return &std::get<0>(held); }
    Failure& failure() { return std::get<1>(held); }
    const Failure& failure() const { return std::get<1>(held); }

private:
    std::variant<T, Failure> held;
};

// Done, or the Failure that stopped it. (An explicit specialisation takes none of the template's
// attributes: it says [[nodiscard]] again.)
template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : failed(true), why(std::move(failure)) {}
    // Whether the work that gave a value was done, the value left aside.
    template <class T>
    Outcome(const Outcome<T>& outcome) : failed(!outcome) {
        if (failed) why = outcome.failure();
    }

    explicit operator bool() const { return !failed; }
    // What stopped it; an empty Failure when it was done.
    Failure& failure() { return why; }
    const Failure& failure() const { return why; }

private:
    bool failed = false;
    Failure why;
};

// A value read with what of it could not be read: the problems in the user's words ("Hexagram 5 is
// not in the table T."), each once, in the order met, for the window that asked to say. What was
// read is used all the same.
template <class T>
struct [[nodiscard]] ReadWithProblems {
    T value;
    QStringList problems;
};

// Adds to `problems` those of `more` it does not hold yet, in their order. A chain names few
// distinct hexagrams (64 at most), so the list stays short.
inline void addProblems(QStringList& problems, const QStringList& more) {
    for (const QString& problem : more)
        if (!problem.isEmpty() && !problems.contains(problem)) problems << problem;
}

// The problems as one failure, a line each (joined by CR); done when there are none.
inline Outcome<void> allRead(const QStringList& problems) {
    if (problems.isEmpty()) return {};
    return Failure{{}, problems.join(QChar(13))};
}

// Lets an outcome go unread where its failure changes nothing (a rollback after the failure that
// is handed on, work a benchmark times); the call says why beside it.
template <class T>
void ignoreOutcome(const Outcome<T>&) {}
