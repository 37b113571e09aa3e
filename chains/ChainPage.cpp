/*
 * Draws a chain as a grid of hexagram cells and keeps a text area in step with the selection.
 * build reads the chain's links, makes the page picture at the size pageSize gives, and places
 * each figure in its cell. It then fills the text area with pageList's numbered list. Clicks and
 * tool tips turn canvas points into page points by taking away the scroll offsets, then look the
 * cell up with hexagramAt. thepic, theHexs, the offsets and the sel* fields are shared by all
 * handlers; each handler that reads the page checks thepic first, because it is empty until the
 * first build.
 */
#include "chains/ChainPage.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "core/FixedTableColumns.h"
#include "core/Hexagram.h"
#include "core/M_globals.h"
#include "core/TrigramLookup.h"
#include "core/WindowBounds.h"
#include "display/displayWindow.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/ShowFailure.h"
#include "platform/VectorShapes.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>

using namespace ChainPageLayout;

namespace ChainPageLayout {

// The row count is a rounded-up division. For example, 20 hexagrams give 2 full rows plus 1
// partial row, so 3 rows and a 576 x 216 page; 5 hexagrams give one row 360 wide. A count of 0
// gives one row of zero width.
PageSize pageSize(int count) {
    if (count < CellsPerRow + 1) return {1, count * CellSize, CellSize};
    const int lines = count / CellsPerRow + (count % CellsPerRow != 0 ? 1 : 0);
    return {lines, CellsPerRow * CellSize, lines * CellSize};
}

// floor rather than truncation sends points a little left of or above the page to row or column -1
// instead of 0. For example, x = -10 gives floor(-0.14) = -1, while (150, 80) gives row 1, column
// 2, index 10.
int hexagramAt(int pageX, int pageY, int count) {
    const int row = static_cast<int>(std::floor(pageY / double(CellSize)));
    const int col = static_cast<int>(std::floor(pageX / double(CellSize)));
    // A point left of or above the page holds no hexagram either.
    if (row < 0 || col < 0 || col >= CellsPerRow) return -1;
    const int index = CellsPerRow * row + col;
    return index < count ? index : -1;
}

QString pageList(const std::vector<std::shared_ptr<Hexagram>>& hexagrams) {
    QString list;
    for (size_t i = 0; i < hexagrams.size(); ++i) {
        // Row and column are counted from 1, so the tenth hexagram (i = 9) is listed as "2.2".
        const int row = static_cast<int>(i) / CellsPerRow + 1, col = static_cast<int>(i) % CellsPerRow + 1;
        list += QString::number(row) + "." + QString::number(col) + ":  " + hexagrams[i]->name + CR;
    }
    return list;
}

QString hexagramText(const Hexagram& h) {
    // The indent starts with a carriage return, so each text after the name line begins a new
    // line, seven spaces in.
    const QString indent = CR + "       ";
    QString text =
        h.name + " = (" + M_globals::trigramName(h.above) + ")/(" + M_globals::trigramName(h.below) + ")" + CR;
    text += indent + h.description.string() + indent + h.judgement.string() + CR;
    // Only places 1 to 6 are read; a line's text appears only where its places flag is set.
    for (int line = 1; line <= 6; ++line)
        if (h.places[static_cast<size_t>(line)])
            text += indent + "Line " + QString::number(line) + " change:  " + h.placesSTR[static_cast<size_t>(line)].string();
    return text;
}

}  // namespace ChainPageLayout

ChainPage* ChainPage::instance() { return windowInstance<ChainPage>(); }

// The positions given here are replaced by placeControls, which build and every resize call.
ChainPage::ChainPage() {
    setTitle("Page of Hex Chain");
    setWidth(530);
    setHeight(390);
    setMinimumContentSize(400, 350);
    setMaximumContentSize(1000, 1000);
    setResizeable(true);
    setCloseButton(true);
    setMinimizeButton(true);
    setMaximizeButton(false);
    setBackColor(RGB(0xCE, 0xCE, 0xCE));

    Canvas1 = new Canvas(this, "Canvas1", 120, 2, 100, 100);
    connect(Canvas1, &Canvas::Paint, this, [this](Graphics& g) { Canvas1_Paint(g); });
    Canvas1->onMouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    Canvas1->installEventFilter(this);

    EditField1 = new EditField(this, "EditField1", 105, 289, 151, 50, true);
    EditField1->setBorder(true);
    EditField1->setScrollbarVertical(true);
    EditField1->setTextColor(RGB(0, 0, 0));
    EditField1->setBackColor(RGB(255, 255, 255));
    // Called here directly so the text area has the text font from the start.
    EditField1_Open();

    SBV = new ScrollBar(this, "SBV", 478, 34, 16, 100, false);
    SBH = new ScrollBar(this, "SBH", 149, 200, 166, 16, true);
    for (ScrollBar* bar : {SBV, SBH}) {
        bar->setMinimum(0);
        bar->setMaximum(100);
        bar->setValue(0);
        bar->setLineStep(1);
        bar->setPageStep(20);
        bar->setLiveScroll(false);
    }
    connect(SBV, &ScrollBar::ValueChanged, this, [this] { SBV_ValueChanged(); });
    connect(SBH, &ScrollBar::ValueChanged, this, [this] { SBH_ValueChanged(); });

    Windowsplit = new ImageWell(this, "Windowsplit", 0, 221, 530, 15);
    Windowsplit->setCursor(Qt::SplitVCursor);
    Windowsplit->onMouseDown = [this](int x, int y) { return Windowsplit_MouseDown(x, y); };
    Windowsplit->onMouseDrag = [this](int x, int y) { Windowsplit_MouseDrag(x, y); };
    Windowsplit->onMouseUp = [this](int x, int y) { Windowsplit_MouseUp(x, y); };
}

ChainPage::~ChainPage() = default;

void ChainPage::Event_Open() { restoreWindowBounds(*this, PrefsColumn::ChainW); }

void ChainPage::Event_Close() { doneOrShown(storeWindowBounds(*this, PrefsColumn::ChainW)); }

void ChainPage::Event_Activate() { M_globals::checkmenus(2); }

void ChainPage::EditField1_Open() { EditField1->setTextFont(M_globals::font_text); }

void ChainPage::applyTextFont() {
    EditField1->setTextFont(M_globals::font_text);
    EditField1->Refresh();
}

// The scroll bars are as thick (t) as the desktop's style draws them: the page ends 5 above the
// horizontal bar, which ends at the splitter. The text area reaches the window's bottom: a band
// below it would read as an empty scroll bar.
void ChainPage::placeControls() {
    // For example, with the splitter at 221 and bars 16 thick, the horizontal bar spans 205 to
    // 221. The vertical bar is 216 tall, and the canvas is 200 tall.
    const int S = Windowsplit->Top(), W = Width(), H = Height(), t = SBH->Thickness();
    Windowsplit->setWidth(W);
    SBH->setGeometry(0, S - t, W, t);
    SBV->setGeometry(W - t, 0, t, S - 5);
    // A window shorter than the splitter's place leaves the text area empty rather than negative.
    EditField1->setGeometry(0, S + 20, W, std::max(0, H - (S + 20)));
    Canvas1->setGeometry(0, 0, W, S - t - 5);
}

void ChainPage::Event_Resized() {
    placeControls();
    checkSBH();
    EditField1->Refresh();
    Windowsplit->Refresh();
}

void ChainPage::wakeup(const QString& chain) { build(chain, nullptr); }

QStringList ChainPage::refreshAfterTablesChanged() {
    QStringList problems;
    build(TOTALCHAIN, &problems);
    return problems;
}

void ChainPage::build(const QString& chain, QStringList* kept) {
    // The header ends at the first ";"; a chain without one has no links.
    const int headerEnd = chain.indexOf(';');
    // The text after the first ";" is the link list; mychain keeps it and TOTALCHAIN keeps the
    // whole string.
    const QString body = headerEnd < 0 ? QString() : chain.mid(headerEnd + 1);
    const auto read = M_globals::readChainLinks(body);
    // A damaged chain closes the window before any field is changed.
    if (!read) {
        MsgBox(M_globals::DamagedChainMessage);
        Close();
        return;
    }
    const std::vector<M_globals::ChainLink>& links = *read;
    TOTALCHAIN = chain;
    mychain = body;
    placeControls();
    chaincount = static_cast<int>(links.size());

    const PageSize size = pageSize(chaincount);
    linecount = size.lines;
    thepic = NewPicture(size.width, size.height, 0);
    // The new picture holds no frame, so the old frame and every selection index are dropped with
    // it.
    rectsel.reset();
    selXrow = selYline = selHex = selhexnumber = -1;

    // A hexagram the table in use cannot give is said once for the page; its cell shows its
    // figure all the same.
    auto [hexagrams, problems] = readChainHexagrams(links, true);
    theHexs = std::move(hexagrams);
    // With a list to add to (a table refresh), problems are gathered for the caller; otherwise
    // they are shown now.
    if (kept) addProblems(*kept, problems);
    else showProblems(problems);

    chainstring = pageList(theHexs);
    // A hexagram with no figure, or a page picture that was not made, leaves that cell empty.
    for (int i = 0; i < chaincount; ++i) {
        const auto& figure = theHexs[static_cast<size_t>(i)]->thepic;
        if (!figure || !thepic) continue;
        // A short name wider than its cell is cut to it, with an ellipsis; its tool tip shows it whole.
        if (const auto& name = theHexs[static_cast<size_t>(i)]->shortstrShape)
            name->Text = elidedLine(theHexs[static_cast<size_t>(i)]->shortname, name->font(), CellSize - 4);
        // Each figure sits 14 right of and 20 below its cell's corner: the tenth (i = 9) lands at
        // 86, 92.
        figure->X = (i % CellsPerRow) * CellSize + 14;
        figure->Y = (i / CellsPerRow) * CellSize + 20;
        thepic->Objects->Append(figure);
    }
    Show();

    EditField1->setText(chainstring);
    EditField1->Refresh();
    checkSBH();
}

void ChainPage::UPDATE() { wakeup(TOTALCHAIN); }

void ChainPage::Canvas1_Paint(Graphics& g) {
    if (thepic) g.DrawPicture(*thepic, offsetH, OffsetV);
}

// Called after every build, resize and splitter move, because any of them changes the page or
// canvas size.
void ChainPage::checkSBH() {
    if (!thepic) return;
    // A bar returns to 0 and shows only when the page is larger than the canvas in its direction.
    auto setUp = [](ScrollBar* bar, int pageExtent, int canvasExtent, int& offset) {
        bar->setMinimum(0);
        bar->setValue(0);
        // When the page fits, this maximum is zero or negative; the bar is then hidden and
        // disabled.
        bar->setMaximum(pageExtent - canvasExtent);
        // The offset is reset with the bar, so the painted page and the bar's value agree.
        offset = 0;
        bar->setVisible(canvasExtent < pageExtent);
        bar->setEnabled(canvasExtent < pageExtent);
        bar->Refresh();
    };
    setUp(SBH, thepic->Width(), Canvas1->Width(), offsetH);
    setUp(SBV, thepic->Height(), Canvas1->Height(), OffsetV);
    Canvas1->Refresh();
}

void ChainPage::SBV_ValueChanged() {
    // The offsets are the negated bar values, so the page is drawn shifted up and left. Mouse
    // handlers subtract them to get back to page points.
    OffsetV = -SBV->Value();
    Canvas1->Refresh();
}

void ChainPage::SBH_ValueChanged() {
    offsetH = -SBH->Value();
    Canvas1->Refresh();
}

bool ChainPage::Windowsplit_MouseDown(int, int) { return true; }

// y is measured from the splitter's top. The new top must lie strictly between 150 and 110 above
// the window's bottom. The other controls follow only on mouse up.
void ChainPage::Windowsplit_MouseDrag(int, int y) {
    const int top = Windowsplit->Top() + y;
    if (150 < top && top < Height() - 110) {
        Windowsplit->setTop(top);
        Windowsplit->Refresh();
    }
}

void ChainPage::Windowsplit_MouseUp(int, int) {
    placeControls();
    checkSBH();
    EditField1->Refresh();
    Windowsplit->Refresh();
}

void ChainPage::clearSelection() {
    selYline = selXrow = selHex = selhexnumber = -1;
    EditField1->setText(chainstring);
    EditField1->Refresh();
    Canvas1->Refresh();
}

bool ChainPage::eventFilter(QObject* watched, QEvent* event) {
    // Only tool-tip events on the canvas are handled here; every other event goes to Window.
    if (watched != Canvas1 || event->type() != QEvent::ToolTip) return Window::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int index = thepic ? hexagramAt(help->pos().x() - offsetH, help->pos().y() - OffsetV, chaincount) : -1;
    const Hexagram* hexagram = index >= 0 && index < static_cast<int>(theHexs.size()) ? theHexs[static_cast<size_t>(index)].get() : nullptr;
    // A tip shows only when the cell's short name was cut; over a whole name or an empty place,
    // any tip is hidden.
    if (hexagram && hexagram->shortstrShape && hexagram->shortstrShape->Text != hexagram->shortname)
        QToolTip::showText(help->globalPos(), wholeTextTip(hexagram->shortname), Canvas1);
    else
        QToolTip::hideText();
    // The tool-tip event is consumed in both cases.
    return true;
}

bool ChainPage::Canvas1_MouseDown(int x, int y) {
    // Before the first build there is nothing to select.
    if (!thepic) return false;
    const int px = x - offsetH, py = y - OffsetV;
    // The old frame comes out first, so clearing and reselecting both start without it.
    if (rectsel) thepic->Objects->Remove(rectsel);

    const int index = hexagramAt(px, py, chaincount);
    const int row = index / CellsPerRow, col = index % CellsPerRow;
    // A click outside every cell, or on the framed cell again, brings the list back. The index
    // test comes first, so a row and column from -1 are never used.
    if (index < 0 || (row == selYline && col == selXrow)) {
        clearSelection();
        return false;
    }
    selYline = row;
    selXrow = col;
    newrect(col, row);
    selHex = index;
    // selhexnumber is the hexagram's N_Bool, not its place on the page.
    selhexnumber = theHexs[static_cast<size_t>(selHex)]->N_Bool;
    dotext();
    return false;
}

void ChainPage::newrect(int col, int row) {
    rectsel = std::make_shared<RectShape>();
    rectsel->Fill = 0;
    rectsel->Border = 100;
    rectsel->BorderWidth = 2;
    rectsel->BorderColor = RGB(0, 0, 0);
    rectsel->Width = CellSize;
    rectsel->Height = CellSize;
    // X and Y are set to the cell's centre: column 2, row 1 gives 180, 108.
    rectsel->X = col * CellSize + CellSize / 2;
    rectsel->Y = row * CellSize + CellSize / 2;
    thepic->Objects->Append(rectsel);
    Canvas1->Refresh();
}

void ChainPage::dotext() {
    // The hexagram as the page read it; one that could not be read says why in the text area.
    const Hexagram& hexagram = *theHexs[static_cast<size_t>(selHex)];
    EditField1->setText(hexagram.isLoaded() ? hexagramText(hexagram) : hexagram.readProblem());
    EditField1->Refresh();
}

void ChainPage::AddMenuHandlers() {
    AddMenuHandler("editcopy", [this] { return _editcopy_Action(); });
    AddMenuHandler("OptionsChainWindow", [this] { return _OptionsChainWindow_Action(); });
    AddMenuHandler("FileHelp", [this] { return _FileHelp_Action(); });
}

void ChainPage::Event_EnableMenuItems() {
    EditCopy()->setEnabled(true);
    OptionsChainWindow()->setEnabled(true);
    FileHelp()->setEnabled(true);
}

bool ChainPage::_editcopy_Action() {
    if (!thepic) {
        MsgBox("No picture to copy.");
    } else if (!pictureSizeAllowed(thepic->Width(), thepic->Height())) {
        MsgBox(M_globals::pictureTooLargeMessage(
            "The chain page", thepic->Width(), thepic->Height(),
            "Copy its figures one at a time from the display window (select a hexagram, then Edit > Copy symbol), "
            "or print the chain there (File > Print...)."));
    } else {
        Clipboard clip;
        // A failed copy names the picture's size; the clipboard is closed in either case.
        if (!clip.setPicture(*thepic)) MsgBox(M_globals::pictureNotMadeMessage(thepic->Width(), thepic->Height()));
        clip.Close();
    }
    return false;
}

bool ChainPage::_OptionsChainWindow_Action() {
    showWindow<displayWindow>();
    return false;
}

bool ChainPage::_FileHelp_Action() {
    showHelp("Chain Page Window Help", chainWindowhelp());
    return false;
}

// Command-W closes the page; false is returned for every key.
bool ChainPage::Event_KeyDown(const QString& key) {
    if (Keyboard::isCommandW(key)) Close();
    return false;
}
