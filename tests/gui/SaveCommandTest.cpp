/*
 * Runs Save through the window's own controls and checks three things afterwards: the file on
 * disk, the controls, and what the dialogs recorded. Answers are queued in the dialogs object
 * before the action is triggered, an empty path meaning that the dialog was cancelled; requests,
 * questions and messages are then read back from the same object. Together the tests fix an order:
 * the file dialog comes first, then the question about overwriting, and the controls take Save's
 * defaults after both. A save that is refused or fails leaves an earlier file as it was.
 */
#include "FixtureOrders.h"
#include "WizardFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Compared as a whole, the two spaces after the colon included.
const QString kWriteError = QStringLiteral("Error:  Unable to Write to disk.");

class SaveCommandTest : public WizardTest {
protected:
    // A failed ASSERT returns from this helper alone, so the calling test goes on. The bytes reach
    // the disk when file is destroyed at the end, before the test triggers a save.
    void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Hidden files are listed so that a temporary file with a leading dot would show up. Folders
    // and FIFOs are not listed; the FIFO test therefore lists the folder with QDir::System itself.
    QStringList FilesIn(const QString& path) const {
        return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Nothing is chosen beforehand, so each value checked here, in the controls as well as in the
// file, was filled in by Save.
TEST_F(SaveCommandTest, EmptyWizardSavesWithEveryDefault) {
    const QString path = TempPath("IDNR.0");
    SaveTo(path);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].proposedName, "IDNR.0");
    EXPECT_EQ(dialogs.fileRequests[0].directory, QDir::homePath()); // no documents folder here
    // Two filters, parted by ";;". The first accepts a digit after the dot and anything behind it;
    // the second accepts one or two digits and nothing more.
    EXPECT_EQ(dialogs.fileRequests[0].filter,
              "VESKA (*.0* *.1* *.2* *.3* *.4* *.5* *.6* *.7* *.8* *.9*);;"
              "Kelmark project files (*.[0-9] *.[0-9][0-9])");

    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentText(),
              "16K-bits Kelmark (KM-16A/KM-16B)");
    EXPECT_EQ(Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->ItemIndex(), 0);
    EXPECT_TRUE(Widget<QRadioButton>(w, FormControl::DefaultFileName)->isChecked());
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::CountingStyle)->currentText(), "Decimal (ASCII)");
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::StartNumber)->text(), "0");
    EXPECT_EQ(Widget<RadioGroup>(w, FormControl::TextSections)->ItemIndex(), 0);

    const QByteArray file = ReadFile(path);
    // Stops the test before the fixed offsets below are read from a file that is too short.
    ASSERT_GE(file.size(), 160);
    // char may be signed, and 0xAA would then compare as a negative number; the cast prevents
    // that.
    EXPECT_EQ(static_cast<unsigned char>(file[1]), 0xAA);
    // Four characters of name, then one byte that is 0x80 plus the extension: 0 gives 0x80 here,
    // and 7 gives 0x87 for AB.7 further down.
    EXPECT_EQ(file.mid(8, 5), QByteArray("IDNR\x80"));
    EXPECT_EQ(file.mid(129, 6), QByteArray("DV:5E\r"));
    EXPECT_EQ(file.size() % 32, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // The message that reports the save names what Save chose.
    EXPECT_EQ(dialogs.information,
              QStringList{"The order was saved as IDNR.0.  Save filled in what was not chosen: "
                          "the device 16K-bits Kelmark (KM-16A/KM-16B), the file size Up to 24 "
                          "bytes, the file name IDNR.0, the counting style Decimal (ASCII), the "
                          "start number 0 and the text choice \"Omit additional text.\"."});
}

// The dialogs never start in the program's own folder: first in the user's
// documents, then where the last file of this run was saved or opened.
TEST_F(SaveCommandTest, FileDialogsStartInTheDocumentsThenInTheLastFilesFolder) {
    const QString documents = QDir::home().filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    // The window is built anew now that the documents folder exists; the fixture's first window
    // was made without it.
    Recreate();
    dialogs.fileAnswers.push_back(QString()); // cancelled
    Control<QAction>(w, "MenuItemFileOpen")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].directory, documents);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("orders")));
    const QString saved = QDir(dir.filePath(QStringLiteral("orders"))).filePath("IDNR.0");
    SaveTo(saved);
    dialogs.fileAnswers.push_back(QString());
    Control<QAction>(w, "MenuItemFileOpen")->trigger();
    // Three requests so far: the cancelled Open, the save into orders, and this Open.
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    EXPECT_EQ(dialogs.fileRequests[2].directory, QFileInfo(saved).absolutePath());

    // This path lies one folder above orders. If the failed Open changed the remembered folder,
    // the last request would start there instead of in orders.
    dialogs.fileAnswers.push_back(TempPath("IDNR.0")); // not there: cannot be opened
    Control<QAction>(w, "MenuItemFileOpen")->trigger();
    dialogs.fileAnswers.push_back(QString());
    Control<QAction>(w, "MenuItemFileSave")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 5u);
    EXPECT_EQ(dialogs.fileRequests[4].directory, QFileInfo(saved).absolutePath());
    // The test of the empty wizard expects the home folder, which holds only while there is no
    // documents folder, so the folder is removed again.
    QDir(documents).removeRecursively();
}

// Saving over something that is not a regular file (a FIFO here; /dev/null
// for root) must not replace it with a file.
TEST_F(SaveCommandTest, TargetThatIsNoRegularFileIsLeftAlone) {
    const QString fifo = TempPath("IDNR.0");
    // Nobody reads from this FIFO, so an ordinary blocking open for writing would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SaveTo(fifo);
    EXPECT_EQ(dialogs.messages, QStringList{kWriteError});
    struct stat status {};
    // lstat looks at the entry itself and does not follow a link, so a link put in the FIFO's
    // place would be noticed too.
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    // Nothing else in the folder: no temporary file left behind.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"IDNR.0"});
}

// A text that holds one of the file's own keys would be read as that key
// when the file is opened: such a file is not written, and the message
// names the text and the characters.
TEST_F(SaveCommandTest, TextHoldingAKeyIsNotSaved) {
    Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(0)->click();
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(1)->click();
    Choose(Widget<QComboBox>(w, FormControl::TextType), 0);
    Type(Widget<WizardLineEdit>(w, FormControl::Text1Characters), "TEST:1");
    // Makes sure the field accepted the text whole, so that the refusal below comes from Save and
    // not from the typing. The key sits inside the word: TE, then "ST:", then 1.
    ASSERT_EQ(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->text(), "TEST:1");
    const QString path = TempPath("IDNR.0");
    SaveTo(path);
    EXPECT_EQ(dialogs.messages,
              QStringList{"Text 1 contains \"ST:\", which project files reserve for their own "
                          "entries. Please change Text 1."});
    EXPECT_FALSE(QFile::exists(path));
    // Changed, it saves.
    dialogs.messages.clear();
    // A space in place of the colon breaks up "ST:", and nothing else in the order changes.
    Widget<WizardLineEdit>(w, FormControl::Text1Characters)->setText("TEST 1");
    SaveTo(path);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(SaveCommandTest, OrderTypedIntoTheWindowMatchesTheReferenceFile) {
    FillAddressPage();
    Choose(Widget<QComboBox>(w, FormControl::Device), 1);
    Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(0)->click();
    Widget<QRadioButton>(w, FormControl::DefaultFileName)->click();
    // One step down from the initial 4 gives 3 bytes, which is what the six hexadecimal digits
    // ABCDEF fill at two digits a byte.
    Click(Control<QToolButton>(w, "SpinButtonPg4Down"));
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 0);
    Type(Widget<WizardLineEdit>(w, FormControl::StartNumber), "ABCDEF");
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(0)->click();
    Choose(Widget<QComboBox>(w, FormControl::TextType), 0);
    const QString path = TempPath("IDNR.0");
    SaveTo(path);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Byte for byte over the whole file, so a change in padding, key order or line ends fails here
    // as well.
    EXPECT_EQ(ReadFile(path), QByteArray::fromStdString(ReadFixture("directory_16k.0")));
}

// An index of -1 means nothing is chosen. Save must not put its defaults into the controls before
// the file dialog has returned a path.
TEST_F(SaveCommandTest, CancelWritesNothingAndChangesNothing) {
    dialogs.fileAnswers.push_back(QString());
    Control<QPushButton>(w, "ButtonSave")->click();
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), -1);
    EXPECT_EQ(Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->ItemIndex(), -1);
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

// As with cancel, but one step later: the path is given and the overwriting is declined. The
// defaults must wait for this answer too.
TEST_F(SaveCommandTest, NoToOverwriteKeepsFileAndControls) {
    const QString path = TempPath("AB.7");
    WriteFile(path, "earlier");
    dialogs.fileAnswers.push_back(path);
    dialogs.yesNoAnswers.push_back(false);
    Control<QAction>(w, "MenuItemFileSave")->trigger();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questions[0],
              "The file " + path + " already exists.  Do you want to overwrite?");
    EXPECT_EQ(ReadFile(path), "earlier");
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), -1);
    EXPECT_FALSE(Widget<QRadioButton>(w, FormControl::DefaultFileName)->isChecked());
}

TEST_F(SaveCommandTest, ProposedNameAndEmptySpecifiedName) {
    Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(0)->click();
    Widget<QRadioButton>(w, FormControl::OwnFileName)->click();
    Type(Widget<WizardLineEdit>(w, FormControl::FileName), "AB");
    Type(Widget<WizardLineEdit>(w, FormControl::FileExtension), "7");
    SaveTo(TempPath("AB.7"));
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, "AB.7");
    // A name shorter than four characters is padded with spaces, so the extension byte stays at
    // offset 12.
    EXPECT_EQ(ReadFile(TempPath("AB.7")).mid(8, 5), QByteArray("AB  \x87"));

    // The choice of an own name stays on while both fields are empty; Save then falls back to IDNR
    // and 0 and writes them into the fields.
    Widget<WizardLineEdit>(w, FormControl::FileName)->clear();
    Widget<WizardLineEdit>(w, FormControl::FileExtension)->clear();
    // The path chosen in the dialog does not feed back into the order: the file is x.0, yet the
    // fields show IDNR and 0.
    SaveTo(TempPath("x.0"));
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, "IDNR.0");
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::FileName)->text(), "IDNR");
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::FileExtension)->text(), "0");
}

TEST_F(SaveCommandTest, RawLayoutAndAFileNameWithoutExtension) {
    Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(3)->click();
    const QString path = TempPath("noextension");
    // The file is read back under exactly this path, so Save must not append an extension of its
    // own.
    SaveTo(path);
    const QByteArray file = ReadFile(path);
    ASSERT_FALSE(file.isEmpty());
    // Zero here, where the directory layout has 0xAA; the DV entry differs as well, 5D against 5E.
    EXPECT_EQ(file[1], '\0');
    EXPECT_EQ(file.mid(129, 6), QByteArray("DV:5D\r"));
}

TEST_F(SaveCommandTest, EntriesBeyondTheSizeAreShownAndNotWritten) {
    Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->Item(2)->click();
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(1)->click();
    Choose(Widget<QComboBox>(w, FormControl::TextType), 0);
    // The text goes in while the serial field still has 4 bytes: 76 + 4 = 80, the most this size
    // holds. With the field lengthened first, the text would not have had the room.
    Type(Widget<WizardLineEdit>(w, FormControl::Text1Characters), QString(76, 'x'));
    // A longer serial field takes more room than the size has left.
    for (int count = 4; count < 24; ++count) {
        // Twenty steps, from 4 to 24 bytes, bring the total to 76 + 24 = 100, which is 20 over the
        // size. The count is not held back by the text, so the check falls to Save.
        Click(Control<QToolButton>(w, "SpinButtonPg4Up"));
    }
    SaveTo(TempPath("big.0"));
    EXPECT_EQ(dialogs.messages, QStringList{"The entries do not fit the chosen file size."});
    EXPECT_FALSE(QFile::exists(TempPath("big.0")));
}

TEST_F(SaveCommandTest, FailedWriteKeepsTheEarlierFile) {
    const QString path = TempPath("IDNR.0");
    const QByteArray earlier(64, 'e');
    WriteFile(path, earlier);

    // Files may grow to 100 bytes only: the new file's write fails part-way.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowers just the soft limit; the hard limit stays, so the process may raise the soft one
    // again afterwards. The earlier file's 64 bytes fit under 100, a saved order of at least 160
    // does not.
    small.rlim_cur = 100;
    // Passing the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error that Save can report. This has to be in place before the
    // limit is lowered.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveTo(path);
    // Put back before the checks, so that a failing check cannot leave the limit on for later
    // tests. The limit goes first and the handler second, so the default action never meets the
    // low limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(dialogs.messages, QStringList{kWriteError});
    // The old bytes survive a write that broke off half-way, which rules out writing straight over
    // the existing file.
    EXPECT_EQ(ReadFile(path), earlier);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{"IDNR.0"});
}

TEST_F(SaveCommandTest, TargetThatCannotBeCreated) {
    // Whoever runs this, even root: a parent that is a file, the directory
    // itself, and a place the kernel does not let anyone create files in.
    WriteFile(TempPath("plainfile"), "x");
    for (const QString& path :
         {TempPath("plainfile/IDNR.0"), dir.path(), QStringLiteral("/proc/IDNR.0")}) {
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(path);
        // Of the three paths only the directory exists and leads to the question about
        // overwriting. An answer queued for the others would stay unused and be taken by a later
        // question.
        if (QFileInfo::exists(path)) {
            dialogs.yesNoAnswers.push_back(true);
        }
        Control<QPushButton>(w, "ButtonSave")->click();
        // The list was emptied at the start of the round, so this demands exactly one message per
        // path; the path is printed to tell which round failed.
        EXPECT_EQ(dialogs.messages, QStringList{kWriteError}) << path.toStdString();
    }
    EXPECT_EQ(FilesIn(dir.path()), QStringList{"plainfile"});
    // The file used as a parent folder must come through the failed save with its content
    // unchanged.
    EXPECT_EQ(ReadFile(TempPath("plainfile")), "x");
}

} // namespace
