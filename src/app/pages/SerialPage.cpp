#include "SerialPage.h"

#include "ByteStrings.h"
#include "KeyFilters.h"
#include "PageLayout.h"
#include "TextCodec.h"
#include "UpdateGuard.h"
#include "commands/CommandGuard.h"
#include "widgets/Accessibility.h"
#include "widgets/WizardComboBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace kelmark;
using namespace page_layout;

namespace {
constexpr int kFewestSerialBytes = 2;
constexpr int kMostSerialBytes = 24;

QString ItemText(std::string_view item) {
    return QLatin1String(item.data(), static_cast<qsizetype>(item.size()));
}
} // namespace

SerialPage::SerialPage(CommandGuard& commands, const UpdateGuard& guard)
    : WizardPage("TabPageSerialization", QStringLiteral("Serialization (4)")), guard_(guard) {
    QLabel* title =
        MakeLabel(this, "LabelPage4Title", QStringLiteral("Kelmark File, Serialization Field:"));
    QLabel* countLabel = MakeLabel(this, "LabelNumOfSerialBytes",
                                   QStringLiteral("Number of Bytes for Serialization"));
    EditNum = MakeEdit(this, "EditNum", 2, 2);
    EditNum->setReadOnly(true);
    EditNum->setAlignment(Qt::AlignRight);
    // No buddy: the field's own name is the caption's, and a reader would
    // say it twice.
    accessibility::ActAsSpinBox(EditNum, kFewestSerialBytes, kMostSerialBytes);
    EditNum->setAccessibleName(QStringLiteral("Number of bytes for serialization"));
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
        button->setAutoRepeat(true);
        button->setFixedSize(std::max(18, half + 4), half);
        spinLayout->addWidget(button);
    }
    LabelCountNotice = MakeLabel(this, "LabelCountNotice", QString());
    accessibility::MakeNotice(LabelCountNotice, accessibility::NoticeShown::ToReadersOnly);
    // The count field is read-only; its arrow keys step the count. Enter
    // and Space press a focused step button.
    EditNum->installEventFilter(this);
    SpinButtonPg4Up->installEventFilter(this);
    SpinButtonPg4Down->installEventFilter(this);

    QLabel* styleLabel = MakeLabel(this, "LabelCountStyle", QStringLiteral("&Counting Style:"));
    ComboBoxCountStyle = Named(new WizardComboBox(this), "ComboBoxCountStyle");
    ComboBoxCountStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBoxCountStyle->addItems(CountStyleItems());
    ComboBoxCountStyle->setMaxVisibleItems(3);
    ComboBoxCountStyle->setCurrentIndex(-1);
    styleLabel->setBuddy(ComboBoxCountStyle);
    ComboBoxCountStyle->setAccessibleDescription(QStringLiteral("required"));
    QLabel* startLabel = MakeLabel(this, "LabelSerialStartNum",
                                   QStringLiteral("Please Input Serialization &Starting Number:"));
    LabelHex = MakeLabel(this, "LabelHex", QStringLiteral("$"));
    LabelHex->setVisible(false);
    // The "$" keeps its room while hidden, so the field never moves.
    QSizePolicy hexPolicy = LabelHex->sizePolicy();
    hexPolicy.setRetainSizeWhenHidden(true);
    LabelHex->setSizePolicy(hexPolicy);
    EditSerialStartNum = MakeEdit(this, "EditSerialStartNum", 48, 48);
    EditSerialStartNum->SetFilter(
        [this](QChar c) { return OnSerialNumKeyPress(c, ComboBoxCountStyle->currentText()); });
    startLabel->setBuddy(EditSerialStartNum);
    accessibility::Describe(EditSerialStartNum, QStringLiteral("Serialization starting number"),
                            false);

    connect(SpinButtonPg4Up, &QToolButton::clicked, this,
            commands.Command([this] { StepByteCount(+1); }));
    connect(SpinButtonPg4Down, &QToolButton::clicked, this,
            commands.Command([this] { StepByteCount(-1); }));
    connect(EditNum, &QLineEdit::textChanged, this, commands.Command([this] { OnPg4Change(); }));
    connect(EditNum, &QLineEdit::textChanged, this, &SerialPage::TellByteCount);
    connect(ComboBoxCountStyle, &QComboBox::activated, this,
            commands.Command([this] { OnPg4Change(); }));

    auto* count = new QHBoxLayout;
    count->setSpacing(0);
    count->addStretch(1);
    count->addWidget(EditNum);
    count->addWidget(spin);
    count->addSpacing(LineGap(this, 0.6));
    count->addWidget(countLabel);
    count->addStretch(1);
    auto* start = new QHBoxLayout;
    start->addWidget(LabelHex);
    start->addWidget(EditSerialStartNum);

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

    // The start number waits for a style.
    EditNum->setText(ItemText(kDefaultSerialByteCount));
}

QWidget* SerialPage::FirstInput() const {
    return ComboBoxCountStyle;
}

int SerialPage::SerialByteCount() const {
    return ParseInteger(ToFileBytes(EditNum->text()));
}

void SerialPage::StepByteCount(int step) {
    const int count = SerialByteCount();
    if (step > 0 ? count < kMostSerialBytes : count > kFewestSerialBytes) {
        EditNum->setText(QString::number(count + step));
    }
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

void SerialPage::OnPg4Change() {
    if (guard_.Updating()) {
        return;
    }
    LabelHex->setVisible(false);
    if (EditNum->text().isEmpty()) {
        EditNum->setText(QStringLiteral("0")); // runs this handler once more, nested
    }
    const auto n = static_cast<std::int16_t>(SerialByteCount());
    EditSerialStartNum->SetLimit(2 * n);
    EditSerialStartNum->setEnabled(ComboBoxCountStyle->currentIndex() >= 0);

    const QString style = ComboBoxCountStyle->currentText();
    auto cutTo = [this](int length) {
        if (EditSerialStartNum->text().size() > length) {
            EditSerialStartNum->setText(EditSerialStartNum->text().left(length));
        }
    };
    auto clearUnlessDecimal = [this] {
        for (QChar c : EditSerialStartNum->text()) {
            if (c < u'0' || c > u'9') {
                EditSerialStartNum->Empty();
                return;
            }
        }
    };
    if (style == ItemText(kStyleHexadecimal)) {
        LabelHex->setVisible(true);
        EditSerialStartNum->SetLimit(2 * n);
        cutTo(2 * n);
    } else if (style == ItemText(kStyleDecimalBcd)) {
        EditSerialStartNum->SetLimit(2 * n);
        cutTo(2 * n);
        clearUnlessDecimal();
    } else if (style == ItemText(kStyleDecimalAscii)) {
        EditSerialStartNum->SetLimit(n);
        cutTo(n);
        clearUnlessDecimal();
    }
}

bool SerialPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditNum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (key == Qt::Key_Up ? SpinButtonPg4Up : SpinButtonPg4Down)->click();
            return true;
        }
    }
    if ((watched == SpinButtonPg4Up || watched == SpinButtonPg4Down) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            static_cast<QToolButton*>(watched)->click();
            return true;
        }
    }
    return WizardPage::eventFilter(watched, event);
}

void SerialPage::Reset() {
    EditNum->setText(ItemText(kDefaultSerialByteCount));
    const QSignalBlocker blocker(ComboBoxCountStyle);
    ComboBoxCountStyle->clear();
    ComboBoxCountStyle->addItems(CountStyleItems());
    ComboBoxCountStyle->setCurrentIndex(-1);
    EditSerialStartNum->Empty();
}

void SerialPage::Load(OrderStage stage, const StoredOrder& order) {
    if (stage == OrderStage::Serial) {
        LabelHex->setVisible(false);
        const int count = order.serialByteCount;
        EditNum->setText(QString::number(count));
        const std::string_view style = order.countStyle;
        if (style == kStyleHexadecimal) {
            ComboBoxCountStyle->setCurrentIndex(0);
            LabelHex->setVisible(true);
            EditSerialStartNum->SetLimit(2 * count);
        } else if (!style.empty()) {
            const bool binary = style == kStyleDecimalBcd;
            ComboBoxCountStyle->setCurrentIndex(binary ? 1 : 2);
            EditSerialStartNum->SetLimit(binary ? 2 * count : count);
        }
    } else if (stage == OrderStage::Texts) {
        // The start number is read next: its field opens first, so that a
        // start number the file cannot give can be typed for the style shown.
        EditSerialStartNum->setEnabled(true);
    } else if (stage == OrderStage::Start) {
        EditSerialStartNum->setEnabled(true);
        EditSerialStartNum->setText(FromFileBytes(order.startNumber));
    }
}

void SerialPage::Fill(WizardEntries& entries) const {
    entries.serialByteCount = ToFileBytes(EditNum->text());
    entries.countStyle = ToFileBytes(ComboBoxCountStyle->currentText());
    entries.serialStartNumber = ToFileBytes(EditSerialStartNum->text());
}

void SerialPage::ShowSaveDefaults(const WizardEntries& saved) {
    if (ComboBoxCountStyle->currentIndex() < 0) {
        ComboBoxCountStyle->setCurrentIndex(
            ComboBoxCountStyle->findText(FromFileBytes(saved.countStyle), Qt::MatchExactly));
    }
    if (EditSerialStartNum->text().isEmpty()) {
        EditSerialStartNum->setText(FromFileBytes(saved.serialStartNumber));
    }
}

QWidget* SerialPage::FirstMissingInput() const {
    return IsComplete() ? nullptr : ComboBoxCountStyle;
}

bool SerialPage::IsComplete() const {
    return ComboBoxCountStyle->currentIndex() >= 0;
}
