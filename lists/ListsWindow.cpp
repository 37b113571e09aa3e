/*
 * Shows one of three views of the open database in a window split by a draggable bar: the used
 * rows of the hexagram table, the used rows of the trigram table, or the catalogue of text tables
 * with a column list below it. WakeUp stores the view number in Listis (0, 1 or 2), lays the panes
 * out around WindowSplit, shows only that view's controls and reloads its list. Clicking a row
 * fills the lower pane with the row's record text or the table's column names. The menu commands
 * read the selected row: hexagram rows go to the display window, and catalogue rows can be copied,
 * shown, edited, put in use or dropped after checks.
 */
#include "lists/ListsWindow.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "core/TableCodes.h"
#include "core/TextTableColumns.h"
#include "core/TextTables.h"
#include "core/WindowBounds.h"
#include "display/displayWindow.h"
#include "editors/TRIGRAMINPUT.h"
#include "editors/WdbEditText.h"
#include "lists/TableCommands.h"
#include "lists/TableInputWindow.h"
#include "platform/Dialogs.h"
#include "platform/DragItem.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/SQLDatabase.h"
#include "platform/ShowFailure.h"

#include <QMouseEvent>
#include <algorithm>
#include <limits>

namespace {

// upperRect ends 5 pixels above the bar and lowerRect starts 20 below its top, leaving 5 pixels of
// space under this 15-pixel bar.
constexpr int BarHeight = 15;
// Indexed by trigram number, 0 for the first word through 7 for the last.
const char* const TrigramWords = "earth,thunder,water,lake,mountain,fire,wind,heaven";

// Pads to at least two digits: 7 gives "07", 12 gives "12", and 123 stays "123".
QString twoDigits(qint64 n) { return QString("%1").arg(n, 2, 10, QChar('0')); }

// The word of a trigram number; a number outside 0..7 has none.
QString trigramWord(qint64 t) {
    // The list is split anew on each call; 0 gives "earth", 7 gives "heaven", and 8 or -1 give an
    // empty string.
    const QStringList words = QString(TrigramWords).split(',');
    return t >= 0 && t < words.size() ? words[static_cast<int>(t)] : QString();
}

// The record text of a hexagram row: phonics, description and judgement, a blank line, then the
// six line texts, each labelled by lineOrdinal of its line number.
QString recordText(RecordSet& row) {
    QString text = row.Field(TextColumn::ChinaPhonics).StringValue() + CR +
                   row.Field(TextColumn::Description).StringValue() + CR +
                   row.Field(TextColumn::Judgement).StringValue() + CR + CR;
    for (int k = 0; k < 6; ++k)
        text += M_globals::lineOrdinal(k + 1) + " place:  " + row.Field(TextColumn::Lines[k]).StringValue() + CR;
    return text;
}

// The record text of a trigram row: its name, then each of its words under a heading.
QString trigramRecordText(RecordSet& row) {
    QString text = row.Field(TextColumn::Name).StringValue() + CR + CR;
    // Label and column pairs; their order is the order of the output lines.
    const char* columns[][2] = {{"attribute", TextColumn::Attribute}, {"family", TextColumn::Family},
                                {"body", TextColumn::Body},           {"animal", TextColumn::Animal},
                                {"direction", TextColumn::Direction}, {"noun", TextColumn::Noun},
                                {"adjective", TextColumn::Adjective}, {"verb", TextColumn::Verb}};
    for (const auto& [label, column] : columns) text += QString(label) + ":  " + row.Field(column).StringValue() + CR;
    return text;
}

// The record text of the row a select of one key in `table` finds; empty when it finds none.
QString foundRecordText(const QString& table, const QString& sql, int key, QString (*text)(RecordSet&)) {
    // A failed select also yields an empty text.
    auto found = valueOrShown(M_globals::selectRows(tableNotRead(table), sql, {key}));
    if (!found) return QString();
    found->MoveFirst();
    // Only the first row found is used; any further matches are ignored.
    const QString result = found->isEOF() ? QString() : text(*found);
    found->Close();
    return result;
}

}  // namespace

ListsWindow* ListsWindow::instance() { return windowInstance<ListsWindow>(); }

ListsWindow::ListsWindow() {
    setTitle("Untitled");
    setWidth(530);
    setHeight(364);
    setMinimumContentSize(200, 200);
    setMaximumContentSize(32000, 32000);
    setMaximizeButton(false);

    auto makeList = [this](const char* name, int left, int top, int width, int height, int columns) {
        auto* list = new Listbox(this, name, left, top, width, height, columns);
        return list;
    };
    // Both lists start hidden and disabled; WakeUp shows and enables only the one for its view.
    ListHex = makeList("ListHex", 20, 70, 100, 100, 6);
    ListTri = makeList("ListTri", 199, 70, 100, 100, 6);
    for (Listbox* list : {ListHex, ListTri}) {
        list->setVisible(false);
        list->setEnabled(false);
    }
    // The read-only lower pane for views 0 and 1; WakeUp hides it in the schema view, where Ltable
    // takes the same rectangle.
    EFRecord = new EditField(this, "EFRecord", 34, 270, 153, 31, true);
    EFRecord->setReadOnly(true);
    EFRecord->setBorder(true);
    EFRecord->setScrollbarVertical(true);
    EFRecord->setTextColor(RGB(0, 0, 0));
    EFRecord->setBackColor(RGB(255, 255, 255));
    Lschema = makeList("Lschema", 311, 53, 179, 81, 4);
    Ltable = makeList("Ltable", 322, 146, 156, 68, 1);
    Ltable->setHasHeading(false);
    // The splitter bar starts at y 230 across the full width; Event_Resized keeps it as wide as
    // the window.
    WindowSplit = new ImageWell(this, "WindowSplit", 0, 230, 530, BarHeight);
    WindowSplit->setFrameStyle(QFrame::Panel | QFrame::Raised);
    WindowSplit->setCursor(Qt::SplitVCursor);
    WindowSplit->onMouseDown = [](int, int) { return true; };
    // The filter routes the bar's move and release events to eventFilter, which drives the drag.
    WindowSplit->installEventFilter(this);

    // The lists' Open handlers.
    ListHex->setHeading(-1, QStringList{"Book", "Name", "Hex", "Above", "Below", "Bool"}.join(QChar(9)));
    ListHex->setColumnsResizable(true);
    ListHex->setTextFont(M_globals::font_text);
    // Only hexagram rows can be dragged; ListHex_DragRow supplies the text.
    ListHex->setEnableDrag(true);
    ListHex->onDragRow = [this](DragItem& drag, int row) { return ListHex_DragRow(drag, row); };
    ListTri->setHeading(-1, QStringList{"Name", "Tri", "Family", "Body", "Animal", "Bool"}.join(QChar(9)));
    ListTri->setColumnsResizable(true);
    ListTri->setTextFont(M_globals::font_text);
    Lschema->setHeading(-1, QStringList{"name", "type", "is Edible", "creator"}.join(QChar(9)));
    // The four widths add up to 100%, and resizing is turned off so they stay that way.
    Lschema->setColumnWidths("60%, 10%, 10%, 20%");
    Lschema->setColumnsResizable(false);

    connect(ListHex, &Listbox::CellClick, this, [this](int row, int) { ListHex_CellClick(row); });
    connect(ListTri, &Listbox::CellClick, this, [this](int row, int) { ListTri_CellClick(row); });
    connect(Lschema, &Listbox::CellClick, this, [this](int row, int) { Lschema_CellClick(row); });
}

// Bounds are restored on open and stored on close under the same ListsW column, so the window
// reopens where it was left.
void ListsWindow::Event_Open() { restoreWindowBounds(*this, PrefsColumn::ListsW); }

void ListsWindow::Event_Close() { doneOrShown(storeWindowBounds(*this, PrefsColumn::ListsW)); }

void ListsWindow::Event_Activate() { M_globals::checkmenus(1); }

// With the bar at y 230, the upper pane is 225 high and the lower pane starts at y 250.
QRect ListsWindow::upperRect() const { return QRect(0, 0, Width(), WindowSplit->Top() - 5); }

// The lower pane reaches the window's bottom: a band below it would read as an empty scroll bar.
QRect ListsWindow::lowerRect() const {
    const int top = WindowSplit->Top() + 20;
    // When the window is shorter than the lower pane's top, the height becomes 0 instead of going
    // negative.
    return QRect(0, top, Width(), std::max(0, Height() - top));
}

namespace {
// Heights are clamped to 0 here too, since upperRect does not clamp its own.
void place(QWidget* control, const QRect& r) { control->setGeometry(r.x(), r.y(), r.width(), std::max(0, r.height())); }
void showAndEnable(QWidget* control, bool on) {
    control->setVisible(on);
    control->setEnabled(on);
}
}  // namespace

void ListsWindow::layOutPanes() {
    place(EFRecord, lowerRect());
    if (Listis == 0) place(ListHex, upperRect());
    else if (Listis == 1) place(ListTri, upperRect());
    else if (Listis == 2) {
        place(Lschema, upperRect());
        place(Ltable, lowerRect());
    }
}

void ListsWindow::redrawAll() {
    Ltable->Refresh(true);
    Lschema->Refresh(true);
    EFRecord->Refresh(true);
    ListHex->Refresh(true);
    ListTri->Refresh(true);
    WindowSplit->Refresh(true);
}

// A mode outside 0..2 still sets Listis and redraws, but it changes no title, visibility or list.
void ListsWindow::WakeUp(int mode, const QString& done) {
    Listis = mode;
    layOutPanes();
    if (mode >= 0 && mode <= 2) {
        static const char* const titles[] = {"Hexagrams: Table = ", "Trigrams: Table = ", "Schema"};
        // Mode 0 gives "Hexagrams: Table = " followed by the name in TableHex, and mode 2 gives
        // just "Schema".
        setTitle(titles[mode] + (mode == 0 ? M_globals::TableHex : mode == 1 ? M_globals::TableTri : QString()));
        showAndEnable(ListHex, mode == 0);
        showAndEnable(ListTri, mode == 1);
        showAndEnable(EFRecord, mode != 2);
        showAndEnable(Lschema, mode == 2);
        showAndEnable(Ltable, mode == 2);
        // The lower pane shows the record of the row last clicked in the list above it.
        if (mode != 2) EFRecord->setText(mode == 0 ? thetextstr : trigramRecord);
    }
    redrawAll();
    // Each view rereads its list on every WakeUp, so changes made in other windows show up.
    if (mode == 0) LoadHexagrams();
    else if (mode == 1) LoadTrigrams();
    else if (mode == 2) LoadSchema(done);
}

void ListsWindow::Event_Resized() {
    // The bar is stretched to the new width before the panes are laid out around it.
    WindowSplit->setWidth(Width());
    layOutPanes();
    redrawAll();
}

// Events always go on to Window::eventFilter, so the bar's own handling is kept.
bool ListsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == WindowSplit) {
        // The position is relative to the bar, so y is an offset from its top.
        if (event->type() == QEvent::MouseMove)
            WindowSplit_MouseDrag(static_cast<QMouseEvent*>(event)->position().toPoint().y());
        else if (event->type() == QEvent::MouseButtonRelease)
            WindowSplit_MouseUp();
    }
    return Window::eventFilter(watched, event);
}

void ListsWindow::WindowSplit_MouseDrag(int y) {
    // With the bar at 230 and the mouse 10 pixels into it, the new top is 240.
    const int top = WindowSplit->Top() + y;
    // The bar moves only strictly between 150 and Height() - 110; in a 364-high window that is 151
    // to 253. The panes follow only on release.
    if (150 < top && top < Height() - 110) {
        WindowSplit->setTop(top);
        WindowSplit->Refresh(true);
    }
}

void ListsWindow::WindowSplit_MouseUp() {
    layOutPanes();
    redrawAll();
}

// Re-applies the current M_globals::font_text to both data lists and redraws them.
void ListsWindow::applyTextFont() {
    ListHex->setTextFont(M_globals::font_text);
    ListTri->setTextFont(M_globals::font_text);
    ListHex->Refresh(true);
    ListTri->Refresh(true);
}

// --- the lists ---

void ListsWindow::LoadHexagrams() {
    // The list is emptied first, so a failed select leaves it empty instead of stale.
    ListHex->DeleteAllRows();
    auto rows = valueOrShown(
        M_globals::selectRows(tableNotRead(M_globals::TableHex), TableCodes::codedRows(M_globals::TableHex, 0)));
    if (!rows) return;
    // The rows the program uses, in book order.
    struct Listed {
        double book;  // as the table holds it; a row without one comes last
        QStringList cells;
        qint64 above, below;
    };
    std::vector<Listed> listed;
    TableCodes::UsedRows used(0);
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) {
        // UsedRows decides which rows the program uses; rows without a code are not listed.
        const std::optional<int> code = used.code(*rows);
        if (!code) continue;
        // A book number that is no whole number is shown as the table holds it.
        const DatabaseField bookField = rows->Field(TextColumn::NumberBook);
        const QVariant stored = bookField.StoredValue();
        // Only a value stored as a 64-bit integer counts as whole; for example, 7 is shown as
        // "07".
        const bool whole = stored.typeId() == QMetaType::LongLong;
        // A null book number becomes infinity, so such rows sort after every numbered one.
        const double book = bookField.isNull() ? std::numeric_limits<double>::infinity() : bookField.DoubleValue();
        const qint64 above = rows->Field(TextColumn::Above).IntegerValue(),
                     below = rows->Field(TextColumn::Below).IntegerValue();
        listed.push_back({book,
                          {whole ? twoDigits(bookField.IntegerValue()) : bookField.StringValue(), rows->Field(TextColumn::Name).StringValue(),
                           M_globals::getYinYangCharString(*code), trigramWord(above), trigramWord(below), twoDigits(*code)},
                          above,
                          below});
    }
    rows->Close();
    // stable_sort keeps table order among rows with equal book numbers, including all null ones.
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.book < b.book; });
    for (const Listed& row : listed) {
        ListHex->AddRow(row.cells[0]);
        const int r = ListHex->LastIndex();
        ListHex->setCell(r, 1, row.cells[1]);
        ListHex->setCellCentred(r, 2);
        ListHex->setCellBold(r, 2, true);
        ListHex->setCell(r, 2, row.cells[2]);
        ListHex->setCell(r, 3, row.cells[3]);
        // The tags keep the raw trigram numbers, so a drag sends them even when the word cell is
        // empty because a number falls outside 0..7.
        ListHex->setCellTag(r, 3, row.above);
        ListHex->setCell(r, 4, row.cells[4]);
        ListHex->setCellTag(r, 4, row.below);
        ListHex->setCell(r, 5, row.cells[5]);
    }
}

// Trigram rows are listed in select order; unlike hexagrams, they are not sorted.
void ListsWindow::LoadTrigrams() {
    ListTri->DeleteAllRows();
    auto rows = valueOrShown(
        M_globals::selectRows(tableNotRead(M_globals::TableTri), TableCodes::codedRows(M_globals::TableTri, 1)));
    if (!rows) return;
    TableCodes::UsedRows used(1);
    for (rows->MoveFirst(); !rows->isEOF(); rows->MoveNext()) {
        const std::optional<int> t = used.code(*rows);
        if (!t) continue;
        ListTri->AddRow(rows->Field(TextColumn::Name).StringValue());
        const int r = ListTri->LastIndex();
        ListTri->setCellCentred(r, 1);
        ListTri->setCellBold(r, 1, true);
        // Only the first three characters of the yin-yang string for the trigram's number are
        // shown.
        ListTri->setCell(r, 1, M_globals::getYinYangCharString(*t).left(3));
        ListTri->setCell(r, 2, rows->Field(TextColumn::Family).StringValue());
        ListTri->setCell(r, 3, rows->Field(TextColumn::Body).StringValue());
        ListTri->setCell(r, 4, rows->Field(TextColumn::Animal).StringValue());
        // The last column holds the code, which ListTri_CellClick reads back to find the row.
        ListTri->setCell(r, 5, twoDigits(*t));
    }
    rows->Close();
}

namespace {

// The catalogue list's row of a text table.
QStringList schemaRow(const QString& name, const CatalogueRow& entry) {
    // The type cell reads "0 = Hex" or "1 = Tri"; selectedTable reads its first character back as
    // the kind.
    return {name, QString::number(entry.type) + (entry.type == 0 ? " = Hex" : " = Tri"), entry.editable ? "True" : "False",
            entry.creator};
}

}  // namespace

// The table list and the catalogue are read once each, the rows added in one step: the time
// grows linearly with the number of tables.
void ListsWindow::LoadSchema(const QString& done) {
    Lschema->DeleteAllRows();
    Ltable->DeleteAllRows();
    // Without a database both lists stay empty, with no message.
    if (!M_globals::db) return;
    SQLDatabase& db = *M_globals::db;
    auto schema = db.TableSchema();
    Catalogue catalogue;
    // The catalogue is read only when the table list was read; otherwise the schema's failure is
    // reported.
    const Outcome<void> read = schema ? readCatalogue(db, catalogue) : Outcome<void>(schema);
    if (!read) {
        showFailure(readFailed("The list of tables could not be read", read.failure(), done));
        return;
    }
    std::vector<QStringList> rows;
    for (schema->MoveFirst(); !schema->isEOF(); schema->MoveNext()) {
        // Column 1 of the table list gives the table's name.
        const DatabaseField name = schema->IdxField(1);
        // A table without a catalogue row is not listed.
        const CatalogueRow* entry = catalogue.find(textBytes(name.StoredValue()));
        // Tables whose catalogue type is neither 0 nor 1 are left out.
        if (entry && (entry->type == 0 || entry->type == 1)) rows.push_back(schemaRow(name.StringValue(), *entry));
    }
    schema->Close();
    // All rows are added in a single call.
    Lschema->AddRows(rows);
}

void ListsWindow::tableCopied(const QString& name, const CatalogueRow& entry, const QString& done) {
    // A new table's row comes last in the file's list of tables, as a reading of it would show.
    if (Listis == 2) Lschema->AddRows({schemaRow(name, entry)});
    else WakeUp(2, done);
}

// A row is found by its code, which the last column shows: the row the list was made of.
void ListsWindow::ListHex_CellClick(int row) {
    // The text is kept in thetextstr so WakeUp can put it back in the pane when the window returns
    // to view 0.
    thetextstr = foundRecordText(M_globals::TableHex, TableCodes::codeRow(M_globals::TableHex),
                                 ListHex->Cell(row, 5).toInt(), recordText);
    EFRecord->setText(thetextstr);
    EFRecord->Refresh(true);
}

void ListsWindow::ListTri_CellClick(int row) {
    // Kept in trigramRecord so view 1 shows it again after a switch.
    trigramRecord = foundRecordText(M_globals::TableTri, TableCodes::codeRow(M_globals::TableTri),
                                    ListTri->Cell(row, 5).toInt(), trigramRecordText);
    EFRecord->setText(trigramRecord);
    EFRecord->Refresh(true);
}

void ListsWindow::Lschema_CellClick(int row) {
    // Ltable is cleared first, so it stays empty if the columns cannot be read.
    Ltable->DeleteAllRows();
    if (!M_globals::db) return;
    auto fields = M_globals::db->FieldSchema(Lschema->Cell(row, 0));
    if (!fields) {
        showFailure(readFailed("The columns of the table " + Lschema->Cell(row, 0) + " could not be read", fields.failure()));
        return;
    }
    // Each row of the field schema adds its ColumnName value as one line.
    for (fields->MoveFirst(); !fields->isEOF(); fields->MoveNext()) Ltable->AddRow(fields->Field("ColumnName").StringValue());
    fields->Close();
}

bool ListsWindow::ListHex_DragRow(DragItem& drag, int row) {
    // Tags 3 and 5 with the code cell "07" give the text "3,5,07".
    drag.setText(QString::number(ListHex->CellTag(row, 3).toLongLong()) + "," +
                 QString::number(ListHex->CellTag(row, 4).toLongLong()) + "," + ListHex->Cell(row, 5));
    return true;
}

// --- menus ---

void ListsWindow::AddMenuHandlers() {
    AddMenuHandler("DisplayAddtoChain", [this] { return _DisplayAddtoChain_Action(); });
    AddMenuHandler("DisplayEditLastHex", [this] { return _DisplayEditLastHex_Action(); });
    AddMenuHandler("OptionsChainWindow", [this] { return _OptionsChainWindow_Action(); });
    AddMenuHandler("Tablescopy", [this] { return _Tablescopy_Action(); });
    AddMenuHandler("Tablesdelete", [this] { return _Tablesdelete_Action(); });
    AddMenuHandler("Tablesshow", [this] { return _Tablesshow_Action(); });
    AddMenuHandler("Tablesedit", [this] { return _Tablesedit_Action(); });
    AddMenuHandler("TablesUse", [this] { return _TablesUse_Action(); });
    AddMenuHandler("FileHelp", [this] { return _FileHelp_Action(); });
    AddMenuHandler("archiveexport", [this] { return _archiveexport_Action(); });
    AddMenuHandler("archiveimport", [this] { return _archiveimport_Action(); });
}

void ListsWindow::Event_EnableMenuItems() {
    OptionsChainWindow()->setEnabled(true);
    FileHelp()->setEnabled(true);
    // The two Display items work only with a selected hexagram row in view 0.
    const bool hexSelected = Listis == 0 && ListHex->SelCount() > 0;
    DisplayAddtoChain()->setEnabled(hexSelected);
    DisplayEditLastHex()->setEnabled(hexSelected);
    if (Listis == 2 && Lschema->SelCount() > 0) {
        // The editable flag is the "True" or "False" written into column 2 by schemaRow.
        const bool editable = Lschema->Cell(Lschema->ListIndex(), 2) == "True";
        // Copy, show, use and the archive items stay on for any selected catalogue row; only
        // delete and edit need an editable one.
        for (MenuItem* item : {TablesUse(), OptionsTables(), Tablescopy(), Tablesarchive(), Tablesshow(),
                               archiveexport(), archiveimport()})
            item->setEnabled(true);
        Tablesdelete()->setEnabled(editable);
        Tablesedit()->setEnabled(editable);
    } else if (Listis >= 0 && Listis <= 2) {
        // The commands read the selected catalogue row: without one they are off, not only
        // their submenu.
        for (MenuItem* item : {OptionsTables(), TablesUse(), Tablescopy(), Tablesarchive(), Tablesshow(),
                               archiveexport(), archiveimport(), Tablesdelete(), Tablesedit()})
            item->setEnabled(false);
    }
}

bool ListsWindow::Event_KeyDown(const QString& key) {
    if (Keyboard::isCommandW(key)) Close();
    return false;
}

void ListsWindow::sendSelectedHexagram(bool addToChain) {
    const int row = ListHex->ListIndex();
    // Nothing is sent unless the hexagram view is showing and a row is selected.
    if (Listis != 0 || row < 0) return;
    // The code comes from the last column; addToChain is passed on to newhex unchanged.
    displayWindow::instance()->newhex(ListHex->Cell(row, 5).toInt(), addToChain);
}

bool ListsWindow::_DisplayAddtoChain_Action() {
    sendSelectedHexagram(true);
    return false;
}

bool ListsWindow::_DisplayEditLastHex_Action() {
    sendSelectedHexagram(false);
    return false;
}

bool ListsWindow::_OptionsChainWindow_Action() {
    showWindow<displayWindow>();
    return false;
}

bool ListsWindow::_FileHelp_Action() {
    showHelp("Database Lists Window Help", LISTWINDOWSHELP());
    return false;
}

// --- the Tables commands ---

bool ListsWindow::selectedTable(QString& name, int& kind) const {
    const int row = Lschema->ListIndex();
    if (Listis != 2 || row < 0) return false;
    name = Lschema->Cell(row, 0);
    // A type cell of "1 = Tri" gives kind 1.
    kind = Lschema->Cell(row, 1).left(1).toInt();
    return true;
}

bool ListsWindow::_Tablescopy_Action() {
    QString name;
    int kind = -1;
    if (!selectedTable(name, kind) || (kind != 0 && kind != 1)) return false;
    // The copy dialog opens only when the database allows writing; otherwise doneOrShown handles
    // the refusal.
    if (!doneOrShown(databaseWriteAllowed(tableNotCopied(name)))) return false;
    showWindow<TableInputWindow>([&](TableInputWindow& dialog) { dialog.wakeup(kind, name); });
    return false;
}

// The two editors take their flag in opposite senses: the hexagram-text editor's says "view only",
// the trigram editor's "editable". The editor comes to the front, also when it was open already.
void ListsWindow::showEditor(const QString& name, int kind, bool editable) {
    // Show passes false, so the hexagram editor gets true and the trigram editor gets false; Edit
    // gives the reverse.
    if (kind == 0) showWindow<WdbEditText>([&](WdbEditText& editor) { editor.wakeup(name, !editable); });
    else if (kind == 1) showWindow<TRIGRAMINPUT>([&](TRIGRAMINPUT& editor) { editor.wakeup(name, editable); });
}

bool ListsWindow::_Tablesshow_Action() {
    QString name;
    int kind = -1;
    if (selectedTable(name, kind)) showEditor(name, kind, false);
    return false;
}

bool ListsWindow::_Tablesedit_Action() {
    QString name;
    int kind = -1;
    if (selectedTable(name, kind)) showEditor(name, kind, true);
    return false;
}

bool ListsWindow::_TablesUse_Action() {
    QString name;
    int kind = -1;
    if (!selectedTable(name, kind)) return false;
    // Only a complete table is put in use: a gap would show another table's texts, or none.
    const Outcome<QString> usable = textTableUsable(kind, name);
    if (!doneOrShown(usable)) return false;
    if (kind == 0) M_globals::TableHex = name;
    else if (kind == 1) {
        M_globals::TableTri = name;
        // A new trigram table is also loaded through loadtritable, besides having its name
        // recorded.
        M_globals::loadtritable(name);
    }
    // The other windows are updated before the note, so they already show the new table when it
    // appears.
    doneOrShown(M_globals::updatewindows());
    // Rows the table holds beside one for each code are left out; the user is told which, once.
    if (!usable->isEmpty()) MsgBox(*usable);
    return false;
}

bool ListsWindow::_Tablesdelete_Action() {
    const int row = Lschema->ListIndex();
    // Rows marked "False" are refused here as well, matching the disabled menu item.
    if (Listis != 2 || row < 0 || Lschema->Cell(row, 2) == "False") return false;
    const QString name = Lschema->Cell(row, 0);
    // The default tables are what every start and every switch of file falls back on, and the
    // program's own tables are in every file, whatever the catalogue says of them. Names compare as
    // the engine compares them, so no spelling of a table in use lets it be dropped.
    const bool isDefault = isDefaultTable(name), isNeeded = !isDefault && isNeededTable(name);
    if (isDefault || isNeeded || sameTableName(name, M_globals::TableTri) || sameTableName(name, M_globals::TableHex)) {
        MessageDialog inUse;
        inUse.Icon = 0;
        // The message names the first reason that applies: default, then needed, then in use.
        inUse.Message = "The table " + name +
                        (isDefault ? " is a default table," : isNeeded ? " is one the program needs," : " is in use,");
        inUse.Explanation = isDefault || isNeeded ? "It can not be deleted." : "Use another table if you want to delete this one.";
        inUse.ActionButtonCaption = "OK";
        ShowModal(inUse);
        return false;
    }
    // Writing must be allowed before the user is asked to confirm.
    if (!doneOrShown(databaseWriteAllowed(tableNotDeleted(name)))) return false;
    MessageDialog confirm;
    confirm.Icon = 1;
    confirm.Message = "Delete this table: " + name;
    confirm.Explanation = "It can not be recovered.";
    confirm.ActionButtonCaption = "Delete";
    confirm.CancelButtonVisible = true;
    confirm.CancelButtonCaption = "cancel";
    // Anything other than the Delete button, including cancel, leaves the table in place.
    if (ShowModal(confirm) != DialogButton::Action) return false;
    // On failure nothing changed: the list still shows the file.
    if (!doneOrShown(dropTextTable(name))) return false;
    // Only the deleted table's row goes; the column pane showed that table.
    Lschema->RemoveRow(row);
    // The column pane is cleared because it showed the table just dropped.
    Ltable->DeleteAllRows();
    return false;
}

bool ListsWindow::_archiveexport_Action() {
    MsgBox("Feature not coded yet.");
    return false;
}

bool ListsWindow::_archiveimport_Action() {
    MsgBox("Feature not coded yet.");
    return false;
}
