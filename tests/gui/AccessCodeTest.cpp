/*
 * Drives the wizard's access code dialog with simulated key presses, then checks the message
 * shown, the rows of the device list and the state of the dialog. EnterCode joins the two halves
 * of a check: StartCheck opens the dialog and submits a code, and WaitForCheck keeps events
 * running until the dialog has its answer. Results are read from the fixture's `dialogs` record,
 * where `information` holds confirmations and `messages` holds warnings, and from the device combo
 * box. The tests share the AccessCodes group in QSettings, so it is emptied before and after each
 * one. A derived fixture also plants damaged settings, which must be in place before a code is
 * entered.
 */
#include "AccessCodes.h"
#include "WizardFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Compared as whole strings, so these two texts must match what the program shows character for
// character.
const QString kVerified =
    QStringLiteral("Password has been verified and changes have taken affect.");
const QString kInvalid = QStringLiteral("Password is not a valid password.");

class AccessCodeTest : public WizardTest {
protected:
    void SetUp() override {
        WizardTest::SetUp();
        // A code stored by one test replaces the default for that entry, so a leftover would make
        // the default codes fail in the next test.
        QSettings().remove(QStringLiteral("AccessCodes"));
    }
    void TearDown() override {
        QSettings().remove(QStringLiteral("AccessCodes"));
        WizardTest::TearDown();
    }
    // Types a code and presses Enter (OK); the check runs on its own thread.
    void StartCheck(const QString& code) {
        Control<QAction>(w, "MenuItemSettings")->trigger();
        PasswordDialog* dialog = Widget<PasswordDialog>(w, FormControl::AccessCodeDialog);
        // A wrong code stays in the field, so it is emptied first. This matters most for the empty
        // code, for which keyClicks types nothing: an older text still in the field would be
        // submitted in its place.
        Widget<QLineEdit>(dialog, FormControl::AccessCode)->clear();
        QTest::keyClicks(Widget<QLineEdit>(dialog, FormControl::AccessCode), code);
        QTest::keyClick(Widget<QLineEdit>(dialog, FormControl::AccessCode),
                        Qt::Key_Return); // Enter presses OK
    }
    void WaitForCheck() {
        PasswordDialog* dialog = Widget<PasswordDialog>(w, FormControl::AccessCodeDialog);
        // qWaitFor processes events while it waits, so the answer can reach the dialog on this
        // thread. The limit is 120000 ms. On a timeout the ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->IsChecking(); }, 120000));
    }
    void EnterCode(const QString& code) {
        StartCheck(code);
        WaitForCheck();
    }
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < Widget<QComboBox>(w, FormControl::Device)->count(); ++i) {
            rows << Widget<QComboBox>(w, FormControl::Device)->itemText(i);
        }
        return rows;
    }
};

struct CodeCase {
    // Also used as the test's name suffix, so it may hold only characters that GoogleTest accepts
    // in names: letters, digits and underscores.
    const char* code;
    // The complete list in display order; the test compares it as a whole, so a moved row fails
    // too.
    QStringList rows;
};

class AccessCodeListTest : public AccessCodeTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(AccessCodeListTest, EachCodeInstallsItsList) {
    // Row 1 of the starting list is the 16K device. In the mirzol list it is again row 1, but in
    // the tavern and backwaters lists it is row 2, so the choice has to follow the device's text
    // and not its index.
    Choose(Widget<QComboBox>(w, FormControl::Device), 1);
    EnterCode(QLatin1String(GetParam().code));
    // A confirmation, not a warning.
    EXPECT_EQ(dialogs.information, QStringList{kVerified});
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(Rows(), GetParam().rows);
    // The device chosen stays chosen: every list offers it.
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentText(),
              QStringLiteral("16K-bits Kelmark (KM-16A/KM-16B)"));
    EXPECT_FALSE(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->isVisible());
    EXPECT_EQ(Widget<QLineEdit>(w, FormControl::AccessCode)->text(),
              QLatin1String(GetParam().code)); // OK keeps it
}

// The three lists differ in two rows: mirzol lacks the 8K device, tavern lacks KM-S1, and
// backwaters has both. Installing the wrong list therefore fails in each case.
INSTANTIATE_TEST_SUITE_P(
    DefaultCodes, AccessCodeListTest,
    ::testing::Values(
        CodeCase{"mirzol",
                 {"1024-bits Kelmark (KM-1A/KM-1B)", "16K-bits Kelmark (KM-16A/KM-16B)",
                  "64K-bits Kelmark (KM-64A/KM-64B)", "1024-bits Kelmark (KM-S1)"}},
        CodeCase{"tavern",
                 {"1024-bits Kelmark (KM-1A/KM-1B)", "8K-bits Kelmark (KM-8A/KM-8B)",
                  "16K-bits Kelmark (KM-16A/KM-16B)", "64K-bits Kelmark (KM-64A/KM-64B)"}},
        CodeCase{"backwaters",
                 {"1024-bits Kelmark (KM-1A/KM-1B)", "8K-bits Kelmark (KM-8A/KM-8B)",
                  "16K-bits Kelmark (KM-16A/KM-16B)", "64K-bits Kelmark (KM-64A/KM-64B)",
                  "1024-bits Kelmark (KM-S1)"}}),
    [](const auto& info) { return std::string(info.param.code); });

// A list without the device chosen clears it, and the device page says so.
TEST_F(AccessCodeTest, ADeviceTheNewListLacksIsClearedOnThePageNotice) {
    // The notice counts as visible only while its page is shown, so the wizard has to be on the
    // device page before the codes are entered.
    FillAddressPage();
    Next();
    EnterCode(QStringLiteral("tavern"));
    Choose(Widget<QComboBox>(w, FormControl::Device), 1); // 8K-bit, not in list A
    EnterCode(QStringLiteral("mirzol"));
    // An index of -1 is how QComboBox reports that no row is chosen.
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), -1);
    auto* notice = Control<QLabel>(w, "LabelDeviceNotice");
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().startsWith(
        QStringLiteral("The new device list does not offer 8K-bits Kelmark (KM-8A/KM-8B)")))
        << notice->text().toStdString();
}

// The codes differ from real ones by case, a trailing space, being empty or a missing last letter,
// so matching must be exact, with no trimming or case folding.
TEST_F(AccessCodeTest, NearMissesAreNotValidAndChangeNothing) {
    Choose(Widget<QComboBox>(w, FormControl::Device), 2);
    for (const char* code : {"Mirzol", "mirzol ", "TAVERN", "", "backwater"}) {
        // The record grows with each dialog, and the comparison below expects exactly one message
        // per code.
        dialogs.messages.clear();
        EnterCode(QLatin1String(code));
        EXPECT_EQ(dialogs.messages, QStringList{kInvalid}) << code;
        EXPECT_EQ(Rows().size(), 3);
        EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), 2);
        EXPECT_EQ(Widget<QLineEdit>(w, FormControl::AccessCode)->text(), QLatin1String(code));
    }
}

// A wrong code leaves the dialog open with the code selected, so that the
// next code typed replaces it and Enter tries again.
TEST_F(AccessCodeTest, AWrongCodeKeepsTheDialogOpenWithTheCodeSelected) {
    EnterCode(QStringLiteral("tavrn"));
    PasswordDialog* dialog = Widget<PasswordDialog>(w, FormControl::AccessCodeDialog);
    QLineEdit* password = Widget<QLineEdit>(dialog, FormControl::AccessCode);
    EXPECT_EQ(dialogs.messages, QStringList{kInvalid});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(password->selectedText(), QStringLiteral("tavrn"));
    EXPECT_TRUE(Control<QPushButton>(dialog, "OKBtn")->isEnabled());
    EXPECT_FALSE(password->isReadOnly());
    // Typed without clearing the field, unlike StartCheck. If the selection were lost, the field
    // would hold "tavrntavern" and the check would fail.
    QTest::keyClicks(password, QStringLiteral("tavern"));
    QTest::keyClick(password, Qt::Key_Return);
    WaitForCheck();
    EXPECT_EQ(dialogs.information, QStringList{kVerified});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Rows().size(), 4);
}

// The title bar has room for the whole title in a bold font of the
// program's size, beside an icon and three buttons (window managers cut it
// short otherwise).
TEST_F(AccessCodeTest, TheDialogIsWideEnoughForItsTitle) {
    Control<QAction>(w, "MenuItemSettings")->trigger();
    PasswordDialog* dialog = Widget<PasswordDialog>(w, FormControl::AccessCodeDialog);
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Device Selection Password"));
    // The allowance beside the title is six font heights, so it grows with the font just as the
    // title does.
    EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) +
                                   6 * QFontMetrics(bold).height());
}

// A stored hash may ask for a million iterations: the window goes on
// answering while the code is checked, and the answer comes when it is done.
TEST_F(AccessCodeTest, TheWindowAnswersWhileACodeIsChecked) {
    // The second field, between the first two dollar signs, is the iteration count. The entry must
    // be stored before StartCheck, and only A is made slow: tavern still matches the default of B.
    QSettings().setValue(
        QStringLiteral("AccessCodes/A"),
        QStringLiteral("pbkdf2-sha256$1000000$8b4a1bb4d99089e0f5d2f6c2604163f0$"
                       "54766282e8dfc91dcbf3ce33432d9b225ad73c87a7d94a6cecb88aa7d9c3a3d7"));
    PasswordDialog* dialog = nullptr;
    StartCheck(QStringLiteral("tavern"));
    dialog = Widget<PasswordDialog>(w, FormControl::AccessCodeDialog);
    QSignalSpy finished(dialog, &PasswordDialog::CheckFinished);
    // Enter returned before any answer: the check is not on this thread.
    ASSERT_TRUE(dialog->IsChecking());
    EXPECT_TRUE(dialogs.information.isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(Control<QPushButton>(dialog, "OKBtn")->isEnabled());
    QTest::keyClick(Widget<QLineEdit>(dialog, FormControl::AccessCode),
                    Qt::Key_Return); // no second check
    // The window takes typing meanwhile.
    Type(Widget<QLineEdit>(w, FormControl::CompanyName), QStringLiteral("Acme"));
    EXPECT_EQ(Widget<QLineEdit>(w, FormControl::CompanyName)->text(), QStringLiteral("Acme"));
    // wait() runs the event loop, which lets the result arrive, and returns false if no signal
    // comes within 120000 ms.
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(dialogs.information, QStringList{kVerified});
    EXPECT_EQ(Rows().size(), 4);
}

TEST_F(AccessCodeTest, CancelAndEscapeClearTheText) {
    Control<QAction>(w, "MenuItemSettings")->trigger();
    PasswordDialog* dialog = Widget<PasswordDialog>(w, FormControl::AccessCodeDialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    QTest::keyClicks(Widget<QLineEdit>(dialog, FormControl::AccessCode), "mirzol");
    Control<QPushButton>(dialog, "CancelBtn")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Widget<QLineEdit>(dialog, FormControl::AccessCode)->text().isEmpty());
    // Opening the dialog again shows the same object, so the pointer taken above stays in use for
    // the Escape half.
    Control<QAction>(w, "MenuItemSettings")->trigger();
    QTest::keyClicks(Widget<QLineEdit>(dialog, FormControl::AccessCode), "tavern");
    QTest::keyClick(Widget<QLineEdit>(dialog, FormControl::AccessCode), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(Widget<QLineEdit>(dialog, FormControl::AccessCode)->text().isEmpty());
    EXPECT_EQ(Rows().size(), 3);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(AccessCodeTest, ChangedCodeIsStoredOnlyAsAHash) {
    ASSERT_TRUE(AccessCodes::Store(AccessCode::A, QStringLiteral("newcode")));
    // Read straight from QSettings rather than through AccessCodes, to see what is really written.
    const QString stored = QSettings().value(QStringLiteral("AccessCodes/A")).toString();
    EXPECT_FALSE(stored.contains(QStringLiteral("newcode")));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(AccessCodes::Matches(AccessCode::A, QStringLiteral("newcode")));
    // A stored code replaces the default of its own entry instead of being accepted beside it,
    // while the entry for B keeps its default.
    EXPECT_FALSE(AccessCodes::Matches(AccessCode::A, QStringLiteral("mirzol")));
    EXPECT_TRUE(AccessCodes::Matches(AccessCode::B, QStringLiteral("tavern")));
}

// Settings that exist but cannot be read, or hold a value that is no hash
// this program stores, accept no code at all: the documented defaults must
// not come back behind the administrator's back.
class BrokenSettingsTest : public AccessCodeTest {
protected:
    // Removes what the test planted before the base class opens QSettings again. The path may be a
    // folder, which QFile::remove cannot delete, hence the two branches.
    void TearDown() override {
        QFileInfo info(SettingsFile());
        if (info.isDir()) {
            QDir(info.filePath()).removeRecursively();
        } else {
            QFile::remove(info.filePath());
        }
        AccessCodeTest::TearDown();
    }
    // Asks QSettings for its own path, so that what is planted there is what the program reads.
    static QString SettingsFile() { return QSettings().fileName(); }
    static void WriteSettingsFile(const QByteArray& bytes) {
        // The parent folder may not exist yet, and QFile does not create it when opening.
        QDir().mkpath(QFileInfo(SettingsFile()).path());
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Tries the three default codes in turn. Unlike a wrong code, unreadable settings give a
    // different message and close the dialog, and the starting list of three rows stays.
    void ExpectNoCodeAccepted() {
        for (const char* code : {"mirzol", "tavern", "backwaters"}) {
            dialogs.messages.clear();
            EnterCode(QLatin1String(code));
            // Must be an ASSERT, because the next line indexes the first message.
            ASSERT_EQ(dialogs.messages.size(), 1) << code;
            EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("cannot be read")))
                << dialogs.messages[0].toStdString();
            EXPECT_TRUE(dialogs.information.isEmpty());
            EXPECT_EQ(Rows().size(), 3);
            EXPECT_FALSE(Widget<PasswordDialog>(w, FormControl::AccessCodeDialog)->isVisible());
        }
    }
};

TEST_F(BrokenSettingsTest, RandomBytesAcceptNoCode) {
    QByteArray noise;
    // A fixed seed gives the same bytes on every run. The unsigned arithmetic wraps modulo 2^32,
    // and the top byte is taken because the low bits of such a generator repeat quickly. The first
    // step gives 3554416254, whose top byte is 211.
    std::uint32_t state = 12345;
    for (int i = 0; i < 300; ++i) {
        state = state * 1103515245u + 12345u;
        noise.append(static_cast<char>(state >> 24));
    }
    WriteSettingsFile(noise);
    ExpectNoCodeAccepted();
}

TEST_F(BrokenSettingsTest, SettingsThatCannotBeOpenedAcceptNoCode) {
    // A folder where the file should be: no one, root included, can read it.
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    ExpectNoCodeAccepted();
}

TEST_F(BrokenSettingsTest, MalformedOrUnreasonableHashesAcceptNoCode) {
    // The slow check above uses this same tail and succeeds, so in the two values joined to it the
    // iteration count alone, 2147483647 or 999, is the reason for refusal. The last value fails on
    // "zz", which is not hexadecimal.
    const QString valid =
        QStringLiteral("8b4a1bb4d99089e0f5d2f6c2604163f0$"
                       "54766282e8dfc91dcbf3ce33432d9b225ad73c87a7d94a6cecb88aa7d9c3a3d7");
    for (const QString& stored :
         {QStringLiteral("garbage"), QStringLiteral("pbkdf2-sha256$2147483647$") + valid,
          QStringLiteral("pbkdf2-sha256$999$") + valid,
          QStringLiteral("pbkdf2-sha256$20000$zz$zz")}) {
        // Only entry B is damaged, yet all three codes must be refused: one unreadable entry
        // blocks the others as well.
        QSettings().setValue(QStringLiteral("AccessCodes/B"), stored);
        ExpectNoCodeAccepted();
    }
}

TEST_F(BrokenSettingsTest, AMissingEntryStillMeansTheDefault) {
    // A readable file without an AccessCodes entry is the normal case of nothing stored, as
    // opposed to an entry that is damaged.
    WriteSettingsFile("[General]\nSomething=else\n");
    EnterCode(QStringLiteral("mirzol"));
    EXPECT_EQ(dialogs.information, QStringList{kVerified});
}

TEST_F(BrokenSettingsTest, StoredCodesAreReadableByTheOwnerOnly) {
    ASSERT_TRUE(AccessCodes::Store(AccessCode::C, QStringLiteral("newcode")));
    // Masks out the owner's bits, so the test demands only that group and others can neither read
    // nor write.
    EXPECT_EQ(QFile::permissions(SettingsFile()) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                   QFileDevice::WriteOther),
              QFileDevice::Permissions{});
}

TEST_F(AccessCodeTest, MessagesNeverRepeatTheTypedText) {
    // One wrong and one right code, so that both the warning and the confirmation are examined.
    EnterCode(QStringLiteral("secretword"));
    EnterCode(QStringLiteral("backwaters"));
    // These two ASSERTs prove that there is a message of each kind; with empty records the loop
    // below would pass without checking anything.
    ASSERT_EQ(dialogs.messages, QStringList{kInvalid});
    ASSERT_EQ(dialogs.information, QStringList{kVerified});
    for (const QString& message : dialogs.messages + dialogs.information) {
        EXPECT_FALSE(message.contains(QStringLiteral("secretword")));
        EXPECT_FALSE(message.contains(QStringLiteral("backwaters")));
    }
}

} // namespace
