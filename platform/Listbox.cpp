/*
 * Shows rows of text cells in a single-selection tree widget without branches, sitting in a
 * window's content area as a Control. A cell whose text shownLines cuts keeps the whole text in a
 * private role and a tool tip, and Cell reads that role first. Column widths come from percentage
 * shares given to setColumnWidths. applyWidths computes them through fitColumnWidths: at once on
 * resize, and once per batch of model changes through fitColumnsLater. Presses and row-choosing
 * keys emit CellClick before the list settles its selection, and the selection the handler chose
 * is then restored. keyChosen ties a key's choice to the next press.
 */
#include "platform/Listbox.h"

#include "platform/BusyCursor.h"
#include "platform/DragItem.h"
#include "platform/Window.h"

#include <QDrag>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <vector>

namespace {

// The role holding the whole text of a cell that shows it cut.
constexpr int WholeTextRole = Qt::UserRole + 1;
// Wider than any list shows a cell.
constexpr double WidestCell = 4096;

// Touches the whole-text role and the tool tip only when the text is cut now or was cut before. A
// short text replacing a cut one clears both, and cells never cut carry no extra data.
void setCellText(QTreeWidgetItem* item, int column, const QString& text) {
    bool cut = false;
    item->setText(column, shownLines(text, WidestCell, &cut));
    if (cut || item->data(column, WholeTextRole).isValid()) {
        item->setData(column, WholeTextRole, cut ? QVariant(text) : QVariant());
        item->setToolTip(column, cut ? wholeTextTip(text) : QString());
    }
}

}  // namespace

Listbox::Listbox(Window* window, const QString& name, int left, int top, int width, int height, int columns)
    : QTreeWidget(window->content()), Control(this, window, name, left, top, width, height) {
    setColumnCount(columns);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(true);
    header()->setSectionsClickable(false);
    setHeaderLabels(QStringList(columns, QString()));
    // These signals may fire many times while rows are added in one batch; fitColumnsLater folds
    // them into a single applyWidths.
    connect(model(), &QAbstractItemModel::rowsInserted, this, &Listbox::fitColumnsLater);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &Listbox::fitColumnsLater);
    connect(model(), &QAbstractItemModel::dataChanged, this, &Listbox::fitColumnsLater);
    connect(model(), &QAbstractItemModel::headerDataChanged, this, &Listbox::fitColumnsLater);
}

void Listbox::setHeading(int column, const QString& text) {
    // A negative column sets every heading from one tab-separated text. If the text has more parts
    // than the list has columns, Qt adds columns.
    if (column < 0) {
        setHeaderLabels(text.split(QChar(9)));
        return;
    }
    // A column out of range is ignored.
    if (column < columnCount()) headerItem()->setText(column, text);
}

QString Listbox::Heading(int column) const {
    return column >= 0 && column < columnCount() ? headerItem()->text(column) : QString();
}

void Listbox::setColumnWidths(const QString& widths) {
    widthShares.clear();
    // "50%, 30%, 20%" gives the shares 0.5, 0.3 and 0.2. A part that does not read as a number
    // gives 0, which hides its column in applyWidths.
    for (const QString& part : widths.split(',')) widthShares << part.trimmed().remove('%').toDouble() / 100.0;
    applyWidths();
}

void Listbox::setColumnsResizable(bool value) {
    header()->setSectionResizeMode(value ? QHeaderView::Interactive : QHeaderView::Fixed);
    // Set again after the mode, so that the last column still takes whatever room is left in the
    // row.
    header()->setStretchLastSection(true);
}

// Shares are fractions of `available`. A column whose share is zero or less gets width 0, and
// columns beyond the list of shares get their natural width and nothing more. For example, with
// natural {100, 50}, available 300 and no shares, the spare 150 is split 100 and 50, giving {200,
// 100}. With shares {0.5, 0.5}, the columns want 50 and 100 more; that fits the spare 150, so the
// result is {150, 150}.
std::vector<int> fitColumnWidths(const std::vector<int>& natural, const std::vector<double>& shares, int available) {
    const size_t columns = natural.size();
    auto shown = [&](size_t c) { return shares.empty() || c >= shares.size() || shares[c] > 0; };
    // What each column wants beyond its content: its share's excess over the content, or, without
    // shares, room in proportion to the content.
    std::vector<qint64> beyond(columns, 0);
    qint64 total = 0, wanted = 0;
    for (size_t c = 0; c < columns; ++c) {
        if (!shown(c)) continue;
        total += natural[c];
        if (shares.empty()) beyond[c] = natural[c];
        else if (c < shares.size()) beyond[c] = std::max<qint64>(0, static_cast<qint64>(available * shares[c]) - natural[c]);
        wanted += beyond[c];
    }
    std::vector<int> widths(columns, 0);
    const qint64 spare = available - total;
    if (spare >= 0) {
        for (size_t c = 0; c < columns; ++c) {
            if (!shown(c)) continue;
            // When the shares want more than the spare room, or when there are no shares, the
            // spare room is split in proportion to what each column wants.
            const qint64 extra = !shares.empty() && wanted <= spare ? beyond[c] : wanted > 0 ? spare * beyond[c] / wanted : 0;
            widths[c] = static_cast<int>(natural[c] + extra);
        }
        return widths;
    }
    // Too narrow: the columns above a common cap are cut to it, the cap chosen so that all fit.
    std::vector<int> sorted;
    for (size_t c = 0; c < columns; ++c)
        if (shown(c)) sorted.push_back(natural[c]);
    std::sort(sorted.begin(), sorted.end());
    int remaining = available, cap = sorted.empty() ? 0 : sorted.back();
    // For natural {50, 100, 200} in 240: the 50 fits whole and leaves 190; 100 × 2 exceeds 190, so
    // the cap is 95 and the widths are {50, 95, 95}. If the loop never breaks, the cap stays at
    // the widest column and every column keeps its natural width.
    for (size_t i = 0; i < sorted.size(); ++i) {
        const int left = static_cast<int>(sorted.size() - i);
        if (sorted[i] * static_cast<qint64>(left) > remaining) {
            cap = remaining / left;
            break;
        }
        remaining -= sorted[i];
    }
    for (size_t c = 0; c < columns; ++c)
        if (shown(c)) widths[c] = std::min(natural[c], std::max(cap, 0));
    return widths;
}

void Listbox::applyWidths() {
    const int columns = columnCount();
    if (columns == 0) return;
    // The room as if the vertical scroll bar were shown, so that rows added later never push the
    // last column out of sight.
    int available = viewport()->width();
    if (!verticalScrollBar()->isVisibleTo(this)) available -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    std::vector<int> natural(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        natural[c] = std::max(isHeaderHidden() ? 0 : header()->sectionSizeHint(c), sizeHintForColumn(c));
    const std::vector<double> shares(widthShares.begin(), widthShares.end());
    const std::vector<int> widths = fitColumnWidths(natural, shares, available);
    for (int c = 0; c < columns; ++c) {
        // Only a listed share of zero or less hides a column, so columns past the list of shares
        // stay visible.
        setColumnHidden(c, c < widthShares.size() && widthShares[c] <= 0);
        setColumnWidth(c, widths[c]);
    }
}

void Listbox::fitColumnsLater() {
    // At most one fit is pending. It runs when control returns to the event loop, after the whole
    // batch of changes.
    if (fitPending) return;
    fitPending = true;
    QTimer::singleShot(0, this, [this] {
        fitPending = false;
        applyWidths();
    });
}

void Listbox::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    // The room depends on the viewport's width, so a resize refits the columns at once rather than
    // later.
    applyWidths();
}

void Listbox::AddRow(const QString& firstCell) {
    auto* item = new QTreeWidgetItem(this);
    setCellText(item, 0, firstCell);
    item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
}

void Listbox::AddRows(const std::vector<QStringList>& rows, const std::vector<QVariant>& tags) {
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        // Cells past the column count are dropped.
        QStringList shown = cells.mid(0, columnCount());
        bool anyCut = false;
        for (QString& cell : shown) {
            bool cut = false;
            cell = shownLines(cell, WidestCell, &cut);
            anyCut = anyCut || cut;
        }
        // A new item may be dragged; its cells are set at once.
        auto* item = new QTreeWidgetItem(shown);
        // Rows with no cut cell take the plain constructor's texts alone. A row with any cut cell
        // goes cell by cell through setCellText, so that each cut cell keeps its whole text.
        if (anyCut)
            for (qsizetype c = 0; c < shown.size(); ++c) setCellText(item, static_cast<int>(c), cells[c]);
        // Tags go on column 0. When there are fewer tags than rows, the later rows have none.
        if (r < tags.size()) item->setData(0, Qt::UserRole, tags[r]);
        items << item;
    }
    // All rows are added in one call, so the model reports one insertion for the batch.
    addTopLevelItems(items);
}

void Listbox::AddRows(qsizetype count, const std::function<QString(qsizetype)>& firstCell,
                      const std::function<QVariant(qsizetype)>& tag) {
    QList<QTreeWidgetItem*> items;
    items.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        auto* item = new QTreeWidgetItem;
        // The tag first: the item's data then grows once, by the text's role.
        if (tag) item->setData(0, Qt::UserRole, tag(r));
        setCellText(item, 0, firstCell(r));
        items << item;
    }
    addTopLevelItems(items);
}

int Listbox::ListIndex() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // Gives -1 when nothing is selected. Single selection leaves at most one selected item.
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void Listbox::setListIndex(int row) {
    // A row out of range only clears the selection. Making the row current as well lets arrow keys
    // move on from it.
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        setCurrentItem(item);
        item->setSelected(true);
    }
}

bool Listbox::Selected(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->isSelected();
}

void Listbox::setSelected(int row, bool selected) {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setSelected(selected);
}

int Listbox::ScrollPosition() const {
    const QModelIndex top = indexAt(QPoint(0, 0));
    // Gives the row at the viewport's top-left corner, or 0 for an empty list.
    return top.isValid() ? top.row() : 0;
}

void Listbox::setScrollPosition(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row)) scrollToItem(item, QAbstractItemView::PositionAtTop);
}

QString Listbox::Cell(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return QString();
    const QVariant whole = item->data(column, WholeTextRole);
    // Gives the whole text of a cut cell, else the shown text. A missing row gives an empty
    // string.
    return whole.isValid() ? whole.toString() : item->text(column);
}

void Listbox::setCell(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row); item && column >= 0 && column < columnCount())
        setCellText(item, column, text);
}

QVariant Listbox::CellTag(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    // The tag lives in the UserRole of the cell. AddRows puts a row's tag on column 0.
    return item ? item->data(column, Qt::UserRole) : QVariant();
}

void Listbox::setCellTag(int row, int column, const QVariant& tag) {
    if (QTreeWidgetItem* item = topLevelItem(row); item && column >= 0 && column < columnCount())
        item->setData(column, Qt::UserRole, tag);
}

void Listbox::setCellCentred(int row, int column) {
    if (QTreeWidgetItem* item = topLevelItem(row)) item->setTextAlignment(column, Qt::AlignCenter);
}

void Listbox::setCellBold(int row, int column, bool bold) {
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        QFont font = item->font(column);
        font.setBold(bold);
        item->setFont(column, font);
    }
}

void Listbox::setEnableDrag(bool value) {
    setDragEnabled(value);
    setDragDropMode(value ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
}

QMimeData* Listbox::dragData(int row) const {
    // The caller owns the data returned. Without a handler, for a row out of range, or when the
    // handler declines, the result is nullptr.
    if (!onDragRow || row < 0 || row >= ListCount()) return nullptr;
    auto* data = new QMimeData;
    DragItem drag(data);
    if (onDragRow(drag, row)) return data;
    delete data;
    return nullptr;
}

void Listbox::startDrag(Qt::DropActions actions) {
    // Drags the selected row, which need not be the row under the press. A list with no selection
    // gives row -1, so no drag starts.
    QMimeData* data = dragData(ListIndex());
    if (!data) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    WaitForUser wait;  // the user drags
    // QDrag takes ownership of the data. Copy is the default action.
    drag->exec(actions, Qt::CopyAction);
}

void Listbox::mousePressEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    // A press on the row that keys chose last and that is still selected passes straight to the
    // list, so CellClick does not fire twice for one choice. A press on empty space also goes
    // straight to the list.
    const bool chosenByKeys = at.isValid() && keyChosen.isValid() && keyChosen.row() == at.row() &&
                              selectionModel()->isRowSelected(at.row(), at.parent());
    keyChosen = QPersistentModelIndex();
    if (!at.isValid() || chosenByKeys) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    const QList<QTreeWidgetItem*> before = selectedItems();
    emit CellClick(at.row(), at.column());
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    // The list still sees the press, so that a double click is recognised, and then gets back
    // the selection that the handler chose.
    QTreeWidget::mousePressEvent(event);
    // If the handler left the selection alone, the list's own choice of the pressed row stands.
    // For example, with row 2 selected, a click on row 5 whose handler selects row 3 ends with row
    // 3 selected.
    if (chosen == before) return;
    clearSelection();
    for (QTreeWidgetItem* item : chosen) item->setSelected(true);
}

void Listbox::keyPressEvent(QKeyEvent* event) {
    const QModelIndex from = currentIndex();
    const QList<QTreeWidgetItem*> before = selectedItems();
    QTreeWidget::keyPressEvent(event);
    const QModelIndex to = currentIndex();
    if (!to.isValid()) return;
    // A key that chooses a row leaves the highlight where it was when it is there already (Home or
    // Up on the first row, which the list makes current when it takes the focus; Space): that row is
    // chosen as any other, unless it was chosen.
    static const int choosing[] = {Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Home,  Qt::Key_End,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Select};
    // Keys that move the highlight, such as Down from row 1 to row 2 or a typed letter that jumps,
    // always reach chooseRow.
    const bool stays = from.isValid() && from.row() == to.row();
    if (stays && (std::find(std::begin(choosing), std::end(choosing), event->key()) == std::end(choosing) ||
                  before.contains(itemFromIndex(to))))
        return;
    // The keys have moved the highlight: the handler sees the list as a press would show it.
    clearSelection();
    for (QTreeWidgetItem* item : before) item->setSelected(true);
    chooseRow(to, before);
}

void Listbox::chooseRow(const QModelIndex& at, const QList<QTreeWidgetItem*>& before) {
    // A persistent index becomes invalid if the handler clears or rebuilds the list, and then
    // nothing more is selected.
    const QPersistentModelIndex row(at);
    emit CellClick(at.row(), at.column());
    // A handler that made the list anew has chosen for it.
    keyChosen = QPersistentModelIndex();
    if (!row.isValid()) return;
    // A handler that left the selection unchanged gets the row the keys reached selected. If the
    // row ends up selected, it is remembered so that the next press on it does not emit CellClick
    // again.
    if (selectedItems() == before) {
        clearSelection();
        if (QTreeWidgetItem* item = itemFromIndex(row)) item->setSelected(true);
    }
    if (selectionModel()->isRowSelected(row.row(), row.parent())) keyChosen = row;
}

void Listbox::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    // Only the left button's double click emits DoubleClick, after the list has handled the click.
    if (event->button() == Qt::LeftButton) emit DoubleClick();
}

void Listbox::Refresh(bool eraseBackground) {
    Q_UNUSED(eraseBackground)
    viewport()->update();
}

bool Listbox::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QTreeWidget::viewportEvent(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // A cell cut to what a list shows has its own tool tip already.
    if (!index.isValid() || !index.data(Qt::ToolTipRole).toString().isEmpty()) return QTreeWidget::viewportEvent(event);
    const QRect cell = visualRect(index);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    // A cell's text that fits its rect gets no tip, and any showing tip is hidden. Otherwise the
    // whole text is shown, tied to the cell's rect so that the tip goes when the pointer leaves
    // the cell.
    if (itemDelegateForIndex(index)->sizeHint(option, index).width() <= cell.width()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), wholeTextTip(index.data(Qt::DisplayRole).toString()), viewport(), cell);
    return true;
}
