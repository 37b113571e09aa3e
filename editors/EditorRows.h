#pragma once
// What the two table editors share: reading one row of a text table by a number column, the
// catalogue's word on whether a table may be changed, and the bars of their figures.
#include "platform/SQLDatabase.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class Graphics;

namespace EditorRows {

// The rows of `table` whose `column` equals `number`, with their keys (SQLDatabase::SelectRows),
// in the table's own order (see TableCodes); without keys where the table's rows can not be told
// apart. nullptr when the select fails, after its message was shown.
std::shared_ptr<RecordSet> selectByNumber(const QString& table, const QString& column, qint64 number);
// Whether the rows of `table` can be told apart, so that an editor may change them; if not, says
// once that the table can only be shown, and why.
bool rowsCanBeToldApart(const QString& table);

// The row on show in an editor: its key (its rowid, or the primary key of a table WITHOUT ROWID)
// and the numbers it was shown with (column and value as the file holds it: NULL, a fraction or a
// text included). A save or a new read acts on it only while both still match: the table need not
// have an AUTOINCREMENT key, so another program's new row may take the rowid of one it deleted.
struct ShownRow {
    QVariantList key;  // empty: no row on show, or one that can not be told apart
    std::vector<std::pair<const char*, QVariant>> numbers;
};
// The current row of rows, known by its key and the columns numberColumns.
ShownRow shownRow(RecordSet& rows, std::initializer_list<const char*> numberColumns);
// The row on show while it is still that row, as selectByNumber gives rows.
std::shared_ptr<RecordSet> selectShownRow(const QString& table, const ShownRow& shown);

// Writes the texts (column, text; or a value as DatabaseField::StoredValue read it, kept with its
// type and bytes) to the row on show, `row` of `table` (e.g. "book number 3"),
// and commits. The file's write lock is held from the look for the row to the commit, so that no
// other program changes the row in between. The row is written by the layer's checked write
// (RecordSet::Update: its own conflict rule, the row read back by its key), and rolled back where
// the file's triggers or column types ignored or changed what was written. False after saying why
// nothing was written: the row is no longer the row on show (showRecordGone), the table keeps a
// value once that another row holds, a trigger or a column type of the file, or the engine's message.
bool writeShownRow(const QString& table, const ShownRow& shown, const std::vector<std::pair<const char*, QVariant>>& texts,
                   const QString& row);
// Before a save of the row on show (e.g. "book number 3") of `table`: False, after saying that its
// changes were not saved, when the file can only be read.
bool mayWriteRow(const QString& row, const QString& table);

// True when the catalogue TheTables lists the table as editable (isEdible) and it is none of the
// tables every file holds (the default tables among them), which are never edited whatever the
// catalogue says; a catalogue that can not be read is said, and answers False.
bool catalogueAllowsEditing(const QString& table);

// One line of a figure: an outlined bar 60 wide and 3 high at (10, top) when whole, two bars 20
// wide at x 10 and 50 when broken, in the graphics' colour.
void drawLineBar(Graphics& g, bool whole, int top);

// The editors' notes after "record": a blank field refused the save, or the record was saved.
void showBlankFieldRefusal();
void showRecordSaved();
// The row on show has gone from its table (dropped or changed elsewhere): nothing is saved.
void showRecordGone();

// Before the row on show is left, or its window closed, while its texts differ from those shown:
// the question Save / Don't Save / Cancel, naming the row (e.g. "book number 3") and the table.
// True when the row may be left: nothing unsaved, Don't Save, or Save and `save` answered that it
// wrote the row; False on Cancel or on a save that wrote nothing, the typed texts then kept.
bool mayLeaveRow(bool unsaved, const QString& row, const QString& table, const std::function<bool()>& save);

// The next and the previous number within first..last, wrapping round at the ends.
int stepNumber(int number, int first, int last, bool forward);

}  // namespace EditorRows
