// The Save page: its memory map follows the entries, and Send by E-mail
// saves and hands the file to the mail program.

#include "OrderAddress.h"
#include "OrderRoundTrip.h"
#include "WizardFixture.h"
#include "summary/PdfTools.h"

#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QToolTip>

namespace {

class SavePageTest : public WizardTest {
protected:
    QString Description() const {
        return Control<MemoryMapView>(w, "MemoryMapSave")->accessibleDescription();
    }
};

TEST_F(SavePageTest, MapDescribesTheEntriesWheneverThePageIsShown) {
    // Nothing chosen: Save's defaults, a four-byte ASCII serial field "   0".
    ShowSavePage();
    EXPECT_EQ(Description(),
              "Directory layout, 1 data page; serial field bytes 37 to 40; 30 of 128 bytes used");
    EXPECT_EQ(Control<MemoryMapView>(w, "MemoryMapSave")->accessibleName(), "Memory map");
    EXPECT_EQ(Control<QLabel>(w, "LabelMapProblem")->text(), "");

    StepCountTo(*w, 6);
    ShowSavePage();
    EXPECT_EQ(Description(),
              "Directory layout, 1 data page; serial field bytes 37 to 42; 32 of 128 bytes used");
}

TEST_F(SavePageTest, MapFollowsAnOpenedFile) {
    OpenFixture("raw_64k.0");
    EXPECT_EQ(Description(), "Raw layout; Text 1 bytes 5 to 9, serial field bytes 10 to 15, "
                             "Text 2 bytes 16 to 21; 24 of 128 bytes used");
    OpenFixture("directory_16k.0");
    EXPECT_EQ(Description(),
              "Directory layout, 1 data page; serial field bytes 37 to 39; 29 of 128 bytes used");
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SavePageTest, HoveringACellShowsItsOffsetByteAndRole) {
    ShowSavePage();
    w->show();
    MemoryMapView* map = Control<MemoryMapView>(w, "MemoryMapSave");
    const QPoint serial = map->CellRect(37).center();
    QHelpEvent hover(QEvent::ToolTip, serial, map->mapToGlobal(serial));
    QApplication::sendEvent(map, &hover);
    EXPECT_EQ(QToolTip::text(), "Offset 37: 20, serial field, starting at 0");
    EXPECT_EQ(map->ToolTipAt(map->CellRect(0).center()), "Offset 0: 0F, packet length");
    EXPECT_EQ(map->ToolTipAt(map->CellRect(127).center()), "Offset 127: FF, unused (FF)");
    EXPECT_EQ(map->ToolTipAt(QPoint(0, 0)), ""); // the page labels
    QToolTip::hideText();
}

TEST_F(SavePageTest, KeyboardReadsTheMapCellByCell) {
    w->show();
    ShowSavePage();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Save first, the map after the buttons.
    EXPECT_EQ(Control<WizardPage>(w, "TabPageSave")->FirstInput(),
              Control<QPushButton>(w, "ButtonSave"));
    EXPECT_EQ(Control<QPushButton>(w, "ButtonSendEmail")->nextInFocusChain(),
              Control<MemoryMapView>(w, "MemoryMapSave"));

    MemoryMapView* map = Control<MemoryMapView>(w, "MemoryMapSave");
    map->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(map->CurrentCell(), 0);
    EXPECT_EQ(QToolTip::text(), "Offset 0: 0F, packet length");
    QTest::keyClick(map, Qt::Key_Down);
    QTest::keyClick(map, Qt::Key_Right);
    QTest::keyClick(map, Qt::Key_Right);
    QTest::keyClick(map, Qt::Key_Right);
    QTest::keyClick(map, Qt::Key_Right);
    QTest::keyClick(map, Qt::Key_Right);
    EXPECT_EQ(map->CurrentCell(), 37);
    EXPECT_EQ(QToolTip::text(), "Offset 37: 20, serial field, starting at 0");
    QTest::keyClick(map, Qt::Key_End);
    EXPECT_EQ(map->CurrentCell(), 127);
    QTest::keyClick(map, Qt::Key_Down); // stays on the last cell
    EXPECT_EQ(map->CurrentCell(), 127);
    QTest::keyClick(map, Qt::Key_Home);
    QTest::keyClick(map, Qt::Key_Up); // and on the first
    EXPECT_EQ(map->CurrentCell(), 0);
    QToolTip::hideText();
}

TEST_F(SavePageTest, EntriesThatDoNotFitShowTheOverflowAndSavesMessage) {
    // The largest text beside a four-byte serial field, then a longer field:
    // 4 + 76 + 24 bytes of data text, more than the image's 84.
    Order order;
    order.size = 2; // 53 to 80 bytes
    order.choice = 1;
    order.text1 = QString(76, 'a');
    EnterOrder(*w, order);
    ASSERT_EQ(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->text().size(), 76);
    StepCountTo(*w, 24);
    const kelmark::WizardEntries before = w->Entries();

    ShowSavePage();
    EXPECT_EQ(Control<QLabel>(w, "LabelMapProblem")->text(),
              "The entries do not fit the chosen file size.");
    EXPECT_FALSE(Control<MemoryMapView>(w, "MemoryMapSave")->Map().fits);
    EXPECT_NE(Description().indexOf("more bytes do not fit"), -1) << Description().toStdString();
    EXPECT_NE(Control<MemoryMapView>(w, "MemoryMapSave")
                  ->ToolTipAt(Control<MemoryMapView>(w, "MemoryMapSave")->CellRect(130).center())
                  .indexOf("does not fit"),
              -1);
    EXPECT_EQ(w->Entries(), before); // the map changes nothing

    // Save gives the same message.
    SaveTo(TempPath("big.0"));
}

TEST_F(SavePageTest, EntriesAsSavedAreWhatSaveFillsIn) {
    // Empty, then with a few choices made: the copy matches what Save sets.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            Recreate();
            Widget<WizardLineEdit>(w, FormControl::CompanyName)->setText("Acme");
            Widget<QComboBox>(w, FormControl::CountingStyle)->setCurrentIndex(0);
            StepCountTo(*w, 3);
        }
        const kelmark::WizardEntries expected = w->EntriesAsSaved();
        SaveTo(TempPath(QStringLiteral("round%1.0").arg(round)));
        EXPECT_EQ(w->Entries(), expected) << "round " << round;
    }
}

// Send by E-mail with a stand-in for xdg-email on PATH.
class SendByEmailTest : public SavePageTest {
protected:
    void SetUp() override {
        SavePageTest::SetUp();
        oldPath = qgetenv("PATH");
        bin = TempPath("bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        qputenv("PATH", (bin + ":" + QString::fromLocal8Bit(oldPath)).toLocal8Bit());
    }
    void TearDown() override {
        qputenv("PATH", oldPath);
        SavePageTest::TearDown();
    }
    // A stub that records its arguments and a copy of the attached file,
    // marks that it is done, then exits with status. With wait, it does
    // all that only once the file "go" exists (as a mail program that
    // stays open until its window closes).
    void InstallStub(int status, bool wait = false) {
        const QString stub = bin + "/xdg-email";
        QFile file(stub);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\n"
                                  "%3"
                                  "printf '%s\\n' \"$@\" > '%1/args'\n"
                                  "cp \"$2\" '%1/attached'\n"
                                  "touch '%1/done'\n"
                                  "exit %2\n")
                       .arg(bin)
                       .arg(status)
                       .arg(wait ? QStringLiteral("i=0; while [ ! -e '%1/go' ] && [ $i -lt 1200 ]; "
                                                  "do sleep 0.1; i=$((i+1)); done\n")
                                       .arg(bin)
                                 : QString())
                       .toUtf8());
        file.close();
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // Runs Send by E-mail to path; with a stub, waits until it is done.
    void Send(const QString& path, bool stubRuns = true) {
        QFile::remove(bin + "/done");
        dialogs.fileAnswers.push_back(path);
        Control<QAction>(w, "MenuItemFileSendEmail")->trigger();
        if (stubRuns) {
            WaitUntilDone();
        }
    }
    void WaitUntilDone() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(bin + "/done"); }, 60000))
            << "the mail program did not end";
    }

    QByteArray oldPath;
    QString bin;
};

TEST_F(SendByEmailTest, AttachesTheSavedFile) {
    InstallStub(0);
    Widget<WizardLineEdit>(w, FormControl::CompanyName)->setText("Acme Devices");
    const QString path = TempPath("IDNR.0");
    Send(path);
    EXPECT_EQ(QString::fromUtf8(ReadFile(bin + "/args")).split('\n').mid(0, 4),
              (QStringList{"--attach", QFileInfo(path).absoluteFilePath(), "--subject",
                           "Kelmark order Acme Devices"}));
    const QByteArray saved = ReadFile(path);
    EXPECT_GE(saved.size(), 160);
    EXPECT_EQ(ReadFile(bin + "/attached"), saved);
    // The summary PDF goes too, carrying the same file.
    const QStringList args = QString::fromUtf8(ReadFile(bin + "/args")).split('\n');
    const qsizetype second = args.lastIndexOf(QStringLiteral("--attach"));
    ASSERT_GT(second, 0);
    EXPECT_TRUE(args[second + 1].endsWith(QStringLiteral("/IDNR.0.pdf")));
    if (HavePdfTools()) {
        EXPECT_EQ(PdfAttachment(args[second + 1], dir.path()), saved);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();

    // The button beside Save does the same.
    dialogs.fileAnswers.push_back(path);
    dialogs.yesNoAnswers.push_back(true);
    QFile::remove(bin + "/args");
    QFile::remove(bin + "/done");
    Control<QPushButton>(w, "ButtonSendEmail")->click();
    WaitUntilDone();
    EXPECT_TRUE(QFile::exists(bin + "/args"));
}

// The mail program is not the wizard's: it goes on when the wizard closes,
// and what it does later (here: exit 4, "action failed") is not reported
// as a program that could not be started.
TEST_F(SendByEmailTest, TheMailProgramOutlivesTheWizard) {
    InstallStub(4, /*wait=*/true);
    const QString path = TempPath("IDNR.0");
    Send(path, /*stubRuns=*/false);
    EXPECT_FALSE(QFile::exists(bin + "/done"));
    form.reset(); // the wizard closes while the mail program is open
    w = nullptr;
    QFile go(bin + "/go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    WaitUntilDone();
    EXPECT_EQ(ReadFile(bin + "/attached"), ReadFile(path));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
}

// With an order address set, the mail goes to it, and its text names the
// order; page 6 says where orders go.
TEST_F(SendByEmailTest, OrderAddressIsTheRecipient) {
    ASSERT_EQ(StoreOrderAddress("orders@kelmark.example"), StoreResult::Stored);
    struct Forget {
        ~Forget() { QSettings().remove(QStringLiteral("Orders/Address")); }
    } forget;
    InstallStub(0);
    FillAddressPage();
    Choose(Widget<QComboBox>(w, FormControl::Device), 2);
    ShowSavePage();
    EXPECT_EQ(Control<QLabel>(w, "LabelOrderAddress")->text(),
              "Orders go to orders@kelmark.example");

    const QString path = TempPath("ORDR.7");
    Send(path);
    const QStringList args = QString::fromUtf8(ReadFile(bin + "/args")).split('\n');
    ASSERT_GE(args.size(), 7);
    EXPECT_EQ(args.mid(0, 4), (QStringList{"--attach", QFileInfo(path).absoluteFilePath(),
                                           "--subject", "Kelmark order Acme Devices"}));
    EXPECT_EQ(args[4], "--body");
    // The body, then the summary PDF's attachment, the recipient and the
    // end of the last line.
    const QString body = args.mid(5, args.size() - 9).join('\n');
    EXPECT_EQ(args[args.size() - 4], "--attach");
    for (const char* named :
         {"Company: Acme Devices", "Contact: Jo Smith", "Device: 64K-bits Kelmark (KM-64A/KM-64B)",
          "Serial field: 4 bytes, Decimal (ASCII), starting at 0", "File: ORDR.7"}) {
        EXPECT_TRUE(body.contains(QLatin1String(named))) << named << " in " << body.toStdString();
    }
    EXPECT_EQ(args[args.size() - 2], "orders@kelmark.example"); // the recipient, last
}

TEST_F(SendByEmailTest, WithoutAnAddressTheRecipientIsLeftToTheUser) {
    InstallStub(0);
    ShowSavePage();
    EXPECT_TRUE(Control<QLabel>(w, "LabelOrderAddress")->text().contains("--set-order-address"));
    const QString path = TempPath("IDNR.0");
    Send(path);
    const QStringList args = QString::fromUtf8(ReadFile(bin + "/args")).split('\n');
    ASSERT_GE(args.size(), 2);
    EXPECT_FALSE(args[args.size() - 2].contains('@')) << args.join('|').toStdString();
    EXPECT_TRUE(args.contains("--body"));
}

// No mail program on PATH at all, or xdg-email failing at once (3: "no
// method available"): a message says where the saved file is.
TEST_F(SendByEmailTest, NoMailProgramSaysWhereTheFileIs) {
    for (const bool failingMailer : {true, false}) { // the second leaves PATH without tools
        SCOPED_TRACE(failingMailer ? "xdg-email fails" : "no xdg-email");
        dialogs.messages.clear();
        if (failingMailer) {
            InstallStub(3);
        } else {
            qputenv("PATH", bin.toLocal8Bit());
        }
        const QString path = TempPath(failingMailer ? "AB.1" : "IDNR.0");
        Send(path, /*stubRuns=*/failingMailer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.isEmpty(); }, 30000));
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_NE(dialogs.messages[0].indexOf(QFileInfo(path).absoluteFilePath()), -1);
        EXPECT_NE(dialogs.messages[0].indexOf("by hand"), -1);
        EXPECT_GE(ReadFile(path).size(), 160); // the file is kept as saved
    }
}

TEST_F(SendByEmailTest, CancelledSaveSendsNothing) {
    // No mail program on PATH: an attempt to start one would be reported at
    // once, as the test above shows.
    qputenv("PATH", bin.toLocal8Bit());
    dialogs.fileAnswers.push_back(QString()); // cancel
    Control<QAction>(w, "MenuItemFileSendEmail")->trigger();
    EXPECT_TRUE(dialogs.fileAnswers.empty()); // the save dialog was asked, and cancelled
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('|').toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

} // namespace
