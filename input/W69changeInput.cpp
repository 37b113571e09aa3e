/*
 * Builds a fixed-size editor window with six line wells, a column of red bullet markers on each
 * side, short/long radio buttons and Set/cancel buttons, and sends a chosen change mask back to
 * the display window. wakeup ties the editor to the display window's selected transition. It draws
 * each line of the code as yang or yin, shows the old markers from the mask and clears the new
 * ones. It also connects followChain to chainChanged, so the old markers follow the chain while
 * the editor is open. Clicking a well toggles its new marker, and Set rechecks the transition
 * through editedLink before it builds and sends the mask.
 */
#include "input/W69changeInput.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "display/displayWindow.h"
#include "platform/Dialogs.h"
#include "platform/Keyboard.h"

#include <algorithm>

using namespace InputLogic;

namespace {

// Line i + 1 of the wells and the two marker columns, line 1 first.
constexpr int WellTops[] = {112, 98, 84, 70, 56, 42};
// The marker tops stay within two pixels of the well of the same index, so each bullet sits beside
// its own line.
constexpr int OldMarkerTops[] = {114, 98, 84, 72, 58, 43};
constexpr int NewMarkerTops[] = {113, 99, 85, 72, 58, 44};

// Set shows this when editedLink no longer matches, and then closes without sending anything.
const char* const transitionGone =
    "The changing lines were not set: the transition they were chosen for is no longer in the chain.";

// Makes a 10 by 10 bold red bullet; its visibility is set later by wakeup, showOldChanges or a
// click on a well.
StaticText* marker(Window* window, const QString& name, int index, int left, int top) {
    auto* text = new StaticText(window, name, left, top, 10, 10, QString(QChar(0x2022)));
    text->setIndex(index);
    text->setTextColor(RGB(0xFF, 0, 0));
    text->setTextSize(12);
    text->setBold(true);
    return text;
}

}  // namespace

W69changeInput* W69changeInput::instance() { return windowInstance<W69changeInput>(); }

W69changeInput::W69changeInput() {
    setTitle("Changing Lines");
    setWidth(302);
    setHeight(147);
    setResizeable(false);
    setMaximizeButton(false);

    // Each handler captures its own i, so a click reaches Iw1_MouseDown with the line it belongs
    // to. The yang image is only a placeholder until wakeup redraws the wells.
    for (int i = 0; i < 6; ++i) {
        Iw1[i] = new ImageWell(this, "Iw1", 40, WellTops[i], 80, 15);
        Iw1[i]->setIndex(i);
        Iw1[i]->setImage(yang());
        Iw1[i]->onMouseDown = [this, i](int, int) { return Iw1_MouseDown(i); };
    }
    // The wells span x 40 to 120, so old markers at x 27 sit left of them and new markers at x 126
    // sit right of them, under the "old" and "new" headings.
    for (int i = 0; i < 6; ++i) STCHG[i] = marker(this, "STCHG", i, 27, OldMarkerTops[i]);
    for (int i = 0; i < 6; ++i) STCHGnew[i] = marker(this, "STCHGnew", i, 126, NewMarkerTops[i]);

    struct Heading {
        int left, top, width, height, size;
        const char* text;
    };
    const Heading headings[] = {{83, 1, 145, 20, 0, "6and9 Transforms"}, {9, 24, 45, 13, 10, "old"}, {108, 24, 45, 13, 10, "new"}};
    for (int i = 0; i < 3; ++i) {
        const Heading& h = headings[i];
        StaticText1[i] = new StaticText(this, "StaticText1", h.left, h.top, h.width, h.height, h.text);
        StaticText1[i]->setIndex(i);
        StaticText1[i]->setTextAlign(2);
        StaticText1[i]->setTextSize(h.size);
        StaticText1[i]->setBold(true);
    }

    PushButton1 = new PushButton(this, "PushButton1", 187, 109, 80, 20, "Set");
    PushButton1->setDefault(true);
    PushButton2 = new PushButton(this, "PushButton2", 187, 80, 80, 20, "cancel");
    PushButton2->setCancel(true);
    connect(PushButton1, &PushButton::Action, this, &W69changeInput::PushButton1_Action);
    connect(PushButton2, &PushButton::Action, this, &W69changeInput::PushButton2_Action);

    Rbshort = new RadioButton(this, "Rbshort", 173, 25, 100, 20, "short");
    RBlong = new RadioButton(this, "RBlong", 173, 47, 100, 20, "Long");
    for (RadioButton* button : {Rbshort, RBlong}) {
        button->setTextSize(11);
        button->setBold(true);
    }
    // The short choice starts selected; Set passes Rbshort's value as the second argument of
    // Do6and9Edit.
    Rbshort->setValue(true);
}

void W69changeInput::AddMenuHandlers() { AddMenuHandler("FileHelp", [this] { return _FileHelp_Action(); }); }

void W69changeInput::Event_EnableMenuItems() { FileHelp()->setEnabled(true); }

bool W69changeInput::_FileHelp_Action() {
    showHelp("HexChain Edit Transitions  Help", W69CHANGEINPUTHELP());
    return false;
}

bool W69changeInput::Event_KeyDown(const QString& key) {
    if (Keyboard::isCommandW(key)) Close();
    return false;
}

void W69changeInput::wakeup(int code, int mask) {
    displayWindow* display = displayWindow::instance();
    setSheetParent(display);
    // A display record that is not flagged 6and9 leaves transition at 0. editedLink then matches
    // only while recordtoedit is also 0.
    transition = display->recordtoeditis6and9 ? display->recordtoedit : 0;
    // UniqueConnection keeps repeated wakeups from stacking connections, which would run
    // followChain once per earlier wakeup on every chain change.
    connect(display, &displayWindow::chainChanged, this, &W69changeInput::followChain, Qt::UniqueConnection);
    // Six lines carry no more than 0..63.
    HexNumber = std::clamp(code, 0, 63);
    // A code of 70 is read as 63 and a code of -5 as 0 before it is split into lines.
    const Lines lines = linesOf(HexNumber);
    // The loop counts down from 5 to 0. The test runs before the decrement, so the unsigned index
    // stops at 0 instead of wrapping around.
    for (size_t i = Iw1.size(); i-- > 0;) {
        Iw1[i]->setImage(lines[i] ? yang() : yin());
        Iw1[i]->Refresh(true);
    }
    showOldChanges(mask);
    // A fresh edit starts with no new line marked; Set with none marked is refused.
    for (StaticText* mark : STCHGnew) {
        mark->setVisible(false);
        mark->Refresh(true);
    }
}

void W69changeInput::showOldChanges(int mask) {
    // The clamped mask and its lines are kept in old6and9 and oldchanges, so they agree with the
    // markers shown.
    old6and9 = std::clamp(mask, 0, 63);
    oldchanges = linesOf(old6and9);
    for (size_t i = STCHG.size(); i-- > 0;) {
        STCHG[i]->setVisible(oldchanges[i]);
        STCHG[i]->Refresh(true);
    }
}

// The display window is looked up, not created; with none open there is nothing to edit. Both the
// record number and the hexagram code must still match what wakeup saw.
std::optional<M_globals::ChainLink> W69changeInput::editedLink() const {
    const displayWindow* display = findWindow<displayWindow>();
    if (!display || display->recordtoedit != transition) return std::nullopt;
    const auto link = display->selectedTransition();
    if (!link || link->code != HexNumber) return std::nullopt;
    return link;
}

void W69changeInput::followChain() {
    // The new markers the user set stay; a transition that is gone is said at Set.
    if (const auto link = editedLink()) showOldChanges(link->mask);
}

// index is the 0..5 captured by the well's handler, so the cast cannot go negative.
bool W69changeInput::Iw1_MouseDown(int index) {
    StaticText* mark = STCHGnew[static_cast<size_t>(index)];
    mark->setVisible(!mark->Visible());
    mark->Refresh(true);
    return false;
}

void W69changeInput::PushButton1_Action() {
    // The edit goes to the transition the editor was opened for, while the chain still has it.
    const auto link = editedLink();
    if (!link) {
        MsgBox(transitionGone);
        Close();
        return;
    }
    Lines marked{};
    // The visible new markers become the marked lines, with element i for line i + 1.
    for (size_t i = 0; i < STCHGnew.size(); ++i) marked[i] = STCHGnew[i]->Visible();
    // decideMask weighs the marks against the link's current mask, not against old6and9, so chain
    // changes made since wakeup count.
    const MaskDecision decision = decideMask(marked, link->mask);
    if (decision.outcome == MaskDecision::Outcome::NoLineMarked) {
        MsgBox("Must have at least one 6and9 transform");
        // The editor stays open so the user can mark a line and press Set again.
        return;
    }
    // Any outcome other than Send or NoLineMarked closes the editor without touching the chain.
    if (decision.outcome == MaskDecision::Outcome::Send)
        displayWindow::instance()->Do6and9Edit(decision.mask, Rbshort->Value());
    Close();
}

void W69changeInput::PushButton2_Action() { Close(); }
