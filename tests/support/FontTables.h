#pragma once
// Font files made from the system's DejaVu Sans with some of its tables replaced, for the tests,
// the fuzz targets and the benchmark: fonts whose layout tables are malformed or costly to read.
#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace FontTables {

// The bytes of the system's DejaVu Sans (fonts-dejavu-core); empty when it can not be read.
QByteArray dejaVuSans();

// `font` with each table of `tables` (by its four-letter tag) in place of the table of that tag.
// The old bytes stay where they were, unreferenced; a tag the font does not hold is ignored.
QByteArray withTables(const QByteArray& font, const std::map<QByteArray, QByteArray>& tables);

// A naming table that names the font `family`, of the style Book.
QByteArray nameTable(const QString& family);

// A font with a table replaced, in the words of the tests: what is malformed about it.
struct Malformed {
    const char* name;
    QByteArray tag;
    QByteArray table;
};
// The malformed tables the layout has to stand, for DejaVu Sans (`font`): a glyph class definition
// that runs past the last glyph, a chained context whose class definition has thousands of ranges,
// a ligature table whose every glyph starts thousands of ligatures, and a positioning table cut in
// half.
std::vector<Malformed> malformedTables(const QByteArray& font);

// `font` with `table` in place and named `family`, as addApplicationFontFromData takes it.
QByteArray fontWith(const QByteArray& font, const QByteArray& tag, const QByteArray& table, const QString& family);

}  // namespace FontTables
