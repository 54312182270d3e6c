// Shows the wizard on a given page with sample entries, for looking at it:
//   screenshot-tour PAGE [--font-size PT] [--dark] [--raw | --overflow] [--notice]
//                   [--output FILE.png]
// PAGE is 1 to 6, 7 for the password dialog, 8 for the About box. With
// --output the window is written to the file and the program ends; without
// it the window stays for a minute (for `import -window root` under Xvfb).
// Nothing here is part of the program.

#include "Clock.h"
#include "Controls.h"
#include "Palettes.h"
#include "PasswordDialog.h"
#include "ProgramInfo.h"
#include "UserDialogs.h"
#include "WizardWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>

namespace {
void FillSampleOrder(WizardWindow& form) {
    Control<WizardLineEdit>(&form, "EditCompanyName")->setText("Acme Devices");
    Control<WizardLineEdit>(&form, "EditContact")->setText("Jo Smith");
    Control<WizardLineEdit>(&form, "EditStreetAddress")->setText("1 Main Street");
    Control<WizardLineEdit>(&form, "EditCity")->setText("Springfield");
    Control<WizardLineEdit>(&form, "EditZip")->setText("62701");
    Control<WizardLineEdit>(&form, "EditCountry")->setText("USA");
    Control<WizardLineEdit>(&form, "EditPAreaCode")->setText("(217)");
    Control<WizardLineEdit>(&form, "EditPNumber")->setText("555-0100");
    Control<QComboBox>(&form, "ComboBoxDeviceSelect")->setCurrentIndex(1);
    emit Control<QComboBox>(&form, "ComboBoxDeviceSelect")->activated(1);
    Control<RadioGroup>(&form, "FileSize1024RadioGroup")->SetItemIndex(1);
    Control<QRadioButton>(&form, "RadioButtonFileName")->setChecked(true);
    Control<WizardLineEdit>(&form, "EditFile2Name")->setText("AB");
    Control<WizardLineEdit>(&form, "EditFile2Ext")->setText("7");
    Control<QComboBox>(&form, "ComboBoxCountStyle")->setCurrentIndex(0);
    emit Control<QComboBox>(&form, "ComboBoxCountStyle")->activated(0);
    Control<WizardLineEdit>(&form, "EditSerialStartNum")->setText("12AB34CD");
    Control<RadioGroup>(&form, "RadioGroupTxtChoices")->SetItemIndex(3);
    Control<QComboBox>(&form, "ComboBoxTextType")->setCurrentIndex(1);
    emit Control<QComboBox>(&form, "ComboBoxTextType")->activated(1);
    Control<WizardMemo>(&form, "MemoHText1")
        ->appendPlainText("0102030405060708090A0B0C0D0E0F101112131415161718191A");
}

// The window and, when one is shown, the dialog above it, side by side in
// one picture.
QImage Picture(QWidget& window, QWidget* dialog) {
    const QPixmap main = window.grab();
    if (dialog == nullptr) {
        return main.toImage();
    }
    const QPixmap top = dialog->grab();
    QImage image(main.width() + top.width() + 16, std::max(main.height(), top.height()),
                 QImage::Format_RGB32);
    image.fill(window.palette().color(QPalette::Dark));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, main);
    painter.drawPixmap(main.width() + 16, 0, top);
    return image;
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument("page", "1 to 6, 7 password dialog, 8 About box");
    const QCommandLineOption fontSize("font-size", "application font size in points", "points");
    const QCommandLineOption dark("dark", "a dark Fusion palette");
    const QCommandLineOption output("output", "write the picture to this file and end", "file");
    const QCommandLineOption raw("raw", "the sample order in the raw layout (no file name)");
    const QCommandLineOption overflow("overflow", "a serial field too long for the image");
    const QCommandLineOption notice(
        "notice", "the notice line of the page shown: the counting style explored on page 4");
    parser.addOptions({fontSize, dark, output, raw, overflow, notice});
    parser.process(application);
    const int page =
        parser.positionalArguments().isEmpty() ? 1 : parser.positionalArguments().front().toInt();
    if (parser.isSet(fontSize)) {
        QFont font = QApplication::font();
        font.setPointSizeF(parser.value(fontSize).toDouble());
        QApplication::setFont(font);
    }
    if (parser.isSet(dark)) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(DarkPalette());
    }

    QtUserDialogs dialogs;
    SystemClock clock;
    WizardWindow form(dialogs, clock);
    dialogs.SetParent(&form);
    FillSampleOrder(form);
    if (parser.isSet(raw)) {
        Control<RadioGroup>(&form, "FileSize1024RadioGroup")->SetItemIndex(3);
        Control<WizardLineEdit>(&form, "EditCText2")->setEnabled(true);
        Control<RadioGroup>(&form, "RadioGroupTxtChoices")->SetItemIndex(3);
        Control<WizardMemo>(&form, "MemoHText2")->appendPlainText("CAFE");
    }
    if (parser.isSet(overflow)) {
        for (int count = 4; count < 24; ++count) {
            Control<QToolButton>(&form, "SpinButtonPg4Up")->click();
        }
        Control<WizardLineEdit>(&form, "EditSerialStartNum")->setText(QString(48, '9'));
        Control<WizardMemo>(&form, "MemoHText2")->appendPlainText(QString(64, 'E'));
    }
    Control<Notebook>(&form, "TabBook")->setCurrentIndex(std::clamp(page, 1, 6) - 1);
    form.show();
    if (parser.isSet(notice)) {
        auto* style = Control<QComboBox>(&form, "ComboBoxCountStyle");
        style->setCurrentIndex(1);
        emit style->activated(1); // the hex start number is put aside, and said
    }
    QWidget* dialog = nullptr;
    std::unique_ptr<QMessageBox> about;
    if (page == 7) {
        Control<QAction>(&form, "MenuItemSettings")->trigger();
        dialog = Control<PasswordDialog>(&form, "PasswordDlg");
    } else if (page == 8) {
        about = CreateMessageBox(&form, QMessageBox::Information, AboutText(), QMessageBox::Ok,
                                 QMessageBox::Ok);
        about->show();
        dialog = about.get();
    }
    if (parser.isSet(output)) {
        QTimer::singleShot(300, &application, [&] {
            const bool saved = Picture(form, dialog).save(parser.value(output));
            application.exit(saved ? 0 : 1);
        });
    } else {
        QTimer::singleShot(60000, &application, &QApplication::quit);
    }
    return application.exec();
}
