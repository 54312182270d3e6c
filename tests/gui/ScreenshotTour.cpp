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
// The entries are set straight on the controls, so the window's own reactions to them, such as
// enabling fields, run as they would for a user only where the matching signal is sent. Device,
// counting style and text type are each chosen by index and then announced.
void FillSampleOrder(WizardWindow& form) {
    Widget<WizardLineEdit>(&form, FormControl::CompanyName)->setText("Acme Devices");
    Widget<WizardLineEdit>(&form, FormControl::Contact)->setText("Jo Smith");
    Widget<WizardLineEdit>(&form, FormControl::StreetAddress)->setText("1 Main Street");
    Widget<WizardLineEdit>(&form, FormControl::City)->setText("Springfield");
    Widget<WizardLineEdit>(&form, FormControl::Zip)->setText("62701");
    Widget<WizardLineEdit>(&form, FormControl::Country)->setText("USA");
    Widget<WizardLineEdit>(&form, FormControl::PhoneAreaCode)->setText("(217)");
    Widget<WizardLineEdit>(&form, FormControl::PhoneNumber)->setText("555-0100");
    Widget<QComboBox>(&form, FormControl::Device)->setCurrentIndex(1);
    // QComboBox sends activated only when a user picks a row; setCurrentIndex alone does not, so a
    // handler connected to that signal would miss the choice. The two other combo boxes below are
    // treated the same way.
    emit Widget<QComboBox>(&form, FormControl::Device)->activated(1);
    Widget<RadioGroup>(&form, FormControl::FileSizeLargeDevice)->SetItemIndex(1);
    Widget<QRadioButton>(&form, FormControl::OwnFileName)->setChecked(true);
    Widget<WizardLineEdit>(&form, FormControl::FileName)->setText("AB");
    Widget<WizardLineEdit>(&form, FormControl::FileExtension)->setText("7");
    Widget<QComboBox>(&form, FormControl::CountingStyle)->setCurrentIndex(0);
    emit Widget<QComboBox>(&form, FormControl::CountingStyle)->activated(0);
    Widget<WizardLineEdit>(&form, FormControl::StartNumber)->setText("12AB34CD");
    Widget<RadioGroup>(&form, FormControl::TextSections)->SetItemIndex(3);
    Widget<QComboBox>(&form, FormControl::TextType)->setCurrentIndex(1);
    emit Widget<QComboBox>(&form, FormControl::TextType)->activated(1);
    Widget<WizardMemo>(&form, FormControl::Text1Hex)
        ->appendPlainText("0102030405060708090A0B0C0D0E0F101112131415161718191A");
}

// The window and, when one is shown, the dialog above it, side by side in
// one picture.
QImage Picture(QWidget& window, QWidget* dialog) {
    // grab() renders the widget itself, so another window lying over it on the screen does not
    // show in the picture.
    const QPixmap main = window.grab();
    if (dialog == nullptr) {
        return main.toImage();
    }
    const QPixmap top = dialog->grab();
    // The 16 pixels are the gap between the two pictures: a window of 600 x 500 and a dialog of
    // 300 x 200 give an image of 916 x 500.
    QImage image(main.width() + top.width() + 16, std::max(main.height(), top.height()),
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the gap and the space below the shorter picture must
    // be painted first.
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
    // Text that is no number becomes 0 here, which the clamp further down turns into the first
    // page.
    const int page =
        parser.positionalArguments().isEmpty() ? 1 : parser.positionalArguments().front().toInt();
    // Font, style and palette are set before the form is built, so that it takes its sizes and
    // colours from them.
    if (parser.isSet(fontSize)) {
        QFont font = QApplication::font();
        font.setPointSizeF(parser.value(fontSize).toDouble());
        QApplication::setFont(font);
    }
    if (parser.isSet(dark)) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(DarkPalette());
    }

    // The form needs the dialogs in its constructor, so they are made without a parent and given
    // one afterwards. Dialogs and clock are declared before the form and therefore outlive it.
    QtUserDialogs dialogs;
    SystemClock clock;
    WizardWindow form(dialogs, clock);
    dialogs.SetParent(&form);
    FillSampleOrder(form);
    // These changes come on top of the sample order, so its file size choice 1 is replaced by 3
    // here.
    if (parser.isSet(raw)) {
        Widget<RadioGroup>(&form, FormControl::FileSizeLargeDevice)->SetItemIndex(3);
        Widget<WizardLineEdit>(&form, FormControl::Text2Characters)->setEnabled(true);
        Widget<RadioGroup>(&form, FormControl::TextSections)->SetItemIndex(3);
        Widget<WizardMemo>(&form, FormControl::Text2Hex)->appendPlainText("CAFE");
    }
    if (parser.isSet(overflow)) {
        // Twenty clicks, counted from the 4 the byte count starts with. The 48 digits below are 24
        // bytes at two digits each, and the 64 digits are 32 bytes.
        for (int count = 4; count < 24; ++count) {
            Control<QToolButton>(&form, "SpinButtonPg4Up")->click();
        }
        Widget<WizardLineEdit>(&form, FormControl::StartNumber)->setText(QString(48, '9'));
        Widget<WizardMemo>(&form, FormControl::Text2Hex)->appendPlainText(QString(64, 'E'));
    }
    // Pages count from 1 and the notebook from 0: page 4 gives index 3. 7 and 8 are clamped to 6,
    // so the dialogs appear with the last page behind them.
    Widget<Notebook>(&form, FormControl::Pages)->setCurrentIndex(std::clamp(page, 1, 6) - 1);
    form.show();
    if (parser.isSet(notice)) {
        auto* style = Widget<QComboBox>(&form, FormControl::CountingStyle);
        style->setCurrentIndex(1);
        emit style->activated(1); // the hex start number is put aside, and said
    }
    // Only borrowed: the password dialog is found through the form, the About box belongs to the
    // unique_ptr. That pointer is declared after the form, so the box is deleted first; the other
    // way round the form would delete its child and the pointer would delete it again.
    QWidget* dialog = nullptr;
    std::unique_ptr<QMessageBox> about;
    if (page == 7) {
        Control<QAction>(&form, "MenuItemSettings")->trigger();
        dialog = Widget<PasswordDialog>(&form, FormControl::AccessCodeDialog);
    } else if (page == 8) {
        about = CreateMessageBox(&form, QMessageBox::Information, AboutText(), QMessageBox::Ok,
                                 QMessageBox::Ok);
        // show() returns at once, where exec() would hold main here until the box was closed and
        // the timers below would not be set.
        about->show();
        dialog = about.get();
    }
    if (parser.isSet(output)) {
        // The delay gives the event loop time to lay out and paint the windows. The lambda holds
        // references to locals of main, which stay alive because exec() runs inside main. A
        // picture that can't be written ends the program with status 1.
        QTimer::singleShot(300, &application, [&] {
            const bool saved = Picture(form, dialog).save(parser.value(output));
            application.exit(saved ? 0 : 1);
        });
    } else {
        QTimer::singleShot(60000, &application, &QApplication::quit);
    }
    return application.exec();
}
