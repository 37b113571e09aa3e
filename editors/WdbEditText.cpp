/*
 * Shows and edits one hexagram text table, stepping by book number (1 to 64) or Boolean number (0
 * to 63) as the menu chooses. Each step, go-to or wakeup first passes mayLeaveRow. Then selectRow
 * turns the number into a code, EditorRows::selectByNumber reads that row, and showRow either
 * fills the fields (fillDataFields) or clears them (showNoRow) and snapshots their texts into the
 * string members that editedFields lists. SaveRecordEdit writes only the texts that differ from
 * those snapshots to the row remembered in shown, then reads it again to show it as saved. A list
 * of names read from ENGLISH_DEFAULT opens the go-to dialog on a Command double click.
 */
#include "editors/WdbEditText.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TableCodes.h"
#include "core/TextTableColumns.h"
#include "editors/EditorRows.h"
#include "editors/GotoHexWindow.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/SQLDatabase.h"
#include "platform/ShowFailure.h"

#include <QHeaderView>
#include <algorithm>

namespace {

// A bordered field with a vertical scroll bar, used for the long texts; lineField makes the
// one-line fields.
EditField* textField(WdbEditText* window, const char* name, int left, int top, int width, int height) {
    EditField* field = new EditField(window, name, left, top, width, height, true);
    field->setBorder(true);
    field->setScrollbarVertical(true);
    return field;
}

// A one-line field 22 high whose text is limited to maxLength: 28 for the name and 12 for the
// short name.
EditField* lineField(WdbEditText* window, const char* name, int left, int top, int width, int maxLength) {
    EditField* field = new EditField(window, name, left, top, width, 22, false);
    field->setBorder(true);
    field->setLimitText(maxLength);
    return field;
}

}  // namespace

WdbEditText* WdbEditText::instance() { return windowInstance<WdbEditText>(); }

WdbEditText::WdbEditText() {
    setTitle("TABLE TableName: EDIT HEX");
    setWidth(879);
    setHeight(552);
    setResizeable(false);
    setMaximizeButton(false);

    STBool = new StaticText(this, "STBool", 8, 95, 91, 20, "Boolean = 55,");
    EFname = lineField(this, "EFname", 71, 130, 310, 28);
    // EFname and efshort start with placeholder texts; each showRow replaces them, either with the
    // row's texts or with empty ones.
    EFname->setText("ONEFUZTMQWPREWTREWERTREWERTY");
    struct Label {
        int index, left, top, width;
        QString text;
    };
    using M_globals::lineOrdinal;
    // index is where each label is stored in StaticText1, so the list order need not follow it.
    // The labels lineOrdinal(6) down to lineOrdinal(1) stand level with ef6th down to ef1st, from
    // top to bottom, and "all" stands beside efall.
    const Label labels[] = {{1, 17, 131, 52, "Name:"},         {2, 8, 195, 82, "description:"},
                            {3, 8, 348, 82, "judgement:"},     {10, 834, 35, 25, lineOrdinal(6)},
                            {9, 834, 106, 25, lineOrdinal(5)}, {8, 834, 180, 25, lineOrdinal(4)},
                            {7, 834, 256, 25, lineOrdinal(3)}, {6, 834, 332, 25, lineOrdinal(2)},
                            {5, 834, 408, 25, lineOrdinal(1)}, {4, 834, 484, 25, "all"},
                            {0, 17, 164, 82, "short name:"}};
    for (const Label& l : labels) {
        StaticText1[l.index] = new StaticText(this, "StaticText1", l.left, l.top, l.width, 20, l.text);
        StaticText1[l.index]->setIndex(l.index);
    }
    STchina = new StaticText(this, "STchina", 358, 67, 80, 15, "Hsiao Ch' u");
    STchina->setTextSize(10);
    STchina->setTextAlign(2);
    STchina->setKeepsItsRoom(true);
    STBook = new StaticText(this, "STBook", 105, 95, 77, 20, "book = 64,");
    efdescription = textField(this, "efdescription", 0, 220, 420, 118);
    efjudgement = textField(this, "efjudgement", 0, 371, 420, 118);
    STAbove = new StaticText(this, "STAbove", 183, 95, 71, 20, "above = 7,");
    STBelow = new StaticText(this, "STBelow", 260, 95, 74, 20, "below = 5.");
    ef6th = textField(this, "ef6th", 455, 2, 373, 72);
    ef5th = textField(this, "ef5th", 455, 78, 373, 72);
    ef4th = textField(this, "ef4th", 455, 154, 373, 72);
    ef3rd = textField(this, "ef3rd", 455, 230, 373, 72);
    ef2nd = textField(this, "ef2nd", 455, 306, 373, 72);
    ef1st = textField(this, "ef1st", 455, 382, 373, 72);
    Canvas1 = new Canvas(this, "Canvas1", 358, 6, 80, 60);
    connect(Canvas1, &Canvas::Paint, this, [this](Graphics& g) {
        if (hexpic) g.DrawPicture(*hexpic, 0, 0);
    });
    efall = textField(this, "efall", 455, 460, 373, 72);
    efshort = lineField(this, "efshort", 109, 163, 134, 12);
    efshort->setText("PTERQXEZOMMM");

    // The names, with each row's code in a hidden second column.
    ListOfHex = new Listbox(this, "ListOfHex", 0, 0, 340, 90, 2);
    ListOfHex->setHasHeading(false);
    ListOfHex->setColumnWidths("100%,0%");
    ListOfHex->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A double click only reaches ListOfHex_DoubleClick, which itself requires the Command key.
    connect(ListOfHex, &Listbox::DoubleClick, this, [this] { ListOfHex_DoubleClick(); });

    PBnext = new PushButton(this, "PBnext", 340, 501, 80, 20, "next");
    PBrecord = new PushButton(this, "PBrecord", 147, 501, 80, 20, "record");
    PBprevious = new PushButton(this, "PBprevious", 248, 501, 80, 20, "previous");
    PushButton1 = new PushButton(this, "PushButton1", 24, 500, 80, 20, "close");
    connect(PBnext, &PushButton::Action, this, &WdbEditText::PBnext_Action);
    connect(PBrecord, &PushButton::Action, this, &WdbEditText::PBrecord_Action);
    connect(PBprevious, &PushButton::Action, this, &WdbEditText::PBprevious_Action);
    connect(PushButton1, &PushButton::Action, this, &WdbEditText::PushButton1_Action);

    applyTextFont();
}

// Ties each field that can be saved to the member holding its last shown text and to its column.
// showNoRow, fillDataFields, loadCheckStrings, hasUnsavedChange and SaveRecordEdit all walk this
// one list, so a field added here is shown, compared and saved alike. The list is built afresh on
// each call from the current pointers.
std::array<WdbEditText::EditedField, 11> WdbEditText::editedFields() {
    return {{{ef1st, &firstSTR, TextColumn::First},
             {efshort, &ashortname, TextColumn::ShortName},
             {ef2nd, &secondSTR, TextColumn::Second},
             {EFname, &adefaultname, TextColumn::Name},
             {ef3rd, &thirdstr, TextColumn::Third},
             {ef4th, &fourthSTR, TextColumn::Fourth},
             {ef5th, &fifthSTR, TextColumn::Fifth},
             {ef6th, &sixthSTR, TextColumn::Sixth},
             {efdescription, &descriptionSTR, TextColumn::Description},
             {efjudgement, &judgementSTR, TextColumn::Judgement},
             {efall, &allninesSTR, TextColumn::AllNines}}};
}

void WdbEditText::applyTextFont() {
    for (EditField* field : {EFname, efshort, efdescription, efjudgement, efall, ef1st, ef2nd, ef3rd, ef4th, ef5th, ef6th})
        field->setTextFont(M_globals::font_text);
}

// wakeup always makes a new picture too; drawhexagram makes one only when none exists.
void WdbEditText::Event_Open() { hexpic = NewPicture(Canvas1->Width(), Canvas1->Height(), 16); }

void WdbEditText::Event_Close() {
    // The go-to dialog works on this editor only; it goes with it.
    if (GotoHexWindow* dialog = findWindow<GotoHexWindow>()) dialog->Close();
}

void WdbEditText::Event_Activate() { M_globals::checkmenus(4); }

void WdbEditText::AddMenuHandlers() {
    AddMenuHandler("UseNumberBook", [this] { return _UseNumberBook_Action(); });
    AddMenuHandler("UseNumberBoolean", [this] { return _UseNumberBoolean_Action(); });
    AddMenuHandler("dbeditOptionsGotoRecord", [this] { return _dbeditOptionsGotoRecord_Action(); });
    AddMenuHandler("FileHelp", [this] { return _FileHelp_Action(); });
}

void WdbEditText::Event_EnableMenuItems() {
    UseNumberBook()->setEnabled(true);
    UseNumberBoolean()->setEnabled(true);
    FileHelp()->setEnabled(true);
}

bool WdbEditText::Event_KeyDown(const QString& key) {
    if (Keyboard::isCommandW(key)) Close();
    return false;
}

bool WdbEditText::_FileHelp_Action() {
    showHelp("DataBase Hexagram Records Help", WDBEDITTEXTHELP());
    return false;
}

bool WdbEditText::_UseNumberBook_Action() {
    // Choosing a numbering flips its check and sets the other item to the opposite, so the two
    // stay opposite. For example, choosing the checked Book item unchecks it and switches to
    // Boolean numbers.
    const bool book = !UseNumberBook()->Checked();
    UseNumberBook()->setChecked(book);
    UseNumberBoolean()->setChecked(!book);
    UpdateCount();
    return false;
}

bool WdbEditText::_UseNumberBoolean_Action() {
    const bool boolean = !UseNumberBoolean()->Checked();
    UseNumberBoolean()->setChecked(boolean);
    UseNumberBook()->setChecked(!boolean);
    UpdateCount();
    return false;
}

// For example, with shownBook 3 and my_boolean 10, switching to Boolean numbers sets my_count to
// 10, so NEXT goes on to 11.
void WdbEditText::UpdateCount() {
    // The shown row's numbers are known from its display; no row need be read again.
    UsingbooleanNumber = !UseNumberBook()->Checked();
    my_count = UsingbooleanNumber ? my_boolean : shownBook;
}

bool WdbEditText::_dbeditOptionsGotoRecord_Action() {
    // The dialog is labelled for the current numbering; -1 leaves its field as it was.
    showWindow<GotoHexWindow>([this](GotoHexWindow& dialog) { dialog.wakeup(!UsingbooleanNumber, -1); });
    return false;
}

void WdbEditText::ListOfHex_DoubleClick() {
    // Acts only while the Command key is held.
    if (!Keyboard::AsyncCommandKey()) return;
    const int row = ListOfHex->ListIndex();
    // -1: no row selected.
    if (row < 0) return;
    const int number = ListOfHex->Cell(row, 1).toInt();
    // The hidden column's code fills the field of a dialog set for Boolean numbers, so its go
    // button calls gotorecord with that code as a Boolean number.
    showWindow<GotoHexWindow>([number](GotoHexWindow& dialog) { dialog.wakeup(false, number); });
}

void WdbEditText::wakeup(const QString& table, bool readOnly) {
    // Unsaved texts are asked about before the table changes; Cancel leaves everything as it was.
    if (!mayLeaveRow()) return;
    // Every wakeup starts in book numbering, whatever the menu held before.
    UseNumberBook()->setChecked(true);
    UseNumberBoolean()->setChecked(false);
    UsingbooleanNumber = false;
    // A table the catalogue keeps from editing, or whose rows can not be told apart, is shown, never
    // changed.
    readOnlyMode = readOnly || !EditorRows::catalogueAllowsEditing(table) || !EditorRows::rowsCanBeToldApart(table);
    for (EditField* field : {ef1st, ef2nd, ef3rd, ef4th, ef5th, ef6th, efdescription, efjudgement, EFname, efshort, efall})
        field->setReadOnly(readOnlyMode);
    PBrecord->setEnabled(!readOnlyMode);
    PBrecord->setVisible(!readOnlyMode);
    my_table = table;
    // The name list always comes from ENGLISH_DEFAULT, not from the table being edited.
    ListTable = "ENGLISH_DEFAULT";
    fillListbox();
    hexpic = NewPicture(Canvas1->Width(), Canvas1->Height(), 16);
    // The first row shown is book 1.
    my_count = 1;
    shown = {};
    showRow(selectRow(my_count, false), my_count, false);
}

std::shared_ptr<RecordSet> WdbEditText::selectRow(int number, bool isBoolean) {
    // Only a row the program uses is shown, found by its code: a row of no code (NULL, 99) or a
    // second row of a code is no hexagram.
    std::optional<int> code;
    if (isBoolean) {
        // A Boolean number is its own code only when isSixLines accepts it; otherwise code stays
        // empty.
        if (M_globals::isSixLines(number)) code = number;
    } else if (M_globals::db) {
        // A book number is turned into a code through TableCodes. A failed read shows why and
        // gives nullptr, so showRow clears the fields without a second message.
        const auto found = TableCodes::codeOfBook(*M_globals::db, my_table, number);
        if (!found) {
            showFailure(readFailed(tableNotRead(my_table), found.failure()));
            return nullptr;
        }
        code = *found;
    }
    // No code, as with a Boolean number out of range or no database, gives an empty set, and
    // showRow then says the table has no row for the number.
    if (!code) return std::make_shared<RecordSet>();
    // Whichever numbering asked, the row is always read by its code in NumberBoolean.
    return EditorRows::selectByNumber(my_table, TextColumn::NumberBoolean, *code);
}

void WdbEditText::fillListbox() {
    if (!M_globals::db) {
        showFailure(noConnection());
        return;
    }
    auto rows = M_globals::db->SQLSelect(TableCodes::codedRows(ListTable, 0, TextColumn::Name));
    if (!rows) {
        showFailure(readFailed(tableNotRead(ListTable), rows.failure()));
        return;
    }
    // The names of the rows the program uses, in order of name.
    std::vector<QStringList> names;
    TableCodes::UsedRows used(0);
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext())
        if (const std::optional<int> code = used.code(*rows))
            names.push_back({rows->Field(TextColumn::Name).StringValue(), QString::number(*code)});
    rows->Close();
    // stable_sort keeps rows with equal names in the order read; QString's < compares by UTF-16
    // code units, so upper and lower case sort apart.
    std::stable_sort(names.begin(), names.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
    ListOfHex->DeleteAllRows();
    ListOfHex->AddRows(names);
}

void WdbEditText::showRow(const std::shared_ptr<RecordSet>& rows, int number, bool isBoolean) {
    if (rows) rows->MoveFirst();
    if (rows && !rows->isEOF()) {
        fillDataFields(*rows);
        rows->Close();
        PBrecord->setEnabled(!readOnlyMode);
    } else {
        showNoRow(number, isBoolean);
        // A failed select has shown the engine's message already.
        if (rows)
            MsgBox("The table " + my_table + " has no row for " + (isBoolean ? "Boolean number " : "book number ") +
                   QString::number(number) + ".");
    }
    // Snapshots are taken on both branches, so a freshly shown or emptied row never counts as
    // unsaved.
    loadCheckStrings();
}

void WdbEditText::showNoRow(int number, bool isBoolean) {
    // Nothing of the row shown before stays on show, and nothing can be recorded.
    setTitle("TABLE " + my_table + ", EDIT HEX: ");
    shown = {};
    // Only the number asked for is known, and the other numbering's member keeps its old value.
    if (isBoolean) my_boolean = number;
    else {
        shownBook = number;
        shownBookText = QString::number(number);
    }
    // my_count follows only when the number was asked in the current numbering. For example, a
    // go-to by Boolean number while book numbering is on leaves my_count alone, and the next step
    // goes on from it.
    if (isBoolean == UsingbooleanNumber) my_count = number;
    STBool->setText(isBoolean ? "Boolean = " + QString::number(number) + "," : QString());
    STBook->setText(isBoolean ? QString() : "book = " + QString::number(number) + ",");
    for (StaticText* label : {STAbove, STBelow, STchina}) label->setText("");
    for (const EditedField& edited : editedFields()) edited.field->setText("");
    if (hexpic) hexpic->graphics()->ClearRect(0, 0, hexpic->Width(), hexpic->Height());
    Canvas1->Refresh(true);
    PBrecord->setEnabled(false);
}

void WdbEditText::fillDataFields(RecordSet& rows) {
    // Only what a title shows of the name is copied into it.
    const QString name = rows.Field(TextColumn::Name).StringValue();
    // At most longestTitle() + 1 characters of the name are copied; a shorter name is taken whole.
    setTitle("TABLE " + my_table + ", EDIT HEX: " + name.left(longestTitle() + 1));
    my_boolean = static_cast<int>(rows.Field(TextColumn::NumberBoolean).IntegerValue());
    // A book number that is no whole number is shown as the table holds it; steps go on from its
    // whole part.
    const DatabaseField book = rows.Field(TextColumn::NumberBook);
    shownBook = static_cast<int>(book.IntegerValue());
    // A NULL book shows as "none". A held fraction such as 2.5 shows as written and names the row
    // "book number 2.5", while shownBook takes the whole part for stepping.
    shownBookText = book.isNull() ? QString("none") : book.StringValue();
    // Both numbers go into shown, so a save or a re-read finds the row only while its book and
    // Boolean numbers are still those shown.
    shown = EditorRows::shownRow(rows, {TextColumn::NumberBook, TextColumn::NumberBoolean});
    // my_count becomes the row's number in the current numbering, whichever numbering found the
    // row.
    my_count = UsingbooleanNumber ? my_boolean : shownBook;
    STBool->setText("Boolean = " + QString::number(my_boolean) + ",");
    STBook->setText("book = " + shownBookText + ",");
    STAbove->setText("above = " + QString::number(rows.Field(TextColumn::Above).IntegerValue()) + ",");
    STBelow->setText("below = " + QString::number(rows.Field(TextColumn::Below).IntegerValue()) + ".");
    STchina->setText(rows.Field(TextColumn::ChinaPhonics).StringValue());
    for (const EditedField& edited : editedFields()) edited.field->setText(rows.Field(edited.column).StringValue());
    // The figure comes from the Boolean number, not the book number.
    drawhexagram(my_boolean);
}

void WdbEditText::loadCheckStrings() {
    for (const EditedField& edited : editedFields()) *edited.snapshot = edited.field->Text();
}

void WdbEditText::drawhexagram(int n) {
    // hexpic may be missing before Event_Open or wakeup made one, and NewPicture may still give
    // none.
    if (!hexpic) hexpic = NewPicture(Canvas1->Width(), Canvas1->Height(), 16);
    Graphics* context = hexpic ? hexpic->graphics() : nullptr;
    if (!context) return;  // a canvas without room shows nothing
    Graphics& g = *context;
    g.ClearRect(0, 0, hexpic->Width(), hexpic->Height());
    // Line 6 at the top, 6 pixels apart; the upper trigram in magenta, the lower in cyan.
    for (int line = 6; line >= 1; --line) {
        g.ForeColor = line > 3 ? RGB(255, 0, 255) : RGB(0, 255, 255);
        EditorRows::drawLineBar(g, (n >> (line - 1)) & 1, 10 + (6 - line) * 6);
    }
    Canvas1->Refresh(true);
}

void WdbEditText::goNext() { step(true); }

void WdbEditText::goprevious() { step(false); }

void WdbEditText::step(bool forward) {
    if (!mayLeaveRow()) return;
    const int first = UsingbooleanNumber ? 0 : 1;
    const int last = UsingbooleanNumber ? 63 : 64;
    // Wraps at the ends: book 64 forward gives 1, and Boolean 0 backward gives 63. A refused leave
    // returns before my_count changes.
    my_count = EditorRows::stepNumber(my_count, first, last, forward);
    // A number the table has no row for is shown empty; the next step goes on from it.
    showRow(selectRow(my_count, UsingbooleanNumber), my_count, UsingbooleanNumber);
}

// Called from the go-to dialog, whose numbering may differ from the menu's. my_count then follows
// the current numbering through fillDataFields, or through showNoRow only when the two numberings
// match.
void WdbEditText::gotorecord(int n, bool isBoolean) {
    if (!mayLeaveRow()) return;
    showRow(selectRow(n, isBoolean), n, isBoolean);
}

bool WdbEditText::hasUnsavedChange() {
    // A read-only editor or a screen with no row never counts as changed, so no save question is
    // asked.
    if (readOnlyMode || shown.key.isEmpty()) return false;
    for (const EditedField& edited : editedFields())
        if (edited.field->Text() != *edited.snapshot) return true;
    return false;
}

QString WdbEditText::shownRowName() const {
    // Names the row in the current numbering; a NULL book reads "book number none".
    return UsingbooleanNumber ? "Boolean number " + QString::number(my_boolean) : "book number " + shownBookText;
}

bool WdbEditText::mayLeaveRow() {
    return EditorRows::mayLeaveRow(hasUnsavedChange(), shownRowName(), my_table, [this] { return SaveRecordEdit(); });
}

bool WdbEditText::SaveRecordEdit() {
    // Returning false keeps the row on show when Save was chosen in the leave question but nothing
    // can be saved.
    if (readOnlyMode || shown.key.isEmpty()) return false;
    if (!EditorRows::mayWriteRow(shownRowName(), my_table)) return false;
    std::vector<std::pair<const char*, QVariant>> changes;
    bool blank = false;
    for (const EditedField& edited : editedFields()) {
        QString text = edited.field->Text();
        // Only texts that differ from the snapshot are written; an unchanged field, even one
        // already blank in the file, is neither written nor refused.
        if (text == *edited.snapshot) continue;
        if (M_globals::DoesStringHaveText(text)) changes.emplace_back(edited.column, text);
        else blank = true;
        edited.field->setText(text);
    }
    if (blank) {
        EditorRows::showBlankFieldRefusal();
        return false;
    }
    // With no changes nothing is written and no message is shown, yet the row is still read again
    // and true is returned, so leaving goes ahead.
    if (!changes.empty() && !EditorRows::writeShownRow(my_table, shown, changes, shownRowName())) return false;
    // The row is shown as saved, its new name in the title, before the save is told: a save on
    // closing tells it last.
    showRow(EditorRows::selectShownRow(my_table, shown), my_count, UsingbooleanNumber);
    if (!changes.empty()) EditorRows::showRecordSaved();
    return true;
}
