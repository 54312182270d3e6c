// Pages 2 to 4: the device choice, the file size and name, the serial field.

#include "Unitveska.h"

#include "ByteStrings.h"
#include "TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

using namespace kelmark;

// Picking a device leaves just the 1024 sizes to choose from: the 512 group is closed and loses
// its choice. While Updating is set, the controls are being changed by code and nothing here may
// react.
void TFormVESKA::DeviceSelectChange() {
    if (Updating) {
        return;
    }
    FileSize512RadioGroup->setEnabled(false);
    FileSize512RadioGroup->SetItemIndex(-1);
    FileSize1024RadioGroup->setEnabled(true);
}

// The raw sizes have no file name and no write protection, so choosing one empties and closes
// those inputs. Going back to another size enables the two radio buttons but checks neither; the
// name fields stay closed until one is checked, or Save checks the default one.
void TFormVESKA::SelectFileSize() {
    const bool noFileName = FileSize512RadioGroup->ItemIndex() == kRawSize512Index ||
                            FileSize1024RadioGroup->ItemIndex() == kRawSize1024Index;
    if (noFileName) {
        RadioButtonIDNR->setEnabled(false);
        SetRadioChecked(RadioButtonIDNR, false);
        RadioButtonFileName->setEnabled(false);
        SetRadioChecked(RadioButtonFileName, false);
        EditFile2Name->clear();
        EditFile2Ext->clear();
        SetFieldOpen(EditFile2Name, false);
        SetFieldOpen(EditFile2Ext, false);
        CheckBoxWriteProtect->setChecked(false);
        CheckBoxWriteProtect->setEnabled(false);
    } else {
        RadioButtonIDNR->setEnabled(true);
        RadioButtonFileName->setEnabled(true);
        CheckBoxWriteProtect->setEnabled(true);
    }
}

// The name fields are closed but keep their text, so a name already typed is there again when
// SpecifyKelmarkFileName reopens them.
void TFormVESKA::SpecifyDefaultFileName() {
    SetFieldOpen(EditFile2Name, false);
    SetFieldOpen(EditFile2Ext, false);
}

void TFormVESKA::SpecifyKelmarkFileName() {
    SetFieldOpen(EditFile2Name, true);
    SetFieldOpen(EditFile2Ext, true);
}

int TFormVESKA::SerialByteCount() const {
    return ParseInteger(ToFileBytes(EditNum->text()));
}

// The buttons step between 2 and 24. A typed count outside that range is not pulled into it: 30
// stays 30 on Up and becomes 29 on Down. Setting the text fires textChanged, which brings the
// start number into line through OnPg4Change.
void TFormVESKA::IncrNumOfBytes() {
    const int count = SerialByteCount();
    if (count < 24) {
        EditNum->setText(QString::number(count + 1));
    }
}

void TFormVESKA::DecrNumOfBytes() {
    const int count = SerialByteCount();
    if (count > 2) {
        EditNum->setText(QString::number(count - 1));
    }
}

// Fits the serial start number to the byte count and style. Hexadecimal and BCD hold two digits a
// byte, ASCII one: a count of 4 allows 8, 8 and 4 characters.
void TFormVESKA::OnPg4Change() {
    if (Updating) {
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
    // The leftmost characters are kept: with a count of 3, 12345678 becomes 123456 in hexadecimal
    // and 123 in ASCII.
    auto cutTo = [this](int length) {
        if (EditSerialStartNum->text().size() > length) {
            EditSerialStartNum->setText(EditSerialStartNum->text().left(length));
        }
    };
    // One character that is not a digit empties the whole number, since a hexadecimal value cannot
    // be carried over in part: 00FF is cleared, 0012 stays.
    auto clearUnlessDecimal = [this] {
        for (QChar c : EditSerialStartNum->text()) {
            if (c < u'0' || c > u'9') {
                EditSerialStartNum->clear();
                return;
            }
        }
    };
    if (style == QLatin1String(kStyleHexadecimal.data())) {
        LabelHex->setVisible(true);
        EditSerialStartNum->SetLimit(2 * n);
        cutTo(2 * n);
    } else if (style == QLatin1String(kStyleDecimalBcd.data())) {
        LabelHex->setVisible(false);
        EditSerialStartNum->SetLimit(2 * n);
        cutTo(2 * n);
        clearUnlessDecimal();
    } else if (style == QLatin1String(kStyleDecimalAscii.data())) {
        LabelHex->setVisible(false);
        EditSerialStartNum->SetLimit(n);
        cutTo(n);
        clearUnlessDecimal();
    }
}

// The arrow keys in the count field click the spin buttons, so they obey the same bounds.
// Returning true keeps the key from the edit itself.
bool TFormVESKA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EditNum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up) {
            SpinButtonPg4Up->click();
            return true;
        }
        if (key == Qt::Key_Down) {
            SpinButtonPg4Down->click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
