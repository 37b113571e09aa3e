// Selecting a hexagram or a transition with the mouse, the frame that shows it, and Talk mode.
#include "DisplaySupport.h"

#include "app/MenuBar1.h"
#include "core/M_globals.h"
#include "platform/Menus.h"
#include "platform/QtSpeechEngine.h"
#include "platform/ShowFailure.h"
#include "platform/VectorShapes.h"

#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextToSpeech>

namespace {
const QString Tab(QChar(9));
}

using Selection = DisplayTest;

TEST_F(Selection, AClickSelectsWhatItHitsAndFramesIt) {
    build({63, 0, 21});
    struct Case {
        int x;
        int number;  // 0: nothing hit, the selection is cleared
        bool transition;
        double frameX, frameWidth;
    } cases[] = {
        {100, 1, false, 127, 247}, {300, 1, true, 335, 185},  {500, 2, false, 557, 247},
        {1000, 3, false, 987, 247}, {1200, 0, false, 0, 0},    // no transition after the last
        {250, 0, false, 0, 0},      {430, 0, false, 0, 0},      {680, 0, false, 0, 0},
        {750, 2, true, 765, 185},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        clickAt(c.x == 100 ? 500 : 100);  // something else selected before each click
        clickAt(c.x);
        if (!c.number) {
            EXPECT_FALSE(display->isrecordtoedit);
            EXPECT_EQ(display->recordtoedit, -1);
            EXPECT_EQ(display->selbuffer->Count(), 0);
            continue;
        }
        EXPECT_TRUE(display->isrecordtoedit);
        EXPECT_EQ(display->recordtoedit, c.number);
        EXPECT_EQ(display->recordtoeditis6and9, c.transition);
        ASSERT_EQ(display->selbuffer->Count(), 1);
        EXPECT_EQ(display->selbuffer->Item(0), display->RectSel);
        EXPECT_EQ(display->RectSel->X, c.frameX);
        EXPECT_EQ(display->RectSel->Width, c.frameWidth);
        EXPECT_EQ(display->RectSel->Y, 250);
        EXPECT_EQ(display->RectSel->Height, 500);
    }
}

TEST_F(Selection, TheFrameIsABlackBorderOverTheWholeHeight) {
    build({63, 0, 21});
    clickAt(500);  // hexagram 2: x 433.5 .. 680.5
    const QImage frame = overlay();
    struct Point {
        int x, y;
        bool black;
    } points[] = {
        {433, 250, true}, {434, 250, true}, {680, 250, true}, {681, 250, true},  // the two sides, 2 wide
        {436, 250, false}, {557, 250, false}, {679, 250, false},                // not filled
        {432, 250, false}, {682, 250, false},
        {557, 0, true}, {557, 499, true},  // top and bottom edges at the picture's edges
    };
    for (const Point& p : points) {
        const QColor colour = frame.pixelColor(p.x, p.y);
        EXPECT_EQ(colour == QColor(0, 0, 0) && colour.alpha() == 255, p.black) << p.x << "," << p.y;
    }
    EXPECT_FALSE(hasInk(drawing(), 433, 250, 2, 1)) << "the frame lies in the overlay, not the drawing";

    // The canvas paints the frame over the drawing, at the scroll offset.
    display->scrollbarH->setValue(430);
    const QImage shown = display->Canvas1->grab().toImage();
    EXPECT_EQ(shown.pixelColor(4, 250), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(100, 39), QColor(30, 30, 200));  // figure 2 (code 0), left half of line 6
}

TEST_F(Selection, TheFrameLeavesTheTransitionTextClear) {
    build({63, 0, 21});
    // The first transition's text: its inked columns in the gap, and a row through its lines.
    const QImage text = drawing();
    int left = -1, right = -1, row = -1;
    for (int x = 250; x < 430; ++x)
        if (const int first = firstInkRow(text, x, 0, 1, text.height()); first >= 0) {
            if (left < 0) left = x, row = first + 4;
            right = x;
        }
    ASSERT_GE(left, 250);
    EXPECT_GE(left, 256) << "the text starts a few pixels into its gap";
    struct Case {
        const char* what;
        int click;
    } cases[] = {{"hexagram 1", 100}, {"transition 1", 300}, {"hexagram 2", 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clickAt(1200);  // nothing selected
        clickAt(c.click);
        ASSERT_EQ(display->selbuffer->Count(), 1);
        const QImage frame = overlay();
        int framed = 0;
        for (int x = 200; x < 480; ++x) {
            if (qAlpha(frame.pixel(x, row)) == 0) continue;
            ++framed;
            EXPECT_TRUE(x <= left - 3 || x >= right + 3) << "the frame at x " << x << " touches the text in " << left
                                                         << ".." << right;
        }
        EXPECT_GT(framed, 0) << "a side of the frame crosses the row";
    }
}

TEST_F(Selection, ClicksAsAUserMakesThem) {
    build({63, 0, 21});
    const QPoint inColumn1(100, 300);  // far below the texts
    QTest::mouseClick(display->Canvas1, Qt::LeftButton, {}, inColumn1);
    EXPECT_EQ(display->recordtoedit, 1);
    EXPECT_TRUE(display->isrecordtoedit);
    QTest::mouseClick(display->Canvas1, Qt::LeftButton, {}, inColumn1);  // the selected item again
    EXPECT_EQ(display->recordtoedit, -1);
    EXPECT_FALSE(display->isrecordtoedit);
    // Scrolled by one column, x 100 of the canvas is hexagram 2.
    display->scrollbarH->setValue(430);
    QTest::mouseClick(display->Canvas1, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(display->recordtoedit, 2);
    QTest::mouseClick(display->Canvas1, Qt::LeftButton, {}, QPoint(300, 50));  // the gap after it
    EXPECT_EQ(display->recordtoedit, 2);
    EXPECT_TRUE(display->recordtoeditis6and9);
    EXPECT_EQ(display->RectSel->X, 765);

    // A new hexagram takes the frame away but not the selection.
    display->newhex(42, true);
    EXPECT_EQ(display->selbuffer->Count(), 0);
    EXPECT_EQ(display->recordtoedit, 2);
    EXPECT_TRUE(display->recordtoeditis6and9);
    EXPECT_TRUE(display->isrecordtoedit);
}

TEST_F(Selection, AClickInAnEmptyWindowClearsTheSelection) {
    clickAt(100);
    EXPECT_EQ(display->recordtoedit, -1);
    EXPECT_FALSE(display->isrecordtoedit);
    EXPECT_TRUE(speech.pieces.empty());
    EXPECT_EQ(speech.stops, 0);
}

using Talk = DisplayTest;

namespace {
void talkKeys(displayWindow* display) { QTest::keyClick(display, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier); }
}  // namespace

TEST_F(Talk, EverySpokenText) {
    // 63 -> 45 changes lines 2 and 5; 45 -> 21 lines 4, 5 and 6.
    build({63, 45, 21});
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList spoken;  // the pieces handed, each in place of what was spoken
        bool stops = false;  // silence only: the engine is told to stop
    };
    const QStringList chain = {"name63.desc63.judg63.  Next hexagram.", "name45.desc45.judg45.  Next hexagram.",
                               "name21.desc21.judg21"};
    const Step steps[] = {
        {"Talk on by its keys, nothing selected: the whole chain", [&] { talkKeys(display); }, chain},
        {"a hexagram clicked", [&] { clickAt(500); }, {"name45.  desc45judg45"}},
        {"a transition clicked",
         [&] { clickAt(300); },
         {"From name63 to name45.  Above: from tri7 to tri5.  Below: from tri7 to tri5. The transition is, " + Tab +
          "line63.2" + Tab + "line63.5" + Tab}},
        {"the selected transition again: the whole chain", [&] { clickAt(300); }, chain},
        {"beside the chain: silence", [&] { clickAt(1200); }, {}, true},
        {"Talk off", [&] { ChooseMenuItem(display, "OptionsTalk"); }, {"Bye"}},
        {"clicks say nothing while Talk is off", [&] { clickAt(100); clickAt(1200); }, {}},
        {"Talk on with the last hexagram selected", [&] { clickAt(1000); ChooseMenuItem(display, "OptionsTalk"); },
         {"name21.  desc21judg21"}},
        {"a selection left past the end counts as none",
         [&] { display->recordtoedit = 4; display->doSpeech(); }, chain},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        speech.pieces.clear();
        speech.stops = 0;
        step.act();
        // The first piece is handed at once, each next one when the engine is done with the last.
        EXPECT_EQ(speech.pieces, step.spoken.mid(0, 1));
        speech.finishAll();
        EXPECT_EQ(speech.pieces, step.spoken);
        EXPECT_EQ(speech.stops > 0, step.stops);
    }
    // The Talk item carries a check mark while Talk is on.
    runEnablingPass(display);
    EXPECT_TRUE(OptionsTalk()->Checked());
    EXPECT_TRUE(OptionsTalk()->Enabled());
    talkKeys(display);
    runEnablingPass(display);
    EXPECT_FALSE(OptionsTalk()->Checked());
    EXPECT_FALSE(M_globals::isspeaking);
}

TEST_F(Talk, OneHexagramAndAnEmptyChain) {
    display->_OptionsTalk_Action();
    EXPECT_EQ(speech.pieces, QStringList());  // nothing to speak: only silence
    EXPECT_EQ(speech.stops, 1);
    display->_OptionsTalk_Action();
    EXPECT_EQ(speech.pieces, QStringList{"Bye"});
    build({42});
    speech.pieces.clear();
    display->_OptionsTalk_Action();
    speech.finishAll();
    EXPECT_EQ(speech.pieces, QStringList{"name42.desc42.judg42"});
    EXPECT_EQ(display->gettransition(0), "");
    display->_OptionsTalk_Action();
}

namespace {
// Descriptions of many sentences and paragraphs, with a word longer than a piece and a long run of
// blanks.
QString longDescriptionsSql() {
    QString text;
    for (int i = 0; i < 60; ++i) text += QString(" The superior man waits %1 days%2").arg(i).arg(i % 7 == 6 ? "." + CR : ". ");
    text += QString(700, QChar('m')) + QString(700, QChar(' ')) + "and so on";
    return "UPDATE ENGLISH_DEFAULT SET DESCRIPTION = DESCRIPTION || '" + text + "';\n";
}
}  // namespace

class LongTalk : public DisplayTest {
protected:
    LongTalk() : DisplayTest(longDescriptionsSql()) {}

    // A chain of 63, 45 and 21 (after what is shown) and Talk switched on: the first piece is spoken.
    void talkOfAChain() {
        display = displayWindow::instance();
        StartedProgram::closeInputWindow();
        if (display->virevcount < 3) build({63, 45, 21});
        M_globals::isspeaking = false;
        ChooseMenuItem(display, "OptionsTalk");
        ASSERT_TRUE(M_globals::isspeaking);
    }
};

TEST_F(LongTalk, TheTextGoesInBoundedPiecesThatCoverItInOrder) {
    build({63, 45, 21});
    talkKeys(display);
    ASSERT_TRUE(M_globals::isspeaking);
    ASSERT_EQ(speech.pieces.size(), 1) << "the first piece is handed at once";
    EXPECT_TRUE(speech.pieces[0].startsWith("name63.desc63 The superior man waits 0 days."));
    EXPECT_TRUE(systemSpeech().hasWaiting());
    speech.finishAll();
    QString whole;
    const auto source = ChainLogic::spokenChain(display->virev, display->virevcount);
    for (QString text = source(); !text.isNull(); text = source()) whole += text;
    EXPECT_GT(speech.pieces.size(), 3 * 9);
    // Only the blanks that make up whole pieces are left out.
    EXPECT_EQ(speech.pieces.join("").simplified(), whole.simplified());
    for (const QString& piece : speech.pieces) EXPECT_LE(piece.size(), MaxSpeechPiece) << piece.toStdString();
    EXPECT_FALSE(systemSpeech().hasWaiting());
}

TEST_F(LongTalk, TalkOffClearWindowANewChainAndQuitSilenceItAndLeaveNothingWaiting) {
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList spokenAfter;
    } cases[] = {
        {"Talk off", [&] { ChooseMenuItem(display, "OptionsTalk"); }, {"Bye"}},
        {"a new chain loaded", [&] { display->DoLoadHexChain(M_globals::storedChainForm(0, 500, "42,0")); }, {}},
        {"Clear Window", [&] { ChooseMenuItem(display, "OptionsClearWindow"); }, {}},
        {"Quit", [&] { program.quit(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        talkOfAChain();
        speech.finishPiece();  // the chain's second piece is spoken
        ASSERT_TRUE(systemSpeech().hasWaiting()) << speech.pieces.join("|").toStdString();
        speech.pieces.clear();
        speech.stops = 0;
        c.act();
        EXPECT_FALSE(systemSpeech().hasWaiting());
        speech.finishAll();
        EXPECT_EQ(speech.pieces, c.spokenAfter);
        // The piece being spoken is stopped, or replaced at once.
        EXPECT_EQ(speech.stops, c.spokenAfter.isEmpty() ? 1 : 0);
    }
}

TEST_F(Talk, AnEngineThatCanNotSpeakIsSaidOnceAndTalkStaysOn) {
    build({63, 45, 21});
    talkKeys(display);
    ASSERT_EQ(speech.pieces.size(), 1);
    speech.fail("Audio Open error: No I/O device available.");
    EXPECT_EQ(program.dialogs.messages,
              QStringList{"Nothing can be heard: the speech engine can not speak (Audio Open error: No I/O device available)."});
    EXPECT_FALSE(systemSpeech().hasWaiting()) << "the rest of the chain is dropped";
    // Asked again, it fails again, silently.
    clickAt(500);
    EXPECT_EQ(speech.pieces.last(), "name45.  desc45judg45");
    speech.fail("Audio Open error: No I/O device available.");
    EXPECT_EQ(program.dialogs.messages.size(), 1);
    // Talk stays the user's choice: a device plugged in later is heard.
    runEnablingPass(display);
    EXPECT_TRUE(OptionsTalk()->Checked());
}

TEST(SpeechPieces, EachTextIsCutAtSentencesThenWordsAndNoPieceIsLong) {
    const QString sentences = QString("The superior man waits. ").repeated(40);
    const QString words = QString("thunder ").repeated(100);
    const QString word(1000, QChar('m'));
    // A letter of two UTF-16 units, placed so that a cut after 300 units falls inside one.
    const QString pairs = "x" + QString::fromUcs4(U"\U0001D400").repeated(400);
    struct Case {
        const char* what;
        QString text;
        QString endsWith;         // what each piece but the last ends with
        QString spoken = QString();  // the pieces joined, blanks simplified; null: the text, blanks simplified
    } cases[] = {
        {"sentences", sentences, ". "},
        {"paragraphs of one sentence", QString("thunder wind water fire" + CR).repeated(40), CR},
        {"words with no sentence end", words, " "},
        {"one word longer than a piece", word, "m"},
        {"letters of two units", pairs, ""},
        {"a run of blanks between two words", "Start." + QString(2000, ' ') + "End.", "", "Start. End."},
        {"nothing to say", QString("... --- !!! ").repeated(100), "", ""},
        {"a short text", "Bye", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSpeech speech;
        Speak(c.text, true, {});
        speech.finishAll();
        EXPECT_EQ(speech.pieces.join("").simplified(), c.spoken.isNull() ? c.text.simplified() : c.spoken);
        for (int i = 0; i < speech.pieces.size(); ++i) {
            const QString& piece = speech.pieces[i];
            EXPECT_LE(piece.size(), MaxSpeechPiece);
            EXPECT_FALSE(piece.back().isHighSurrogate()) << i;
            if (i + 1 < speech.pieces.size()) {
                EXPECT_TRUE(piece.endsWith(c.endsWith)) << i;
            }
        }
    }
    // A piece holds as many whole sentences as fit.
    RecordingSpeech speech;
    Speak(sentences, true, {});
    EXPECT_EQ(speech.pieces, QStringList{sentences.left(12 * 24)});
}

TEST(SpeechPieces, EndAtUnicodesBoundariesNeverInsideACharacterAsTheUserSeesIt) {
    const QString family = QString::fromUtf8("👨‍👩‍👧");  // one character of 8 UTF-16 units
    struct Case {
        const char* what;
        QString text;
        QString endsWith;  // what each piece but the last ends with; empty: a character's end
    } cases[] = {
        {"letters with a mark, no blank", "x" + QString::fromUtf8("e\u0301").repeated(400), ""},
        {"letters with two marks", QString::fromUtf8("a\u0308\u0323").repeated(300), ""},
        {"emoji joined into one", ("a" + family).repeated(100) + "a", ""},
        {"Chinese sentences", QString::fromUtf8("天行健君子以自强不息。").repeated(60), QString::fromUtf8("。")},
        {"Japanese with no sentence end", QString::fromUtf8("かきくけこ").repeated(150), ""},
        {"Thai, which has no blanks", QString::fromUtf8("สวัสดีครับ").repeated(100), ""},
        {"Devanagari clusters", QString::fromUtf8("क्षत्रिय").repeated(100), ""},
        {"Hebrew with points", QString::fromUtf8("שָׁלוֹם עוֹלָם ").repeated(60), " "},
        {"Arabic with vowel marks", QString::fromUtf8("بِسْمِ اللَّهِ ").repeated(60), " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingSpeech speech;
        Speak(c.text, true, {});
        speech.finishAll();
        ASSERT_GT(speech.pieces.size(), 1);
        EXPECT_EQ(speech.pieces.join(""), c.text);
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, c.text);
        qsizetype at = 0;
        for (int i = 0; i < speech.pieces.size(); ++i) {
            const QString& piece = speech.pieces[i];
            EXPECT_LE(piece.size(), MaxSpeechPiece);
            at += piece.size();
            characters.setPosition(at);
            EXPECT_TRUE(characters.isAtBoundary()) << "piece " << i << " ends inside a character";
            const char32_t first = piece.toUcs4().value(0);
            EXPECT_FALSE(QChar::isMark(first) || first == 0x200D) << "piece " << i << " begins with a mark";
            if (i + 1 < speech.pieces.size() && !c.endsWith.isEmpty()) {
                EXPECT_TRUE(piece.endsWith(c.endsWith)) << i;
            }
        }
    }
}

namespace {
// An engine that notes what it is asked, and speaks until the test says it is done.
class NotingEngine : public SpeechEngine {
public:
    void say(const QString& text) override {
        asked << "say " + text;
        speaking = true;
    }
    void stop() override {
        asked << "stop";
        speaking = false;
    }
    bool isSpeaking() const override { return speaking; }
    QStringList asked;
    bool speaking = false;
};
}  // namespace

TEST(SystemSpeech, InterruptionsReplaceAndOtherTextsWaitTheirTurn) {
    NotingEngine engine;
    EngineSpeech speech(engine);
    auto ready = [&] {
        engine.speaking = false;
        speech.engineReady();
    };
    speech.speak("  ", true, {});
    EXPECT_EQ(engine.asked, QStringList{"stop"}) << "silence only stops";
    speech.speak("The Creative. Six unbroken lines.", true, {});
    speech.speak("Next", false, {});
    speech.speak("After", false, {});
    EXPECT_EQ(engine.asked, (QStringList{"stop", "say The Creative. Six unbroken lines."})) << "the others wait";
    ready();
    EXPECT_EQ(engine.asked.last(), "say Next");
    ready();
    EXPECT_EQ(engine.asked.last(), "say After");
    ready();
    EXPECT_EQ(engine.asked.size(), 4) << "nothing more waits";

    // An interruption drops what waits.
    engine.asked.clear();
    speech.speak("One", false, {});
    speech.speak("Two", false, {});
    speech.speak("Bye", true, {});
    ready();
    EXPECT_EQ(engine.asked, (QStringList{"say One", "say Bye"}));
    // With the engine idle, a text that need not interrupt is said at once.
    speech.speak("Three", false, {});
    EXPECT_EQ(engine.asked.last(), "say Three");
}

namespace {
bool qtEngineDone() {
    return eventsUntil([] { return !systemSpeech().currentEngine().isSpeaking(); });
}
}  // namespace

TEST(SystemSpeech, QtsEngineSpeaksOrSaysOnceThatItCanNot) {
    StartedProgram program;
    auto& engine = dynamic_cast<QtSpeechEngine&>(systemSpeech().currentEngine());
    // Without an audio device Qt's engine fails; with one it speaks to the end.
    Speak("The Creative. Six unbroken lines.", true, showFailure);
    ASSERT_TRUE(qtEngineDone());
    ASSERT_NE(engine.textToSpeech(), nullptr);
    if (program.dialogs.messages.isEmpty()) {
        // Interrupted while it speaks, it speaks the new text: a text handed to it then fails.
        QTextToSpeech::State state = QTextToSpeech::Ready;
        QObject context;
        QObject::connect(engine.textToSpeech(), &QTextToSpeech::stateChanged, &context,
                         [&](QTextToSpeech::State reported) { state = reported; });
        Speak("Heaven above, heaven below. The superior man makes himself strong and untiring.", true, showFailure);
        ASSERT_TRUE(eventsUntil([&] { return state == QTextToSpeech::Speaking; }));
        Speak("Bye", true, showFailure);
        ASSERT_TRUE(qtEngineDone());
        EXPECT_EQ(program.dialogs.messages, QStringList());
        EXPECT_TRUE(eventsUntil([&] { return state == QTextToSpeech::Ready; }));
        return;
    }
    ASSERT_EQ(program.dialogs.messages.size(), 1);
    EXPECT_TRUE(program.dialogs.messages[0].startsWith("Nothing can be heard: the speech engine can not speak ("))
        << program.dialogs.messages[0].toStdString();
    EXPECT_FALSE(systemSpeech().hasWaiting());
    // Asked again, it fails again and says nothing more.
    Speak("Bye", true, showFailure);
    ASSERT_TRUE(qtEngineDone());
    EXPECT_EQ(program.dialogs.messages.size(), 1);
}
