/*
 * Opens project files through the window and checks what the form, the message boxes and the error
 * box then show. OpenCommandTest supplies the steps: answers for the dialogs are queued before the
 * command runs, and a round trip enters an order, saves it, builds a new window and reopens the
 * file there. One table holds orders that must come back as expected, another holds crafted byte
 * strings with their outcome. The remaining tests cover size limits, odd paths, window activation,
 * dropped files and what stays on the form after an error.
 */
#include "ChangeTracker.h"
#include "FixtureOrders.h"
#include "OrderRoundTrip.h"
#include "Packet.h"
#include "ProjectFile.h"
#include "WizardFixture.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <tuple>

using namespace kelmark;
using namespace std::string_literals;

namespace {

const QString kCouldNotOpen = QStringLiteral("Could Not Open Kelmark file.");
const QString kNotValid = QStringLiteral("This is not a valid Kelmark file.");

// The helpers share the fixture's state: w is the current window, replaced by Recreate(), and
// dialogs holds both the answers queued for it and the messages it produced. Widgets therefore
// have to be looked up again after a Recreate().
class OpenCommandTest : public WizardTest {
protected:
    // Opens path over the order shown, whose changes, if any, are not kept.
    void Open(const QString& path) {
        // The question about unsaved changes belongs to a changed order, so its answer is queued
        // just then; one that is not asked for would be left over for a later prompt.
        if (Control<ChangeTracker>(w, "ChangeTracker")->Changed()) {
            dialogs.saveChangesAnswers.push_back(SaveChangesAnswer::Discard);
        }
        dialogs.fileAnswers.push_back(path);
        Control<QAction>(w, "MenuItemFileOpen")->trigger();
    }
    // Each call with the default name truncates and rewrites crafted.0. The file is closed when
    // the local QFile goes out of scope, so its bytes are written out by the time the returned
    // path is used.
    QString WriteBytes(const std::string& bytes,
                       const QString& name = QStringLiteral("crafted.0")) {
        QFile file(TempPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    // Saves the order from this window and opens it in a new one.
    void RoundTrip(Order order) {
        // order is this call's own copy, so whatever the helpers do to it does not reach the
        // caller. A failed ASSERT below ends RoundTrip() but not the test that called it.
        EnterOrder(*w, order);
        TakeEnteredTexts(*w, order);
        const QString path = TempPath("order.0");
        // A test may come here many times with the same name; without the removal a save that
        // wrote nothing could go unnoticed and the file of an earlier order be opened.
        QFile::remove(path);
        SaveTo(path);
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(' ').toStdString();
        Recreate();
        Open(path);
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(' ').toStdString();
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(' ').toStdString();
        // The comparison is with ExpectedAfterReopen(order), not with order, so a difference that
        // reopening is meant to make has to be accounted for there.
        EXPECT_EQ(StateOf(*w), ExpectedAfterReopen(order));
    }
};

// A raw-layout file with a data text of six zero bytes and the given info text.
std::string RawFile(const std::string& info) {
    // The six-byte packet is padded with 0xFF up to 128 bytes, which puts the info packet at
    // offset 128. DV, the first key of the info texts used here, then falls where the reader looks
    // for it.
    std::string image = BuildPacket(std::string(6, '\0'), 0);
    image.resize(128, '\xFF');
    return image + BuildPacket(info, 4);
}

Order BaseOrder() {
    Order order;
    order.address = {"Acme Devices",
                     "Jo Smith",
                     "1 Main Street",
                     "",
                     "Springfield",
                     "IL",
                     "62701",
                     "USA",
                     "(217)",
                     "555-0100",
                     "",
                     ""};
    return order;
}

struct RoundTripCase {
    const char* name;
    std::function<void(Order&)> change;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << c.name;
}

class OrderRoundTripTest : public OpenCommandTest,
                           public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(OrderRoundTripTest, ReopensWithTheSameEntries) {
    Order order = BaseOrder();
    GetParam().change(order);
    RoundTrip(order);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, OrderRoundTripTest,
    ::testing::Values(RoundTripCase{"defaultOrder", [](Order&) {}},
                      RoundTripCase{"device1024Raw",
                                    [](Order& o) {
                                        o.deviceRow = 0;
                                        o.size = 3;
                                    }},
                      RoundTripCase{"device8K",
                                    [](Order& o) {
                                        o.deviceRow = 1;
                                        o.size = 1;
                                    }},
                      RoundTripCase{"device8KRaw",
                                    [](Order& o) {
                                        o.deviceRow = 1;
                                        o.size = 3;
                                    }},
                      RoundTripCase{"device64K",
                                    [](Order& o) {
                                        o.deviceRow = 3;
                                        o.size = 2;
                                    }},
                      RoundTripCase{"switchDeviceRaw",
                                    [](Order& o) {
                                        o.deviceRow = 4;
                                        o.size = 3;
                                    }},
                      RoundTripCase{"switchDevice", [](Order& o) { o.deviceRow = 4; }},
                      RoundTripCase{"givenNameAndExtension",
                                    [](Order& o) {
                                        o.specifiedName = true;
                                        o.name = "AB";
                                        o.extension = "07";
                                    }},
                      RoundTripCase{"givenNameWithoutExtension",
                                    [](Order& o) {
                                        o.specifiedName = true;
                                        o.name = "Zq9x";
                                    }},
                      RoundTripCase{"emptyGivenName", [](Order& o) { o.specifiedName = true; }},
                      RoundTripCase{"writeProtected", [](Order& o) { o.writeProtect = true; }},
                      RoundTripCase{"hexStart",
                                    [](Order& o) {
                                        o.style = 0;
                                        o.start = "3e8";
                                    }},
                      RoundTripCase{"bcdStartWithLeadingZeros",
                                    [](Order& o) {
                                        o.style = 1;
                                        o.start = "0012";
                                    }},
                      RoundTripCase{"asciiStart",
                                    [](Order& o) {
                                        o.style = 2;
                                        o.start = "1000";
                                    }},
                      RoundTripCase{"emptyDecimalStart", [](Order& o) { o.style = 2; }},
                      RoundTripCase{"fortyEightDigits",
                                    [](Order& o) {
                                        o.count = 24;
                                        o.style = 1;
                                        // In this style a byte holds two digits, so 24 serial
                                        // bytes make room for 48 of them.
                                        o.start = QString(48, '9');
                                        o.size = 1;
                                    }},
                      RoundTripCase{"startBytesWithSpaceAndLineEnd",
                                    [](Order& o) {
                                        o.count = 2;
                                        o.style = 2;
                                        o.start = "32";
                                    }},
                      RoundTripCase{"startByteLineEnd",
                                    [](Order& o) {
                                        o.count = 2;
                                        o.style = 1;
                                        o.start = "13";
                                    }},
                      RoundTripCase{"hexStartHoldingLineEnds",
                                    [](Order& o) {
                                        o.count = 3;
                                        // As bytes this is 0D, 20, 0D, and 0D is also the line end
                                        // that closes a field in the info text. The start number
                                        // therefore has to be read by its count of bytes; stopping
                                        // at the first line end would yield nothing.
                                        o.start = "0D200D";
                                    }},
                      RoundTripCase{"thirteenSerialBytes",
                                    [](Order& o) {
                                        o.count = 13;
                                        o.size = 1;
                                        o.start = "ABCDEF";
                                    }},
                      RoundTripCase{"textOneCharacters",
                                    [](Order& o) {
                                        o.choice = 1;
                                        o.text1 = "Hello";
                                    }},
                      RoundTripCase{"textTwoCharacters",
                                    [](Order& o) {
                                        o.choice = 2;
                                        o.text2 = "World!";
                                    }},
                      RoundTripCase{"bothHexOddDigits",
                                    [](Order& o) {
                                        o.choice = 3;
                                        o.type = 1;
                                        o.text1 = "abc";
                                        o.text2 = "1f";
                                    }},
                      RoundTripCase{"fullDirectoryPageOne",
                                    [](Order& o) {
                                        o.choice = 1;
                                        o.text1 = QString(20, 'x');
                                    }},
                      RoundTripCase{"fullTwoPages",
                                    [](Order& o) {
                                        o.size = 1;
                                        o.choice = 3;
                                        o.text1 = QString(30, 'a');
                                        o.text2 = QString(18, 'b');
                                    }},
                      RoundTripCase{"fullThreePages",
                                    [](Order& o) {
                                        o.size = 2;
                                        o.count = 6;
                                        o.choice = 3;
                                        o.text1 = QString(51, 'a');
                                        o.text2 = QString(23, 'b');
                                    }},
                      RoundTripCase{"fullThreePagesHex",
                                    [](Order& o) {
                                        o.size = 2;
                                        o.choice = 3;
                                        o.type = 1;
                                        o.text1 = QString(70, 'A');
                                        o.text2 = QString(82, 'b');
                                    }},
                      RoundTripCase{"fullRaw",
                                    [](Order& o) {
                                        o.size = 3;
                                        o.choice = 3;
                                        o.text1 = QString(60, 'a');
                                        o.text2 = QString(57, 'b');
                                    }},
                      RoundTripCase{"fullRawHex",
                                    [](Order& o) {
                                        o.size = 3;
                                        o.choice = 2;
                                        o.type = 1;
                                        o.text2 = QString(233, '7');
                                    }},
                      RoundTripCase{"rawSmallCharacters",
                                    [](Order& o) {
                                        o.size = 3;
                                        o.choice = 1;
                                        o.text1 = "x";
                                    }},
                      RoundTripCase{"accentedAddress",
                                    [](Order& o) {
                                        // ü, é and £ have a byte in both Windows-1252 and code
                                        // page 437, which an address field demands.
                                        o.address[0] = QString::fromUtf8("Zürich Société £5");
                                        o.address[3] = "MS-12";
                                        o.address[10] = "+31";
                                        o.address[11] = "15-2000001";
                                    }},
                      RoundTripCase{"longestAddress",
                                    [](Order& o) {
                                        // One length for each address position, in the order
                                        // BaseOrder() fills them. From position 8 on the fields
                                        // take phone characters, so they are filled with 9 instead
                                        // of W: position 3 becomes ten W, position 8 ten 9.
                                        const int limits[] = {40, 40, 40, 10, 30, 10,
                                                              10, 20, 10, 10, 10, 10};
                                        for (int i = 0; i < 12; ++i) {
                                            o.address[i] = QString(limits[i], i >= 8 ? '9' : 'W');
                                        }
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A few random orders beyond the table above, two windows each; the
// fuzzers cover files in bulk (scripts/fuzz).
TEST_F(OpenCommandTest, RandomOrdersReopenWhole) {
    // A fixed seed repeats the same sequence on each run. The generator is shared by the whole
    // loop, so reaching order 7 alone means drawing orders 0 to 6 first.
    std::mt19937 random(20261215);
    for (int i = 0; i < 25; ++i) {
        const Order order = RandomOrder(random);
        Recreate();
        SCOPED_TRACE("order " + std::to_string(i));
        RoundTrip(order);
        // An ASSERT that fails in RoundTrip() returns from that function only, so the loop has to
        // look for itself and stop; the trace above names the order.
        if (HasFailure()) {
            break;
        }
    }
}

TEST_F(OpenCommandTest, CancelChangesNothingAndHandlersStillRun) {
    Type(Widget<WizardLineEdit>(w, FormControl::CompanyName), "Acme");
    // Discard lets the command go on to the file dialog, and the empty path cancels it there.
    // Giving up the changes takes effect when a file is really opened, so Acme stays.
    dialogs.saveChangesAnswers.push_back(SaveChangesAnswer::Discard);
    dialogs.fileAnswers.push_back(QString());
    Control<QAction>(w, "MenuItemFileOpen")->trigger();
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Acme");
    Choose(Widget<QComboBox>(w, FormControl::CountingStyle), 2);
    Click(Control<QToolButton>(w, "SpinButtonPg4Up"));
    // The byte count goes from 4 to 5, and this style takes one character for a byte, hence 5. It
    // shows that the handlers for style and count ran after the cancelled command.
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::StartNumber)->Limit(), 5);
}

TEST_F(OpenCommandTest, DeviceExamples) {
    WizardEntries entries;
    entries.deviceText = kDevice8K;
    entries.fileSize1024Index = 0;
    entries.defaultNameChecked = true;
    Open(WriteBytes(BuildProjectFile(entries, {})));
    // The device in the file decides which list the box gets: five entries for the 8K device,
    // three for the 16K one below, each with its own row numbers.
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->count(), 5);
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), 1);
    EXPECT_TRUE(Widget<QLineEdit>(w, FormControl::AccessCode)
                    ->text()
                    .isEmpty()); // no code is written anywhere

    entries.deviceText = kDevice16K;
    entries.fileSize1024Index = 3;
    Open(WriteBytes(BuildProjectFile(entries, {})));
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->count(), 3);
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), 1);
    EXPECT_EQ(Widget<RadioGroup>(w, FormControl::FileSizeLargeDevice)->ItemIndex(), 3);
    // entries still carries defaultNameChecked from the first half, yet with size 3 both name
    // buttons are disabled and neither is checked.
    EXPECT_FALSE(Widget<QRadioButton>(w, FormControl::DefaultFileName)->isEnabled() ||
                 Widget<QRadioButton>(w, FormControl::OwnFileName)->isEnabled());
    EXPECT_FALSE(Widget<QRadioButton>(w, FormControl::DefaultFileName)->isChecked() ||
                 Widget<QRadioButton>(w, FormControl::OwnFileName)->isChecked());
}

TEST_F(OpenCommandTest, ResetClearsWhatTheFileDoesNotCarry) {
    Widget<QLineEdit>(w, FormControl::AccessCode)->setText("kept");
    w->InstallDeviceList(DeviceList::C);
    Choose(Widget<QComboBox>(w, FormControl::Device), 4);
    Type(Widget<WizardLineEdit>(w, FormControl::MailStop), "MS-1");
    Click(Control<QToolButton>(w, "SpinButtonPg4Up"));
    // No mail stop and no LEN here: the entries made above have to disappear because the file is
    // silent about them.
    Open(WriteBytes(RawFile("DV:5E\rP0:Y \rP1:P \rP2:N \rP3:N \r")));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_TRUE(Widget<WizardLineEdit>(w, FormControl::MailStop)->text().isEmpty());
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->count(), 3);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::SerialByteCount)->text(),
              "0"); // no LEN in this file
    // The access code is not part of a project file, so opening one leaves it alone, unlike the
    // mail stop.
    EXPECT_EQ(Widget<QLineEdit>(w, FormControl::AccessCode)->text(), "kept");
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::CountingStyle)->count(), 3);
    Click(Control<QToolButton>(w, "SpinButtonPg4Up"));
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::SerialByteCount)->text(),
              "1"); // a count from a file only moves toward the range
}

struct CraftedCase {
    const char* name;
    std::function<std::string()> bytes;
    QString message; // expected in a message box, or empty
    QString error;   // expected in the error box, or empty
};

void PrintTo(const CraftedCase& c, std::ostream* out) {
    *out << c.name;
}

// The beginning of a longer message. As an expected value it also tells the test to compare the
// start alone.
const QString kDamaged = QStringLiteral("This file is damaged: ");

class CraftedFileTest : public OpenCommandTest,
                        public ::testing::WithParamInterface<CraftedCase> {};

TEST_P(CraftedFileTest, GetsItsOutcome) {
    const auto& c = GetParam();
    Open(WriteBytes(c.bytes()));
    if (c.message == kDamaged) {
        // What the file check found follows.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].startsWith(kDamaged)) << dialogs.messages[0].toStdString();
    } else {
        EXPECT_EQ(dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // Checked in both branches, so a damaged file must bring up its message without the error box
    // as well.
    EXPECT_EQ(dialogs.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
}

// Zero bytes except for the letters D and V, which sit at offset and offset + 1; length must be at
// least offset + 2. DvAt(129, 131) is the shortest that still holds the pair at 129.
std::string DvAt(int offset, int length) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    bytes[static_cast<std::size_t>(offset)] = 'D';
    bytes[static_cast<std::size_t>(offset) + 1] = 'V';
    return bytes;
}

const QString kRange = QStringLiteral("Range check error");

// The outcome depends on how far the reading gets. In these cases a file without D and V side by
// side at 129 or 130 is not valid; one that has the pair but no proper contents around it is
// damaged; past both checks, a failure while taking the fields gives the range error. LEN shows
// how close that can be: given twice it is still read, given three times it is not. The s suffix
// on the literals keeps zero bytes such as those after SESTA.
INSTANTIATE_TEST_SUITE_P(
    Files, CraftedFileTest,
    ::testing::Values(
        CraftedCase{"empty", [] { return std::string(); }, kNotValid, {}},
        CraftedCase{"only0xFF", [] { return std::string(400, '\xFF'); }, kNotValid, {}},
        CraftedCase{"only0x00", [] { return std::string(400, '\0'); }, kNotValid, {}},
        CraftedCase{"bytes130",
                    [] {
                        // 131 bytes would hold D at 129 and V at 130; the cut to 130 takes away
                        // the V.
                        std::string b = DvAt(129, 131);
                        return b.substr(0, 130);
                    },
                    kNotValid,
                    {}},
        CraftedCase{"dvAt129", [] { return DvAt(129, 131); }, kDamaged, {}},
        CraftedCase{"dvAt130", [] { return DvAt(130, 140); }, kDamaged, {}},
        CraftedCase{"dQuestionV",
                    [] {
                        std::string b = DvAt(129, 140);
                        b[130] = '?';
                        b[131] = 'V';
                        return b;
                    },
                    kNotValid,
                    {}},
        CraftedCase{"longerThan600",
                    [] {
                        std::string b = RawFile("DV:5E\rCN:x\r");
                        b.resize(700, 'C');
                        return b;
                    },
                    {},
                    kRange},
        CraftedCase{"bytes594",
                    [] {
                        std::string b = RawFile("DV:5E\rCN:x\r");
                        // Together with the next case this marks the limit: the same order padded
                        // with zeros to 594 bytes is read without complaint, to 595 it ends in the
                        // range error.
                        b.resize(594, '\0');
                        return b;
                    },
                    {},
                    {}},
        CraftedCase{"bytes595",
                    [] {
                        std::string b = RawFile("DV:5E\rCN:x\r");
                        b.resize(595, '\0');
                        return b;
                    },
                    {},
                    kRange},
        CraftedCase{"missingDvKey",
                    [] {
                        std::string b = DvAt(129, 200);
                        // An X stands where the colon of DV: belongs, so the pair is recognised
                        // and the file still counts as damaged.
                        b[131] = 'X';
                        return b;
                    },
                    kDamaged,
                    {}},
        CraftedCase{"p0WithoutP1", [] { return RawFile("DV:5D\rP0:PC\r"); }, {}, kRange},
        CraftedCase{"startBeforeLen", [] { return RawFile("DV:5D\rSTART#:\x01\r"s); }, {}, kRange},
        CraftedCase{"startBytesPast600",
                    [] {
                        // The info text up to and including START#: is 350 bytes, 6 + 6 + 330 + 8,
                        // which puts the start bytes at offset 128 + 350 = 478 or later. LEN is
                        // 0xFF, so 255 of them are asked for and the last would lie past 730.
                        std::string b =
                            RawFile("DV:5D\rLEN:\xFF\r" + std::string(330, 'z') + "\rSTART#:"s);
                        // 590 keeps the file itself below the 595 bytes that fail for length, so
                        // the error is down to the start bytes.
                        b.resize(590, '\0');
                        return b;
                    },
                    {},
                    kRange},
        CraftedCase{"sestaTwice",
                    [] { return RawFile("DV:5D\rSESTA:\x00\x05\rSESTA:\x00\x05\r"s); },
                    {},
                    kRange},
        CraftedCase{"lenThreeTimes",
                    [] { return RawFile("DV:5D\rLEN:\x02\rLEN:\x02\rLEN:\x02\r"s); },
                    {},
                    kRange},
        CraftedCase{"lenTwice", [] { return RawFile("DV:5D\rLEN:\x02\rLEN:\x02\r"s); }, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A start number the file cannot give (more bytes than its style can show)
// ends the reading with the error, the style shown and its start field open
// for a number to be typed.
TEST_F(OpenCommandTest, StartNumberErrorLeavesItsFieldOpen) {
    // Each row gives the CNT value, the COD value, the number of start bytes and the style row
    // expected. 65 decimal or 202 hexadecimal bytes are too many to show, yet the longest info
    // text here is 238 bytes, so the file's length is not what fails.
    for (const auto& [style, cod, bytes, row] :
         {std::tuple{"DEC", "ASC", 65, 2}, std::tuple{"DEC", "BIN", 65, 1},
          std::tuple{"HEX", "ASC", 202, 0}}) {
        SCOPED_TRACE(std::string(style) + "/" + cod);
        Recreate();
        dialogs.errors.clear();
        Open(WriteBytes(
            RawFile("DV:5D\rLEN:"s + static_cast<char>(bytes) + "\rCNT:" + style + "\rCOD:" + cod +
                    "\rSTART#:" + std::string(static_cast<std::size_t>(bytes), '\x01') + "\r")));
        EXPECT_EQ(dialogs.errors, QStringList{kRange});
        EXPECT_EQ(Widget<QComboBox>(w, FormControl::CountingStyle)->currentIndex(), row);
        WizardLineEdit* start = Widget<WizardLineEdit>(w, FormControl::StartNumber);
        EXPECT_TRUE(start->isEnabled());
        EXPECT_TRUE(start->text().isEmpty());
        Type(start, "12");
        EXPECT_EQ(start->text(), "12");
    }
}

// However the file dialog left the activation (here: with another window
// active), the window is active again after Open, with the keyboard on the
// first field of the page shown; a cancelled dialog too.
TEST_F(OpenCommandTest, AfterOpenTheWindowIsActiveOnTheFirstField) {
    const QString path = TempPath("saved.0");
    SaveTo(path);
    for (const QString& answer : {path, QString()}) {
        // Starting on City makes the final check mean something: the focus has to move to reach
        // the company name, in the cancelled round too.
        Widget<WizardLineEdit>(w, FormControl::City)->setFocus();
        QWidget other; // where the window manager put the activation
        other.show();
        other.activateWindow();
        // Both conditions are established first, or the window might not have lost the activation
        // at all and the check after Open() would pass by itself. other lives until the end of the
        // pass, so w does not get the activation back merely because it closed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        ASSERT_FALSE(w->isActiveWindow());
        Open(answer);
        // Activation is granted by the window system some time after it is requested, hence the
        // wait of up to five seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->isActiveWindow(); }, 5000));
        EXPECT_EQ(QApplication::focusWidget(), Widget<WizardLineEdit>(w, FormControl::CompanyName));
    }
}

// A file larger than 64 KiB is no project file, even where it begins as
// one: it is refused before it is read, as the web page refuses it; one of
// 64 KiB is read (and here found to be no project file).
TEST_F(OpenCommandTest, AFileLargerThan64KiBIsRefused) {
    const std::string order = ReadFixture("raw_64k.0");
    // The fixture is filled up to 64 * 1024 + 1 = 65537 bytes, one more than allowed; the 65536
    // bytes of the second file are read and fail on their contents instead.
    Open(WriteBytes(order + std::string(64 * 1024 + 1 - order.size(), '\xFF'),
                    QStringLiteral("huge.0")));
    EXPECT_EQ(dialogs.messages,
              QStringList{"huge.0 is larger than 64 KiB, so it is not a Kelmark project file.  "
                          "It was not opened."});
    EXPECT_TRUE(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text().isEmpty());
    dialogs.messages.clear();
    Open(WriteBytes(std::string(64 * 1024, 'x'), QStringLiteral("large.0")));
    EXPECT_EQ(dialogs.messages, QStringList{kNotValid});
}

TEST_F(OpenCommandTest, TwoCompanyLinesAreJoined) {
    Open(WriteBytes(RawFile("DV:5E\rCN:First\rCN:Second\r")));
    // A repeated CN adds to the field, without a separator; it does not replace the first value.
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "FirstSecond");
}

TEST_F(OpenCommandTest, KeyInsideATextSectionIsTakenAsThatKey) {
    WizardEntries entries;
    entries.deviceText = kDevice16K;
    entries.fileSize1024Index = 3;
    entries.countStyle = kStyleDecimalAscii;
    entries.serialByteCount = "2";
    entries.textType = kTextTypeCharacters;
    // The text section precedes the info packet, so a search for the key CN: meets this text
    // first.
    entries.charText1 = "CN:Early";
    entries.companyName = "Late";
    Open(WriteBytes(BuildProjectFile(entries, {})));
    // The value runs from the text to the next line end, inside the info packet.
    EXPECT_TRUE(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text().startsWith("Early"));
    // The company line proper is then the second CN and is appended, as in
    // TwoCompanyLinesAreJoined. Whatever lies between the two is left out of the comparison.
    EXPECT_TRUE(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text().endsWith("Late"));
}

TEST_F(OpenCommandTest, RawFileNeverKeepsWriteProtection) {
    Open(WriteBytes(RawFile("DV:5D\rP0:PC\rP1:N \rP2:N \rP3:N \r")));
    EXPECT_TRUE(dialogs.errors.isEmpty());
    EXPECT_FALSE(Widget<QCheckBox>(w, FormControl::WriteProtect)->isChecked());
    EXPECT_FALSE(Widget<QCheckBox>(w, FormControl::WriteProtect)->isEnabled());
}

TEST_F(OpenCommandTest, FileThatCannotBeReadChangesNothing) {
    Type(Widget<WizardLineEdit>(w, FormControl::CompanyName), "Acme");
    // For root the missing permission would not matter. /proc/self/mem can be opened, but a read
    // at its start fails, so the outcome is a file without valid contents, not one that could not
    // be opened.
    if (geteuid() == 0) {
        // Root reads any file; a read that fails is one of the kernel's own.
        Open(QStringLiteral("/proc/self/mem"));
        EXPECT_EQ(dialogs.messages, QStringList{kNotValid});
    } else {
        const QString path = WriteBytes(ReadFixture("directory_16k.0"));
        QFile::setPermissions(path, {});
        Open(path);
        EXPECT_EQ(dialogs.messages, QStringList{kCouldNotOpen});
    }
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Acme");
    // 4 is the count of a new window. A reset for an opened file would have left another value, 0
    // where no LEN follows, so the form was not cleared either.
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::SerialByteCount)->text(), "4");
}

TEST_F(OpenCommandTest, PathsThatCannotBeOpened) {
    Open(TempPath("vanished.0"));
    Open(dir.path() + "/no/such/dir/x.0");
    EXPECT_EQ(dialogs.messages, QStringList({kCouldNotOpen, kCouldNotOpen}));
}

// Only a regular file (or a link to one) is read: a FIFO, with or without a
// writer that stays silent, a directory or a device is refused at once and
// never blocks the window.
TEST_F(OpenCommandTest, AnythingButARegularFileIsRefusedWithoutWaiting) {
    Type(Widget<WizardLineEdit>(w, FormControl::CompanyName), "Acme");
    const QString fifo = TempPath("order.0");
    // Mode 0600 lets this user read and write the FIFO, so a refusal is due to its kind, not to
    // permissions.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Open(fifo);
    // On Linux O_RDWR opens a FIFO without waiting for another end. With a writer present that
    // sends nothing, an open for reading would succeed and a read would then wait.
    const int silentWriter = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(silentWriter, 0);
    Open(fifo);
    ::close(silentWriter);
    Open(dir.path());
    Open(QStringLiteral("/dev/zero"));
    // Four refusals: the FIFO without and with a writer, the directory and the device.
    EXPECT_EQ(dialogs.messages, QStringList(4, kCouldNotOpen));
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Acme");

    const QString file = WriteBytes(ReadFixture("directory_16k.0"));
    const QString link = TempPath("link.0");
    ASSERT_TRUE(QFile::link(file, link));
    Open(link);
    EXPECT_EQ(dialogs.messages.size(), 4);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Acme Devices");
}

// A file named on the command line or dropped on the window opens as File,
// Open Project opens it, with the same checks and messages.
TEST_F(OpenCommandTest, FileNamedAtStartOrDroppedOpensAsFromTheMenu) {
    const QString path = WriteBytes(ReadFixture("directory_16k.0"));
    w->OpenProjectFile(path);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Acme Devices");
    w->OpenProjectFile(TempPath("missing.0"));
    EXPECT_EQ(dialogs.messages, QStringList{kCouldNotOpen});

    Recreate();
    // The events keep a pointer to data and do not own it, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint at = w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    // In a real drag a widget that does not accept the enter event gets no drop. Here the drop is
    // sent regardless, so acceptance needs a check of its own.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Acme Devices");
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentText(),
              "16K-bits Kelmark (KM-16A/KM-16B)");
}

TEST_F(OpenCommandTest, ErrorLeavesEarlierStepsInPlace) {
    // The serial fields fail after the address and device were applied.
    Open(WriteBytes(RawFile("DV:6D\rCN:Kept\rLEN:\x02\rLEN:\x02\rLEN:\x02\r"s)));
    EXPECT_EQ(dialogs.errors, QStringList{kRange});
    EXPECT_EQ(Widget<WizardLineEdit>(w, FormControl::CompanyName)->text(), "Kept");
    EXPECT_EQ(Widget<QComboBox>(w, FormControl::Device)->currentIndex(), 2);
    // The program goes on: typing still runs the text page.
    Widget<RadioGroup>(w, FormControl::TextSections)->Item(1)->click();
    Choose(Widget<QComboBox>(w, FormControl::TextType), 0);
    EXPECT_TRUE(Widget<WizardLineEdit>(w, FormControl::Text1Characters)->isEnabled());
}

} // namespace
