#include "display/displayWindow.h"

#include "app/AppResources.h"
#include "app/MenuBar1.h"
#include "chains/Whexchains.h"
#include "core/FixedTableColumns.h"
#include "core/M_globals.h"
#include "core/WindowBounds.h"
#include "display/ChainDrawing.h"
#include "input/InputWindow.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "platform/ShowFailure.h"
#include "platform/Speech.h"
#include "platform/VectorShapes.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <new>

namespace {

const char* const kNotImplemented = "Feature not implemented in this version of program!  Sorry.";
const QString kTitle = QStringLiteral("yarrowen");

// Where a stored header asks for a taller start, the drawing starts at this height: it grows to
// whatever the chain draws and is trimmed afterwards, so the header's height only sets the start.
constexpr int kTallestStart = 32000;

}  // namespace

displayWindow* displayWindow::instance() { return windowInstance<displayWindow>(); }

displayWindow::displayWindow() {
    setTitle(kTitle);
    // Where a fresh start without stored bounds puts the window: near the top left of the screen.
    setBounds(60, 40, 312, 419);
    setMinimumContentSize(300, 300);
    setMaximumContentSize(32000, 32000);
    setCloseButton(false);
    setBackColor(RGB(0xCC, 0xCC, 0xCC));

    Canvas1 = new Canvas(this, "Canvas1", -2, -2, 100, 100);
    scrollbarH = new ScrollBar(this, "scrollbarH", 0, 297, 405, 15, true);
    ScrollBarV = new ScrollBar(this, "ScrollBarV", 403, 0, 15, 298, false);
    for (ScrollBar* bar : {scrollbarH, ScrollBarV}) {
        bar->setVisible(false);
        bar->setEnabled(false);
        bar->setMinimum(0);
        bar->setMaximum(100);
        bar->setValue(0);
        bar->setLiveScroll(true);
    }
    scrollbarH->setLineStep(50);
    scrollbarH->setPageStep(500);
    ScrollBarV->setLineStep(15);
    ScrollBarV->setPageStep(50);

    connect(Canvas1, &Canvas::Paint, this, &displayWindow::Canvas1_Paint);
    Canvas1->installEventFilter(this);
    Canvas1->onMouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    connect(scrollbarH, &ScrollBar::ValueChanged, this, &displayWindow::scrollbarH_ValueChanged);
    connect(ScrollBarV, &ScrollBar::ValueChanged, this, &displayWindow::ScrollBarV_ValueChanged);
    // A range that changed while the user dragged a bar is taken when the bar is let go.
    for (ScrollBar* bar : {scrollbarH, ScrollBarV}) connect(bar, &QScrollBar::sliderReleased, this, &displayWindow::fitScrollBars);
    layoutPieces.setInterval(0);
    connect(&layoutPieces, &QTimer::timeout, this, &displayWindow::layOutPiece);
}

// The canvas reaches the window's bottom, and the vertical scroll bar too, except while the
// horizontal bar shows: the canvas then ends 5 above it and the vertical bar at it. No room is kept
// for a bar that is not there, where it would show as an empty band under the drawing. The bars
// are as thick as the desktop's style draws them.
void displayWindow::fitCanvasAbove(bool horizontalBar) {
    const int bar = scrollbarH->Thickness();
    Canvas1->setHeight(horizontalBar ? Height() - bar - 5 : Height());
    ScrollBarV->setHeight(horizontalBar ? Height() - bar : Height());
}

void displayWindow::Canvas1_Open() {
    Canvas1->setTop(0);
    Canvas1->setLeft(0);
    Canvas1->setWidth(Width());
    fitCanvasAbove(scrollbarH->Visible());
}

void displayWindow::Event_Open() {
    // The canvas opens before its window does.
    Canvas1_Open();
    // Bounds that give no size or lie off every screen leave the layout's.
    restoreWindowBounds(*this, PrefsColumn::DisplayW);
    newPictures(ChainLogic::ColumnWidth, 500);
    scrollbarH->setPageStep(ChainLogic::Pitch);  // one column: its hexagram and its transition
    InputWindow::instance()->wakeup(false);
    scrollbarH->setTop(Height() - scrollbarH->Thickness());
    scrollbarH->setLeft(0);
    scrollbarH->setWidth(Width() - ScrollBarV->Thickness());
    offsetH = 0;
    RectSel = std::make_shared<RectShape>();
    AcceptTextDrop();
}

// The main window's close box, where a window manager draws one, quits the program as File > Quit
// does: the window closes only with the program (or by Clear Window and a switch of database).
void displayWindow::Event_CloseBoxWithoutClose() {
    if (Application* application = Application::instance()) application->Quit(0);
}

void displayWindow::Event_Close() {
    // Clear Window and Quit leave nothing spoken, nothing waiting.
    StopSpeaking();
    layoutPieces.stop();
    doneOrShown(storeWindowBounds(*this, PrefsColumn::DisplayW));
}

void displayWindow::Event_Activate() { M_globals::checkmenus(0); }

void displayWindow::Event_Resized() {
    Canvas1->setWidth(Width());
    scrollbarH->setTop(Height() - scrollbarH->Thickness());
    scrollbarH->setLeft(0);
    scrollbarH->setWidth(Width() - ScrollBarV->Thickness());
    scrollbarH->setValue(0);
    scrollbarH->Refresh(true);
    ScrollBarV->setTop(0);
    ScrollBarV->setLeft(Width() - ScrollBarV->Thickness());
    fitCanvasAbove(scrollbarH->Visible());
    ScrollBarV->Refresh(true);
    checkscrollbarH();
}

void displayWindow::checkscrollbarH() {
    // A resize can come before the drawing exists; the set-up then waits for the drawing.
    if (!drawbuffer) return;
    // An empty window's drawing shows nothing, and nothing to scroll to.
    const int width = virevcount > 0 ? drawbuffer->Width() : 0;
    const int height = virevcount > 0 ? drawbuffer->Height() : 0;
    auto setUp = [](ScrollBar* bar, int pictureSize, int canvasSize, int& offset) {
        bar->setMinimum(0);
        bar->setValue(0);
        bar->setMaximum(pictureSize - canvasSize);
        offset = 0;
        const bool needed = canvasSize < pictureSize;
        bar->setVisible(needed);
        bar->setEnabled(needed);
    };
    setUp(scrollbarH, width, Canvas1->Width(), offsetH);
    fitCanvasAbove(scrollbarH->Visible());
    setUp(ScrollBarV, height, Canvas1->Height(), offsetV);
    scrollbarH->Refresh(true);
    ScrollBarV->Refresh(true);
    Canvas1->Refresh(true);
}

void displayWindow::fitScrollBars() {
    if (!drawbuffer || virevcount < 1 || scrollbarH->isSliderDown() || ScrollBarV->isSliderDown()) return;
    // The values stay where they are, so what the user looks at stays in place.
    auto fit = [](ScrollBar* bar, int pictureSize, int canvasSize) {
        bar->setMaximum(pictureSize - canvasSize);
        const bool needed = canvasSize < pictureSize;
        bar->setVisible(needed);
        bar->setEnabled(needed);
    };
    fit(scrollbarH, drawbuffer->Width(), Canvas1->Width());
    fitCanvasAbove(scrollbarH->Visible());
    fit(ScrollBarV, drawbuffer->Height(), Canvas1->Height());
}

void displayWindow::Canvas1_Paint(Graphics& g) {
    if (virevcount < 1 || virev.empty() || !virev[0] || !drawbuffer || !selbuffer) return;
    try {
        drawbuffer->draw(g, offsetH, offsetV, QRect(-offsetH, -offsetV, Canvas1->Width(), Canvas1->Height()));
    } catch (const std::bad_alloc&) {
        // A text scrolled to before its piece was laid out, too long to make: the next piece tries
        // it again, and says so.
    }
    QPainter& painter = g.painter();
    painter.save();
    painter.setClipRect(QRect(offsetH, offsetV, drawbuffer->Width(), drawbuffer->Height()), Qt::IntersectClip);
    selbuffer->draw(painter, offsetH, offsetV);
    painter.restore();
}

bool displayWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Canvas1 || event->type() != QEvent::ToolTip) return Window::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    // The point in the drawing, and the column it lies in; captions stay within their columns.
    const QPointF at = help->pos() - QPointF(offsetH, offsetV);
    const int k = static_cast<int>(std::floor(at.x() / ChainLogic::Pitch)) + 1;
    const ChainDrawing::Column* column = virevcount > 0 && k <= virevcount && drawbuffer ? drawbuffer->column(k) : nullptr;
    const auto cut = column ? ChainDrawing::cutCaptionAt(*column, at) : std::nullopt;
    // The tip goes as the pointer leaves the caption.
    if (cut)
        QToolTip::showText(help->globalPos(), wholeTextTip(cut->whole), Canvas1,
                           cut->drawn.translated(offsetH, offsetV).toAlignedRect());
    else
        QToolTip::hideText();
    return true;
}

void displayWindow::scrollbarH_ValueChanged() {
    offsetH = -scrollbarH->Value();
    Canvas1->Refresh(true);
}

void displayWindow::ScrollBarV_ValueChanged() {
    offsetV = -ScrollBarV->Value();
    Canvas1->Refresh(true);
}

// ---- The chain ----

std::shared_ptr<Hexagram> displayWindow::readHexagram(int n) {
    auto hexagram = ::readHexagram(n, false);
    if (hexagram->isLoaded()) return hexagram;
    showProblems({hexagram->readProblem()});
    return nullptr;
}

QRect displayWindow::firstScreen() const { return QRect(0, 0, Canvas1->Width(), Canvas1->Height()); }

std::shared_ptr<Hexagram> displayWindow::readLaidOut(int n, int before) {
    // The transition is laid out from a copy of the hexagram before, changed as the chain will be.
    std::shared_ptr<Hexagram> hexagram;
    const bool laidOut = drawnWithinMemory(
        [&] {
            if (!(hexagram = readHexagram(n))) return;
            // Of its texts, what the first screen shows is laid out now, the rest in pieces; they
            // are all made now, so that texts too long for the memory left leave the chain as it was.
            const QRect view = firstScreen();
            const auto column = ChainDrawing::column(*hexagram, before + 1, &layouts);
            column.lines->text();
            ChainDrawing::layOutShown(column, view);
            if (before < 1) return;
            Hexagram from = *virev[static_cast<size_t>(before - 1)];
            from.ninesANDsixes(hexagram->N_Bool, true);
            const auto transition = ChainDrawing::transition(from, before, &layouts);
            transition.lines->text();
            ChainDrawing::layOutShown(transition, view);
        },
        "The hexagram is not shown");
    return laidOut ? hexagram : nullptr;
}

void displayWindow::newhex(int n, bool addToChain) {
    // The new hexagram is read before anything changes: a failed read leaves the chain, the
    // drawing and the scroll bars as they were.
    if (virevcount == 0) {
        auto hexagram = readLaidOut(n, 0);
        if (!hexagram) return;
        virev = {hexagram};
        virevcount = 1;
    } else if (addToChain) {
        if (n == virev[static_cast<size_t>(virevcount - 1)]->N_Bool) return;
        // A longer chain could be neither saved nor loaded back.
        if (virevcount >= ChainLogic::MaxChainLength) {
            MsgBox(ChainLogic::chainTooLongMessage(virevcount + 1, "The hexagram is not added."));
            return;
        }
        auto hexagram = readLaidOut(n, virevcount);
        if (!hexagram) return;
        virev[static_cast<size_t>(virevcount - 1)]->ninesANDsixes(n, true);
        virev.push_back(hexagram);
        ++virevcount;
    } else {
        if (virevcount >= 2 && n == virev[static_cast<size_t>(virevcount - 2)]->N_Bool) return;
        auto hexagram = readLaidOut(n, virevcount - 1);
        if (!hexagram) return;
        if (virevcount >= 2) virev[static_cast<size_t>(virevcount - 2)]->ninesANDsixes(n, true);
        virev[static_cast<size_t>(virevcount - 1)] = hexagram;
        // The last hexagram selected is another now, which the user never chose; the transition to
        // it stays selected, still the one after the hexagram before.
        if (hasValidSelection(false) && !recordtoeditis6and9 && recordtoedit == virevcount) deselect();
    }
    dopicture();
    checkscrollbarH();
    // A chain changed after a load is the user's: Escape no longer brings back the one before.
    beforeLayout.reset();
    layOutLater(std::nullopt, trimWhenLaidOut);
    emit chainChanged();
}

void displayWindow::dopicture() {
    if (virevcount == 1) drawone();
    else drawmany(virevcount);
    Canvas1->Refresh(true);
    theHexChain = ChainLogic::chainString(virev, virevcount);
}

// ---- Drawing ----

void displayWindow::newPictures(int width, int height) {
    drawbuffer = std::make_shared<ChainPicture>(width, height);
    selbuffer = std::make_shared<Group2D>();
}

void displayWindow::drawColumn(int k) {
    const Hexagram& hexagram = *virev[static_cast<size_t>(k - 1)];
    auto column = ChainDrawing::column(hexagram, k, &layouts);
    const auto count = static_cast<size_t>(std::max(k, virevcount));
    for (auto* shapes : {&abovestr, &belowstr, &namestr})
        if (shapes->size() < count) shapes->resize(count);
    abovestr[static_cast<size_t>(k - 1)] = column.above;
    belowstr[static_cast<size_t>(k - 1)] = column.below;
    namestr[static_cast<size_t>(k - 1)] = column.name;
    // The drawing grows to hold the whole text.
    drawbuffer->grow(0, column.bottom());
    drawbuffer->setColumn(k, std::move(column), hexagram.thepic);
}

void displayWindow::drawone() {
    if (virevcount < 1 || virev.empty() || !drawbuffer) return;
    drawbuffer->clearFrom(1);
    drawColumn(1);
}

void displayWindow::drawmany(int n) {
    if (n < 2 || n > virevcount || n > static_cast<int>(virev.size()) || !drawbuffer) return;
    drawTransitionAndColumn(n);
    Canvas1->Refresh(true);
    theHexChain = ChainLogic::chainString(virev, n);
}

void displayWindow::drawTransitionAndColumn(int n) {
    auto transition = ChainDrawing::transition(*virev[static_cast<size_t>(n - 2)], n - 1, &layouts);
    // The drawing grows to the chain's width and to the transition text's bottom; the selection
    // frame goes.
    drawbuffer->grow(ChainLogic::chainWidth(virevcount), transition.bottom());
    selbuffer = std::make_shared<Group2D>();
    // Everything from the gap on goes: an old last hexagram is replaced cleanly.
    drawbuffer->clearFrom(n);
    drawbuffer->setTransition(n - 1, std::move(transition));
    drawColumn(n);
}

void displayWindow::drawChain() {
    if (virevcount < 1 || static_cast<int>(virev.size()) < virevcount || !drawbuffer) return;
    // Fonts may have changed since the texts were laid out last.
    layouts.clear();
    drawone();
    // The chain string is built once, not once a column.
    for (int k = 2; k <= virevcount; ++k) drawTransitionAndColumn(k);
    theHexChain = ChainLogic::chainString(virev, virevcount);
}

void displayWindow::redrawchain() {
    if (virevcount < 1) return;
    for (int k = 1; k <= virevcount; ++k) {
        Hexagram& hexagram = *virev[static_cast<size_t>(k - 1)];
        hexagram.alterhexsettings();
        hexagram.drawgroup();
    }
    drawChain();
    Canvas1->Refresh(true);
}

void displayWindow::doupdate() {
    drawnWithinMemory(
        [this] {
            newPictures(ChainLogic::ColumnWidth, 500);
            redrawchain();
            drawbuffer->layOutShown(firstScreen());
        },
        "The chain is not drawn anew");
    checkscrollbarH();
    // A drawing made anew with other settings is not taken back: the one before has the old ones.
    beforeLayout.reset();
    layOutLater(std::nullopt, false);
}

QStringList displayWindow::refreshAfterTablesChanged() {
    // Each hexagram keeps its code and changing lines; one the new table lacks shows no texts, and
    // the refresh says so.
    std::vector<M_globals::ChainLink> links;
    for (int k = 1; k <= virevcount && k <= static_cast<int>(virev.size()); ++k) {
        const Hexagram& hexagram = *virev[static_cast<size_t>(k - 1)];
        links.push_back({hexagram.N_Bool, hexagram.changeMask()});
    }
    QStringList problems;
    if (!links.empty()) {
        auto read = readChainHexagrams(links, false);
        virev = std::move(read.value);
        problems = std::move(read.problems);
    }
    doupdate();
    // The new drawing comes without the selection's frame.
    if (hasValidSelection(recordtoeditis6and9) && selbuffer) {
        newrect(recordtoedit, recordtoeditis6and9);
        selbuffer->Append(RectSel);
        Canvas1->Refresh(true);
    }
    return problems;
}

void displayWindow::trimwindowpicheight() {
    if (!drawbuffer || !finishLayout()) return;
    // Ten rows below the lowest ink, as a picture is trimmed.
    const int height = drawbuffer->inkBottom() + 10;
    if (height >= drawbuffer->Height()) return;
    drawbuffer->setHeight(height);
    selbuffer = std::make_shared<Group2D>();
    checkscrollbarH();
    Canvas1->Refresh(true);
}

// ---- Selection ----

bool displayWindow::hasValidSelection(bool asTransition) const {
    return ChainLogic::selectionIsValid(isrecordtoedit, recordtoedit, asTransition, virevcount);
}

std::optional<M_globals::ChainLink> displayWindow::selectedTransition() const {
    if (!recordtoeditis6and9 || !hasValidSelection(true)) return std::nullopt;
    const auto links = M_globals::readChainLinks(theHexChain);
    if (!links || recordtoedit > static_cast<int>(links->size())) return std::nullopt;
    return (*links)[static_cast<size_t>(recordtoedit - 1)];
}

void displayWindow::deselect() {
    if (selbuffer && RectSel) selbuffer->Remove(RectSel);
    isrecordtoedit = false;
    recordtoedit = -1;
}

void displayWindow::newrect(int k, bool isTransition) {
    RectSel = std::make_shared<RectShape>();
    RectSel->Fill = 0;
    RectSel->Border = 100;
    RectSel->BorderWidth = 2;
    RectSel->BorderColor = RGB(0, 0, 0);
    RectSel->X = isTransition ? ChainLogic::columnX(k) + 335 : ChainLogic::columnX(k) + 127;
    RectSel->Width = isTransition ? 185 : 247;
    const int height = drawbuffer ? drawbuffer->Height() : 0;
    RectSel->Y = height / 2.0;
    RectSel->Height = height;
}

bool displayWindow::Canvas1_MouseDown(int X, int Y) {
    Q_UNUSED(Y)  // a click anywhere in a column's or a gap's height counts
    const auto hit = ChainLogic::hitTest(X - offsetH, virevcount);
    if (hit) {
        const bool sameItem = hasValidSelection(recordtoeditis6and9) && hit->number == recordtoedit &&
                              hit->transition == recordtoeditis6and9;
        deselect();
        if (!sameItem) {
            // Also a click on the other kind of the selected number selects what was clicked.
            newrect(hit->number, hit->transition);
            isrecordtoedit = true;
            recordtoedit = hit->number;
            recordtoeditis6and9 = hit->transition;
            if (selbuffer) selbuffer->Append(RectSel);
        }
        if (M_globals::isspeaking) doSpeech();
    } else {
        deselect();
        if (M_globals::isspeaking) StopSpeaking();
    }
    Canvas1->Refresh(true);
    return false;
}

// ---- Loading and editing ----

bool displayWindow::DoLoadHexChain(const QString& chain, const QString& name) {
    // The saved-chains window goes first.
    if (Whexchains* chains = findWindow<Whexchains>()) chains->Close();
    // A chain too long to show is refused before it is read.
    if (const QString refusal = ChainLogic::storedChainTooLong(chain, "It is not loaded."); !refusal.isEmpty()) {
        MsgBox(refusal);
        return false;
    }
    const auto stored = ChainLogic::readStoredChain(chain);
    if (!stored) {
        MsgBox(name.isEmpty() ? QString(M_globals::DamagedChainMessage) : M_globals::damagedChainMessage(name));
        return false;
    }
    // Every hexagram is read before the chain shown is given up; a chain with one that cannot be
    // read is not loaded.
    Shown before = shown;
    bool readable = true;
    const bool drawn = drawnWithinMemory(
        [&] {
            auto read = readChainHexagrams(stored->links, false);
            showProblems(read.problems);
            HexagramList loaded = std::move(read.value);
            readable = std::all_of(loaded.begin(), loaded.end(), [](const auto& hexagram) { return hexagram->isLoaded(); });
            if (!readable) return;
            const int count = static_cast<int>(loaded.size());
            loadStartHeight = std::min(stored->height, kTallestStart);
            newPictures(ChainLogic::chainWidth(count) + 20, loadStartHeight);
            drawbuffer->reserve(count);
            virev = std::move(loaded);
            virevcount = count;
            for (auto* shapes : {&abovestr, &belowstr, &namestr}) shapes->clear();
            // The columns and transitions are drawn as a chain built hexagram by hexagram is, each
            // transition from the mask stored in its link; the drawing grows to what is drawn.
            drawChain();
            drawbuffer->layOutShown(firstScreen());
        },
        "The chain is not loaded");
    if (!drawn || !readable) return false;
    StopSpeaking();  // what is spoken is of the chain given up
    theHexChain = stored->body;
    // What was selected belongs to the chain given up.
    deselect();
    if (drawbuffer->laidOut()) {
        trimwindowpicheight();
    } else {
        // Until its texts are laid out, the drawing is as high as they are estimated to reach.
        drawbuffer->setHeight(drawbuffer->estimatedBottom() + 10);
    }
    checkscrollbarH();
    layOutLater(std::move(before), true);
    Canvas1->Refresh(true);
    emit chainChanged();
    return true;
}

void displayWindow::layOutLater(std::optional<Shown> before, bool trim) {
    if (!drawbuffer || drawbuffer->laidOut()) {
        laidOutWhole();
        return;
    }
    if (before) beforeLayout = std::move(before);
    trimWhenLaidOut = trim;
    setTitle(beforeLayout ? kTitle + " (laying out the texts: Escape stops)" : kTitle + " (laying out the texts)");
    layoutPieces.start();
}

void displayWindow::layOutPiece() {
    if (!drawbuffer || drawbuffer->laidOut()) return laidOutWhole();
    bool changed = false;
    if (!layOutWithinMemory(QRect(-offsetH, -offsetV, Canvas1->Width(), Canvas1->Height()), changed)) return;
    drawbuffer->grow(0, drawbuffer->estimatedBottom());
    if (drawbuffer->laidOut()) return laidOutWhole();
    fitScrollBars();
    if (changed) Canvas1->Refresh(true);
}

bool displayWindow::layOutWithinMemory(const QRect& view, bool& changed) {
    try {
        changed = drawbuffer->layOutMore(view);
        return true;
    } catch (const std::bad_alloc&) {
        // The pieces stop; a load goes back to the chain shown before it.
        layoutPieces.stop();
        setTitle(kTitle);
        stopLayout();
        MsgBox("The texts are not laid out whole: laying them out needs more memory than the program has.");
        return false;
    }
}

void displayWindow::laidOutWhole(bool afterPieces) {
    afterPieces = afterPieces || layoutPieces.isActive();
    layoutPieces.stop();
    beforeLayout.reset();
    setTitle(kTitle);
    if (!afterPieces || !drawbuffer) return;
    if (trimWhenLaidOut) {
        // The height the load would have drawn at once, trimmed to ten rows below the lowest ink.
        drawbuffer->setHeight(std::max(loadStartHeight, drawbuffer->estimatedBottom()));
        const int height = drawbuffer->inkBottom() + 10;
        if (height < drawbuffer->Height()) drawbuffer->setHeight(height);
    }
    trimWhenLaidOut = false;
    // A selection made meanwhile keeps its frame, now as high as the drawing.
    if (selbuffer && RectSel && hasValidSelection(recordtoeditis6and9)) {
        selbuffer->Remove(RectSel);
        newrect(recordtoedit, recordtoeditis6and9);
        selbuffer->Append(RectSel);
    }
    fitScrollBars();
    Canvas1->Refresh(true);
}

void displayWindow::stopLayout() {
    if (!beforeLayout) return;
    layoutPieces.stop();
    trimWhenLaidOut = false;  // the drawing brought back was trimmed before
    StopSpeaking();  // what is spoken is of the chain given up
    shown = std::move(*beforeLayout);
    beforeLayout.reset();
    Canvas1->Refresh(true);
    checkscrollbarH();
    // The chain brought back may have texts of its own still to lay out.
    layOutLater(std::nullopt, false);
    emit chainChanged();
}

bool displayWindow::finishLayout() {
    if (!drawbuffer || drawbuffer->laidOut()) return true;
    layoutPieces.stop();
    const auto progress = dialogs().progress("Laying out the texts: %1%");
    const double rows = std::max<qint64>(drawbuffer->rowsToLayOut(), 1);
    while (!drawbuffer->laidOut()) {
        const int percent = std::clamp(Int(100 * (1 - drawbuffer->rowsToLayOut() / rows)), 0, 99);
        if (!progress->step(percent)) {
            layoutPieces.start();
            return false;
        }
        if (bool changed = false; !layOutWithinMemory(QRect(), changed)) return false;
    }
    laidOutWhole(true);
    return true;
}

bool displayWindow::Event_KeyDown(const QString& key) {
    const bool stop = key == QString(QChar(27)) || (key == "." && Keyboard::CommandKey());
    if (!stop || !beforeLayout) return false;
    stopLayout();
    return true;
}

bool displayWindow::drawnWithinMemory(const std::function<void()>& draw, const QString& notDone) {
    // The chain shown is kept until the new drawing is made: the drawing is never changed in place.
    Shown before = shown;
    try {
        draw();
        return true;
    } catch (const std::bad_alloc&) {
        layouts.clear();
        shown = std::move(before);
        Canvas1->Refresh(true);
        MsgBox(notDone + ": laying out its texts needs more memory than the program has.");
        return false;
    }
}

void displayWindow::applyEdit(const ChainLogic::ChainEdit& edit, int width, int height, bool keepSelection) {
    if (!edit.refusal.isEmpty()) {
        MsgBox(edit.refusal);
        return;
    }
    // The hexagram or transition edited stays selected for the next edit; the load of the edited
    // chain clears any other selection.
    const int k = recordtoedit;
    const bool transition = recordtoeditis6and9;
    if (!DoLoadHexChain(M_globals::storedChainForm(width, height, edit.chain)) || !keepSelection) return;
    isrecordtoedit = true;
    recordtoedit = k;
    recordtoeditis6and9 = transition;
}

void displayWindow::doHexEdit(int n, bool all) {
    if (all) doHexEditChangeAll(n);
    else doHexEditChangeOne(n);
}

void displayWindow::doHexEditChangeOne(int n) {
    // The kind of the selection is not looked at: a selected transition edits the hexagram before it.
    if (!hasValidSelection(false) || !drawbuffer) return;
    // An edited chain is built 1000 high, then trimmed.
    applyEdit(ChainLogic::replaceHexagram(theHexChain, virevcount, recordtoedit, n), drawbuffer->Width(), 1000, true);
}

void displayWindow::doHexEditChangeAll(int n) {
    Q_UNUSED(n)
    MsgBox(kNotImplemented);
}

void displayWindow::Do6and9Edit(int mask, bool isShort) {
    if (isShort) Do6and9EditShort(mask);
    else Do6and9EditLong(mask);
}

void displayWindow::Do6and9EditShort(int mask) {
    if (!hasValidSelection(true) || !drawbuffer) return;
    applyEdit(ChainLogic::changeTransition(theHexChain, virevcount, recordtoedit, mask), drawbuffer->Width(), 1000,
              true);
}

void displayWindow::Do6and9EditLong(int mask) {
    Q_UNUSED(mask)
    MsgBox(kNotImplemented);
}

void displayWindow::deleteHex() {
    if (virevcount < 2 || !hasValidSelection(false) || !drawbuffer) return;
    const auto edited = ChainLogic::deleteHexagram(theHexChain, virevcount, recordtoedit);
    // The hexagram selected is gone: nothing stays selected.
    if (edited) applyEdit(*edited, drawbuffer->Width() - ChainLogic::Pitch, drawbuffer->Height(), false);
}

// ---- Speech ----

QString displayWindow::gettransition(int j) const {
    if (j < 0 || j >= virevcount) return QString();
    return ChainLogic::gettransition(*virev[static_cast<size_t>(j)]);
}

void displayWindow::doSpeech() {
    const int k = recordtoedit;
    // A selection the chain no longer holds counts as none.
    // An engine that can not speak is said in a message, as a failure of this window's command.
    if (recordtoeditis6and9 && hasValidSelection(true))
        Speak(ChainLogic::spokenTransition(*virev[static_cast<size_t>(k - 1)], *virev[static_cast<size_t>(k)]), true,
              showFailure);
    else if (!recordtoeditis6and9 && hasValidSelection(false))
        Speak(ChainLogic::spokenHexagram(*virev[static_cast<size_t>(k - 1)]), true, showFailure);
    else if (virevcount > 0)
        Speak(ChainLogic::spokenChain(virev, virevcount), true, showFailure);
    else
        StopSpeaking();
}

bool displayWindow::_OptionsTalk_Action() {
    if (M_globals::isspeaking) {
        M_globals::isspeaking = false;
        Speak("Bye", true, showFailure);
    } else {
        M_globals::isspeaking = true;
        doSpeech();
    }
    return false;
}
