/*
 * Drives an order through the wizard's own controls and works out what the window should show once
 * that order has been saved and opened again. An order comes from RandomOrder or the caller;
 * EnterOrder puts it into the window, and TakeEnteredTexts copies the accepted texts back into it.
 * ExpectedAfterReopen then derives a WindowState from the order alone, while StateOf reads one
 * from a live window, so the two can be compared field by field. The order of the address fields
 * is shared by all these steps.
 */
#include "OrderRoundTrip.h"

#include "Controls.h"
#include "DataText.h"
#include "DeviceSizing.h"
#include "WizardWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

using namespace kelmark;

namespace {

// The position in this list is the index into Order::address and WindowState::address, and into
// the length table in RandomOrder. Moving an entry here means moving it there too.
QList<QLineEdit*> AddressEdits(const WizardWindow& w) {
    return {Widget<WizardLineEdit>(&w, FormControl::CompanyName),
            Widget<WizardLineEdit>(&w, FormControl::Contact),
            Widget<WizardLineEdit>(&w, FormControl::StreetAddress),
            Widget<WizardLineEdit>(&w, FormControl::MailStop),
            Widget<WizardLineEdit>(&w, FormControl::City),
            Widget<WizardLineEdit>(&w, FormControl::State),
            Widget<WizardLineEdit>(&w, FormControl::Zip),
            Widget<WizardLineEdit>(&w, FormControl::Country),
            Widget<WizardLineEdit>(&w, FormControl::PhoneAreaCode),
            Widget<WizardLineEdit>(&w, FormControl::PhoneNumber),
            Widget<WizardLineEdit>(&w, FormControl::FaxAreaCode),
            Widget<WizardLineEdit>(&w, FormControl::FaxNumber)};
}

// Indexed by Order::style, which is also the row in the combo box; kTypes is indexed by
// Order::type in the same way.
const QStringList kStyles = {"Hexadecimal", "Decimal (BCD)", "Decimal (ASCII)"};
const QStringList kTypes = {"Characters", "Hexadecimal"};

// Characters count one byte each. Hex text takes two digits a byte and an odd digit fills a byte
// of its own, so 5 digits give 3 bytes.
int TextBytes(const QString& text, int type) {
    return type == 0 ? static_cast<int>(text.size()) : static_cast<int>((text.size() + 1) / 2);
}

} // namespace

// Lets GoogleTest print a readable state when a comparison fails.
std::ostream& operator<<(std::ostream& out, const WindowState& s) {
    out << "address=[" << s.address.join('|').toStdString() << "] device=" << s.device.toStdString()
        << " size=" << s.size1024 << "/" << s.size512 << " default=" << s.defaultName
        << " specified=" << s.specifiedName << " name=" << s.name.toStdString() << "."
        << s.extension.toStdString() << " protect=" << s.writeProtect
        << " count=" << s.count.toStdString() << " style=" << s.style.toStdString()
        << " start=" << s.start.toStdString() << " choice=" << s.choice
        << " type=" << s.type.toStdString() << " c1=" << s.charText1.toStdString()
        << " c2=" << s.charText2.toStdString() << " h1=" << s.hexText1.toStdString()
        << " h2=" << s.hexText2.toStdString();
    return out;
}

// Reads the field again after each click, so the direction follows what the window really shows;
// text that is no number counts as 0 and steps up. The limit of 30 clicks ends the loop if the
// count can't be reached, and nothing here reports that.
void StepCountTo(WizardWindow& w, int count) {
    auto* field = Widget<WizardLineEdit>(&w, FormControl::SerialByteCount);
    for (int steps = 0; steps < 30 && field->text().toInt() != count; ++steps) {
        Control<QToolButton>(&w, field->text().toInt() < count ? "SpinButtonPg4Up"
                                                               : "SpinButtonPg4Down")
            ->click();
    }
}
namespace {
// Chooses a row as a person does with the keyboard: Home, then Down to it.
void ChooseByKeys(QComboBox* combo, int row) {
    // Home gives a known starting row, so the number of Down presses equals the row wanted.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < row; ++i) {
        QTest::keyClick(combo, Qt::Key_Down);
    }
    // A failed ASSERT leaves only this helper; EnterOrder carries on with its next step.
    ASSERT_EQ(combo->currentIndex(), row) << combo->objectName().toStdString();
}
} // namespace

// Expects order.address to hold an entry for each address edit, and the row and index values to
// exist in their controls.
void EnterOrder(WizardWindow& w, const Order& order) {
    const auto edits = AddressEdits(w);
    for (int i = 0; i < edits.size(); ++i) {
        edits[i]->setText(order.address[i]);
    }
    // The device list goes in before the row is chosen, because deviceRow counts rows of this
    // list.
    w.InstallDeviceList(DeviceList::C);
    ChooseByKeys(Widget<QComboBox>(&w, FormControl::Device), order.deviceRow);
    Widget<RadioGroup>(&w, FormControl::FileSizeLargeDevice)->Item(order.size)->click();
    if (order.size != kRawSize1024Index) {
        (order.specifiedName ? Widget<QRadioButton>(&w, FormControl::OwnFileName)
                             : Widget<QRadioButton>(&w, FormControl::DefaultFileName))
            ->click();
        Widget<WizardLineEdit>(&w, FormControl::FileName)->setText(order.name);
        Widget<WizardLineEdit>(&w, FormControl::FileExtension)->setText(order.extension);
        Widget<QCheckBox>(&w, FormControl::WriteProtect)->setChecked(order.writeProtect);
    }
    StepCountTo(w, order.count);
    Widget<QComboBox>(&w, FormControl::CountingStyle)->setCurrentIndex(order.style);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is sent by hand
    // to reach any handler connected to it.
    emit Widget<QComboBox>(&w, FormControl::CountingStyle)->activated(order.style);

    // Count and style are entered a second time with the same values, now as typed text and by
    // keyboard instead of by spin button and signal.
    Widget<WizardLineEdit>(&w, FormControl::SerialByteCount)->setText(QString::number(order.count));
    ChooseByKeys(Widget<QComboBox>(&w, FormControl::CountingStyle), order.style);
    Widget<WizardLineEdit>(&w, FormControl::StartNumber)->setText(order.start);
    Widget<RadioGroup>(&w, FormControl::TextSections)->Item(order.choice)->click();
    // The type comes before the texts, since it decides which pair of fields receives them.
    ChooseByKeys(Widget<QComboBox>(&w, FormControl::TextType), order.type);
    if (order.type == 0) {
        Widget<WizardLineEdit>(&w, FormControl::Text1Characters)->setText(order.text1);
        Widget<WizardLineEdit>(&w, FormControl::Text2Characters)->setText(order.text2);
    } else {
        // appendPlainText adds a new paragraph after existing text, so the memo must be empty for
        // its content to equal order.text1.
        Widget<WizardMemo>(&w, FormControl::Text1Hex)->appendPlainText(order.text1);
        Widget<WizardMemo>(&w, FormControl::Text2Hex)->appendPlainText(order.text2);
    }
}

// Call this after EnterOrder and before ExpectedAfterReopen, so that the expectation rests on what
// the fields kept rather than on what was sent to them.
void TakeEnteredTexts(const WizardWindow& w, Order& order) {
    order.text1 = order.type == 0 ? Widget<WizardLineEdit>(&w, FormControl::Text1Characters)->text()
                                  : Widget<WizardMemo>(&w, FormControl::Text1Hex)->toPlainText();
    order.text2 = order.type == 0 ? Widget<WizardLineEdit>(&w, FormControl::Text2Characters)->text()
                                  : Widget<WizardMemo>(&w, FormControl::Text2Hex)->toPlainText();
}

WindowState StateOf(const WizardWindow& w) {
    WindowState s;
    for (QLineEdit* edit : AddressEdits(w)) {
        s.address << edit->text();
    }
    s.device = Widget<QComboBox>(&w, FormControl::Device)->currentText();
    s.size1024 = Widget<RadioGroup>(&w, FormControl::FileSizeLargeDevice)->ItemIndex();
    s.size512 = Widget<RadioGroup>(&w, FormControl::FileSizeSmallDevice)->ItemIndex();
    s.defaultName = Widget<QRadioButton>(&w, FormControl::DefaultFileName)->isChecked();
    s.specifiedName = Widget<QRadioButton>(&w, FormControl::OwnFileName)->isChecked();
    s.name = Widget<WizardLineEdit>(&w, FormControl::FileName)->text();
    s.extension = Widget<WizardLineEdit>(&w, FormControl::FileExtension)->text();
    s.writeProtect = Widget<QCheckBox>(&w, FormControl::WriteProtect)->isChecked();
    s.count = Widget<WizardLineEdit>(&w, FormControl::SerialByteCount)->text();
    s.style = Widget<QComboBox>(&w, FormControl::CountingStyle)->currentText();
    s.start = Widget<WizardLineEdit>(&w, FormControl::StartNumber)->text();
    s.choice = Widget<RadioGroup>(&w, FormControl::TextSections)->ItemIndex();
    s.type = Widget<QComboBox>(&w, FormControl::TextType)->currentText();
    // Both pairs of text fields are read whatever the type, so text that turns up in the wrong
    // pair shows as a difference.
    s.charText1 = Widget<WizardLineEdit>(&w, FormControl::Text1Characters)->text();
    s.charText2 = Widget<WizardLineEdit>(&w, FormControl::Text2Characters)->text();
    s.hexText1 = Widget<WizardMemo>(&w, FormControl::Text1Hex)->toPlainText();
    s.hexText2 = Widget<WizardMemo>(&w, FormControl::Text2Hex)->toPlainText();
    return s;
}

// Fields not assigned here keep the defaults of WindowState, which is how unused controls are
// expected to look.
WindowState ExpectedAfterReopen(const Order& order) {
    WindowState s;
    s.address = order.address;
    const QStringList deviceRows = {
        "1024-bits Kelmark (KM-1A/KM-1B)", "8K-bits Kelmark (KM-8A/KM-8B)",
        "16K-bits Kelmark (KM-16A/KM-16B)", "64K-bits Kelmark (KM-64A/KM-64B)",
        "1024-bits Kelmark (KM-S1)"};
    s.device = deviceRows[order.deviceRow];

    const bool raw = order.size == kRawSize1024Index;
    // Only sections picked by choice take up space: 1 is the first, 2 the second, 3 both.
    const int first =
        order.choice == 1 || order.choice == 3 ? TextBytes(order.text1, order.type) : 0;
    const int second =
        order.choice == 2 || order.choice == 3 ? TextBytes(order.text2, order.type) : 0;
    const int counted = order.count + first + second;
    if (raw) {
        s.size1024 = 3;
    } else {
        // Adding 27 before dividing by 28 rounds up. With 24 counted bytes, 55 / 28 gives 1 page
        // and index 0; with 25, 56 / 28 gives 2 pages and index 1. The size chosen in the order
        // plays no part.
        const int pages = (counted + 4 + 27) / 28; // the size follows the pages the data fills
        s.size1024 = pages - 1;
    }

    if (!raw) {
        // An empty name is saved as the default name, whatever the extension.
        QString extension = order.extension.isEmpty() || order.name.isEmpty()
                                ? QStringLiteral("0")
                                : QString::number(order.extension.toInt());
        const QString name = order.name.isEmpty() ? QStringLiteral("IDNR") : order.name;
        // A specified name that amounts to the default pair can't be told from it after saving, so
        // it comes back as the default with name and extension unset. Extensions were reduced to
        // numbers above, so "07" is expected as "7".
        if (!order.specifiedName || (name == "IDNR" && extension == "0")) {
            s.defaultName = true;
        } else {
            s.specifiedName = true;
            s.name = name;
            s.extension = extension;
        }
        s.writeProtect = order.writeProtect;
    }
    s.count = QString::number(order.count);
    s.style = kStyles[order.style];
    if (order.style == 0) {
        QString digits = order.start.toUpper();
        // Padded to two digits for each counted byte: "a1f" with a count of 3 becomes "000A1F",
        // and an empty start becomes all zeros.
        s.start = digits.rightJustified(2 * order.count, u'0');
    } else if (order.style == 2 && !order.start.isEmpty()) {
        s.start = order.start; // Decimal (ASCII): the digits as the image holds them
    } else {
        QString digits = order.start;
        // Stops at one digit, so "007" becomes "7" and "000" stays "0".
        while (digits.size() > 1 && digits.startsWith(u'0')) {
            digits.remove(0, 1);
        }
        s.start = digits.isEmpty() ? QStringLiteral("0") : digits;
    }

    const QString text1 = order.choice == 1 || order.choice == 3 ? order.text1 : QString();
    const QString text2 = order.choice == 2 || order.choice == 3 ? order.text2 : QString();
    // Derived from the texts, not copied from the order: choice 3 with an empty first text comes
    // back as 2.
    s.choice = (text1.isEmpty() ? 0 : 1) + (text2.isEmpty() ? 0 : 2);
    // The text type comes back from the page codes, with or without text.
    s.type = kTypes[order.type];
    // An odd number of digits gains a leading zero, so "abc" becomes "0ABC"; empty text stays
    // empty.
    auto hexOf = [](const QString& hex) {
        return hex.size() % 2 != 0 ? QStringLiteral("0") + hex.toUpper() : hex.toUpper();
    };
    if (order.type == 0) {
        s.charText1 = text1;
        s.charText2 = text2;
    } else {
        s.hexText1 = hexOf(text1);
        s.hexText2 = hexOf(text2);
    }
    return s;
}

// Every draw comes from the caller's generator in a fixed sequence, so adding, removing or moving
// a pick changes the orders that a given seed yields.
Order RandomOrder(std::mt19937& random) {
    // Both ends of the range are included.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Characters a person can type into the text fields; no colon, so no
    // text section can look like a key of the info packet.
    const QString printable = QString::fromUtf8(
        " !\"#$%&'()*+,-./"
        "0123456789;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~éüÆ£€");
    const QString address = QString::fromUtf8(
        " !\"#$%&'()*+,-./"
        "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzéüÆ£");
    auto text = [&](const QString& alphabet, int length) {
        QString result;
        for (int i = 0; i < length; ++i) {
            result += alphabet[pick(0, static_cast<int>(alphabet.size()) - 1)];
        }
        return result;
    };
    // Hex digits whose bytes hold no colon (0x3A), so they never complete a key.
    auto hexText = [&](int digits) {
        const QString alphabet = QStringLiteral("0123456789ABCDEFabcdef");
        for (;;) {
            const QString result = text(alphabet, digits);
            // Bytes are checked as they pair up after padding: "3A5" becomes 03 A5 and passes,
            // while "A3A" becomes 0A 3A and is drawn again.
            const QString padded =
                (result.size() % 2 != 0 ? QStringLiteral("0") : QString()) + result;
            bool colon = false;
            for (qsizetype i = 0; i + 1 < padded.size(); i += 2) {
                colon = colon ||
                        padded.mid(i, 2).compare(QLatin1String("3a"), Qt::CaseInsensitive) == 0;
            }
            if (!colon) {
                return result;
            }
        }
    };

    Order order;
    const int limits[] = {40, 40, 40, 10, 30, 10, 10, 20, 10, 10, 10, 10};
    for (int i = 0; i < 12; ++i) {
        // One draw in four fills the field to its limit. Otherwise only the mail stop, the state
        // and the two fax fields may be empty; the rest get at least one character.
        const int length =
            pick(0, 3) == 0 ? limits[i] : pick(i == 3 || i == 5 || i >= 10 ? 0 : 1, limits[i]);
        order.address[i] =
            i >= 8 ? text(QStringLiteral("0123456789()+-"), length) : text(address, length);
    }
    order.deviceRow = pick(0, 4);
    order.size = pick(0, 3);
    order.specifiedName = pick(0, 1) == 1;
    if (order.specifiedName) {
        order.name = text(QStringLiteral("ABCXYZabcxyz0189"), pick(0, 4));
        // Covers an empty extension as well as one with a leading zero: 7 becomes "7" or "07",
        // depending on the width drawn.
        order.extension = pick(0, 2) == 0
                              ? QString()
                              : QString::number(pick(0, 99)).rightJustified(pick(1, 2), u'0');
    }
    order.writeProtect = pick(0, 1) == 1;
    order.count = pick(2, 24);
    order.style = pick(0, 2);
    // Style 2 holds one digit a byte, the others two, so a count of 5 allows 5 or 10 digits.
    const int startLimit = order.style == 2 ? order.count : 2 * order.count;
    const int startDigits = pick(0, startLimit);
    if (order.style == 0) {
        order.start = hexText(startDigits);
    } else {
        order.start = text(QStringLiteral("0123456789"), startDigits);
    }

    const int maxBytes = MaxFileBytes(order.size, -1);
    int room = maxBytes - order.count;
    // Two sections need at least one byte each, so with less than 2 bytes of room no text is
    // chosen.
    order.choice = room > 1 ? pick(0, 3) : 0;
    order.type = pick(0, 1);
    // Takes its bytes out of room, so a second call sees only what the first one left.
    auto section = [&](int share) {
        const int bytes = pick(1, std::max(1, share));
        room -= bytes;
        // Dropping one hex digit keeps the byte count: 4 bytes come from either 8 or 7 digits.
        return order.type == 0 ? text(printable, bytes) : hexText(2 * bytes - pick(0, 1));
    };
    if (order.choice == 1 || order.choice == 3) {
        // With both sections chosen the first may use half the room at most, which leaves at least
        // one byte for the second.
        order.text1 = section(order.choice == 3 ? room / 2 : room);
    }
    if (order.choice == 2 || order.choice == 3) {
        order.text2 = section(room);
    }
    return order;
}
