// Names too long for their columns in the lists window: shown cut by the list, whole in the
// cell's tool tip as the user's pointer rests on it.
#include "ListsSupport.h"

#include <QHelpEvent>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// The tool tip shown as the pointer rests on the cell: what Qt sends the list after its delay.
QString toolTipOver(Listbox* list, int row, int column) {
    QToolTip::hideText();
    list->scrollTo(list->model()->index(row, column));
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QHelpEvent rest(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(list->viewport(), &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

}  // namespace

TEST(ListsWindowLongNames, ANameItsColumnShowsCutIsWholeInTheCellsToolTip) {
    const QString longName = "The Receptive Earth Which Bears All Things Yielding And Devoted To The End";
    const QString longTrigram = "Heaven the creative, strong, untiring, the father and the head";
    StartedProgram program(validDatabaseSql() + "UPDATE ENGLISH_DEFAULT SET NAME = '" + longName +
                           "' WHERE NUMBER_BOOLEAN = 0; UPDATE TRIGRAMS_DEFAULT SET NAME = '" + longTrigram +
                           "' WHERE NUMBER_BOOLEAN = 7;");
    struct Case {
        const char* what;
        int mode, column;
        QString cell;  // the row is the one whose cell reads this
        bool cut;      // shown cut, whole in the tool tip; else shown whole, with none
    };
    // Those without a tool tip first: a tip once shown fades only after a while.
    const Case cases[] = {
        {"a short hexagram name", 0, 1, "name1", false},
        {"a book number", 0, 0, "01", false},
        {"a hexagram name", 0, 1, longName, true},
        {"a trigram name", 1, 0, longTrigram, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListsWindow* lists = openLists(c.mode);
        ASSERT_NE(lists, nullptr);
        lists->setWidth(330);
        StartedProgram::settle();
        Listbox* list = c.mode == 0 ? lists->ListHex : lists->ListTri;
        const int row = rowWith(list, c.column, c.cell);
        ASSERT_GE(row, 0);
        ASSERT_EQ(list->columnWidth(c.column) < QFontMetrics(list->font()).horizontalAdvance(c.cell), c.cut);
        const QString tip = toolTipOver(list, row, c.column);
        if (c.cut) EXPECT_TRUE(tip.contains(c.cell.toHtmlEscaped())) << tip.toStdString();
        else EXPECT_TRUE(tip.isEmpty()) << tip.toStdString();
    }
    QToolTip::hideText();
}
