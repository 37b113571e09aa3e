// The text window as the user opens it from the display window: the report of the chain shown,
// its rebuilding by the Text command and by a change of the tables in use, its keys, its menus,
// its remembered bounds, and its answer to keys over a long report.
#include "ChainsSupport.h"

#include "app/MenuBar1.h"
#include "chains/Wtext.h"
#include "core/M_globals.h"
#include "display/displayWindow.h"
#include "platform/Clipboard.h"
#include "platform/SQLDatabase.h"
#include "platform/Window.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Each test starts its own ChainsProgram, and moreSql is handed to it; the derived fixture uses
// this to give ProgramPrefs a stored TextW before the text window first opens.
class TextWindow : public ::testing::Test {
protected:
    explicit TextWindow(const QString& moreSql = QString()) : chains(moreSql) {}

    // Chooses Text from the display window's Options menu and settles the program before looking
    // for the window, so the result is the Wtext the command opened or brought forward; choosing
    // it again gives back the same window rather than a second one.
    Wtext* chooseText() {
        EXPECT_TRUE(ChooseMenuItem(chains.display, "OptionsText"));
        StartedProgram::settle();
        return findWindow<Wtext>();
    }
    // Reads the TextW column that the window writes when it closes; the order of the four numbers
    // matches setBounds, which is top, left, height, width.
    QString storedBounds() const { return readValue(chains.program.databasePath(), "SELECT TextW FROM ProgramPrefs"); }

    ChainsProgram chains;
};

class TextWindowAtStoredBounds : public TextWindow {
protected:
    // By the checks below, this string means top 60, left 40, height 300 and width 500.
    TextWindowAtStoredBounds() : TextWindow("UPDATE ProgramPrefs SET TextW = '60,40,300,500';") {}
};

}  // namespace

TEST_F(TextWindow, TheTextCommandReportsTheChainShownAndRebuildsItOnlyWhenChosenAgain) {
    // A chain of hexagrams 1 and 8 gives a report that opens with hexagram 1's name and ends with
    // the judgement of 8, so hexcount is 2.
    chains.build({1, 8});
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Title(), "text");
    const QString report = text->EF1->Text();
    EXPECT_TRUE(report.startsWith("Hexagram 1:  name1" + CR));
    EXPECT_TRUE(report.contains("    nine in the 1st place:" + CR + "line1.1" + CR + "    six in the 4th place:"));
    EXPECT_TRUE(report.endsWith("  judg8" + CR));
    EXPECT_EQ(text->hexcount, 2);
    EXPECT_FALSE(text->EF1->ReadOnly());
    EXPECT_EQ(text->EF1->TextSize(), 14);
    EXPECT_EQ(text->EF1->TextFont(), M_globals::font_text);
    // Picks whichever of the first two font items is not checked now, so the font choice is a real
    // change that the field must follow.
    const int other = chains.program.app().thecheckedTextMenuItem == 0 ? 1 : 0;
    EXPECT_TRUE(ChooseMenuItem(text, "M_FONTS", other));
    EXPECT_EQ(text->EF1->TextFont(), M_FONTS(other)->Text());

    // A snapshot: the chain grows, the report stays, until Text is chosen again.
    chains.display->newhex(9, true);
    EXPECT_EQ(text->EF1->Text(), report);
    // Brings the display window forward so that Text is chosen from it again, as a user would.
    chains.display->Show();
    EXPECT_EQ(chooseText(), text);
    EXPECT_TRUE(text->EF1->Text().contains("Hexagram 3:  name9"));
    EXPECT_EQ(text->hexcount, 3);
}

TEST_F(TextWindow, AnEmptyChainGivesAnEmptyReportAndNoMessage) {
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->EF1->Text(), "");
    EXPECT_EQ(text->hexcount, 0);
    EXPECT_TRUE(chains.program.dialogs.messages.isEmpty());
}

TEST_F(TextWindow, AChangeOfTheTablesInUseRebuildsTheOpenReport) {
    chains.build({1, 8});
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    // Copies of the default tables are given new names built from NUMBER_BOOLEAN, so hexagram 1
    // reads other1 and trigram 0 reads new0.
    ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("CREATE TABLE ENGLISH_2 AS SELECT * FROM ENGLISH_DEFAULT")));
    ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("UPDATE ENGLISH_2 SET NAME = 'other' || NUMBER_BOOLEAN")));
    ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("CREATE TABLE TRIGRAMS_2 AS SELECT * FROM TRIGRAMS_DEFAULT")));
    ASSERT_TRUE(succeeded(M_globals::db->SQLExecute("UPDATE TRIGRAMS_2 SET NAME = 'new' || NUMBER_BOOLEAN")));

    // Only the hexagram table changes here, so the trigram lines still show tri0 until TableTri
    // changes as well.
    M_globals::TableHex = "ENGLISH_2";
    EXPECT_TRUE(succeeded(M_globals::updatewindows()));
    EXPECT_TRUE(text->EF1->Text().startsWith("Hexagram 1:  other1" + CR));
    EXPECT_TRUE(text->EF1->Text().contains("  above:  tri0  ("));

    M_globals::TableTri = "TRIGRAMS_2";
    EXPECT_TRUE(succeeded(M_globals::updatewindows()));
    EXPECT_TRUE(text->EF1->Text().contains("  above:  new0  (family0, body0, animal0, dir0, attr0)"));
    EXPECT_TRUE(chains.program.dialogs.messages.isEmpty());
}

TEST_F(TextWindow, CommandWClosesItFromTheFieldWhileOtherKeysAreTyped) {
    struct Case {
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {{Qt::NoModifier, false}, {Qt::ShiftModifier, false}, {Qt::ControlModifier, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.modifiers));
        Wtext* text = chooseText();
        ASSERT_NE(text, nullptr);
        QTest::keyClick(text->EF1->plainTextEdit(), Qt::Key_W, c.modifiers);
        StartedProgram::settle();
        EXPECT_EQ(findWindow<Wtext>() == nullptr, c.closes);
        if (!c.closes) {
            // Lowered because the Shift case types "W" rather than "w".
            EXPECT_EQ(text->EF1->Text().toLower(), "w");
            // Closed by hand so that the next case opens a fresh, empty window.
            text->Close();
        }
        StartedProgram::settle();
    }
}

TEST_F(TextWindow, TheFieldFillsTheWindowAtEverySize) {
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    for (const QSize size : {QSize(640, 340), QSize(300, 200), QSize(800, 500)}) {
        SCOPED_TRACE(size.width());
        // The arguments are top, left, height and width, so an 800 by 500 window must leave its
        // field at QRect(0, 0, 800, 500).
        text->setBounds(50, 50, size.height(), size.width());
        StartedProgram::settle();
        EXPECT_EQ(text->EF1->geometry(), QRect(0, 0, size.width(), size.height()));
    }
}

TEST_F(TextWindow, ItShowsTheTextWindowsMenusAndBringsTheDisplayWindowForward) {
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    // While the text window is in front, Text and HexChains are hidden, and the chain window item
    // leads back to the display window.
    EXPECT_FALSE(OptionsText()->Visible());
    EXPECT_FALSE(OptionsHexChains()->Visible());
    EXPECT_TRUE(OptionsTalk()->Visible());
    EXPECT_EQ(OptionsChainWindow()->Text(), "Display Window");
    EXPECT_EQ(windowAt(0), text);
    EXPECT_TRUE(ChooseMenuItem(text, "OptionsChainWindow"));
    StartedProgram::settle();
    // The display comes to index 0, but the text window stays open behind it.
    EXPECT_EQ(windowAt(0), chains.display);
    EXPECT_NE(findWindow<Wtext>(), nullptr);
}

TEST_F(TextWindowAtStoredBounds, ItOpensAtItsStoredBoundsAndStoresThemWhenItCloses) {
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(boundsString(*text), "60,40,300,500");
    EXPECT_EQ(text->EF1->geometry(), QRect(0, 0, 500, 300));

    // A left of -30 places the window partly off the screen; closing stores the bounds as they
    // are, minus sign included.
    text->setBounds(80, -30, 250, 450);
    text->Close();
    StartedProgram::settle();
    EXPECT_EQ(storedBounds(), "80,-30,250,450");
    // Read back negative, and moved back on the screen as it opens.
    text = chooseText();
    // On reopening, only the left edge is moved back inside the screen's available area; top,
    // height and width keep their stored values.
    EXPECT_GE(text->Left(), text->screen()->availableGeometry().left());
    EXPECT_LT(text->Left(), 20);
    EXPECT_EQ(text->Top(), 80);
    EXPECT_EQ(text->Height(), 250);
    EXPECT_EQ(text->Width(), 450);
}

TEST_F(TextWindow, WithoutStoredBoundsItOpensAtItsLayoutSize) {
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    // With no stored TextW, the window opens at 640 by 340, and those numbers are stored as the
    // third and fourth fields, height then width.
    EXPECT_EQ(text->Width(), 640);
    EXPECT_EQ(text->Height(), 340);
    text->Close();
    StartedProgram::settle();
    const QStringList fields = storedBounds().split(',');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[2], "340");
    EXPECT_EQ(fields[3], "640");
}

TEST_F(TextWindow, CopyAndSelectAllAreEnabledAsTheFieldsTextAndSelectionAllow) {
    Wtext* text = chooseText();
    ASSERT_NE(text, nullptr);
    // Menu items are enabled only by this pass, so it must run before Enabled() is read.
    runEnablingPass(text);
    EXPECT_FALSE(EditCopy()->Enabled());  // an empty report
    EXPECT_FALSE(EditSelectAll()->Enabled());
    text->Close();
    StartedProgram::settle();

    chains.build({1, 8});
    text = chooseText();
    ASSERT_NE(text, nullptr);
    runEnablingPass(text);
    EXPECT_FALSE(EditCopy()->Enabled());  // nothing selected yet
    // Select All must cover every character of the report, and Copy then puts that same text on
    // the clipboard.
    EXPECT_TRUE(ChooseMenuItem(text, "EditSelectAll"));
    EXPECT_EQ(text->EF1->SelLength(), text->EF1->Text().size());
    EXPECT_TRUE(ChooseMenuItem(text, "EditCopy"));
    EXPECT_EQ(Clipboard().Text(), text->EF1->Text());
}

// A report of megabytes answers a key at once: Ctrl+End and a letter typed the moment the window
// appears move to the report's end and type there while most of the report is not laid out, as the
// field lays out only the lines it shows.
TEST_F(TextWindow, AKeyTypedAsALongReportAppearsIsTakenWhileMostOfItIsStillToLayOut) {
    // Thirty hexagrams alternate between 1 and 8, starting with 1; k = 29 is odd, so the last one
    // is 8 and the report ends with judg8.
    for (int k = 0; k < 30; ++k) chains.display->newhex(k % 2 ? 8 : 1, true);
    QString description;
    while (description.size() < 100'000) description += "perseverance furthers ";
    ASSERT_TRUE(M_globals::db->SQLExecute("UPDATE ENGLISH_DEFAULT SET DESCRIPTION = ?1", {description}));

    // No settle follows, so the keys below reach the field as soon as it is shown.
    ASSERT_TRUE(ChooseMenuItem(chains.display, "OptionsText"));
    Wtext* text = findWindow<Wtext>();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->isVisible());
    QPlainTextEdit* edit = text->EF1->plainTextEdit();
    ASSERT_NE(edit, nullptr);
    // Ctrl+End goes to the end of the document, after the final CR, so the typed x follows the
    // last line.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_TRUE(text->EF1->Text().endsWith("  judg8" + CR + "x"));
    EXPECT_TRUE(edit->viewport()->rect().contains(edit->cursorRect())) << "the end in view";
    int laidOut = 0;
    const QTextDocument* report = edit->document();
    for (QTextBlock block = report->begin(); block.isValid(); block = block.next())
        if (block.layout() && block.layout()->lineCount() > 0) ++laidOut;
    // More than 600 blocks, of which fewer than a tenth have any laid-out line; this shows the
    // field laid out only the lines it shows.
    EXPECT_GT(report->blockCount(), 600);
    EXPECT_LT(laidOut, report->blockCount() / 10);
}
