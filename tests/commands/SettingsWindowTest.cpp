// The drawing settings window: the preview, the working copy and "set" against "cancel", the
// colour picker, the fonts section and its write into ProgramPrefs, the chain pages rebuilt for a
// new short-name font.
#include "shell/ShellSupport.h"

#include "app/WHelp.h"
#include "core/M_globals.h"
#include "display/HexSettings.h"
#include "platform/DisclosureTriangle.h"
#include "platform/Rectangle.h"
#include "platform/Slider.h"
#include "platform/VectorShapes.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A window that shows short names, as the chain page does; counts its rebuilds.
class ShortNamePage : public Window, public ShortNameWindow {
public:
    // Counts each call of UPDATE, so a test can tell how many times a chain page was rebuilt after
    // a "set".
    int rebuilds = 0;
    // The only work this page does on an UPDATE is to count it: the tests read the count and
    // expect it to rise only after a "set" with a new short-name font.
    void UPDATE() override { ++rebuilds; }
};

// Each test gets its own StartedProgram with a fresh database, so any font written into
// ProgramPrefs by one test is gone in the next.
class SettingsWindow : public ::testing::Test {
protected:
    // The settings window as the user sees it: open and in front.
    HexSettings* open() {
        // Show is called on the single instance each time, so a window hidden by "set", "cancel"
        // or another window comes back with whatever the next activation does to its working copy.
        HexSettings* settings = HexSettings::instance();
        settings->Show();
        // Waits after Show so the test reads the window as it is shown, not before its start
        // values are in place.
        StartedProgram::settle();
        return settings;
    }
    // EXPECT rather than ASSERT: a statement that fails is reported, but the rest of the test
    // still runs.
    void execute(const QString& sql) { EXPECT_TRUE(createDatabase(program.databasePath(), sql)); }
    // Reads the column from the database file itself, so the value tells what was written, not
    // what M_globals holds in memory.
    QString prefsValue(const QString& column) {
        return readValue(program.databasePath(), "SELECT " + column + " FROM ProgramPrefs");
    }
    void setFontsSection(HexSettings* settings, bool open) {
        // A click toggles the section, so it is clicked only when its state differs from the one
        // wanted; an unconditional click would close a section that is already open.
        if (settings->DisclosureTriangle1->Value() != open) QTest::mouseClick(settings->DisclosureTriangle1, Qt::LeftButton);
    }
    // The pop-up's row of that font; fails when the font is not installed.
    void chooseFont(PopupMenu* popup, const QString& font) {
        // findText gives -1 for a font that is not in the list; the ASSERT then ends this helper,
        // and gtest marks the test as failed.
        const int row = popup->findText(font);
        ASSERT_GE(row, 0) << font.toStdString();
        // Setting the list index chooses the row the way a user's choice does, so the window's own
        // change handling runs.
        popup->setListIndex(row);
    }

    StartedProgram program;
};

// A horizontal line of the preview: its two x ends and its one y.
struct Line {
    double x, x2, y;
};
Line line(const CurveShape& shape) {
    // Checks that the shape really is level before returning its single y.
    EXPECT_EQ(shape.Y, shape.Y2);
    return {shape.X, shape.X2, shape.Y};
}

}  // namespace

// Each slider's caption stands level with it (horizontal) or centred over it (vertical); the two
// captions over the vertical sliders keep apart, and "Line..." stands under both, clear of them.
TEST_F(SettingsWindow, SliderCaptionsSitOnTheirSliders) {
    HexSettings* settings = open();
    // Measures the box of the text itself, not the label: a centred label's text starts half the
    // spare width in, e.g. a 100-pixel label with 60 pixels of text gives left + 20.
    auto textRect = [](StaticText* label) {
        const QFontMetrics metrics(label->font());
        const int width = metrics.horizontalAdvance(label->Text());
        const int left = label->alignment() & Qt::AlignHCenter ? label->Left() + (label->Width() - width) / 2 : label->Left();
        return QRect(left, label->Top(), width, metrics.height());
    };
    struct Level { QWidget* slider; int caption; };
    for (const Level& c : {Level{settings->SyangLength, 0}, Level{settings->Syingappercent, 1}}) {
        SCOPED_TRACE(c.caption);
        // The captions of the horizontal sliders must have their vertical centre within 2 pixels
        // of their slider's vertical centre.
        EXPECT_LE(std::abs(textRect(settings->StaticText1[c.caption]).center().y() - c.slider->geometry().center().y()), 2);
    }
    for (const Level& c : {Level{settings->SHexWidth, 2}, Level{settings->Shexspacing, 3}}) {
        SCOPED_TRACE(c.caption);
        // The captions of the vertical sliders must be centred within 1 pixel of their slider and
        // end no lower than its top.
        EXPECT_LE(std::abs(textRect(settings->StaticText1[c.caption]).center().x() - c.slider->geometry().center().x()), 1);
        EXPECT_LE(textRect(settings->StaticText1[c.caption]).bottom(), c.slider->geometry().top());
    }
    // Keeps more than 4 pixels between the two captions over the vertical sliders.
    EXPECT_LT(textRect(settings->StaticText1[2]).right() + 4, textRect(settings->StaticText1[3]).left());
    const QRect line = textRect(settings->StaticText1[4]);
    // Caption 4 starts below the lower bottom of the two vertical sliders, and its centre lies
    // between their two centres.
    EXPECT_GT(line.top(), std::max(settings->SHexWidth->geometry().bottom(), settings->Shexspacing->geometry().bottom()));
    EXPECT_GT(line.center().x(), settings->SHexWidth->geometry().center().x());
    EXPECT_LT(line.center().x(), settings->Shexspacing->geometry().center().x());
}

TEST_F(SettingsWindow, OpensWithTheSettingsInForceAndTheFontsSectionClosed) {
    M_globals::Used_yangLength = 120;
    M_globals::Used_YinGapPercent = 40;
    M_globals::Used_upperTricolor = RGB(200, 10, 10);
    HexSettings* settings = open();
    EXPECT_EQ(settings->Title(), "Hexagram Settings");
    EXPECT_EQ(settings->Width(), 537);
    EXPECT_EQ(settings->Height(), 240);
    EXPECT_FALSE(settings->DisclosureTriangle1->Value());
    EXPECT_EQ(settings->SyangLength->Value(), 120);
    EXPECT_EQ(settings->Syingappercent->Value(), 40);
    EXPECT_EQ(settings->SHexWidth->Value(), 5);
    EXPECT_EQ(settings->Shexspacing->Value(), 3);
    EXPECT_EQ(settings->Rupper->FillColor(), RGB(200, 10, 10));
    EXPECT_EQ(settings->Rbottom->FillColor(), RGB(30, 100, 100));
    // The gap follows the length and percent in force: 120 * 40 / 100 = 48.
    EXPECT_EQ(settings->my_gaplength, 48);

    QTest::mouseClick(settings->DisclosureTriangle1, Qt::LeftButton);
    // Opening the fonts section makes the window 400 high, and closing it makes it 240 again.
    EXPECT_EQ(settings->Height(), 400);
    QTest::mouseClick(settings->DisclosureTriangle1, Qt::LeftButton);
    EXPECT_EQ(settings->Height(), 240);
}

TEST_F(SettingsWindow, ThePreviewDrawsAYangLineOverAYinLineWithTheSliders) {
    // Worked through the first row: 50 * 20 / 100 gives a gap of 10 and halves of (50 - 10) / 2 =
    // 20. The yang line runs from 20 to 70 at y 30, and the yin line sits at 30 + 5 + 3 = 38, with
    // halves at 20..40 and 50..70.
    struct Case {
        int length, percent, width, spacing;
        Line yang, left, right;
        int gap, half;
    } cases[] = {
        {50, 20, 5, 3, {20, 70, 30}, {20, 40, 38}, {50, 70, 38}, 10, 20},       // the start values
        {230, 80, 10, 10, {20, 250, 30}, {20, 43, 50}, {227, 250, 50}, 184, 23},
        {30, 10, 1, 1, {20, 50, 30}, {20, 33, 32}, {36, 50, 32}, 3, 13},        // the right half a pixel longer
        {77, 33, 4, 2, {20, 97, 30}, {20, 46, 36}, {71, 97, 36}, 25, 26},
    };
    HexSettings* settings = open();
    // In the third row, 30 * 10 / 100 = 3 gives a half of 27 / 2 = 13, so the left half runs
    // 20..33 and the right half 36..50. The right half ends at the yang line's end and comes out
    // one pixel longer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        settings->SyangLength->setValue(c.length);
        settings->Syingappercent->setValue(c.percent);
        settings->SHexWidth->setValue(c.width);
        settings->Shexspacing->setValue(c.spacing);
        const Line yang = line(*settings->Yang), left = line(*settings->yin1), right = line(*settings->yin2);
        EXPECT_EQ(yang.x, c.yang.x); EXPECT_EQ(yang.x2, c.yang.x2); EXPECT_EQ(yang.y, c.yang.y);
        EXPECT_EQ(left.x, c.left.x); EXPECT_EQ(left.x2, c.left.x2); EXPECT_EQ(left.y, c.left.y);
        EXPECT_EQ(right.x, c.right.x); EXPECT_EQ(right.x2, c.right.x2); EXPECT_EQ(right.y, c.right.y);
        EXPECT_EQ(settings->my_gaplength, c.gap);
        EXPECT_EQ(settings->my_yinlength, c.half);
        // The width slider sets the thickness of all three preview lines.
        for (const auto& shape : {settings->Yang, settings->yin1, settings->yin2}) EXPECT_EQ(shape->BorderWidth, c.width);

        // What the window shows: the yang line in the upper colour, the yin halves in the lower
        // one, the background in the gap and past the end.
        const QImage shown = settings->content()->grab().toImage();
        // The point (10,10) is taken as background: it lies left of x 20, where every line starts.
        const QColor background = shown.pixelColor(10, 10);
        EXPECT_EQ(shown.pixelColor(c.yang.x + 1, c.yang.y), M_globals::Used_upperTricolor);
        EXPECT_EQ(shown.pixelColor(c.yang.x2 - 1, c.yang.y), M_globals::Used_upperTricolor);
        EXPECT_EQ(shown.pixelColor(c.yang.x2 + 1, c.yang.y), background);
        EXPECT_EQ(shown.pixelColor(c.left.x2 - 1, c.left.y), M_globals::Used_lowerTriColor);
        // The middle of the gap, e.g. (33 + 36) / 2 = 34 in the third row, must show no ink.
        EXPECT_EQ(shown.pixelColor((c.left.x2 + c.right.x) / 2, c.left.y), background);
        EXPECT_EQ(shown.pixelColor(c.right.x + 1, c.right.y), M_globals::Used_lowerTriColor);
    }
    // The slider's ends as the keyboard reaches them.
    QTest::keyClick(settings->SyangLength, Qt::Key_End);
    EXPECT_EQ(settings->my_yanglength, 230);
    QTest::keyClick(settings->SyangLength, Qt::Key_Home);
    EXPECT_EQ(settings->my_yanglength, 30);
}

TEST_F(SettingsWindow, SetPutsTheWorkingCopyIntoForceAndCancelChangesNothing) {
    // setStartValues at the top of each round puts back the values in force, so the "set" round
    // does not start from the "cancel" round's result.
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set ? "set" : "cancel");
        M_globals::setStartValues();
        // Two queued answers for the two pickers: the first goes to the top swatch and the second
        // to the bottom swatch.
        program.dialogs.colours = {RGB(250, 0, 0), RGB(0, 250, 0)};
        HexSettings* settings = open();
        settings->SyangLength->setValue(230);
        settings->Syingappercent->setValue(80);
        settings->SHexWidth->setValue(8);
        settings->Shexspacing->setValue(6);
        QTest::mouseClick(settings->Rupper, Qt::LeftButton);
        QTest::mouseClick(settings->Rbottom, Qt::LeftButton);
        // Nothing is in force before "set".
        EXPECT_EQ(M_globals::Used_yangLength, 50);
        EXPECT_EQ(M_globals::Used_upperTricolor, RGB(30, 30, 200));
        // PushButton1 is "set" and PushButton2 is "cancel".
        QTest::mouseClick(set ? settings->PushButton1 : settings->PushButton2, Qt::LeftButton);
        StartedProgram::settle();
        EXPECT_EQ(findWindow<HexSettings>(), nullptr);

        EXPECT_EQ(M_globals::Used_yangLength, set ? 230 : 50);
        EXPECT_EQ(M_globals::Used_YinGapPercent, set ? 80 : 20);
        EXPECT_EQ(M_globals::Used_HexWidth, set ? 8 : 5);
        EXPECT_EQ(M_globals::Used_HexSpacing, set ? 6 : 3);
        // The derived values come from the working copy: 230 * 80 / 100 = 184, and (230 - 184) / 2
        // = 23. The start values give 10 and 20.
        EXPECT_EQ(M_globals::Used_GapLength, set ? 184 : 10);
        EXPECT_EQ(M_globals::Used_YinLength, set ? 23 : 20);
        EXPECT_EQ(M_globals::Used_upperTricolor, set ? RGB(250, 0, 0) : RGB(30, 30, 200));
        EXPECT_EQ(M_globals::Used_lowerTriColor, set ? RGB(0, 250, 0) : RGB(30, 100, 100));
        // Neither button touches the background colour.
        EXPECT_EQ(M_globals::Used_BackgroundColor, RGB(255, 255, 255));
    }
}

TEST_F(SettingsWindow, TheColourPickerStartsFromTheSwatchAndItsCancelKeepsTheColour) {
    HexSettings* settings = open();
    // std::nullopt stands for a picker the user cancelled; the second answer goes to the bottom
    // swatch.
    program.dialogs.colours = {std::nullopt, RGB(1, 2, 3)};
    QTest::mouseClick(settings->Rupper, Qt::LeftButton);  // cancelled
    EXPECT_EQ(settings->Rupper->FillColor(), RGB(30, 30, 200));
    EXPECT_EQ(settings->my_upperTriColor, RGB(30, 30, 200));
    QTest::mouseClick(settings->Rbottom, Qt::LeftButton);
    // The fake dialogs record each picker's prompt and the colour it opened with, and each picker
    // opened with its swatch's current colour.
    EXPECT_EQ(program.dialogs.colourPrompts, QStringList({"Top Color", "Bottom Color"}));
    ASSERT_EQ(program.dialogs.colourInitials.size(), 2u);
    EXPECT_EQ(program.dialogs.colourInitials[0], RGB(30, 30, 200));
    EXPECT_EQ(program.dialogs.colourInitials[1], RGB(30, 100, 100));
    // The chosen colour stays once the picker is gone.
    StartedProgram::settle();
    EXPECT_EQ(settings->Rbottom->FillColor(), RGB(1, 2, 3));
    EXPECT_EQ(settings->yin1->BorderColor, RGB(1, 2, 3));
    // At the start values, (25, 38) lies on the left yin half (20..40 at y 38), so the redraw
    // shows the new bottom colour there.
    EXPECT_EQ(settings->content()->grab().toImage().pixelColor(25, 38), RGB(1, 2, 3));
}

TEST_F(SettingsWindow, AnotherActivationDiscardsWhatWasNotSetButKeepsTheFontChoices) {
    HexSettings* settings = open();
    program.dialogs.colours = {RGB(250, 0, 0)};
    QTest::mouseClick(settings->Rupper, Qt::LeftButton);
    settings->SyangLength->setValue(200);
    setFontsSection(settings, true);
    chooseFont(settings->FontMenuTitle, "DejaVu Serif");

    // The help viewer comes to the front through the window's own help command, then the user
    // comes back.
    ASSERT_TRUE(ChooseMenuItem(settings, "FileHelp"));
    WHelp* help = findWindow<WHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Title(), "Hex Display Settings Window Help");
    EXPECT_EQ(frontWindow(), help);
    // Showing the window again after another window came to the front starts a fresh working copy.
    settings->Show();
    StartedProgram::settle();

    // The colour and length that were never "set" go back to the values in force, with the preview
    // redrawn to them (X2 back to 20 + 50). The section's state and the chosen font stay.
    EXPECT_EQ(settings->Rupper->FillColor(), RGB(30, 30, 200));
    EXPECT_EQ(settings->Yang->BorderColor, RGB(30, 30, 200));
    EXPECT_EQ(settings->SyangLength->Value(), 50);
    EXPECT_EQ(settings->Yang->X2, 70);
    EXPECT_TRUE(settings->DisclosureTriangle1->Value());
    EXPECT_EQ(settings->FontMenuTitle->Text(), "DejaVu Serif");
}

TEST_F(SettingsWindow, TheFontsAreWrittenOnlyWhileTheirSectionIsOpen) {
    program.dialogs.colours = {};
    struct Case {
        const char* name;
        bool openAtSet;
    } cases[] = {{"section opened, changed, closed again", false}, {"section open", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LoadPrefs takes the fonts from the file again, so each round starts from the stored
        // fonts.
        M_globals::LoadPrefs();
        HexSettings* settings = open();
        setFontsSection(settings, true);
        chooseFont(settings->FontMenuTitle, "DejaVu Serif");
        chooseFont(settings->FontMenuShortName, "DejaVu Sans Mono");
        // Label 8 previews the title font as soon as it is chosen, before any "set".
        EXPECT_EQ(settings->StaticText1[8]->TextFont(), "DejaVu Serif");
        // In the first case the section is closed before "set", so the fonts chosen in it are
        // neither put in force nor written.
        setFontsSection(settings, c.openAtSet);
        QTest::mouseClick(settings->PushButton1, Qt::LeftButton);
        StartedProgram::settle();
        EXPECT_EQ(M_globals::font_title, c.openAtSet ? "DejaVu Serif" : "DejaVu Sans");
        EXPECT_EQ(M_globals::font_short, c.openAtSet ? "DejaVu Sans Mono" : "DejaVu Sans");
        EXPECT_EQ(prefsValue("font_title"), c.openAtSet ? "DejaVu Serif" : "DejaVu Sans");
        EXPECT_EQ(prefsValue("font_short"), c.openAtSet ? "DejaVu Sans Mono" : "DejaVu Sans");
        // Untouched pop-ups keep what the file holds; the text-field font is never written.
        EXPECT_EQ(prefsValue("font_above"), "DejaVu Sans");
        EXPECT_EQ(prefsValue("font_judgement"), "DejaVu Serif");
        EXPECT_EQ(prefsValue("font_sixnines"), "DejaVu Serif");
        EXPECT_EQ(prefsValue("font_text"), "DejaVu Sans");
    }
}

TEST_F(SettingsWindow, AFontWithoutAnInstalledMatchIsKeptAndACaseVariantChoosesTheInstalledRow) {
    // A value no pop-up would offer, so any write of the text-field font would show.
    execute("UPDATE ProgramPrefs SET font_text = 'untouched'");
    M_globals::font_title = "No Such Font";
    // Only the letter case differs from the installed "DejaVu Sans", and the pop-up selects that
    // installed row.
    M_globals::font_short = "dejavu sans";
    HexSettings* settings = open();
    EXPECT_EQ(settings->FontMenuTitle->ListIndex(), -1);
    EXPECT_EQ(settings->StaticText1[8]->TextFont(), "No Such Font");
    EXPECT_EQ(settings->FontMenuShortName->Text(), "DejaVu Sans");
    auto* page = new ShortNamePage;
    page->startUp();
    setFontsSection(settings, true);
    QTest::mouseClick(settings->PushButton1, Qt::LeftButton);
    StartedProgram::settle();
    EXPECT_EQ(M_globals::font_title, "No Such Font");
    // The title pop-up was never changed by the user, so the window's "No Such Font" is not
    // written into the file.
    EXPECT_EQ(prefsValue("font_title"), "DejaVu Sans");  // untouched: the file's font stays
    EXPECT_EQ(prefsValue("font_text"), "untouched");
    EXPECT_EQ(page->rebuilds, 0);  // a change of letter case is no change of the short-name font
    page->Close();
}

// A file brought from another machine names fonts not installed here: they are drawn with the
// system font, shown by their names, and stay stored through "set", whatever else the user changes.
TEST_F(SettingsWindow, StoredFontsNotInstalledStayStoredAndOnlyWhatTheUserChangedIsWritten) {
    // "%1" is part of this stored name, and the placeholder below shows it passed through
    // unchanged.
    execute("UPDATE ProgramPrefs SET font_title = 'Far Font', font_above = 'Other%1 Far', font_short = 'Gone Font'");
    M_globals::LoadPrefs();
    // Read before any "set", to prove later that those columns were not rewritten.
    const QString judgement = prefsValue("font_judgement"), sixnines = prefsValue("font_sixnines");
    struct Case {
        const char* name;
        const char* shortFont;  // chosen for the short names, or none
        const char* storedShort;
    } cases[] = {{"nothing touched", nullptr, "Gone Font"}, {"the short-name font chosen", "DejaVu Serif", "DejaVu Serif"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HexSettings* settings = open();
        setFontsSection(settings, true);
        EXPECT_EQ(settings->FontMenuTitle->ListIndex(), -1);
        EXPECT_EQ(settings->FontMenuTitle->placeholderText(), "Far Font (not installed)");
        EXPECT_EQ(settings->StaticText1[8]->TextFont(), "Far Font");
        EXPECT_EQ(settings->FontMenuAbove->placeholderText(), "Other%1 Far (not installed)");
        if (c.shortFont) chooseFont(settings->FontMenuShortName, c.shortFont);
        QTest::mouseClick(settings->PushButton1, Qt::LeftButton);
        StartedProgram::settle();
        EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join(" | ").toStdString();
        EXPECT_EQ(prefsValue("font_title"), "Far Font");
        EXPECT_EQ(prefsValue("font_above"), "Other%1 Far");
        EXPECT_EQ(prefsValue("font_short"), c.storedShort);
        EXPECT_EQ(prefsValue("font_judgement"), judgement);
        EXPECT_EQ(prefsValue("font_sixnines"), sixnines);
        // A font that is not installed is drawn with the system font, while its stored name is
        // kept.
        EXPECT_EQ(M_globals::font_title, M_globals::font_system);  // drawn with the system font
        // Checks that the writes left the database file whole.
        EXPECT_EQ(integrityCheck(program.databasePath()), "ok");
    }
}

TEST_F(SettingsWindow, ChainPagesAreRebuiltOnlyWhenTheShortNameFontChanged) {
    // Two pages, to show that each open short-name page is rebuilt, not only one.
    auto* first = new ShortNamePage;
    auto* second = new ShortNamePage;
    first->startUp();
    second->startUp();
    struct Case {
        const char* popup;
        const char* font;
        int rebuildsSoFar;
    } cases[] = {
        {"FontMenuTitle", "DejaVu Serif", 0},
        {"FontMenuAbove", "DejaVu Sans Mono", 0},
        {"FontMenuShortName", "DejaVu Serif", 1},
        {"FontMenuShortName", "DejaVu Serif", 1},  // the same font again: no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + c.font);
        HexSettings* settings = open();
        setFontsSection(settings, true);
        // The pop-up is found by its object name, the name each case gives.
        chooseFont(settings->findChild<PopupMenu*>(c.popup), c.font);
        QTest::mouseClick(settings->PushButton1, Qt::LeftButton);
        StartedProgram::settle();
        EXPECT_EQ(first->rebuilds, c.rebuildsSoFar);
        EXPECT_EQ(second->rebuilds, c.rebuildsSoFar);
    }
    // A colour change rebuilds no chain page.
    program.dialogs.colours = {RGB(9, 9, 9)};
    HexSettings* settings = open();
    QTest::mouseClick(settings->Rupper, Qt::LeftButton);
    // No settle after this "set": the count is read at once.
    QTest::mouseClick(settings->PushButton1, Qt::LeftButton);
    EXPECT_EQ(first->rebuilds, 1);
    first->Close();
    second->Close();
}

// What was not done, then the engine's or a trigger's words.
TEST_F(SettingsWindow, AFailingWriteShowsTheEnginesMessageAndWritesNothing) {
    struct Case {
        const char* name;
        const char* sql;
        const char* font;  // another font than the one in force: a font left as it was is not written
        const char* message;
    } cases[] = {
        {"update refused", "CREATE TRIGGER no_update BEFORE UPDATE ON ProgramPrefs "
                           "BEGIN SELECT RAISE(ABORT, 'prefs are locked'); END;", "DejaVu Serif",
         "The fonts were not saved: prefs are locked"},
        {"no table", "ALTER TABLE ProgramPrefs RENAME TO Other;", "DejaVu Sans Mono",
         "The fonts were not saved: no such table: ProgramPrefs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case renames the table that the first case's trigger is on; SQLite moves the
        // trigger with the table.
        execute(c.sql);
        program.dialogs.messages.clear();
        HexSettings* settings = open();
        setFontsSection(settings, true);
        chooseFont(settings->FontMenuTitle, c.font);
        QTest::mouseClick(settings->PushButton1, Qt::LeftButton);
        StartedProgram::settle();
        EXPECT_EQ(program.dialogs.messages, QStringList({c.message}));
        // The window closes on "set" even when the write fails.
        EXPECT_EQ(findWindow<HexSettings>(), nullptr);
    }
    // Puts the table back and drops the trigger; the title still being DejaVu Sans shows that
    // neither failed write changed it.
    execute("ALTER TABLE Other RENAME TO ProgramPrefs; DROP TRIGGER no_update;");
    EXPECT_EQ(prefsValue("font_title"), "DejaVu Sans");
}

TEST_F(SettingsWindow, CommandWClosesWithoutApplyingAndWAloneDoesNot) {
    // Qt's ControlModifier is the Command key on macOS; with Shift added, the window must close
    // the same way.
    for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        HexSettings* settings = open();
        settings->SyangLength->setValue(100);
        // W alone is typed into the window and leaves it open.
        QTest::keyClick(settings, Qt::Key_W);
        EXPECT_EQ(findWindow<HexSettings>(), settings);
        QTest::keyClick(settings, Qt::Key_W, modifiers);
        StartedProgram::settle();
        EXPECT_EQ(findWindow<HexSettings>(), nullptr);
        // Closing the window with the key applies nothing: the length of 100 set on the slider
        // never comes into force.
        EXPECT_EQ(M_globals::Used_yangLength, 50);
    }
}
