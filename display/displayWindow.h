#pragma once
// The display window: the program's main window. It holds the chain of hexagrams, lays it out as a
// drawing (with the selection frame in an overlay), lets a click select a hexagram or a
// transition, loads and edits the chain, and speaks it in Talk mode. Its canvas paints the part of
// the drawing it shows at the scroll offsets; the window keeps its bounds in ProgramPrefs
// (DisplayW) and opens the input window when it opens.
#include "display/ChainLogic.h"
#include "display/ChainPicture.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "platform/WindowRegistry.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DragItem;
class Graphics;
class Group2D;
class RectShape;
class StringShape;

class displayWindow : public Window, public RefreshableWindow {
    Q_OBJECT
public:
    // The open display window, or a new, empty one. There is never more than one.
    static displayWindow* instance();

    displayWindow();

    Canvas* Canvas1;
    ScrollBar* scrollbarH;
    ScrollBar* ScrollBarV;

    // What the window shows: the chain, its drawing and the selection. A load keeps a copy, which
    // Escape brings back whole.
    struct Shown {
        // The chain: entry k - 1 holds hexagram k, for k = 1..virevcount; empty while the window is.
        HexagramList virev;
        int virevcount = 0;
        // The drawn chain, made at open one column wide and 500 high; the selection overlay is
        // painted over it.
        std::shared_ptr<ChainPicture> drawbuffer;
        // The shapes painted over the drawing, clipped to it: the selection frame while something
        // is selected. A new drawing comes with an empty one.
        std::shared_ptr<Group2D> selbuffer;
        // The captions and the name of column k at entry k - 1, made anew by each drawing of it.
        std::vector<std::shared_ptr<StringShape>> abovestr, belowstr, namestr;
        // The chain string: "code,mask" links joined by ";", the last mask 0; empty while the
        // window is.
        QString theHexChain;
        // The selection: hexagram recordtoedit, or the transition after it when
        // recordtoeditis6and9. recordtoedit is 0 before the first click and -1 after a
        // deselection. A click changes it, and a change of the chain that takes away what it named:
        // a load (an edit keeps the hexagram or transition it edited), a deletion, the last hexagram
        // replaced. Readers ask ChainLogic::selectionIsValid (through hasValidSelection) before
        // they use it.
        int recordtoedit = 0;
        bool recordtoeditis6and9 = false;
        bool isrecordtoedit = false;
    };
    Shown shown;
    // Its parts by their own names.
    HexagramList& virev = shown.virev;
    int& virevcount = shown.virevcount;
    std::shared_ptr<ChainPicture>& drawbuffer = shown.drawbuffer;
    std::shared_ptr<Group2D>& selbuffer = shown.selbuffer;
    std::vector<std::shared_ptr<StringShape>>& abovestr = shown.abovestr;
    std::vector<std::shared_ptr<StringShape>>& belowstr = shown.belowstr;
    std::vector<std::shared_ptr<StringShape>>& namestr = shown.namestr;
    QString& theHexChain = shown.theHexChain;
    int& recordtoedit = shown.recordtoedit;
    bool& recordtoeditis6and9 = shown.recordtoeditis6and9;
    bool& isrecordtoedit = shown.isrecordtoedit;
    // Where the drawing's top left lies on the canvas: minus the scroll bars' values.
    int offsetH = 0;
    std::shared_ptr<RectShape> RectSel;
    int CopyTextSize = 0;
    int offsetV = 0;

    void Event_Open() override;
    void Event_Close() override;
    void Event_CloseBoxWithoutClose() override;
    void Event_Activate() override;
    void Event_Resized() override;
    void Event_EnableMenuItems() override;
    void AddMenuHandlers() override;
    // Escape, or Command-., while a loaded chain's texts are laid out in pieces (and the chain was
    // not changed since), stops their layout and brings back what was shown before the load.
    bool Event_KeyDown(const QString& key) override;

    // A command that draws texts lays out at once only what the first screen shows of them; the
    // rest is laid out in pieces between events, the pieces in view first, while the title says
    // so. Whether that is under way.
    bool layingOut() const { return layoutPieces.isActive(); }
    // Lays the rest out now, as a command that needs the whole drawing (a copy) does, showing its
    // progress with a Cancel; false when the user cancelled.
    bool finishLayout();

    void Canvas1_Open();
    void fitCanvasAbove(bool horizontalBar);
    void Canvas1_Paint(Graphics& g);
    // A click at canvas point (X, Y) selects, deselects and, in Talk mode, speaks.
    bool Canvas1_MouseDown(int X, int Y);
    void scrollbarH_ValueChanged();
    void ScrollBarV_ValueChanged();

    bool _FileHelp_Action();
    // Switches Talk mode: on speaks the selection (or the chain), off says "Bye".
    bool _OptionsTalk_Action();

    // Shows hexagram n at the end of the chain: appended (addToChain) or in place of the last one.
    // Refused silently when n equals the last hexagram (appending) or the one before the last
    // (replacing), and with a message when appending to a chain of ChainLogic::MaxChainLength;
    // when the hexagram cannot be read nothing changes.
    void newhex(int n, bool addToChain);
    // Draws the chain's last change and rebuilds theHexChain.
    void dopicture();
    // Draws a chain of one hexagram.
    void drawone();
    // Draws the transition to hexagram n and hexagram n's column, growing the drawing as needed, and
    // rebuilds theHexChain from hexagrams 1..n.
    void drawmany(int n);
    // Sets both scroll bars up for the sizes of drawbuffer and the canvas; an empty window has none.
    void checkscrollbarH();
    // Makes the selection frame for hexagram k, or for the transition after it.
    void newrect(int k, bool isTransition);
    // Redraws every column with the drawing settings in force.
    void redrawchain();
    // Replaces the chain by the one whose stored form ("width,height;" and the chain string) is
    // given, with nothing selected; a form that holds no chain, or more links than
    // ChainLogic::MaxChainLength, is refused with a message and changes nothing (false). An open
    // saved-chains window is closed first, in either case. Speech of the chain given up stops.
    // The message names the chain by `name` unless it is empty.
    bool DoLoadHexChain(const QString& chain, const QString& name = QString());
    // Puts hexagram n in place of the selected one: all False rewrites its two links.
    void doHexEdit(int n, bool all);
    void doHexEditChangeOne(int n);
    void doHexEditChangeAll(int n);
    // Gives the selected transition the changing lines of mask (isShort; the long form is not
    // available).
    void Do6and9Edit(int mask, bool isShort);
    void Do6and9EditShort(int mask);
    void Do6and9EditLong(int mask);
    // Cuts the empty bottom off the drawing.
    void trimwindowpicheight();
    // Speaks the selected transition or hexagram, or the whole chain (a hexagram's text at a time)
    // when nothing is selected.
    void doSpeech();
    // The changing-line texts of hexagram j + 1, lines 1 to 6, each followed by a Tab.
    QString gettransition(int j) const;
    // Removes the selected hexagram from the chain, joining its neighbours.
    void deleteHex();
    // Rebuilds the drawing from scratch with the settings in force.
    void doupdate();

    // The selection names something of the current chain: hexagram recordtoedit, or (asTransition)
    // the transition after it.
    bool hasValidSelection(bool asTransition) const;
    // The link of the selected transition (the code of the hexagram before it and its change mask);
    // nothing while no transition of the chain is selected.
    std::optional<M_globals::ChainLink> selectedTransition() const;

    // Reads the chain's hexagrams again from the tables now in use and redraws them; the chain and
    // the selection stay.
    QStringList refreshAfterTablesChanged() override;

    // Commands: menu handlers, the drop of a hexagram, the settings window.
    void Event_DropObject(DragItem& obj, int action) override;
    bool _Optionsinput_Action();
    bool _bookprevious_Action();
    bool _booknext_Action();
    bool _bookfirst_Action();
    bool _booklast_Action();
    bool _OptionsText_Action();
    bool _HexChainssave_Action();
    bool _HexChainsLoad_Action();
    bool _HexChainsDelete_Action();
    void showSavedChains(int mode);
    bool _EditeditHex_Action();
    bool _OptionsChainWindow_Action();
    bool _editcopy_Action();
    bool _Copysymbol_Action();
    bool _Optionstrimwindow_Action();
    bool _FilePrint_Action();
    bool _EditDeleteHexagram_Action();
    bool _editdisplay_Action();

protected:
    // The pointer resting on a caption of the canvas that is drawn cut shows it whole in a tool tip.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The chain shown changed: a hexagram added or replaced, a chain loaded or edited, the chain
    // before a load brought back.
    void chainChanged();

private:
    const Hexagram* lastHexagram() const;
    // Nothing is selected, and no frame shows.
    void deselect();
    void showBookNumber(int number);
    void stepBook(bool forward);

    // A new drawing of width x height and an empty overlay.
    void newPictures(int width, int height);
    // Draws column k: figure, captions (kept in abovestr, belowstr, namestr) and texts, growing
    // the drawing to hold the texts.
    void drawColumn(int k);
    // Draws the transition to hexagram n and hexagram n's column, growing the drawing as needed.
    void drawTransitionAndColumn(int n);
    // Draws columns 1..virevcount and their transitions, and rebuilds theHexChain.
    void drawChain();
    // Hexagram n of the table in use; nullptr (after a message) when it cannot be read.
    std::shared_ptr<Hexagram> readHexagram(int n);
    // The texts of the drawing, each laid out once.
    ChainDrawing::TextLayouts layouts;
    // What a command's drawing shows first: the canvas over the drawing's top left, where a command
    // leaves the scroll bars. A command lays out at once only the lines of the texts it shows.
    QRect firstScreen() const;
    // Reads hexagram n and lays out what the first screen shows of the texts that showing it after
    // hexagram `before` of the chain draws (its column, and the transition to it), before the chain
    // changes; nullptr after a message where it can not be read, or where that needs more memory
    // than the program has.
    std::shared_ptr<Hexagram> readLaidOut(int n, int before);
    // Runs `draw`, which lays out texts. Where they need more memory than the program has, the
    // chain and drawing shown before stay and one message begins with `notDone`; false then.
    bool drawnWithinMemory(const std::function<void()>& draw, const QString& notDone);

    // After a command that drew texts: where some are left to lay out, their pieces start, and
    // Escape brings `before` (where given) back until they are all laid out; `trim` trims the
    // drawing then.
    void layOutLater(std::optional<Shown> before, bool trim);
    void layOutPiece();
    // Lays out the next piece, those `view` shows first; false, after the pieces stopped and one
    // message, where it needs more memory than the program has.
    bool layOutWithinMemory(const QRect& view, bool& changed);
    void stopLayout();
    // The texts are all laid out: the title says so no more and, after pieces, the drawing takes its
    // height.
    void laidOutWhole(bool afterPieces = false);
    // The scroll bars take the drawing's size, each keeping its place.
    void fitScrollBars();
    std::optional<Shown> beforeLayout;
    bool trimWhenLaidOut = false;
    int loadStartHeight = 0;  // the height the last load's drawing started at
    QTimer layoutPieces;
    // Shows the refusal of an edit, or loads the edited chain behind a header of width x height,
    // the selection kept where `keepSelection`.
    void applyEdit(const ChainLogic::ChainEdit& edit, int width, int height, bool keepSelection);
};
