#pragma once
// The saved-chains window: saves the display window's chain under a name with a comment, lists
// the saved chains by name, loads one into the display window and deletes one. It is a sheet of
// the display window; mode 0 deletes, 1 saves, 2 loads.
#include "platform/Controls.h"
#include "platform/Window.h"

#include "chains/HexChainsTable.h"

#include <array>
#include <optional>
#include <vector>

class Listbox;
class Timer;

class Whexchains : public Window {
    Q_OBJECT
public:
    // The open saved-chains window, or a new one.
    static Whexchains* instance();

    Whexchains();
    ~Whexchains() override;

    // One row per saved chain: the beginning of its name (the window keeps its key); the whole row
    // is read when it is chosen.
    Listbox* ListBox1;
    PushButton* PBsave;
    // 0 the heading, 1 "name", 2 "comment".
    std::array<StaticText*, 3> StaticText1{};
    // 0 the name, 1 the comment.
    std::array<EditField*, 2> ef1{};
    PushButton* PBcancel;
    Timer* Timer1;

    int thetype = 0;         // the mode
    int theRowSelected = 0;  // the row last chosen, by a click or by the keys

    bool ListBox1_CellClick(int row, int column);
    void ListBox1_DoubleClick();
    void ListBox1_Open();
    void PBsave_Action();
    void ef1_Open(int index);
    void PBcancel_Action();
    void Timer1_Action();
    void AddMenuHandlers() override;
    void Event_EnableMenuItems() override;
    bool Event_KeyDown(const QString& key) override;
    void applyTextFont() override;

    // Sets the window up for a mode and lists the saved chains. Neither text field is cleared.
    void wakeup(int mode);
    // The button and the fields as the mode has them.
    void setwindow();
    // Lists the saved chains again and resets the heading's text. After `done`, a change just
    // written, a list that can not be read says that the change was made.
    void fillList(const QString& done = {});
    void saveHexChain();
    void DeleteHexChain();

private:
    // Hands the chain of list row `row` to the display window, while the table still holds it.
    void loadRow(int row);
    // The key of list row r.
    HexChainsTable::Key listedKey(int r) const;
    // List row r read whole: the row chosen last when it is r, else read now. Nothing when it
    // is gone (the list is then made anew) or can not be read (after a message).
    std::optional<HexChainsTable::Row> wholeRow(int r);
    // The first list row whose key is one of `keys`, -1 when none is.
    int firstListed(const std::vector<HexChainsTable::Key>& keys) const;
    // The row chosen is no longer in the table as listed: says so (`message`) and lists the chains anew.
    void listedRowGone(const QString& message);
    // Beeps, selects and shows the first listed row of the keys `keys`, and puts a red warning in
    // the heading.
    void warn(const std::vector<HexChainsTable::Key>& keys, const QString& text);
    // The row chosen last, read whole, and its list row.
    std::optional<HexChainsTable::Row> chosen;
    int chosenRow = -1;
    // The file's data version when the list was read.
    qint64 listVersion = 0;
    // The key of each list row, in the list's order: a list of a million chains holds no more than
    // a value a row beside its items.
    std::vector<HexChainsTable::Key> listedKeys;
};
