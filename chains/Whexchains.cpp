#include "chains/Whexchains.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "chains/HexChainsTable.h"
#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/ReadOnlyDatabase.h"
#include "display/displayWindow.h"
#include "platform/Beep.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/Listbox.h"
#include "platform/ShowFailure.h"
#include "platform/Timer.h"

#include <algorithm>
#include <malloc.h>
#include <new>

namespace {

const QString headingList = "Hex Chains:";
const QString headingEmpty = "No Hex Chains";
const QString headingNameExists = "Hex Chain NAME ALREADY EXISTS";
const QString headingChainExists = "Hex_chain CHAIN ALREADY EXISTS: Save anyway?";
const QString nothingToSave = "The display window shows no chain to save.";
const QString listTooLarge =
    "The list of saved chains is not shown: reading it needs more memory than the program has.";

constexpr int ModeDelete = 0, ModeSave = 1, ModeLoad = 2;

}  // namespace

Whexchains* Whexchains::instance() { return windowInstance<Whexchains>(); }

Whexchains::Whexchains() {
    setTitle("Hex Chains");
    setWidth(340);
    setHeight(510);
    setResizeable(false);
    setMaximizeButton(false);

    ListBox1 = new Listbox(this, "ListBox1", 0, 38, 340, 220, 1);
    ListBox1->setHasHeading(false);
    connect(ListBox1, &Listbox::CellClick, this, [this](int row, int column) { ListBox1_CellClick(row, column); });
    connect(ListBox1, &Listbox::DoubleClick, this, &Whexchains::ListBox1_DoubleClick);

    PBsave = new PushButton(this, "PBsave", 200, 269, 80, 20, "Save");
    PBsave->setDefault(true);
    connect(PBsave, &PushButton::Action, this, &Whexchains::PBsave_Action);

    StaticText1[0] = new StaticText(this, "StaticText1", 27, 11, 282, 20, headingList);
    StaticText1[0]->setIndex(0);
    StaticText1[0]->setTextAlign(2);
    StaticText1[0]->setBold(true);
    StaticText1[0]->setTextSize(12);
    StaticText1[0]->setTextColor(RGB(0, 0, 0));

    ef1[0] = new EditField(this, "ef1", 53, 304, 256, 22, false);
    ef1[0]->setIndex(0);
    ef1[0]->setBorder(true);

    StaticText1[1] = new StaticText(this, "StaticText1", 11, 306, 44, 20, "name");
    StaticText1[1]->setIndex(1);
    StaticText1[2] = new StaticText(this, "StaticText1", 109, 338, 110, 20, "comment");
    StaticText1[2]->setIndex(2);
    StaticText1[2]->setTextAlign(2);

    ef1[1] = new EditField(this, "ef1", 0, 364, 335, 126, true);
    ef1[1]->setIndex(1);
    ef1[1]->setBorder(true);
    ef1[1]->setScrollbarVertical(true);

    PBcancel = new PushButton(this, "PBcancel", 67, 269, 80, 20, "Cancel");
    PBcancel->setCancel(true);
    connect(PBcancel, &PushButton::Action, this, &Whexchains::PBcancel_Action);

    // The timer runs only after a name warning, to clear it.
    Timer1 = new Timer(this, 2500, 2);
    Timer1->setEnabled(false);
    connect(Timer1, &Timer::Action, this, &Whexchains::Timer1_Action);

    ListBox1_Open();
    ef1_Open(0);
    ef1_Open(1);
}

Whexchains::~Whexchains() {
    // The rows' memory goes back to the system with the window.
    ListBox1->DeleteAllRows();
    std::vector<HexChainsTable::Key>().swap(listedKeys);
    malloc_trim(0);
}

void Whexchains::ListBox1_Open() { ListBox1->setTextFont(M_globals::font_text); }

void Whexchains::ef1_Open(int) {
    for (EditField* field : ef1)
        if (field) field->setTextFont(M_globals::font_text);
}

void Whexchains::applyTextFont() {
    ListBox1->setTextFont(M_globals::font_text);
    ListBox1->Refresh();
    for (EditField* field : ef1) {
        field->setTextFont(M_globals::font_text);
        field->Refresh();
    }
}

// The window has no help text of its own: Window Help shows the general one.
void Whexchains::AddMenuHandlers() {
    AddMenuHandler("FileHelp", [] {
        showHelp("General Help", HelpGeneral());
        return false;
    });
}

void Whexchains::Event_EnableMenuItems() { FileHelp()->setEnabled(true); }

bool Whexchains::Event_KeyDown(const QString& key) {
    if (Keyboard::isCommandW(key)) Close();
    return false;
}

void Whexchains::wakeup(int mode) {
    if (displayWindow* display = findWindow<displayWindow>()) setSheetParent(display);
    Timer1->setEnabled(false);
    thetype = mode;
    setwindow();
    fillList();
}

void Whexchains::setwindow() {
    const bool saving = thetype == ModeSave;
    if (thetype == ModeDelete) PBsave->setCaption("Delete");
    else if (thetype == ModeSave) PBsave->setCaption("Save");
    else if (thetype == ModeLoad) PBsave->setCaption("Load");
    PBsave->setEnabled(saving);
    for (EditField* field : ef1) field->setReadOnly(!saving);
    if (saving) ef1[0]->setFocus();
    Refresh();
}

void Whexchains::fillList(const QString& done) {
    ListBox1->DeleteAllRows();
    listedKeys.clear();
    chosen.reset();
    chosenRow = -1;
    bool listed = false, unread = false;
    try {
        Outcome<HexChainsTable::Listing> outcome = HexChainsTable::list(done);
        unread = !doneOrShown(outcome);
        HexChainsTable::Listing none;
        HexChainsTable::Listing& listing = unread ? none : *outcome;
        listVersion = listing.version;
        auto& rows = listing.rows;
        // The items hold the names, shared with the listing; the keys are moved to the window.
        ListBox1->AddRows(static_cast<qsizetype>(rows.size()), [&rows](qsizetype r) { return rows[size_t(r)].shown; });
        listedKeys.reserve(rows.size());
        for (auto& row : rows) listedKeys.push_back(std::move(row.key));
        listed = !rows.empty();
    } catch (const std::bad_alloc&) {
        ListBox1->DeleteAllRows();
        listedKeys.clear();
        MsgBox(listTooLarge);
    }
    // A table that could not be read is not said to hold no chain.
    StaticText1[0]->setText(listed || unread ? headingList : headingEmpty);
    // A new list ends any warning, so the heading is plain again.
    StaticText1[0]->setTextColor(RGB(0, 0, 0));
    StaticText1[0]->Refresh();
    ListBox1->Refresh();
}

bool Whexchains::ListBox1_CellClick(int row, int) {
    if (thetype != ModeDelete && thetype != ModeLoad) return false;
    if (ListBox1->Selected(row)) {
        ListBox1->setSelected(row, false);
        PBsave->setEnabled(false);
    } else {
        const auto entry = HexChainsTable::choose(listedKey(row), ListBox1->Cell(row, 0), listVersion);
        if (entry && !*entry) {
            // The list is made anew once it has had the press, which would otherwise select the
            // row that comes under the mouse.
            theRowSelected = -1;
            chosen.reset();
            PBsave->setEnabled(false);
            const QString message = HexChainsTable::notAsListed(ListBox1->Cell(row, 0), listedKey(row));
            QMetaObject::invokeMethod(this, [this, message] { listedRowGone(message); }, Qt::QueuedConnection);
            return false;
        }
        ListBox1->setListIndex(row);
        PBsave->setEnabled(true);
        theRowSelected = row;
        if (entry) {
            chosen = *entry;
            chosenRow = row;
            ef1[0]->setText(chosen->name);
            ef1[1]->setText(chosen->comment);
        } else {
            chosen.reset();
            showFailure(entry.failure());
        }
    }
    PBsave->update();
    return false;
}

void Whexchains::ListBox1_DoubleClick() {
    // The row that the double click's first press chose, also when its second deselected it.
    if (thetype == ModeLoad) loadRow(theRowSelected);
}

void Whexchains::PBsave_Action() {
    if (thetype == ModeDelete) DeleteHexChain();
    else if (thetype == ModeSave) saveHexChain();
    else if (thetype == ModeLoad) loadRow(ListBox1->ListIndex());
}

void Whexchains::PBcancel_Action() { Close(); }

void Whexchains::Timer1_Action() {
    StaticText1[0]->setText(headingList);
    StaticText1[0]->setTextColor(RGB(0, 0, 0));
    StaticText1[0]->Refresh();
    Timer1->setEnabled(false);
}

HexChainsTable::Key Whexchains::listedKey(int r) const {
    return r >= 0 && static_cast<size_t>(r) < listedKeys.size() ? listedKeys[static_cast<size_t>(r)] : HexChainsTable::Key();
}

std::optional<HexChainsTable::Row> Whexchains::wholeRow(int r) {
    if (r < 0 || r >= ListBox1->ListCount()) return std::nullopt;
    const HexChainsTable::Key key = listedKey(r);
    if (chosen && chosenRow == r && chosen->key == key) return chosen;
    const auto entry = HexChainsTable::choose(key, ListBox1->Cell(r, 0), listVersion);
    if (!entry) showFailure(entry.failure());
    else if (*entry) return *entry;
    else listedRowGone(HexChainsTable::notAsListed(ListBox1->Cell(r, 0), key));
    return std::nullopt;
}

int Whexchains::firstListed(const std::vector<HexChainsTable::Key>& keys) const {
    for (size_t r = 0; r < listedKeys.size(); ++r)
        if (std::find(keys.begin(), keys.end(), listedKeys[r]) != keys.end()) return static_cast<int>(r);
    return -1;
}

void Whexchains::listedRowGone(const QString& message) {
    MsgBox(message);
    setwindow();
    fillList();
}

void Whexchains::loadRow(int row) {
    const auto whole = wholeRow(row);
    if (!whole) return;
    const auto again = HexChainsTable::read(*whole);
    if (!again) {
        showFailure(again.failure());
        return;
    }
    if (!*again) {
        listedRowGone(HexChainsTable::notAsListed(whole->name, whole->key));
        return;
    }
    // The loader checks the stored form and closes this window.
    displayWindow::instance()->DoLoadHexChain(whole->chain, whole->name);
}

void Whexchains::warn(const std::vector<HexChainsTable::Key>& keys, const QString& text) {
    Beep();
    // The file holds the rows, whatever the list read before shows (or could not read): a list
    // without them is read again, so that the warning shows what it warns of.
    if (firstListed(keys) < 0) fillList();
    const int row = firstListed(keys);
    ListBox1->setListIndex(row);
    ListBox1->setScrollPosition(row);
    ListBox1->Refresh();
    StaticText1[0]->setText(text);
    StaticText1[0]->setTextColor(RGB(255, 0, 0));
    StaticText1[0]->Refresh();
}

void Whexchains::saveHexChain() {
    const displayWindow* display = findWindow<displayWindow>();
    if (!display || display->virevcount < 1 || !display->drawbuffer) {
        Beep();
        MsgBox(nothingToSave);
        return;
    }
    const QString chain = M_globals::storedChainForm(display->drawbuffer->Width(), display->drawbuffer->Height(),
                                                     display->theHexChain);
    const QString name = ef1[0]->Text();
    QString test = name;
    if (!M_globals::DoesStringHaveText(test)) {
        Beep();
        return;
    }
    if (!doneOrShown(databaseWriteAllowed(HexChainsTable::notSaved(name)))) return;
    // What is saved already is known before anything is saved. A name is in use by the file's own
    // comparison of names, or where it is the same text by Unicode's canonical equivalence.
    const auto saved = [&name](Outcome<std::vector<HexChainsTable::Key>> rows) {
        if (!rows) return Outcome<std::vector<HexChainsTable::Key>>(databaseFailed(HexChainsTable::notSaved(name), rows.failure()));
        return rows;
    };
    const auto sameName = saved(HexChainsTable::sameName(name));
    if (!doneOrShown(sameName)) return;
    if (!sameName->empty()) {
        warn(*sameName, headingNameExists);
        Timer1->setEnabled(true);
        Timer1->Reset();
        return;
    }
    // A second Save while the question shows answers it.
    if (StaticText1[0]->Text() != headingChainExists) {
        const auto sameChain = saved(HexChainsTable::rowsWhere(ChainColumn::Chain, chain));
        if (!doneOrShown(sameChain)) return;
        if (!sameChain->empty()) {
            warn(*sameChain, headingChainExists);
            return;
        }
    }
    // When nothing was stored, the window stays open with what the user typed.
    if (!doneOrShown(HexChainsTable::add(name, ef1[1]->Text(), chain))) return;
    Close();
}

void Whexchains::DeleteHexChain() {
    const auto whole = wholeRow(ListBox1->ListIndex());
    if (!whole) return;
    if (!doneOrShown(databaseWriteAllowed(HexChainsTable::notDeleted(whole->name)))) return;
    const auto removal = HexChainsTable::remove(*whole);
    // On failure nothing changed, so the list still shows the table; reading it again would fail as well.
    if (!doneOrShown(removal)) return;
    if (*removal == HexChainsTable::Removal::Missing) {
        listedRowGone(HexChainsTable::notAsListed(whole->name, whole->key));
        return;
    }
    setwindow();
    // A list that can not be read again says that the chain was deleted all the same.
    fillList("The chain \"" + whole->name + "\" was deleted");
}
