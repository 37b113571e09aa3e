#pragma once
// The one way the data layers report a failure: a result holds a value or a Failure, and goes back
// to the window, which shows the failure's message. Nothing below the windows shows a message.
#include <QString>

#include <utility>
#include <variant>

// What failed and why, in the user's words: "The chain "x" was not saved" and "the file /p/i_virev_DB
// is locked by another program." Either may be empty: a failure told by the engine's message alone
// has no `what`, one that explains itself ("Hexagram 5 is not in the table T.") no `why`.
struct Failure {
    QString what;
    QString why;

    // The text shown: "<what>: <why>", or the one of them there is.
    QString message() const {
        if (what.isEmpty()) return why;
        if (why.isEmpty()) return what;
        return what + ": " + why;
    }
    bool operator==(const Failure&) const = default;
};

// A value, or the Failure that took its place.
template <class T>
class Outcome {
public:
    Outcome(T value) : held(std::move(value)) {}
    Outcome(Failure failure) : held(std::move(failure)) {}

    explicit operator bool() const { return held.index() == 0; }
    T& operator*() { return std::get<0>(held); }
    const T& operator*() const { return std::get<0>(held); }
    T* operator->() { return &std::get<0>(held); }
    const T* operator->() const { return &std::get<0>(held); }
    const Failure& failure() const { return std::get<1>(held); }

private:
    std::variant<T, Failure> held;
};

// Done, or the Failure that stopped it.
template <>
class Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : failed(true), why(std::move(failure)) {}

    explicit operator bool() const { return !failed; }
    const Failure& failure() const { return why; }

private:
    bool failed = false;
    Failure why;
};
