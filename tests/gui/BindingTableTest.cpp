// The window draws the order form and hands it every act: a table of acts a
// person does through the widgets (typing, picking, clicking, the spin
// buttons, opening a file), and after each one every bound widget shows
// what the form holds for its control. The rules themselves (what a choice
// opens, clears or puts aside) are the form's, tested in tests/form; the
// window's own ways (keys, undo, focus, the screen reader) have tests of
// their own here.

#include "Controls.h"
#include "WizardFixture.h"

#include "FormControls.h"
#include "WizardForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace {

using kelmark::form::Control;
using kelmark::form::ControlKind;
using kelmark::form::ControlState;
using kelmark::form::InfoOf;

// Drives the wizard window through ordered lists of widget acts and checks after each act that
// window and form still agree. A step is a lambda over the fixture, which is why the class is
// declared ahead of the table types. The test copies every control's state, runs one act, requires
// that some state changed, then has Differences compare each widget with the form. The steps of a
// case share one window, so each starts from what the earlier ones left, while another case gets a
// fresh fixture.
class BindingTableTest;
// The text is used in failure messages, after the word "after"; act may do several things, which
// then count as one step.
struct Step {
    const char* what;
    std::function<void(BindingTableTest&)> act;
};
// The name becomes part of the gtest test name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct BindingCase {
    const char* name;
    std::vector<Step> steps;
};

// The length is passed along, so a NUL inside the text does not cut it short.
QString Q(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The helpers are public because the lambdas of the table call them from outside the class.
// WithParamInterface is mixed in because WizardTest already brings the gtest fixture.
class BindingTableTest : public WizardTest, public ::testing::WithParamInterface<BindingCase> {
public:
    // A control's widget, found by the name the form gives it.
    template <typename T> T* Widget(Control control) const {
        // The leading :: picks the finder template of Controls.h, since a bare Control here is the
        // form's enum. It throws with the name when no child of type T carries it, so a renamed
        // widget ends the test.
        return ::Control<T>(w, InfoOf(control).name.data());
    }
    void Pick(Control list, int row) { Choose(Widget<QComboBox>(list), row); }
    // click() does nothing on a disabled button, so an act on a closed item shows up as a step
    // that changed nothing.
    void Item(Control group, int index) { Widget<RadioGroup>(group)->Item(index)->click(); }
    void Tick(Control box) { Widget<QAbstractButton>(box)->click(); }
    void Enter(Control field, const QString& text) { Type(Widget<QWidget>(field), text); }
    void SelectAll(Control field) { Widget<WizardLineEdit>(field)->selectAll(); }
    // Presses the buttons rather than writing the count, so 25 presses also cover those made once
    // the count is at its end.
    void Spin(bool up, int times) {
        for (int i = 0; i < times; ++i) {
            Click(::Control<QToolButton>(w, up ? "SpinButtonPg4Up" : "SpinButtonPg4Down"));
        }
    }
    // Opens a file in place of a changed order, which is dropped.
    void Open(const char* fixture) {
        // The answer has to be queued before the file is opened, because the question comes up
        // during the opening. An unchanged order gets none, so that no unused answer stays queued.
        if (w->Form().Modified()) {
            dialogs.saveChangesAnswers.push_back(SaveChangesAnswer::Discard);
        }
        OpenFixture(fixture);
    }

    // What differs between a control's widget and its state in the form;
    // empty when the widget shows the state.
    std::string Differences(Control control) const {
        const ControlState& state = w->Form().State(control);
        QWidget* widget = Widget<QWidget>(control);
        std::string found;
        // Each mismatch is added with a leading space, so several join into one message, such as "
        // text 'AB' limit 4", and an empty string means agreement.
        auto differ = [&found](bool same, const std::string& what) {
            if (!same) {
                found += " " + what;
            }
        };
        const QString text = Q(state.text);
        // The widget was found by name as a plain QWidget, so the static_casts below rest on the
        // kind alone: if a control gets another widget class, its case must change too, or the
        // cast is undefined behaviour.
        switch (InfoOf(control).kind) {
        case ControlKind::Notebook:
            differ(static_cast<Notebook*>(widget)->currentIndex() == state.selected, "page");
            return found;
        case ControlKind::Edit:
        case ControlKind::CountField: {
            auto* edit = static_cast<WizardLineEdit*>(widget);
            differ(edit->text() == text, "text '" + edit->text().toStdString() + "'");
            differ(edit->Limit() == state.limit, "limit " + std::to_string(edit->Limit()));
            differ(edit->isReadOnly() == state.readOnly, "read-only");
            break;
        }
        case ControlKind::Memo: {
            auto* memo = static_cast<WizardMemo*>(widget);
            differ(memo->toPlainText() == text, "text '" + memo->toPlainText().toStdString() + "'");
            differ(memo->Limit() == state.limit, "limit " + std::to_string(memo->Limit()));
            differ(memo->isReadOnly() == state.readOnly, "read-only");
            break;
        }
        case ControlKind::SecretEdit:
            differ(static_cast<QLineEdit*>(widget)->text() == text, "text");
            break;
        case ControlKind::DropDownList: {
            auto* list = static_cast<QComboBox*>(widget);
            QStringList items;
            for (int i = 0; i < list->count(); ++i) {
                items << list->itemText(i);
            }
            QStringList expected;
            for (const std::string& item : state.items) {
                expected << Q(item);
            }
            differ(items == expected, "items");
            // A QComboBox reports -1 when no row is chosen, so the form has to hold -1 for that as
            // well.
            differ(list->currentIndex() == state.selected,
                   "row " + std::to_string(list->currentIndex()));
            break;
        }
        case ControlKind::RadioGroup: {
            auto* group = static_cast<RadioGroup*>(widget);
            differ(group->ItemIndex() == state.selected,
                   "item " + std::to_string(group->ItemIndex()));
            for (std::size_t i = 0; i < state.items.size(); ++i) {
                differ(group->Item(static_cast<int>(i))->text() == Q(state.items[i]),
                       "caption " + std::to_string(i));
            }
            break;
        }
        case ControlKind::RadioButton:
        case ControlKind::CheckBox:
            differ(static_cast<QAbstractButton*>(widget)->isChecked() == state.checked, "checked");
            break;
        case ControlKind::Label:
            break;
        case ControlKind::Dialog:
            // A dialog is a window of its own, so its real visibility is compared and the common
            // checks at the end are skipped.
            differ(widget->isVisible() == state.shown, "shown");
            return found;
        }
        differ(widget->isEnabled() == state.enabled, "enabled");
        // isHidden rather than !isVisible: a field on a page that is not in front is invisible
        // without having been hidden itself, and would otherwise count as a difference.
        differ(widget->isHidden() == !state.shown, "shown");
        return found;
    }
};

TEST_P(BindingTableTest, EveryWidgetShowsTheFormAfterEachAct) {
    auto states = [this] {
        std::vector<ControlState> all;
        for (Control control : kelmark::form::AllControls()) {
            // Stored by value, so the copies keep the old state while the act changes the form.
            all.push_back(w->Form().State(control));
        }
        return all;
    };
    for (const Step& step : GetParam().steps) {
        const std::vector<ControlState> before = states();
        step.act(*this);
        // Every act of the table reaches the form (none is lost on a closed widget).
        EXPECT_NE(states(), before) << step.what << " changed nothing";
        for (Control control : kelmark::form::AllControls()) {
            const std::string differences = Differences(control);
            EXPECT_TRUE(differences.empty())
                << "after " << step.what << ": " << InfoOf(control).name << " shows" << differences;
        }
    }
}

using T = BindingTableTest;
// Order matters within a case, as every step must change at least one control's state. Picking
// hexadecimal twice in a row would change nothing, so decimal BCD comes between the two picks.
// CountingStyle has the rows 0 hexadecimal, 1 decimal BCD and 2 decimal ASCII.
INSTANTIATE_TEST_SUITE_P(
    Acts, BindingTableTest,
    ::testing::Values(
        BindingCase{"SerialCountAndStyles",
                    {{"the count up past its most", [](T& t) { t.Spin(true, 25); }},
                     {"hexadecimal", [](T& t) { t.Pick(Control::CountingStyle, 0); }},
                     {"a start number with letters",
                      [](T& t) { t.Enter(Control::StartNumber, "12AB34CD"); }},
                     {"decimal BCD", [](T& t) { t.Pick(Control::CountingStyle, 1); }},
                     {"hexadecimal again", [](T& t) { t.Pick(Control::CountingStyle, 0); }},
                     {"the count down past its fewest", [](T& t) { t.Spin(false, 25); }},
                     {"decimal ASCII", [](T& t) { t.Pick(Control::CountingStyle, 2); }},
                     {"digits over the selection",
                      [](T& t) {
                          t.SelectAll(Control::StartNumber);
                          t.Enter(Control::StartNumber, "987");
                      }},
                     {"one step up", [](T& t) { t.Spin(true, 1); }}}},
        BindingCase{"FileSizeAndName",
                    {{"a size with a name", [](T& t) { t.Item(Control::FileSizeLargeDevice, 0); }},
                     {"a name of one's own", [](T& t) { t.Tick(Control::OwnFileName); }},
                     {"the name", [](T& t) { t.Enter(Control::FileName, "AB"); }},
                     {"the extension", [](T& t) { t.Enter(Control::FileExtension, "7"); }},
                     {"write protection", [](T& t) { t.Tick(Control::WriteProtect); }},
                     {"a size without a name",
                      [](T& t) { t.Item(Control::FileSizeLargeDevice, 3); }},
                     {"a size with a name again",
                      [](T& t) { t.Item(Control::FileSizeLargeDevice, 0); }},
                     {"the default name", [](T& t) { t.Tick(Control::DefaultFileName); }},
                     {"a device of its own sizes", [](T& t) { t.Pick(Control::Device, 0); }}}},
        BindingCase{"TextSectionsAndTypes",
                    {{"a size", [](T& t) { t.Item(Control::FileSizeLargeDevice, 1); }},
                     {"both sections, no type yet", [](T& t) { t.Item(Control::TextSections, 3); }},
                     {"characters", [](T& t) { t.Pick(Control::TextType, 0); }},
                     {"text 1", [](T& t) { t.Enter(Control::Text1Characters, "Hello"); }},
                     {"text 2", [](T& t) { t.Enter(Control::Text2Characters, "de"); }},
                     {"hexadecimal", [](T& t) { t.Pick(Control::TextType, 1); }},
                     {"hex text 1", [](T& t) { t.Enter(Control::Text1Hex, "4142"); }},
                     {"characters again", [](T& t) { t.Pick(Control::TextType, 0); }},
                     {"text 2 alone", [](T& t) { t.Item(Control::TextSections, 2); }},
                     {"text 2 fills the room",
                      [](T& t) { t.Enter(Control::Text2Characters, QString(60, u'x')); }},
                     {"both again", [](T& t) { t.Item(Control::TextSections, 3); }},
                     {"omit", [](T& t) { t.Item(Control::TextSections, 0); }}}},
        BindingCase{"OpenedOrders",
                    {{"a text put aside",
                      [](T& t) {
                          // These five acts are one step, so the widgets are compared only after
                          // the last. The text abc is entered as characters before the type turns
                          // to hexadecimal, and the next step opens a file over that order.
                          t.Item(Control::FileSizeLargeDevice, 1);
                          t.Item(Control::TextSections, 1);
                          t.Pick(Control::TextType, 0);
                          t.Enter(Control::Text1Characters, "abc");
                          t.Pick(Control::TextType, 1);
                      }},
                     {"an order with both texts", [](T& t) { t.Open("raw_64k.0"); }},
                     {"an order with a directory", [](T& t) { t.Open("directory_16k.0"); }},
                     {"hexadecimal chosen after it", [](T& t) { t.Pick(Control::TextType, 1); }}}}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

} // namespace
