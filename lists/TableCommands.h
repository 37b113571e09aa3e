#pragma once
// Making and dropping text tables (kind 0 hexagram text, 1 trigram). Each change is one
// transaction with its catalogue row in TheTables: it happens whole or not at all. Table names go
// into statements only quoted.
#include "platform/Outcome.h"

#include <QString>
#include <functional>

// What a failed copy of the table `source`, or deletion of the table `name`, says was not done, as
// in "The table "x" was not copied".
QString tableNotCopied(const QString& source);
QString tableNotDeleted(const QString& name);

// Creates `name` of `kind`, copies the rows of `source` found by NUMBER_BOOLEAN (0..63 or 0..7,
// the first row of each key), each value as it is stored, and catalogues it with `creator`.
// `progress` is told each key before it is copied. On failure nothing stays.
Outcome<void> copyTextTable(int kind, const QString& source, const QString& name, const QString& creator,
                            const std::function<void(int key)>& progress = {});

// Drops the table and its catalogue rows (named in any letter case), and checks that no catalogue
// row of it stays; on failure nothing changed. A needed table or a table in use is refused.
Outcome<void> dropTextTable(const QString& name);
