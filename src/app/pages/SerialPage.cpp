/*
 * Builds the wizard page that sets the size, counting style and first value of the serial field;
 * the order form holds the values and FormBinding joins them to the controls. A step of the count,
 * by mouse or by key, ends in a click on one of the two step buttons, which asks the form for the
 * change through binding.Run. When the count field's text changes, TellByteCount passes the new
 * count to screen readers. MakeCount has to run before TellByteCount, since it creates the widgets
 * that method touches.
 */
#include "SerialPage.h"

#include "Accessibility.h"
#include "PageLayout.h"
#include "WizardComboBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using kelmark::kFewestSerialBytes;
using kelmark::kMostSerialBytes;
using kelmark::form::Control;
using namespace page_layout;

namespace {

// The start number's field, after the "$" that the hexadecimal style shows.
QHBoxLayout* MakeStartNumber(QWidget* page, QLabel* caption, FormBinding& binding) {
    QLabel* LabelHex = MakeLabel(page, "LabelHex", QStringLiteral("$"));
    // The "$" keeps its room while hidden, so the field never moves.
    QSizePolicy hexPolicy = LabelHex->sizePolicy();
    hexPolicy.setRetainSizeWhenHidden(true);
    LabelHex->setSizePolicy(hexPolicy);
    // Nothing in this page's own code shows or hides the "$"; that is left to the form through
    // this binding.
    binding.Bind(Control::HexSign, LabelHex);
    WizardLineEdit* EditSerialStartNum = MakeEdit(page, "EditSerialStartNum", 48);
    caption->setBuddy(EditSerialStartNum);
    accessibility::Describe(EditSerialStartNum, QStringLiteral("Serialization starting number"),
                            Required(Control::StartNumber));
    binding.Bind(Control::StartNumber, EditSerialStartNum);

    auto* start = new QHBoxLayout;
    start->addWidget(LabelHex);
    start->addWidget(EditSerialStartNum);
    return start;
}

} // namespace

SerialPage::SerialPage(FormBinding& binding) : WizardPage("TabPageSerialization", 3) {
    QLabel* title =
        MakeLabel(this, "LabelPage4Title", QStringLiteral("Kelmark File, Serialization Field:"));
    // Qt's default Tab order follows the order of creation, not the layout, so moving these calls
    // about would change how Tab walks the page.
    QLayout* count = MakeCount(binding);
    QLabel* styleLabel = MakeLabel(this, "LabelCountStyle", QStringLiteral("&Counting Style:"));
    ComboBoxCountStyle =
        MakeDropDown(this, "ComboBoxCountStyle", Control::CountingStyle, styleLabel, binding, 3);
    QLabel* startLabel = MakeLabel(this, "LabelSerialStartNum",
                                   QStringLiteral("Please Input Serialization &Starting Number:"));
    QLayout* start = MakeStartNumber(this, startLabel, binding);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addSpacing(LineGap(this, 1));
    column->addLayout(count);
    column->addSpacing(LineGap(this, 1.5));
    column->addWidget(styleLabel, 0, Qt::AlignHCenter);
    column->addWidget(ComboBoxCountStyle, 0, Qt::AlignHCenter);
    column->addSpacing(LineGap(this, 1.8));
    column->addWidget(startLabel, 0, Qt::AlignHCenter);
    column->addLayout(start);
    SetContent(title, column);
    // MakeCount binds the count field before it connects textChanged, so a text set during binding
    // would not reach TellByteCount. This call gives the step buttons their first description.
    TellByteCount();
}

QLayout* SerialPage::MakeCount(FormBinding& binding) {
    QLabel* countLabel = MakeLabel(this, "LabelNumOfSerialBytes",
                                   QStringLiteral("Number of Bytes for Serialization"));
    EditNum = MakeEdit(this, "EditNum", 2);
    EditNum->setAlignment(Qt::AlignRight);
    // No buddy: the field's own name is the caption's, and a reader would
    // say it twice.
    accessibility::ActAsSpinBox(EditNum, kFewestSerialBytes, kMostSerialBytes);
    EditNum->setAccessibleName(QStringLiteral("Number of bytes for serialization"));
    binding.Bind(Control::SerialByteCount, EditNum);
    // TellByteCount uses the step buttons and the notice label, which are created further down, so
    // nothing may change the field's text before they exist.
    connect(EditNum, &QLineEdit::textChanged, this, &SerialPage::TellByteCount);

    auto* spin = Named(new QWidget(this), "SpinButtonPg4");
    auto* spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    SpinButtonPg4Up = Named(new QToolButton(spin), "SpinButtonPg4Up");
    SpinButtonPg4Down = Named(new QToolButton(spin), "SpinButtonPg4Down");
    SpinButtonPg4Up->setArrowType(Qt::UpArrow);
    SpinButtonPg4Down->setArrowType(Qt::DownArrow);
    SpinButtonPg4Up->setAccessibleName(QStringLiteral("More bytes for serialization"));
    SpinButtonPg4Down->setAccessibleName(QStringLiteral("Fewer bytes for serialization"));
    // The two halves share the height of the count field.
    const int half = (EditNum->sizeHint().height() + 1) / 2;
    for (QToolButton* button : {SpinButtonPg4Up, SpinButtonPg4Down}) {
        // A button held down keeps sending clicked, so the count goes on stepping until it is
        // released.
        button->setAutoRepeat(true);
        // The half is rounded up, so the pair is never shorter than the field: a height of 25
        // gives two buttons of 13, 26 in all. Their width would be 17 and is raised to 18.
        button->setFixedSize(std::max(18, half + 4), half);
        spinLayout->addWidget(button);
        const int step = button == SpinButtonPg4Up ? +1 : -1;
        // The step is copied because it belongs to this turn of the loop; the binding is held by
        // reference and must outlive the buttons. No range is checked here: the form's StepCount
        // gets the bare +1 or -1.
        connect(button, &QToolButton::clicked, this,
                [&binding, step] { binding.Run([&] { return binding.Form().StepCount(step); }); });
    }
    LabelCountNotice = MakeLabel(this, "LabelCountNotice", QString());
    accessibility::MakeNotice(LabelCountNotice, accessibility::NoticeShown::ToReadersOnly);
    // The count field is read-only; its arrow keys step the count. Enter
    // and Space press a focused step button.
    EditNum->installEventFilter(this);
    SpinButtonPg4Up->installEventFilter(this);
    SpinButtonPg4Down->installEventFilter(this);

    auto* count = new QHBoxLayout;
    count->setSpacing(0);
    count->addStretch(1);
    count->addWidget(EditNum);
    count->addWidget(spin);
    count->addSpacing(LineGap(this, 0.6));
    count->addWidget(countLabel);
    count->addStretch(1);
    return count;
}

// A reader hears the new count: on the count field as its value, on a
// focused step button as its description.
void SerialPage::TellByteCount() {
    accessibility::SpinValueChanged(EditNum);
    const QString count = QStringLiteral("%1 bytes").arg(EditNum->text());
    SpinButtonPg4Up->setAccessibleDescription(count);
    SpinButtonPg4Down->setAccessibleDescription(count);
    // A reader on a step button hears the new count as a notice (it says
    // nothing of a button's changed description).
    if (SpinButtonPg4Up->hasFocus() || SpinButtonPg4Down->hasFocus()) {
        accessibility::Notify(LabelCountNotice, count);
    }
}

bool SerialPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditNum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Going through click() keeps the keys on the buttons' path, and a disabled button ignores
        // it. The key is consumed either way.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (key == Qt::Key_Up ? SpinButtonPg4Up : SpinButtonPg4Down)->click();
            return true;
        }
    }
    if ((watched == SpinButtonPg4Up || watched == SpinButtonPg4Down) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space has no case here because the button answers it itself. Return together with Shift,
        // for example, is not taken and goes on to the base class.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // The cast relies on the test above, which lets only the two step buttons through.
            static_cast<QToolButton*>(watched)->click();
            return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}
