// The keyboard comes first: where the focus goes when a page is shown, and
// that no route (typing, paste, drop, composing, undo, redo, cut) puts into
// a field what its filter or its limit refuses.

#include "WizardFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Checks with simulated input that the focus lands on the right widget and that a field's text
// stays within its rules whichever way text comes in. FocusTest walks the pages by button,
// accelerator, tab and arrow key and asks which widget has the focus. InputRoutesTest supplies the
// routes as helpers that take a field's object name. A RouteCase strings them together, and
// InputRouteTableTest runs it and compares the final text of the listed fields exactly. Cases for
// fields of later pages first make the choices that open them.
class FocusTest : public WizardTest {
protected:
    // The focus inside a radio group sits on one of its buttons, so for the two groups asked about
    // this returns the group and the button's index, such as FileSize1024RadioGroup/2; another
    // widget gives its object name. Without a focus widget the result is (none), so a comparison
    // fails with a readable text.
    QString Focused() const {
        QWidget* focused = QApplication::focusWidget();
        if (focused == nullptr) {
            return QStringLiteral("(none)");
        }
        for (int i = 0; i < Widget<RadioGroup>(w, FormControl::TextSections)->Count(); ++i) {
            if (focused == Widget<RadioGroup>(w, FormControl::TextSections)->Item(i)) {
                return QStringLiteral("RadioGroupTxtChoices/%1").arg(i);
            }
        }
        for (int i = 0; i < Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Count(); ++i) {
            if (focused == Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(i)) {
                return QStringLiteral("FileSize1024RadioGroup/%1").arg(i);
            }
        }
        return focused->objectName();
    }
    // Tabs count from 0 but Page() from 1, so ClickTab(2) leads to page 3. The click goes to the
    // middle of the tab's rectangle, as from a mouse.
    void ClickTab(int index) {
        QTabBar* tabs = Widget<Notebook>(w, FormControl::Pages)->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
    }
};

TEST_F(FocusTest, AtStartTheCompanyNameTakesTheKeys) {
    EXPECT_EQ(Focused(), "EditCompanyName");
    // The keys go to whichever widget has the focus, not to the field by name, so the text below
    // proves where they arrive.
    QTest::keyClicks(QApplication::focusWidget(), "Acme");
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Acme");
}

TEST_F(FocusTest, EveryRouteToAPageFocusesItsFirstInput) {
    FillAddressPage();
    Next();
    EXPECT_EQ(Focused(), "ComboBoxDeviceSelect");
    Choose(Widget<QComboBox>(w, FormControl::Device), 0);
    QTest::keyClick(w, Qt::Key_N, Qt::AltModifier); // Next by its accelerator
    // The page change by accelerator may come after keyClick returns, so the test waits for it, up
    // to two seconds, before asking for the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page() == 3; }, 2000));
    EXPECT_EQ(Focused(), "FileSize1024RadioGroup/0"); // no size chosen yet
    // Item 2 and not 0, so that the return to this page can tell the chosen item from the first
    // one.
    Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(2)->click();
    Click(Widget<QRadioButton>(w, FormControl::DefaultFileName));
    Back();
    EXPECT_EQ(Focused(), "ComboBoxDeviceSelect");
    ClickTab(2);
    ASSERT_EQ(Page(), 3);
    EXPECT_EQ(Focused(), "FileSize1024RadioGroup/2"); // the chosen size
    // Sent to the focused radio button, so the shortcut has to work from inside the page.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(Page(), 4);
    EXPECT_EQ(Focused(), "ComboBoxCountStyle"); // the count is stepped, not typed
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 2);
    Next();
    EXPECT_EQ(Focused(), "RadioGroupTxtChoices/0");
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(0)->click();
    Next();
    ASSERT_EQ(Page(), 6);
    EXPECT_EQ(Focused(), "ButtonSave");
}

// After the message the focus is on the first required field still empty,
// wherever it was before.
TEST_F(FocusTest, RefusedPageChangeLeadsToTheFirstMissingField) {
    // The first field is filled and the focus put elsewhere, so EditContact can be the answer only
    // if the refusal moved the focus there.
    Type(Widget<WizardLineEdit>(w, FormControl::CompanyName), "Firm");
    Widget<WizardLineEdit>(w, FormControl::Country)->setFocus();
    Next(); // page 1 is incomplete
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Focused(), "EditContact");
}

// The arrow keys turn the pages while the tab strip has the focus; the focus
// stays there, so a second arrow key turns the page again.
TEST_F(FocusTest, ArrowKeysOnTheTabsKeepTheFocusOnTheTabs) {
    FillAddressPage();
    QTabBar* tabs = Widget<Notebook>(w, FormControl::Pages)->tabBar();
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_Right);
    EXPECT_EQ(Page(), 2);
    EXPECT_EQ(QApplication::focusWidget(), tabs);
    Choose(Widget<QComboBox>(w, FormControl::Device), 0);
    QTest::keyClick(tabs, Qt::Key_Left);
    EXPECT_EQ(Page(), 1);
}

// The table's lambdas are not members, so the helpers are public, and Choose and w of WizardTest
// are made public too. Fields are given by object name, so line edits and memos go through the
// same helpers.
class InputRoutesTest : public WizardTest {
public:
    using WizardTest::Choose;
    using WizardTest::w;
    QWidget* Field(const char* name) const {
        QWidget* field = w->findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    // Only line edits and memos are read; a field of another class needs a branch of its own,
    // because the second cast would give null for it.
    QString TextOf(const char* name) const {
        QWidget* field = Field(name);
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            return edit->text();
        }
        return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
    }
    void TypeInto(const char* name, const QString& text) {
        Field(name)->setFocus();
        Type(Field(name), text);
    }
    void Keys(const char* name, Qt::Key key, Qt::KeyboardModifiers modifiers, int times = 1) {
        Field(name)->setFocus();
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(Field(name), key, modifiers);
        }
    }
    // Sent as the key combination rather than as a call of undo(), so the field's own key handling
    // is part of the test.
    void Undo(const char* name) { Keys(name, Qt::Key_Z, Qt::ControlModifier); }
    void Redo(const char* name) { Keys(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    // A key that produces text with modifiers, as Alt and AltGr combinations do.
    void KeyWithText(const char* name, const QString& text, Qt::KeyboardModifiers modifiers) {
        // Key_unknown names no key, so the field can judge by the text and the modifiers alone.
        QTest::sendKeyEvent(QTest::Press, Field(name), Qt::Key_unknown, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, Field(name), Qt::Key_unknown, text, modifiers);
    }
    // Selects length characters from start, as a drag of the mouse does.
    void SelectIn(const char* name, int start, int length) {
        QWidget* field = Field(name);
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->setSelection(start, length);
            return;
        }
        auto* memo = qobject_cast<QPlainTextEdit*>(field);
        // textCursor() returns a copy: the first setPosition sets both ends, KeepAnchor then moves
        // only the caret, and the memo shows the selection only after setTextCursor. With start 2
        // and length 2 the anchor stays at 2 and the caret goes to 4, which selects CD in ABCDEF.
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    }
    void PasteInto(const char* name, const QString& text) {
        Field(name)->setFocus();
        Paste(Field(name), text);
    }
    // Chooses an entry of the field's own context menu: by its name where Qt
    // gives one (memos), else by its caption (line edits).
    void ContextMenu(const char* name, const char* action, const char* caption) {
        QWidget* field = Field(name);
        QWidget* target = field;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
            // A memo is a scroll area, whose mouse and context menu events arrive at its viewport.
            target = memo->viewport();
        }
        field->setFocus();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << name;
        QAction* chosen = nullptr;
        for (QAction* entry : menu->actions()) {
            // Qt puts the shortcut behind a tab in the caption, so "&Undo", a tab and "Ctrl+Z" is
            // cut down to "&Undo" before it is compared.
            if (entry->objectName() == QLatin1String(action) ||
                entry->text().section(u'\t', 0, 0) == QLatin1String(caption)) {
                chosen = entry;
            }
        }
        ASSERT_NE(chosen, nullptr) << action;
        ASSERT_TRUE(chosen->isEnabled()) << action;
        // The entry is triggered straight after closing, before more events are processed: a menu
        // set to delete itself on closing does so by a deferred delete, which takes its own
        // entries with it.
        menu->close();
        chosen->trigger();
    }
    void Drop(const char* name, const QString& text) {
        QWidget* target = Field(name);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) {
            target = memo->viewport();
        }
        QMimeData data;
        data.setText(text);
        const QPoint at(5, 5);
        // Enter, move and drop follow each other as in a real drag. They are sent whether or not
        // the target accepted the one before, so a field that refuses drops has to stay unchanged
        // even when the drop event reaches it.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    void Compose(const char* name, const QString& committed) {
        Field(name)->setFocus();
        QInputMethodEvent event;
        // Only the commit string is set, as when an input method hands over its finished text. It
        // does not come as key presses, so a filter on keys alone would miss it.
        event.setCommitString(committed);
        QApplication::sendEvent(Field(name), &event);
    }

    // Orders that open the fields of the later pages.
    void HexStartNumber() { Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 0); }
    // The choice is the item of the text sections, 1 for text 1 and 3 for both; the type is 0 for
    // characters or 1 for hexadecimal. Texts(3, 0) leaves 20 characters for the two texts to share
    // and Texts(3, 1) 40 digits, the same 20 bytes at two digits each.
    void Texts(int choice, int type) {
        Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(0)->click(); // up to 24 bytes
        Widget<RadioGroup>(w, FormControl::TextSections)->Item(choice)->click();
        Choose(Widget<QComboBox>(w, FormControl::TextType), type);
    }
    void OpenFileName() {
        Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(0)->click();
        Widget<QRadioButton>(w, FormControl::OwnFileName)->click();
    }
};

struct RouteCase {
    const char* name;
    std::function<void(InputRoutesTest&)> steps;
    std::vector<std::pair<const char*, QString>> expected; // field and its exact text
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of RouteCase;
// without it a failure would print the bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* out) {
    *out << c.name;
}

class InputRouteTableTest : public InputRoutesTest,
                            public ::testing::WithParamInterface<RouteCase> {};

TEST_P(InputRouteTableTest, FieldHoldsExactlyWhatItsRulesAllow) {
    GetParam().steps(*this);
    for (const auto& [field, text] : GetParam().expected) {
        EXPECT_EQ(TextOf(field), text) << field;
    }
}

// Sized to the room that both texts share: k20 fills the 20 characters, k10 half of them, and
// k40Digits, ten digits four times, all 40 hexadecimal digits.
const QString k20(20, u'a');
const QString k10(10, u'b');
const QString k40Digits = QStringLiteral("0123456789").repeated(4);

INSTANTIATE_TEST_SUITE_P(
    Routes, InputRouteTableTest,
    ::testing::Values(
        // Undo
        RouteCase{"undoWithinTheRules",
                  [](InputRoutesTest& t) {
                      t.TypeInto("EditPNumber", "555");
                      // One undo takes back the whole run of three digits, not just the last.
                      t.Undo("EditPNumber");
                  },
                  {{"EditPNumber", ""}}},
        RouteCase{"undoBringsNoLettersBackUnderBcd",
                  [](InputRoutesTest& t) {
                      t.HexStartNumber();
                      t.TypeInto("EditSerialStartNum", "12AB34CD");
                      t.Choose(Widget<QComboBox>(t.w, FormControl::CountingStyle),
                               1); // clears the letters
                      // Row 1 refuses the letters of 12AB34CD, and the undo leaves the field empty
                      // rather than bringing back the digits alone.
                      t.Undo("EditSerialStartNum");
                  },
                  {{"EditSerialStartNum", ""}}},
        RouteCase{"undoCannotOverfillTheSharedRoom",
                  [](InputRoutesTest& t) {
                      t.Texts(3, 0); // both, characters: 20 to share
                      t.TypeInto("EditCText1", k20);
                      t.Keys("EditCText1", Qt::Key_Backspace, Qt::NoModifier, 20);
                      t.TypeInto("EditCText2", k10);
                      // The 20 Backspaces freed the room and text 2 took 10 of it. Bringing back
                      // k20 would make 30 characters where 20 fit, so the undo must bring nothing,
                      // not even the 10 that would still fit.
                      t.Undo("EditCText1");
                  },
                  {{"EditCText1", ""}, {"EditCText2", k10}}},
        RouteCase{"contextMenuUndoIsCheckedToo",
                  [](InputRoutesTest& t) {
                      t.Texts(3, 0);
                      t.TypeInto("EditCText1", k20);
                      t.Keys("EditCText1", Qt::Key_Backspace, Qt::NoModifier, 20);
                      t.TypeInto("EditCText2", k10);
                      t.ContextMenu("EditCText1", "edit-undo", "&Undo");
                  },
                  {{"EditCText1", ""}, {"EditCText2", k10}}},
        RouteCase{"memoUndoCannotOverfillTheSharedRoom",
                  [](InputRoutesTest& t) {
                      t.Texts(3, 1); // both, hexadecimal: 40 digits to share
                      t.TypeInto("MemoHText1", k40Digits);
                      t.Keys("MemoHText1", Qt::Key_Backspace, Qt::NoModifier, 40);
                      t.TypeInto("MemoHText2", k40Digits);
                      t.Undo("MemoHText1");
                  },
                  {{"MemoHText1", ""}, {"MemoHText2", k40Digits}}},
        // Redo
        RouteCase{"redoWithinTheRules",
                  [](InputRoutesTest& t) {
                      t.TypeInto("EditPNumber", "555");
                      t.Undo("EditPNumber");
                      t.Redo("EditPNumber");
                  },
                  {{"EditPNumber", "555"}}},
        RouteCase{"redoBringsNoLettersBackUnderBcd",
                  [](InputRoutesTest& t) {
                      t.HexStartNumber();
                      t.TypeInto("EditSerialStartNum", "AB");
                      t.Undo("EditSerialStartNum");
                      t.Choose(Widget<QComboBox>(t.w, FormControl::CountingStyle), 1);
                      // AB was typed and undone while letters were allowed; by the time of the
                      // redo the style refuses them, and the style now in force is what counts.
                      t.Redo("EditSerialStartNum");
                  },
                  {{"EditSerialStartNum", ""}}},
        // Paste, drop and composed text
        RouteCase{"contextMenuPasteIsFiltered",
                  [](InputRoutesTest& t) {
                      t.OpenFileName();
                      // The clipboard is filled before the menu opens, since Paste is enabled only
                      // with something to paste. The filter comes before the limit: 1x2y3 becomes
                      // 123 and then 12, whereas a cut to two characters first would leave only 1.
                      QGuiApplication::clipboard()->setText("1x2y3");
                      t.ContextMenu("EditFile2Ext", "edit-paste", "&Paste");
                  },
                  {{"EditFile2Ext", "12"}}},
        RouteCase{"memoContextMenuPasteIsFiltered",
                  [](InputRoutesTest& t) {
                      t.Texts(1, 1);
                      QGuiApplication::clipboard()->setText("0x1F g2");
                      t.ContextMenu("MemoHText1", "edit-paste", "&Paste");
                  },
                  {{"MemoHText1", "01F2"}}},
        RouteCase{"dropIntoAMemoIsFiltered",
                  [](InputRoutesTest& t) {
                      t.Texts(1, 1);
                      t.Drop("MemoHText1", "xyz0A g1\n");
                  },
                  {{"MemoHText1", "0A1"}}},
        RouteCase{"dropIntoAnEditIsRefused",
                  [](InputRoutesTest& t) { t.Drop("EditPAreaCode", "(08) x"); },
                  {{"EditPAreaCode", ""}}},
        RouteCase{"composedTextIsFiltered",
                  [](InputRoutesTest& t) { t.Compose("EditPAreaCode", QString::fromUtf8("é1(x")); },
                  {{"EditPAreaCode", "1("}}},
        RouteCase{"composedTextKeepsTheLimit",
                  [](InputRoutesTest& t) {
                      t.OpenFileName();
                      t.Compose("EditFile2Name", "abcdef");
                  },
                  {{"EditFile2Name", "abcd"}}},
        // Keys with modifiers and control characters
        RouteCase{"altCombinationsAreFiltered",
                  [](InputRoutesTest& t) {
                      t.OpenFileName();
                      t.KeyWithText("EditFile2Ext", "x", Qt::AltModifier);
                      t.KeyWithText("EditFile2Ext", "@", Qt::ControlModifier | Qt::AltModifier);
                      // The 7 is let in under Alt as well, so it is the character and not the
                      // modifier that decides.
                      t.KeyWithText("EditFile2Ext", "7", Qt::AltModifier);
                  },
                  {{"EditFile2Ext", "7"}}},
        RouteCase{"controlCharactersAreDiscarded",
                  [](InputRoutesTest& t) {
                      t.Texts(1, 0);
                      t.KeyWithText("EditCText1", "\x07", Qt::NoModifier);
                      t.KeyWithText("EditCText1", "\x1b", Qt::ControlModifier);
                      // The plain a shows that the field is open, so the loss of the two
                      // characters before it is not due to a closed field.
                      t.KeyWithText("EditCText1", "a", Qt::NoModifier);
                  },
                  {{"EditCText1", "a"}}},
        RouteCase{"emojiIsRefusedByCharacterFields",
                  [](InputRoutesTest& t) {
                      t.Texts(1, 0);
                      // U+1F600 is two UTF-16 units in a QString; neither half may stay behind.
                      t.KeyWithText("EditCText1", QString::fromUtf8("\U0001F600"), Qt::NoModifier);
                  },
                  {{"EditCText1", ""}}},
        // Over a selection: the selection's characters make room, and the
        // edit keeps its own history of what went in.
        RouteCase{"pasteOverASelectionTakesTheRoomItLeaves",
                  [](InputRoutesTest& t) {
                      t.OpenFileName();
                      t.TypeInto("EditFile2Name", "AB12");
                      t.SelectIn("EditFile2Name", 1, 2); // "B1"
                      // Four characters fit. Without B1 two are left, so two of xyz go in between
                      // them: A, xy, 2.
                      t.PasteInto("EditFile2Name", "xyz");
                  },
                  {{"EditFile2Name", "Axy2"}}},
        RouteCase{"undoTakesBackAPasteOverASelection",
                  [](InputRoutesTest& t) {
                      t.OpenFileName();
                      t.TypeInto("EditFile2Name", "AB12");
                      t.SelectIn("EditFile2Name", 1, 2);
                      t.PasteInto("EditFile2Name", "xyz");
                      // A single undo has to take out xy and put B1 back.
                      t.Undo("EditFile2Name");
                  },
                  {{"EditFile2Name", "AB12"}}},
        RouteCase{"typingOverAMemoSelection",
                  [](InputRoutesTest& t) {
                      t.Texts(1, 1);
                      t.TypeInto("MemoHText1", "ABCDEF");
                      t.SelectIn("MemoHText1", 2, 2); // "CD"
                      t.TypeInto("MemoHText1", "9x"); // x is no hex digit
                  },
                  {{"MemoHText1", "AB9EF"}}},
        // Cut
        RouteCase{"cutAndPasteBackKeepsTheLimit",
                  [](InputRoutesTest& t) {
                      t.OpenFileName();
                      t.TypeInto("EditFile2Name", "AB12");
                      t.Keys("EditFile2Name", Qt::Key_A, Qt::ControlModifier);
                      t.Keys("EditFile2Name", Qt::Key_X, Qt::ControlModifier);
                      // The cut text is AB12, but the extension refuses the letters, so only 12
                      // arrives.
                      t.PasteInto("EditFile2Ext", QGuiApplication::clipboard()->text());
                  },
                  {{"EditFile2Name", ""}, {"EditFile2Ext", "12"}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
