// Shows the wizard on a given page (1 to 6, or 7 for the password dialog)
// with sample entries, for screenshots under Xvfb: screenshot-tour N, then
// `import -window root`. Nothing here is part of the program.

#include "Clock.h"
#include "Passunit.h"
#include "Unitveska.h"
#include "UserDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int page = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1;
    QtUserDialogs dialogs;
    SystemClock clock;
    TFormVESKA form(dialogs, clock);
    dialogs.SetParent(&form);
    form.EditCompanyName->setText("Acme Devices");
    form.ComboBoxDeviceSelect->setCurrentIndex(1);
    form.FileSize1024RadioGroup->SetItemIndex(1);
    form.RadioButtonFileName->setChecked(true);
    form.EditFile2Name->setText("AB");
    form.EditFile2Ext->setText("7");
    form.ComboBoxCountStyle->setCurrentIndex(0);
    emit form.ComboBoxCountStyle->activated(0);
    form.EditSerialStartNum->setText("12AB34CD");
    form.RadioGroupTxtChoices->SetItemIndex(3);
    form.ComboBoxTextType->setCurrentIndex(1);
    emit form.ComboBoxTextType->activated(1);
    form.MemoHText1->appendPlainText("0102030405060708090A0B0C0D0E0F101112131415161718191A");
    form.TabBook->setCurrentIndex(std::min(page, 6) - 1);
    form.show();
    if (page == 7) {
        form.MenuItemSettings->trigger();
    }
    QTimer::singleShot(60000, &application, &QApplication::quit);
    return application.exec();
}
