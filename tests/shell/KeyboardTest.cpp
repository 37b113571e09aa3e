// The keyboard in every window: each shortcut its menus show reaches its command whichever control
// holds the focus, unless the control has a use of its own for the key; Tab visits the controls in
// the order they stand on screen.
#include "ShellSupport.h"

#include "display/displayWindow.h"
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Menus.h"
#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <set>

namespace {

// In the started program, its display window showing a chain of two, the window brought to the
// front with the keyboard; nullptr when it did not come.
Window* openInFront(const ProgramWindow& which) {
    displayWindow* display = displayWindow::instance();
    display->newhex(63, true);
    display->newhex(62, true);
    if (std::string(which.name) != "input") StartedProgram::closeInputWindow();
    Window* window = which.open(display);
    StartedProgram::settle();
    if (!window) return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return nullptr;
    return window;
}

// The controls of the window that take the keyboard by Tab, as Qt's focus chain has them.
std::vector<QWidget*> focusableControls(Window* window) {
    std::vector<QWidget*> controls;
    for (QWidget* widget : window->content()->findChildren<QWidget*>())
        if (widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
            !widget->focusProxy())
            controls.push_back(widget);
    return controls;
}

QString describe(const QWidget* widget) {
    return QString("%1 (%2)").arg(widget->objectName(), widget->metaObject()->className());
}

// The items whose shortcut the window's menus show working now: enabled, reachable, holding their
// keys; Quit apart, as it ends the program.
std::vector<MenuItem*> workingShortcuts(Window* window) {
    runEnablingPass(window);
    std::vector<MenuItem*> items;
    for (MenuItem* item : Application::instance()->menuBar()->descendants())
        if (!item->KeyboardShortcut().isEmpty() && item->Enabled() && item->isReachable() &&
            item->shortcutActive() && item->kind() != MenuItem::Kind::Quit)
            items.push_back(item);
    return items;
}

// Leaves a text control in a state where it has no use of its own for the keys: nothing selected
// for Copy or Cut, everything for Select All. (The clipboard is empty, and no field was typed in.)
template <class Lines>
void leaveNoUseFor(Lines* text, bool selectAll) {
    if (selectAll) {
        text->selectAll();
    } else {
        QTextCursor cursor = text->textCursor();
        cursor.clearSelection();
        text->setTextCursor(cursor);
    }
}
void leaveNoUseFor(QWidget* control, QKeyCombination keys) {
    const bool selectAll = QKeySequence(keys) == QKeySequence(QKeySequence::SelectAll);
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        if (selectAll) line->selectAll();
        else line->deselect();
    }
    if (auto* text = qobject_cast<QTextEdit*>(control)) leaveNoUseFor(text, selectAll);
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) leaveNoUseFor(text, selectAll);
}

}  // namespace

TEST(Shortcuts, EveryShortcutAWindowsMenusShowRunsItsCommandFromEveryControl) {
    for (const ProgramWindow& which : everyProgramWindow()) {
        SCOPED_TRACE(which.name);
        StartedProgram program;
        Window* window = openInFront(which);
        ASSERT_NE(window, nullptr);
        QStringList ran;
        const std::vector<MenuItem*> items = workingShortcuts(window);
        // The commands are the window's for the sweep: they record the key and do nothing else.
        for (MenuItem* item : items)
            window->AddMenuHandler(item->Name(), [&ran, name = item->Name()](int) {
                ran << name;
                return true;
            });
        QApplication::clipboard()->clear();
        std::vector<QWidget*> controls = focusableControls(window);
        controls.push_back(nullptr);  // no control: the window itself
        for (QWidget* control : controls) {
            if (control) control->setFocus(Qt::TabFocusReason);
            else if (QWidget* focus = window->focusWidget()) focus->clearFocus();
            QWidget* target = control ? control : static_cast<QWidget*>(window);
            for (MenuItem* item : items) {
                const QKeyCombination keys =
                    QKeySequence(qtShortcut(item->KeyboardShortcut()), QKeySequence::PortableText)[0];
                ran.clear();
                if (control) leaveNoUseFor(control, keys);
                QTest::keyClick(target, keys.key(), keys.keyboardModifiers());
                EXPECT_EQ(ran, QStringList{item->Name()})
                    << item->KeyboardShortcut().toStdString() << " in "
                    << (control ? describe(control) : QString("the window")).toStdString();
            }
        }
        // Quit last, from a text field where the window has one.
        const auto field = std::find_if(controls.begin(), controls.end(), [](QWidget* control) {
            return qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control) ||
                   qobject_cast<QPlainTextEdit*>(control);
        });
        QWidget* target = field != controls.end() ? *field : static_cast<QWidget*>(window);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
        StartedProgram::settle();
        EXPECT_TRUE(program.app().hasShutDown()) << "Cmd+Q in " << describe(target).toStdString();
    }
}

namespace {

// A window with one text field whose Edit menu commands record their names.
class FieldWindow : public Window {
public:
    EditField* field = nullptr;
    QStringList ran;
    explicit FieldWindow(bool multiLine) { field = new EditField(this, "field", 10, 10, 200, multiLine ? 60 : 22, multiLine); }
    void AddMenuHandlers() override {
        for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditSelectAll"})
            AddMenuHandler(name, [this, name] {
                ran << name;
                return true;
            });
    }
};

}  // namespace

TEST(Shortcuts, AFieldTakesAnEditingKeyOnlyWhileItHasAUseForIt) {
    StartedProgram program;
    StartedProgram::closeInputWindow();
    struct Case {
        const char* what;
        bool readOnly;
        const char* typed;  // typed into the field, after its text "hello"
        int selStart, selLength;
        const char* clipboard;
        QKeySequence::StandardKey key;
        const char* ran;  // the command the key ran; empty: the field took it
        const char* text, *clipboardAfter;
    } cases[] = {
        {"copy a selection", false, "", 1, 3, "", QKeySequence::Copy, "", "hello", "ell"},
        {"copy nothing", false, "", 2, 0, "", QKeySequence::Copy, "EditCopy", "hello", ""},
        {"copy read-only", true, "", 1, 2, "", QKeySequence::Copy, "", "hello", "el"},
        {"cut a selection", false, "", 0, 2, "", QKeySequence::Cut, "", "llo", "he"},
        {"cut nothing", false, "", 0, 0, "", QKeySequence::Cut, "EditCut", "hello", ""},
        {"cut read-only", true, "", 0, 2, "", QKeySequence::Cut, "EditCut", "hello", ""},
        {"paste", false, "", 5, 0, "!", QKeySequence::Paste, "", "hello!", "!"},
        {"paste an empty clipboard", false, "", 5, 0, "", QKeySequence::Paste, "EditPaste", "hello", ""},
        {"paste read-only", true, "", 5, 0, "!", QKeySequence::Paste, "EditPaste", "hello", "!"},
        {"undo typing", false, "ab", -1, 0, "", QKeySequence::Undo, "", "hello", ""},
        {"undo nothing", false, "", 0, 0, "", QKeySequence::Undo, "EditUndo", "hello", ""},
        {"select part", false, "", 1, 1, "", QKeySequence::SelectAll, "", "hello", ""},
        {"select all again", false, "", 0, 5, "", QKeySequence::SelectAll, "EditSelectAll", "hello", ""},
    };
    for (bool multiLine : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (multiLine ? ", several lines" : ", one line"));
            auto* window = new FieldWindow(multiLine);
            window->startUp();
            StartedProgram::settle();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            EditField* field = window->field;
            field->setText("hello");
            field->setReadOnly(c.readOnly);
            QWidget* editor = field->focusProxy();
            editor->setFocus(Qt::TabFocusReason);
            field->setSelStart(5);
            QTest::keyClicks(editor, c.typed);
            if (c.selStart >= 0) {
                field->setSelStart(c.selStart);
                field->setSelLength(c.selLength);
            }
            QApplication::clipboard()->setText(c.clipboard);
            const QKeyCombination keys = QKeySequence(c.key)[0];
            QTest::keyClick(editor, keys.key(), keys.keyboardModifiers());
            EXPECT_EQ(window->ran, *c.ran ? QStringList{c.ran} : QStringList{});
            EXPECT_EQ(field->Text(), c.text);
            EXPECT_EQ(QApplication::clipboard()->text(), c.clipboardAfter);
            if (c.key == QKeySequence::SelectAll) {
                EXPECT_EQ(field->SelLength(), 5);
            }
            window->Close();
            StartedProgram::settle();
        }
    }
}

namespace {

// Where a control stands in its window's content area.
QRect placeOf(QWidget* control, Window* window) {
    return QRect(control->mapTo(window->content(), QPoint(0, 0)), control->size());
}

// `b` stands before `a` as the eye reads: wholly above it, or on a line with it and wholly left of it.
bool standsBefore(const QRect& b, const QRect& a) {
    const bool sameLine = b.top() <= a.bottom() && a.top() <= b.bottom();
    return b.bottom() < a.top() || (sameLine && b.right() < a.left());
}

bool isDefaultButton(QWidget* control) {
    auto* button = qobject_cast<QPushButton*>(control);
    return button && button->isDefault();
}

}  // namespace

TEST(TabOrder, TabVisitsEveryWindowsControlsInTheOrderTheyStandTheDefaultButtonLast) {
    for (const ProgramWindow& which : everyProgramWindow()) {
        SCOPED_TRACE(which.name);
        StartedProgram program;
        Window* window = openInFront(which);
        ASSERT_NE(window, nullptr);
        std::vector<QWidget*> controls = focusableControls(window);
        // Of radio buttons that exclude one another, Tab visits the one checked (Qt's way).
        std::erase_if(controls, [](QWidget* control) {
            auto* radio = qobject_cast<QRadioButton*>(control);
            return radio && radio->autoExclusive() && !radio->isChecked();
        });
        if (controls.empty()) continue;
        // The first field: one no other stands before (the default button when it is alone).
        QWidget* first = controls.size() == 1 ? controls.front() : nullptr;
        for (QWidget* control : controls) {
            if (isDefaultButton(control)) continue;
            bool firstOfAll = true;
            for (QWidget* other : controls)
                firstOfAll = firstOfAll && !standsBefore(placeOf(other, window), placeOf(control, window));
            if (firstOfAll && !first) first = control;
        }
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        for (bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "Tab" : "Shift+Tab");
            std::vector<QWidget*> visited{QApplication::focusWidget()};
            for (size_t i = 0; i < controls.size(); ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
                visited.push_back(QApplication::focusWidget());
            }
            const QWidget* last = visited.back();
            visited.pop_back();
            if (!forward) std::reverse(visited.begin() + 1, visited.end());
            QStringList seen;
            for (QWidget* control : visited) {
                const QRect r = control ? placeOf(control, window) : QRect();
                seen << (control ? describe(control) + QString(" at %1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()) : "nothing");
            }
            SCOPED_TRACE(seen.join(" > ").toStdString());
            EXPECT_EQ(last, first) << "back to the first after each control once";
            EXPECT_EQ(std::set<QWidget*>(visited.begin(), visited.end()), std::set<QWidget*>(controls.begin(), controls.end()));
            for (size_t i = 0; i < visited.size(); ++i) {
                if (!visited[i]) continue;
                if (isDefaultButton(visited[i])) {
                    EXPECT_EQ(i, visited.size() - 1) << "the default button is last";
                }
                for (size_t j = i + 1; j < visited.size(); ++j) {
                    if (!visited[j] || isDefaultButton(visited[j])) continue;
                    EXPECT_FALSE(standsBefore(placeOf(visited[j], window), placeOf(visited[i], window)))
                        << describe(visited[j]).toStdString() << " stands before " << describe(visited[i]).toStdString();
                }
            }
        }
    }
}
