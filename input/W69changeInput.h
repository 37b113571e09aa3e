#pragma once
// The changing-line editor: a sheet over the display window that shows one hexagram of the chain
// with the lines that change toward the next hexagram ("old"), lets the user mark anew which lines
// are to change ("new"), and hands the new change mask to the display window with "Set".
#include "core/M_globals.h"
#include "input/InputLogic.h"
#include "platform/Controls.h"
#include "platform/RadioButton.h"
#include "platform/Window.h"

#include <array>
#include <optional>

class W69changeInput : public Window {
    Q_OBJECT
public:
    // The open editor, or a new one.
    static W69changeInput* instance();

    W69changeInput();

    // Element i stands for line i + 1 (line 1 at the bottom).
    std::array<ImageWell*, 6> Iw1{};
    std::array<StaticText*, 6> STCHG{};     // old markers
    std::array<StaticText*, 6> STCHGnew{};  // new markers
    std::array<StaticText*, 3> StaticText1{};
    PushButton* PushButton1;
    PushButton* PushButton2;
    RadioButton* Rbshort;
    RadioButton* RBlong;

    int old6and9 = 0;
    int HexNumber = 0;
    InputLogic::Lines oldchanges{};
    // The number of the hexagram before the transition edited, in the display window's chain.
    int transition = 0;

    bool Iw1_MouseDown(int index);
    void PushButton1_Action();
    void PushButton2_Action();
    void AddMenuHandlers() override;
    void Event_EnableMenuItems() override;
    bool Event_KeyDown(const QString& key) override;
    bool _FileHelp_Action();

    // Sets the editor up for the selected transition of the display window, after the hexagram of
    // `code` with its change mask: the lines of the code, old markers for the mask, no new marker.
    // Both are read within 0..63. While the editor is open, its old markers follow the transition's
    // lines as the chain changes (from another window); Set applies to that transition only, and
    // says so where the chain no longer has it.
    void wakeup(int code, int mask);

private:
    void showOldChanges(int mask);
    // The link of the transition edited, while the display window's chain has it and it is selected
    // there: after the same hexagram, at the same place.
    std::optional<M_globals::ChainLink> editedLink() const;
    void followChain();
};
