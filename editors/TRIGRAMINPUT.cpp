/*
 * Shows and edits one trigram table, one trigram number at a time from 0 to 7, using nine text
 * fields and a three-line figure. wakeup sets the table and whether it may be edited. showRow then
 * reads the row whose NumberBoolean equals RECORDNUMBER through EditorRows, fills the fields,
 * keeps the row's key and stored values in shown and shownValues, draws the figure and snapshots
 * the texts. "RECORD" (saveRow) writes all nine texts back to that remembered row. NEXT, wakeup
 * and closing each go through mayLeaveRow first, which asks about any text that differs from the
 * snapshot.
 */
#include "editors/TRIGRAMINPUT.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "core/M_globals.h"
#include "core/TextTableColumns.h"
#include "editors/EditorRows.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"
#include "platform/SQLDatabase.h"

namespace {

// The columns of EFtri(0) to EFtri(8): verb comes before adjective.
const char* const Columns[9] = {TextColumn::Name, TextColumn::Attribute, TextColumn::Animal,
                                TextColumn::Body, TextColumn::Family,    TextColumn::Direction,
                                TextColumn::Noun, TextColumn::Verb,      TextColumn::Adjective};

}  // namespace

TRIGRAMINPUT* TRIGRAMINPUT::instance() { return windowInstance<TRIGRAMINPUT>(); }

TRIGRAMINPUT::TRIGRAMINPUT() {
    setTitle("Trigram");
    setWidth(420);
    setHeight(403);
    setResizeable(false);
    setMaximizeButton(false);

    StaticText1 = new StaticText(this, "StaticText1", 11, 14, 100, 20, "NUMBER = ");
    struct Place {
        int labelLeft, labelWidth, fieldLeft, fieldTop, fieldWidth;
    };
    // The last three fields (Noun, Verb, Adjective) sit lower, further right and narrower than the
    // first six. Label tops come from labelTops rather than fieldTop, and the two differ in the
    // fourth row (142 against 141).
    const Place places[9] = {{11, 80, 115, 46, 250},  {11, 80, 115, 78, 250},  {11, 80, 115, 110, 250},
                             {11, 80, 115, 141, 250}, {11, 80, 115, 174, 250}, {11, 80, 115, 206, 250},
                             {31, 63, 134, 249, 217}, {31, 63, 134, 283, 217}, {31, 70, 134, 315, 217}};
    const int labelTops[9] = {46, 78, 110, 142, 174, 206, 249, 283, 315};
    for (int i = 0; i < 9; ++i) {
        const Place& p = places[i];
        // labels[1..9] hold the column labels, named StaticText2 to StaticText10, and labels[0]
        // becomes StaticText1 after the loop. Every field is named EFtri and is told apart by its
        // index, the same i that picks its column from Columns.
        labels[i + 1] = new StaticText(this, QString("StaticText%1").arg(i + 2), p.labelLeft, labelTops[i], p.labelWidth, 20, Columns[i]);
        EFtri[i] = new EditField(this, "EFtri", p.fieldLeft, p.fieldTop, p.fieldWidth, 22, false);
        EFtri[i]->setIndex(i);
        EFtri[i]->setBorder(true);
    }
    labels[0] = StaticText1;
    PushButton1 = new PushButton(this, "PushButton1", 170, 363, 80, 20, "RECORD");
    PushButton2 = new PushButton(this, "PushButton2", 285, 363, 80, 20, "NEXT");
    PushButton3 = new PushButton(this, "PushButton3", 67, 363, 80, 20, "close");
    connect(PushButton1, &PushButton::Action, this, &TRIGRAMINPUT::PushButton1_Action);
    connect(PushButton2, &PushButton::Action, this, &TRIGRAMINPUT::PushButton2_Action);
    connect(PushButton3, &PushButton::Action, this, &TRIGRAMINPUT::PushButton3_Action);
    Canvas1 = new Canvas(this, "Canvas1", 178, 0, 80, 34);
    // Paint only copies tripic, which drawtrigram draws into; until Event_Open makes a picture the
    // canvas stays blank.
    connect(Canvas1, &Canvas::Paint, this, [this](Graphics& g) {
        if (tripic) g.DrawPicture(*tripic, 0, 0);
    });
    applyTextFont();
}

void TRIGRAMINPUT::applyTextFont() {
    for (EditField* field : EFtri) field->setTextFont(M_globals::font_text);
}

void TRIGRAMINPUT::Event_Open() { tripic = NewPicture(Canvas1->Width(), Canvas1->Height(), 16); }

void TRIGRAMINPUT::AddMenuHandlers() { AddMenuHandler("FileHelp", [this] { return _FileHelp_Action(); }); }

void TRIGRAMINPUT::Event_EnableMenuItems() { FileHelp()->setEnabled(true); }

bool TRIGRAMINPUT::_FileHelp_Action() {
    showHelp("DataBase Trigram Records Help", TRIGRAMINPUTHELP());
    return false;
}

bool TRIGRAMINPUT::Event_KeyDown(const QString& key) {
    if (Keyboard::isCommandW(key)) Close();
    return false;
}

void TRIGRAMINPUT::wakeup(const QString& table, bool edit) {
    // Unsaved texts of the row on show are asked about before the table changes; Cancel, or a save
    // that wrote nothing, leaves the editor exactly as it was.
    if (!mayLeaveRow()) return;
    // A table the catalogue keeps from editing, or whose rows can not be told apart, is shown, never
    // changed.
    isanedit = edit && EditorRows::catalogueAllowsEditing(table) && EditorRows::rowsCanBeToldApart(table);
    PushButton1->setEnabled(isanedit);
    PushButton1->setVisible(isanedit);
    my_table = table;
    setTitle("Trigrams: Table = " + my_table);
    for (EditField* field : EFtri) field->setReadOnly(!isanedit);
    RECORDNUMBER = 0;
    showRow();
}

void TRIGRAMINPUT::showRow() {
    // nullptr means a failed select whose message was already shown, and an empty set means no row
    // has that number; both end in the else branch.
    std::shared_ptr<RecordSet> rows = EditorRows::selectByNumber(my_table, TextColumn::NumberBoolean, RECORDNUMBER);
    if (rows) rows->MoveFirst();
    if (rows && !rows->isEOF()) {
        StaticText1->setText("NUMBER = " + QString::number(rows->Field(TextColumn::NumberBoolean).IntegerValue()));
        for (int i = 0; i < 9; ++i) {
            EFtri[i]->setText(rows->Field(Columns[i]).StringValue());
            // The stored value is kept beside the shown text, so a text left unchanged can be
            // written back with its original type and bytes instead of as the displayed string.
            shownValues[static_cast<size_t>(i)] = rows->Field(Columns[i]).StoredValue();
        }
        // Remembering NumberBoolean with the key lets a later save find the row only while it
        // still holds this trigram number.
        shown = EditorRows::shownRow(*rows, {TextColumn::NumberBoolean});
        rows->Close();
        drawtrigram(RECORDNUMBER);
        PushButton1->setEnabled(isanedit);
    } else {
        // Nothing of the row shown before stays on show, and nothing can be recorded.
        shown = {};
        StaticText1->setText("NUMBER = " + QString::number(RECORDNUMBER));
        for (EditField* field : EFtri) field->setText("");
        shownValues = {};
        if (tripic) tripic->graphics()->ClearRect(0, 0, tripic->Width(), tripic->Height());
        Canvas1->Refresh(true);
        PushButton1->setEnabled(false);
        // A failed select has shown the engine's message already.
        if (rows) MsgBox("The table " + my_table + " has no row for trigram number " + QString::number(RECORDNUMBER) + ".");
    }
    // The snapshot is taken on both branches, so what is on show never counts as changed right
    // after it was shown.
    takeSnapshot();
}

void TRIGRAMINPUT::takeSnapshot() {
    for (int i = 0; i < 9; ++i) shownTexts[static_cast<size_t>(i)] = EFtri[i]->Text();
}

bool TRIGRAMINPUT::hasUnsavedChange() const {
    // A read-only editor or an empty key (no row on show) never counts as changed, so leaving asks
    // nothing.
    if (!isanedit || shown.key.isEmpty()) return false;
    for (int i = 0; i < 9; ++i)
        if (EFtri[i]->Text() != shownTexts[static_cast<size_t>(i)]) return true;
    return false;
}

bool TRIGRAMINPUT::mayLeaveRow() {
    return EditorRows::mayLeaveRow(hasUnsavedChange(), shownRowName(), my_table, [this] { return saveRow(); });
}

void TRIGRAMINPUT::PushButton2_Action() {
    if (!mayLeaveRow()) return;
    // Wraps round: 6 goes to 7, and 7 goes back to 0; there is no backward step.
    RECORDNUMBER = RECORDNUMBER + 1 > 7 ? 0 : RECORDNUMBER + 1;
    showRow();
}

bool TRIGRAMINPUT::saveRow() {
    // Returning false makes mayLeaveRow stay on the row when Save was chosen but nothing could be
    // written.
    if (!isanedit) return false;
    if (!EditorRows::mayWriteRow(shownRowName(), my_table)) return false;
    bool blank = false;
    // Every field is checked, not only changed ones, so a row that already holds a blank text can
    // not be recorded until it is filled.
    for (EditField* field : EFtri) {
        QString text = field->Text();
        if (!M_globals::DoesStringHaveText(text)) blank = true;
        field->setText(text);
        field->Refresh(true);
    }
    if (blank) {
        EditorRows::showBlankFieldRefusal();
        return false;
    }
    // An empty key means no row is on show for this number, so there is nothing to write to.
    if (shown.key.isEmpty()) {
        EditorRows::showRecordGone();
        return false;
    }
    // All nine are written; a text not changed goes back as the file held it.
    std::vector<std::pair<const char*, QVariant>> texts;
    for (size_t i = 0; i < 9; ++i) {
        const QString text = EFtri[i]->Text();
        // For example, if only the Verb text was edited, Verb goes as the new QString and the
        // other eight go as their stored QVariants.
        texts.emplace_back(Columns[i], text == shownTexts[i] ? shownValues[i] : QVariant(text));
    }
    if (!EditorRows::writeShownRow(my_table, shown, texts, shownRowName())) return false;
    // What was just written becomes the new stored value, so the next save compares and writes
    // against it.
    for (size_t i = 0; i < 9; ++i) shownValues[i] = texts[i].second;
    takeSnapshot();
    EditorRows::showRecordSaved();
    return true;
}

void TRIGRAMINPUT::drawtrigram(int n) {
    // A fresh picture replaces tripic on every draw. NewPicture may give none, and the figure is
    // then left undrawn.
    tripic = NewPicture(Canvas1->Width(), Canvas1->Height(), 16);
    Graphics* context = tripic ? tripic->graphics() : nullptr;
    if (!context) return;  // a canvas without room shows nothing
    Graphics& g = *context;
    g.ClearRect(0, 0, tripic->Width(), tripic->Height());
    g.ForeColor = RGB(50, 50, 5);
    for (int line = 3; line >= 1; --line) EditorRows::drawLineBar(g, (n >> (line - 1)) & 1, 10 + (3 - line) * 6);
    Canvas1->Refresh(true);
}
