// What a screen reader is told, read from the accessible tree in process:
// names, roles, states and values of the inputs, and the events this
// program raises when a choice or a count changes.

#include "Accessibility.h"
#include "WizardFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <set>
#include <vector>

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (accessible == nullptr) {
        throw std::logic_error("no accessible interface for " + object->objectName().toStdString());
    }
    return accessible;
}

QString Name(QObject* object) {
    return Accessible(object)->text(QAccessible::Name);
}

struct RecordedEvent {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString childName;
    QVariant value;
};

class AccessibilityTest : public WizardTest {
protected:
    void SetUp() override {
        accessibility::SetObserver([this](QAccessibleEvent& event) {
            RecordedEvent recorded{event.type(), event.object(), event.child(), {}, {}};
            if (event.child() >= 0) {
                if (QAccessibleInterface* child = event.accessibleInterface()) {
                    recorded.childName = child->text(QAccessible::Name);
                }
            }
            if (event.type() == QAccessible::ValueChanged) {
                recorded.value = static_cast<QAccessibleValueChangeEvent&>(event).value();
            }
            events.push_back(recorded);
        });
        WizardTest::SetUp();
    }
    void TearDown() override {
        accessibility::SetObserver(nullptr);
        WizardTest::TearDown();
    }
    void TurnToPage(int page) {
        Widget<Notebook>(w, FormControl::Pages)->setCurrentIndex(page - 1);
    }
    std::vector<RecordedEvent> EventsOf(QObject* object, QAccessible::Event type) const {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& event : events) {
            if (event.object == object && event.type == type) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::vector<RecordedEvent> events;
};

// Every input of a page is told apart from the others by its name alone,
// and no name carries a caption's star or colon.
TEST_F(AccessibilityTest, NamesAreUniqueAmongAPagesInputs) {
    for (WizardPage* page : Widget<Notebook>(w, FormControl::Pages)->findChildren<WizardPage*>()) {
        std::set<QString> names;
        int inputs = 0;
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            const bool input =
                qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                (qobject_cast<QPlainTextEdit*>(widget) && !qobject_cast<TextPanel*>(widget)) ||
                qobject_cast<QAbstractButton*>(widget);
            if (!input || widget->objectName().isEmpty() ||
                widget->objectName().startsWith("qt_")) {
                continue;
            }
            ++inputs;
            const QString name = Name(widget);
            EXPECT_FALSE(name.isEmpty()) << widget->objectName().toStdString();
            EXPECT_FALSE(name.contains('*') || name.endsWith(':'))
                << widget->objectName().toStdString() << ": " << name.toStdString();
            EXPECT_TRUE(names.insert(name).second)
                << page->objectName().toStdString() << " has two inputs named "
                << name.toStdString();
        }
        EXPECT_GT(inputs, 0) << page->objectName().toStdString();
    }
}

struct NamedField {
    const char* objectName;
    const char* name;
    const char* description;
};

class FieldNameTest : public AccessibilityTest, public ::testing::WithParamInterface<NamedField> {};

TEST_P(FieldNameTest, NameAndRequiredOrOptional) {
    QWidget* field = Control<QWidget>(w, GetParam().objectName);
    EXPECT_EQ(Name(field), GetParam().name);
    EXPECT_EQ(Accessible(field)->text(QAccessible::Description), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldNameTest,
    ::testing::Values(NamedField{"EditCompanyName", "Company name", "required"},
                      NamedField{"EditMailStop", "Mail stop", "optional"},
                      NamedField{"EditState", "State", "optional"},
                      NamedField{"EditPAreaCode", "Phone area code", "required"},
                      NamedField{"EditPNumber", "Phone number", "required"},
                      NamedField{"EditFAreaCode", "Fax area code", "optional"},
                      NamedField{"EditFNumber", "Fax number", "optional"},
                      NamedField{"ComboBoxDeviceSelect", "Select Kelmark Device", "required"},
                      NamedField{"ComboBoxCountStyle", "Counting Style", "required"},
                      NamedField{"EditCText1", "Text 1 (characters)", "optional"},
                      NamedField{"EditCText2", "Text 2 (characters)", "optional"},
                      NamedField{"MemoHText1", "Text 1 (hexadecimal)", "optional"},
                      NamedField{"MemoHText2", "Text 2 (hexadecimal)", "optional"}));

// Each drop-down list is a combo box whose value and text are the row
// chosen, and whose rows are its children, the chosen one selected.
TEST_F(AccessibilityTest, ComboBoxesReportTheirChosenRow) {
    for (const char* name : {"ComboBoxDeviceSelect", "ComboBoxCountStyle", "ComboBoxTextType"}) {
        auto* combo = Control<QComboBox>(w, name);
        QAccessibleInterface* accessible = Accessible(combo);
        EXPECT_EQ(accessible->role(), QAccessible::ComboBox) << name;
        EXPECT_EQ(accessible->text(QAccessible::Value), "") << name;
        Choose(combo, 1);
        EXPECT_EQ(accessible->text(QAccessible::Value), combo->itemText(1)) << name;
        ASSERT_NE(accessible->textInterface(), nullptr) << name;
        EXPECT_EQ(
            accessible->textInterface()->text(0, accessible->textInterface()->characterCount()),
            combo->itemText(1))
            << name;
        ASSERT_EQ(accessible->childCount(), combo->count()) << name;
        QAccessibleInterface* row = accessible->child(1);
        EXPECT_EQ(row->text(QAccessible::Name), combo->itemText(1)) << name;
        EXPECT_TRUE(row->state().selected) << name;
        EXPECT_FALSE(accessible->child(0)->state().selected) << name;
        EXPECT_EQ(accessible->indexOfChild(row), 1) << name;
    }
}

// While the list has the focus, every change of the chosen row, by the
// arrow keys too, moves the reader's focus to that row.
TEST_F(AccessibilityTest, ComboBoxTellsEachChangeWhileFocused) {
    FillAddressPage();
    TurnToPage(2);
    auto* combo = Widget<QComboBox>(w, FormControl::Device);
    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    events.clear();
    QTest::keyClick(combo, Qt::Key_Down);
    QTest::keyClick(combo, Qt::Key_Down);
    const auto told = EventsOf(combo, QAccessible::Focus);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].child, 0);
    EXPECT_EQ(told[0].childName, "1024-bits Kelmark (KM-1A/KM-1B)");
    EXPECT_EQ(told[1].child, 1);
    EXPECT_EQ(told[1].childName, "16K-bits Kelmark (KM-16A/KM-16B)");
    EXPECT_TRUE(Accessible(combo)->child(1)->state().focused);
}

// The access code field is a password field: its text is never exposed.
TEST_F(AccessibilityTest, PasswordFieldHidesTheCode) {
    Control<QAction>(w, "MenuItemSettings")->trigger();
    auto* password = Widget<QLineEdit>(w, FormControl::AccessCode);
    Type(password, "backwaters");
    QAccessibleInterface* accessible = Accessible(password);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().passwordEdit);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Password");
    EXPECT_FALSE(accessible->text(QAccessible::Value).contains("backwaters"));
    EXPECT_FALSE(accessible->text(QAccessible::Value).contains('b'));
    ASSERT_NE(accessible->textInterface(), nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    EXPECT_EQ(text->text(0, text->characterCount()), "");
    Control<QPushButton>(w, "CancelBtn")->click();
}

// The pages are panes named by their tabs: the focus entering a page names it.
TEST_F(AccessibilityTest, PageChangeNamesThePage) {
    FillAddressPage();
    Next();
    ASSERT_EQ(Page(), 2);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QStringList panes;
    for (QAccessibleInterface* up = Accessible(focused)->parent(); up != nullptr;
         up = up->parent()) {
        // Unnamed panes (the notebook's stack) are passed over by readers.
        if (up->role() == QAccessible::Pane && !up->text(QAccessible::Name).isEmpty()) {
            panes << up->text(QAccessible::Name);
        }
    }
    EXPECT_EQ(panes, QStringList({"Device (2)"}));
}

// Stepping the count tells the new count as the count field's value.
TEST_F(AccessibilityTest, SteppedCountIsTold) {
    auto* count = Widget<WizardLineEdit>(w, FormControl::SerialByteCount);
    QAccessibleInterface* accessible = Accessible(count);
    EXPECT_EQ(accessible->role(), QAccessible::SpinBox);
    ASSERT_NE(accessible->valueInterface(), nullptr);
    EXPECT_EQ(accessible->valueInterface()->currentValue().toInt(), 4);
    EXPECT_EQ(accessible->valueInterface()->minimumValue().toInt(), 2);
    EXPECT_EQ(accessible->valueInterface()->maximumValue().toInt(), 24);
    events.clear();
    Click(Control<QToolButton>(w, "SpinButtonPg4Up"));
    QTest::keyClick(count, Qt::Key_Down);
    QTest::keyClick(count, Qt::Key_Down);
    std::vector<int> told;
    for (const RecordedEvent& event : EventsOf(count, QAccessible::ValueChanged)) {
        told.push_back(event.value.toInt());
    }
    EXPECT_EQ(told, (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(
        Accessible(Control<QToolButton>(w, "SpinButtonPg4Up"))->text(QAccessible::Description),
        "3 bytes");
}

// The instructions are one paragraph to a reader; the panel keeps its lines.
TEST_F(AccessibilityTest, SaveInstructionsAreOneParagraph) {
    auto* instructions = Control<TextPanel>(w, "MemoSave");
    EXPECT_EQ(Name(instructions),
              "Congratulations!  You are now ready to save your Kelmark file to disk.  To do this, "
              "please click on the \"Save\" button below.  Please e-mail the resulting file back "
              "to Pellion/Zentrova when you are finished.");
    EXPECT_EQ(instructions->document()->blockCount(), 6);
}

// The map's arrow keys move its focused child, a cell named by what it holds.
TEST_F(AccessibilityTest, MemoryMapCellIsItsFocusedChild) {
    FillAddressPage();
    TurnToPage(6);
    auto* map = Control<MemoryMapView>(w, "MemoryMapSave");
    map->setFocus();
    // The cell the focus enters at is told once the map's own focus is
    // (after the focus-in event), with the map's summary.
    EXPECT_TRUE(EventsOf(map, QAccessible::Focus).empty());
    QApplication::processEvents();
    const auto entered = EventsOf(map, QAccessible::Focus);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].child, 0);
    EXPECT_TRUE(map->accessibleDescription().contains("bytes used"));
    EXPECT_EQ(Accessible(map)->child(0)->text(QAccessible::Description),
              map->accessibleDescription());
    events.clear();
    QTest::keyClick(map, Qt::Key_Right);
    QTest::keyClick(map, Qt::Key_Down);
    const auto told = EventsOf(map, QAccessible::Focus);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].child, 1);
    EXPECT_EQ(told[1].child, 33);
    EXPECT_TRUE(told[1].childName.startsWith("Offset 33: ")) << told[1].childName.toStdString();
    QAccessibleInterface* cell = Accessible(map)->child(33);
    EXPECT_TRUE(cell->state().focused);
    EXPECT_EQ(cell->text(QAccessible::Name), map->ToolTipAt(map->CellRect(33).center()));
    EXPECT_TRUE(cell->text(QAccessible::Description).isEmpty()); // the summary said once
}

bool LabelledBy(QObject* object, QObject* label) {
    for (const auto& [other, relation] : Accessible(object)->relations(QAccessible::Label)) {
        if (other->object() == label) {
            return true;
        }
    }
    return false;
}

// A group of choices is named, and said to be required, with the item the
// focus enters it at; the arrow keys then go from item to item, each said
// alone (a reader said the group's name with every item).
TEST_F(AccessibilityTest, AGroupIsNamedWhereTheFocusEntersIt) {
    FillAddressPage();
    TurnToPage(5);
    auto* group = Widget<RadioGroup>(w, FormControl::TextSections);
    Control<QWidget>(w, "SpeedButtonNext")->setFocus(Qt::TabFocusReason);
    group->Item(0)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(group->Item(0)->hasFocus());
    EXPECT_TRUE(LabelledBy(group->Item(0), group));
    EXPECT_EQ(Accessible(group->Item(0))->text(QAccessible::Description), "required");
    QTest::keyClick(group->Item(0), Qt::Key_Down);
    ASSERT_TRUE(group->Item(1)->hasFocus());
    EXPECT_FALSE(LabelledBy(group->Item(1), group));
    EXPECT_TRUE(Accessible(group->Item(1))->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(Accessible(group->Item(1))->role(), QAccessible::RadioButton);
    EXPECT_EQ(Name(group->Item(1)), group->Item(1)->text());
    group->SetItemIndex(2);
    EXPECT_TRUE(Accessible(group->Item(2))->state().checked);
    EXPECT_FALSE(Accessible(group->Item(1))->state().checked);
    // An item without the focus is shown with its group.
    EXPECT_TRUE(LabelledBy(group->Item(2), group));
}

// A page's loose text (its intro, its notes) is read as the focus enters
// the page; when the focus comes back to the page from a dialog, the text
// labels the page and a reader does not read the whole page again.
TEST_F(AccessibilityTest, APagesTextIsNotReadAgainAfterADialog) {
    FillAddressPage();
    TurnToPage(6);
    auto* intro = Control<QWidget>(w, "MemoSave");
    auto labelsPage = [&] {
        for (const auto& [other, relation] : Accessible(intro)->relations(QAccessible::Labelled)) {
            if (other->object()->inherits("WizardPage") &&
                static_cast<QWidget*>(other->object())->isAncestorOf(intro)) {
                return true;
            }
        }
        return false;
    };
    auto* save = Control<QWidget>(w, "ButtonSave");
    Control<QWidget>(w, "SpeedButtonBack")->setFocus(Qt::TabFocusReason);
    save->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(labelsPage());

    QDialog dialog(w);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ok->setFocus();
    ASSERT_TRUE(ok->hasFocus());
    dialog.hide();
    QApplication::setActiveWindow(w);
    save->setFocus();
    ASSERT_TRUE(save->hasFocus());
    EXPECT_TRUE(labelsPage());
    QTest::keyClick(save, Qt::Key_Tab);
    EXPECT_FALSE(labelsPage());
}

// After the page-leave message the focus is on the first required input
// still empty, on every page that requires one.
struct MissingInput {
    int page;
    const char* control;
    int item; // of a radio group, or -1 for the control itself
};

class MissingInputTest : public AccessibilityTest,
                         public ::testing::WithParamInterface<MissingInput> {};

TEST_P(MissingInputTest, FocusGoesToTheFirstMissingInput) {
    FillAddressPage();
    if (GetParam().page == 1) {
        Widget<WizardLineEdit>(w, FormControl::Zip)->clear();
        Widget<WizardLineEdit>(w, FormControl::PhoneNumber)->clear();
        Widget<WizardLineEdit>(w, FormControl::CompanyName)->setFocus();
    } else {
        TurnToPage(GetParam().page);
    }
    Next();
    EXPECT_EQ(Page(), GetParam().page);
    ASSERT_EQ(dialogs.messages,
              QStringList{"You have not filled out all required fields for this page."});
    QWidget* expected = GetParam().item < 0
                            ? Control<QWidget>(w, GetParam().control)
                            : Control<RadioGroup>(w, GetParam().control)->Item(GetParam().item);
    EXPECT_EQ(QApplication::focusWidget(), expected) << GetParam().control;
}

INSTANTIATE_TEST_SUITE_P(Pages, MissingInputTest,
                         ::testing::Values(MissingInput{1, "EditZip", -1},
                                           MissingInput{2, "ComboBoxDeviceSelect", -1},
                                           MissingInput{3, "FileSize1024RadioGroup", 0},
                                           MissingInput{4, "ComboBoxCountStyle", -1},
                                           MissingInput{5, "RadioGroupTxtChoices", 0}));

// The count field is named once (no caption labels it besides its own
// name), and Enter presses a focused step button as it does other buttons.
TEST_F(AccessibilityTest, TheCountIsNamedOnceAndItsButtonsTakeEnter) {
    auto* count = Widget<WizardLineEdit>(w, FormControl::SerialByteCount);
    EXPECT_EQ(Name(count), "Number of bytes for serialization");
    EXPECT_TRUE(Accessible(count)->relations(QAccessible::Label).isEmpty());
    EXPECT_EQ(Control<QLabel>(w, "LabelNumOfSerialBytes")->buddy(), nullptr);
    FillAddressPage();
    TurnToPage(4);
    auto* up = Control<QToolButton>(w, "SpinButtonPg4Up");
    up->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(up->hasFocus());
    events.clear();
    QTest::keyClick(up, Qt::Key_Return);
    EXPECT_EQ(count->text(), "5");
    // The new count is told as a notification while the button has the focus.
    auto* notice = Control<QLabel>(w, "LabelCountNotice");
    EXPECT_EQ(Accessible(notice)->role(), QAccessible::Notification);
    ASSERT_EQ(EventsOf(notice, QAccessible::ObjectShow).size(), 1u);
    EXPECT_EQ(Name(notice), "5 bytes");
    EXPECT_FALSE(notice->isVisible()); // the screen shows the count already
    QTest::keyClick(Control<QToolButton>(w, "SpinButtonPg4Down"), Qt::Key_Enter);
    QTest::keyClick(Control<QToolButton>(w, "SpinButtonPg4Down"), Qt::Key_Enter);
    EXPECT_EQ(count->text(), "3");
}

// Groups of choices are named once, without stray spaces; captions that
// only repeat their field's name, and the note on the asterisks, are not
// read as loose text; emptied fields are told as a notification.
TEST_F(AccessibilityTest, NothingIsSaidTwiceOrAsStrayText) {
    for (const auto& [group, name] :
         {std::pair{"RadioGroupTxtChoices", "The Choices Are:"},
          std::pair{"FileSize1024RadioGroup",
                    "Select Total File Size: 1024-bit And Above Devices"}}) {
        QAccessibleInterface* accessible = Accessible(Control<RadioGroup>(w, group));
        EXPECT_EQ(accessible->role(), QAccessible::Client) << group; // a filler
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
        EXPECT_TRUE(accessible->relations().isEmpty()) << group;
    }
    for (const char* caption : {"LabelMailStop", "LabelCompName", "LabelPg1Note1", "LabelPg1Note2",
                                "LabelFax", "LabelFileSize", "LabelFileName"}) {
        EXPECT_TRUE(Accessible(Control<QLabel>(w, caption))->state().invisible) << caption;
    }
    // A caption is read without its mnemonic mark.
    EXPECT_EQ(Name(Control<QLabel>(w, "LabelDevice")), "Select Kelmark Device:");
    EXPECT_EQ(Accessible(Control<QLabel>(w, "LabelTextNotice"))->role(), QAccessible::Notification);
}

// Tab goes through the page's fields to Back and Next, with no stop on the
// page's scroller between.
TEST_F(AccessibilityTest, TabReachesBackAndNextAndNothingUnnamed) {
    Widget<WizardLineEdit>(w, FormControl::FaxNumber)->setFocus();
    QStringList order;
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, QStringList({"SpeedButtonBack", "SpeedButtonNext"}));
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_FALSE(focus->inherits("QAbstractScrollArea") && !focus->inherits("QPlainTextEdit"))
            << focus->objectName().toStdString();
        EXPECT_FALSE(Name(focus).trimmed().isEmpty() && !focus->inherits("QTabBar"))
            << focus->objectName().toStdString();
    }
}

} // namespace
