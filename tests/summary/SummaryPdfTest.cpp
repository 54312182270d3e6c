// The order summary as a PDF, read back by poppler-utils as a person's PDF
// reader would: every field and the check code in its text, the project file
// as its attachment, byte for byte; and kelmark-inspect --format pdf making
// the same summary for the maker.

#include "CheckCode.h"
#include "FixtureOrders.h"
#include "OrderSummary.h"
#include "PdfTools.h"
#include "ProjectFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kelmark;

namespace {

// Copies by explicit length, so zero bytes survive and the result outlives the temporary string it
// is made from.
QByteArray Bytes(const ByteString& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// One order and what its PDF must show. The name ends the generated test's name, so it must be
// unique and made of letters, digits or underscores.
struct SummaryCase {
    const char* name;
    WizardEntries order;
    StampTime time;
    QStringList expected; // what the text must hold besides the code
};

class SummaryPdfTest : public ::testing::TestWithParam<SummaryCase> {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so a machine without the tools reports
        // a skip instead of failures over empty text.
        if (!HavePdfTools()) {
            GTEST_SKIP() << "pdftotext and pdfdetach (poppler-utils) are not installed";
        }
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_P(SummaryPdfTest, HoldsEveryFieldTheCodeAndTheFile) {
    const SummaryCase& c = GetParam();
    WizardEntries entries = c.order;
    const QByteArray file = Bytes(BuildProjectFile(entries, c.time));
    // Worked out straight from the file bytes, to compare with the code the summary carries. If
    // there is no code, value() throws and the test fails.
    const QString code = QString::fromStdString(FileCheckCode(file.toStdString()).value());
    const summary::OrderSummary order =
        summary::SummarizeOrder(file, QStringLiteral("ORDR.7"), 250);
    EXPECT_EQ(order.checkCode, code);

    const QString pdf = dir.filePath(QStringLiteral("summary.pdf"));
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_TRUE(summary::WriteSummaryPdf(out, order, file, QPageSize::A4));
    // Closing flushes the PDF before the external tools read it.
    out.close();

    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Check code"))) << text.toStdString();
    EXPECT_TRUE(text.contains(code)) << text.toStdString();
    // A plain substring search: place and order do not matter, but each expected string has to
    // land unbroken on one line of the extracted text.
    for (const QString& expected : c.expected) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    }
    QString name;
    // This call fills name, so it must come before the check of name, which stays null unless
    // there is exactly one attachment.
    EXPECT_EQ(PdfAttachment(pdf, dir.path(), &name), file);
    EXPECT_EQ(name, QStringLiteral("ORDR.7"));
}

// Makes the BCD serial number overflow: 4 bytes hold 8 digits, up to 99999999, and 99999990 + 249
// = 100000239 needs nine. The first text starts with a zero byte, which would cut it short if it
// were handled as a C string anywhere.
WizardEntries HexTexts() {
    return Varied(RawFixtureOrder(), [](WizardEntries& e) {
        e.textType = kTextTypeHexadecimal;
        e.charText1.clear();
        e.charText2.clear();
        e.hexText1 = "00FF0D41";
        e.hexText2 = "7E";
        e.countStyle = kStyleDecimalBcd;
        e.serialByteCount = "4";
        e.serialStartNumber = "99999990";
    });
}

// Covers a chosen file name, where SER1 and 42 must show as SER1.42, along with write protection,
// a mail stop and a fax number. Lot 7 must also appear as its bytes, 4C 6F 74 20 37.
WizardEntries NamedAndProtected() {
    return Varied(DirectoryFixtureOrder(), [](WizardEntries& e) {
        e.defaultNameChecked = false;
        e.specifiedNameChecked = true;
        e.fileName = "SER1";
        e.fileExtension = "42";
        e.writeProtect = true;
        e.charText1 = "Lot 7";
        e.mailStop = "B-12";
        e.faxAreaCode = "(217)";
        e.faxNumber = "555-0101";
    });
}

// Directory and Raw pin their check codes as literals, so a changed algorithm shows up even though
// the test body computes its expected code with FileCheckCode. The last number is the start plus
// units minus one: for Raw, 1234 + 249 = 1483.
INSTANTIATE_TEST_SUITE_P(
    Orders, SummaryPdfTest,
    ::testing::Values(
        SummaryCase{
            "Directory",
            DirectoryFixtureOrder(),
            kDirectoryFixtureTime,
            {"K0KF-ZFP5", "Acme Devices", "Jo Smith", "1 Main Street", "Springfield, IL, 62701",
             "USA", "(217) 555-0100", "16K-bits Kelmark (KM-16A/KM-16B) (code 5E)",
             "Directory, file IDNR.0", "3 bytes", "Hexadecimal", "ABCDEF",
             // ABCDEF + 249 = ABCEE8
             "Last number for 250 units:", "ABCEE8", "FFFFFF", "ORDR.7",
             "2003-06-15 14:05:09, version 4.00", "Memory map", "serial field", "bytes used"}},
        SummaryCase{"Raw",
                    RawFixtureOrder(),
                    kRawFixtureTime,
                    {"WZC8-FWE3",
                     "Zentrova Test Lab",
                     "Kade 5",
                     "MS-12",
                     "Delft, 2611",
                     "Netherlands",
                     "+31 15-2000000",
                     "+31 15-2000001",
                     "64K-bits Kelmark (KM-64A/KM-64B) (code 6D)",
                     "Raw (no file name)",
                     "6 bytes",
                     "Decimal (ASCII)",
                     "1234",
                     "1483",
                     "Hello",
                     "48 65 6C 6C 6F",
                     "World!",
                     "57 6F 72 6C 64 21",
                     "2026-12-31 23:59:58",
                     "Text 1",
                     "Text 2"}},
        SummaryCase{"HexTextsBcd",
                    HexTexts(),
                    StampTime{2024, 2, 29, 7, 8, 9},
                    {"Decimal (BCD)", "99999990", "does not fit the field", "99999999",
                     "00 FF 0D 41", "7E", "Hexadecimal", "2024-02-29 07:08:09"}},
        SummaryCase{"NamedAndProtected",
                    NamedAndProtected(),
                    kDirectoryFixtureTime,
                    {"file SER1.42", "Write protection:", "Yes", "Lot 7", "4C 6F 74 20 37", "B-12",
                     "(217) 555-0101"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The maker's copy: kelmark-inspect writes the same summary from a received
// file, and refuses a damaged one.
TEST(InspectPdfTest, MakesTheSummaryOfAReceivedFile) {
    if (!HavePdfTools()) {
        GTEST_SKIP() << "pdftotext and pdfdetach (poppler-utils) are not installed";
    }
    QTemporaryDir dir;
    const QString fixture = QStringLiteral(KELMARK_TEST_DATA "/raw_64k.0");
    const QString pdf = dir.filePath(QStringLiteral("raw.pdf"));
    QProcess inspect;
    // With 500 units the last number is 1234 + 499 = 1733, which the text is searched for below.
    inspect.start(QStringLiteral(KELMARK_INSPECT),
                  {QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--units"),
                   QStringLiteral("500"), fixture, QStringLiteral("-o"), pdf});
    // False when the tool did not start or ran over a minute; stopping here keeps the exit code of
    // an unfinished process from being judged.
    ASSERT_TRUE(inspect.waitForFinished(60000));
    EXPECT_EQ(inspect.exitCode(), 0) << inspect.readAllStandardError().toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("WZC8-FWE3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Last number for 500 units:"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1733")));
    QString name;
    EXPECT_EQ(PdfAttachment(pdf, dir.path(), &name),
              QByteArray::fromStdString(ReadFixture("raw_64k.0")));
    EXPECT_EQ(name, QStringLiteral("raw_64k.0"));

    // One byte changed: no summary, and no PDF.
    QByteArray damaged = QByteArray::fromStdString(ReadFixture("raw_64k.0"));
    // Overwriting in place keeps the length, so only the content differs. The fixture must be
    // longer than 140 bytes and hold something other than X here.
    damaged[140] = 'X';
    const QString bad = dir.filePath(QStringLiteral("bad.0"));
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(damaged);
    out.close();
    const QString badPdf = dir.filePath(QStringLiteral("bad.pdf"));
    QProcess refused;
    // The format is given with an equals sign here and as two arguments above, so both spellings
    // are exercised.
    refused.start(QStringLiteral(KELMARK_INSPECT),
                  {QStringLiteral("--format=pdf"), bad, QStringLiteral("-o"), badPdf});
    ASSERT_TRUE(refused.waitForFinished(60000));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(refused.readAllStandardError().contains("damaged"));
    EXPECT_FALSE(QFile::exists(badPdf));
}

// The territory decides, not the language: English gives Letter for the United States but A4 for
// the United Kingdom, and French gives Letter for Canada.
TEST(PaperTest, LetterWhereTheLocalePrintsOnLetter) {
    EXPECT_EQ(summary::PaperFor(QLocale(QLocale::English, QLocale::UnitedStates)),
              QPageSize::Letter);
    EXPECT_EQ(summary::PaperFor(QLocale(QLocale::French, QLocale::Canada)), QPageSize::Letter);
    EXPECT_EQ(summary::PaperFor(QLocale(QLocale::Dutch, QLocale::Netherlands)), QPageSize::A4);
    EXPECT_EQ(summary::PaperFor(QLocale(QLocale::English, QLocale::UnitedKingdom)), QPageSize::A4);
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before the application is built, because Qt picks its platform plugin then. A
    // value already in the environment wins; otherwise no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // Drawing text into a PDF needs Qt's fonts, and those need a living QGuiApplication, so it is
    // made before the tests and lasts until they have run.
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
