// The order on paper in the window: the Save page's check code, the same in
// the inspector and a production run's manifest; File, Print Summary by
// keyboard to a PDF printer; File, Export Summary as PDF with the saved file
// attached.

#include "Inspection.h"
#include "RunFiles.h"
#include "UserDialogs.h"
#include "WizardFixture.h"
#include "summary/PdfTools.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

namespace {

class SummaryCommandTest : public WizardTest {
protected:
    QString CheckCodeLabel() const { return Control<QLabel>(w, "LabelCheckCode")->text(); }
};

// The directory fixture's code, computed independently from its bytes
// (tests/CheckCodeTest.cpp).
const QString kDirectoryCode = QStringLiteral("K0KF-ZFP5");

TEST_F(SummaryCommandTest, SameOrderSavedTwiceHasOneCodeInWindowInspectorAndManifest) {
    OpenFixture("directory_16k.0");
    ShowSavePage();
    EXPECT_EQ(CheckCodeLabel(), QStringLiteral("Check code: ") + kDirectoryCode);

    clock.time = {2011, 1, 2, 3, 4, 5};
    SaveTo(TempPath("FIRST.1"));
    clock.time = {2022, 12, 31, 23, 59, 59};
    SaveTo(TempPath("SECOND.2"));
    const QByteArray first = ReadFile(TempPath("FIRST.1"));
    const QByteArray second = ReadFile(TempPath("SECOND.2"));
    ASSERT_NE(first, second); // the date stamps differ
    for (const QByteArray& file : {first, second}) {
        const auto input = kelmark::inspect::InputInMemory("ORDR.7", file.toStdString());
        EXPECT_EQ(kelmark::inspect::Inspect(input)["check_code"], kDirectoryCode.toStdString());
        const kelmark::units::ProductionRun run(input);
        EXPECT_EQ(kelmark::units::ManifestHeader(run).substr(0, 23),
                  "# check code " + kDirectoryCode.toStdString() + "\n");
    }
    ShowSavePage();
    EXPECT_EQ(CheckCodeLabel(), QStringLiteral("Check code: ") + kDirectoryCode);

    // A field the maker builds from changes it.
    auto* start = Widget<WizardLineEdit>(w, FormControl::StartNumber);
    start->selectAll();
    Type(start, QStringLiteral("ABCDF0"));
    ShowSavePage();
    EXPECT_TRUE(CheckCodeLabel().startsWith(QStringLiteral("Check code: ")));
    EXPECT_NE(CheckCodeLabel(), QStringLiteral("Check code: ") + kDirectoryCode);
}

TEST_F(SummaryCommandTest, CtrlPReachesThePrintDialogAndPrintsToAPdf) {
    if (!HavePdfTools()) {
        GTEST_SKIP() << "pdftotext and pdfdetach (poppler-utils) are not installed";
    }
    auto* print = Control<QAction>(w, "MenuItemPrintSummary");
    EXPECT_TRUE(print->shortcuts().contains(QKeySequence::Print));
    EXPECT_EQ(print->text(), QStringLiteral("&Print Summary..."));
    EXPECT_EQ(Control<QAction>(w, "MenuItemExportSummary")->text(),
              QStringLiteral("Export Summary as P&DF..."));

    OpenFixture("directory_16k.0");
    const QString pdf = TempPath("printed.pdf");
    dialogs.printFiles.push_back(pdf);
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::CompanyName), Qt::Key_P,
                    Qt::ControlModifier);
    EXPECT_EQ(dialogs.printRequests, 1);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(kDirectoryCode)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Acme Devices")));
    EXPECT_TRUE(text.contains(QStringLiteral("directory_16k.0")));
    // Where it went is said on the page shown.
    EXPECT_EQ(Control<QLabel>(w, "LabelAddressNotice")->text(),
              QStringLiteral("The summary was written to %1.").arg(pdf));

    // Cancelled: nothing printed, nothing said.
    QTest::keyClick(Widget<WizardLineEdit>(w, FormControl::CompanyName), Qt::Key_P,
                    Qt::ControlModifier);
    EXPECT_EQ(dialogs.printRequests, 2);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SummaryCommandTest, PrintDialogIsNamedForScreenReaders) {
    QPrinter printer;
    const std::unique_ptr<QPrintDialog> dialog = CreatePrintDialog(printer, w);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("PrintDialogSummary"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Print Summary"));
    EXPECT_EQ(dialog->accessibleName(), QStringLiteral("Print order summary"));
    EXPECT_FALSE(dialog->accessibleDescription().isEmpty());
}

TEST_F(SummaryCommandTest, ExportedPdfCarriesTheSavedFile) {
    if (!HavePdfTools()) {
        GTEST_SKIP() << "pdftotext and pdfdetach (poppler-utils) are not installed";
    }
    // An order never saved is saved first: the PDF carries that very file.
    FillAddressPage();
    const QString project = TempPath("IDNR.0");
    const QString pdf = TempPath("order.pdf");
    dialogs.fileAnswers = {project, pdf};
    Control<QAction>(w, "MenuItemExportSummary")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].proposedName, QStringLiteral("IDNR.0.pdf"));
    EXPECT_EQ(dialogs.fileRequests[1].filter, QStringLiteral("PDF documents (*.pdf)"));
    EXPECT_EQ(PdfAttachment(pdf, dir.path()), ReadFile(project));
    EXPECT_EQ(
        Control<QLabel>(w, "LabelAddressNotice")->text(),
        QStringLiteral("The summary was written to %1.").arg(QFileInfo(pdf).absoluteFilePath()));

    // An opened file, unchanged, is attached as it is, without a save.
    const QString opened = OpenFixture("raw_64k.0");
    const QString second = TempPath("raw.pdf");
    dialogs.fileAnswers = {second};
    Control<QAction>(w, "MenuItemExportSummary")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    QString name;
    EXPECT_EQ(PdfAttachment(second, dir.path(), &name), ReadFile(opened));
    EXPECT_EQ(name, QStringLiteral("raw_64k.0"));
    EXPECT_TRUE(PdfText(second).contains(QStringLiteral("WZC8-FWE3")));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join('\n').toStdString();
}

} // namespace
