// The pieces of a field's text a screen reader asks for by offset: every
// offset up to the end has an answer, and a field of the window gives them.

#include "TextBoundaries.h"
#include "WizardFixture.h"
#include "WizardMemo.h"

#include <QAccessible>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>

namespace {

using text_boundaries::Where;

struct PieceCase {
    const char* text;
    int offset;
    QAccessible::TextBoundaryType boundary;
    Where where;
    const char* piece;
    int start;
    int end;
};

void PrintTo(const PieceCase& c, std::ostream* out) {
    static const char* const wheres[] = {"before", "at", "after"};
    *out << wheres[static_cast<int>(c.where)] << ' ' << c.offset << " of \"" << c.text
         << "\" by boundary " << c.boundary;
}

class TextPieceTest : public ::testing::TestWithParam<PieceCase> {};

TEST_P(TextPieceTest, PieceAnswered) {
    const PieceCase& c = GetParam();
    const text_boundaries::Piece piece =
        text_boundaries::Find(QString::fromUtf8(c.text), c.offset, c.boundary, c.where);
    EXPECT_EQ(piece.text.toStdString(), c.piece);
    EXPECT_EQ(piece.start, c.start);
    EXPECT_EQ(piece.end, c.end);
}

constexpr auto Char = QAccessible::CharBoundary;
constexpr auto Word = QAccessible::WordBoundary;
constexpr auto Sentence = QAccessible::SentenceBoundary;
constexpr auto Line = QAccessible::LineBoundary;
constexpr auto Paragraph = QAccessible::ParagraphBoundary;
constexpr auto Whole = QAccessible::NoBoundary;

// "Acme Devices": words start at 0 and 5, the end is 12.
INSTANTIATE_TEST_SUITE_P(
    OneSentence, TextPieceTest,
    ::testing::Values(PieceCase{"Acme Devices", 0, Word, Where::At, "Acme ", 0, 5},
                      PieceCase{"Acme Devices", 4, Word, Where::At, "Acme ", 0, 5},
                      PieceCase{"Acme Devices", 5, Word, Where::At, "Devices", 5, 12},
                      PieceCase{"Acme Devices", 12, Word, Where::At, "Devices", 5, 12},
                      PieceCase{"Acme Devices", 12, Word, Where::Before, "Acme ", 0, 5},
                      PieceCase{"Acme Devices", 12, Word, Where::After, "", -1, -1},
                      PieceCase{"Acme Devices", 0, Word, Where::Before, "", -1, -1},
                      PieceCase{"Acme Devices", 2, Word, Where::After, "Devices", 5, 12},
                      PieceCase{"Acme Devices", 11, Char, Where::At, "s", 11, 12},
                      PieceCase{"Acme Devices", 11, Char, Where::After, "", -1, -1},
                      PieceCase{"Acme Devices", 12, Char, Where::At, "", 12, 12},
                      PieceCase{"Acme Devices", 12, Char, Where::Before, "s", 11, 12},
                      PieceCase{"Acme Devices", 12, Sentence, Where::At, "Acme Devices", 0, 12},
                      PieceCase{"Acme Devices", 12, Sentence, Where::Before, "", -1, -1},
                      PieceCase{"Acme Devices", 12, Line, Where::At, "Acme Devices", 0, 12},
                      PieceCase{"Acme Devices", 3, Paragraph, Where::At, "Acme Devices", 0, 12},
                      PieceCase{"Acme Devices", 12, Whole, Where::At, "Acme Devices", 0, 12},
                      PieceCase{"Acme Devices", 0, Line, Where::After, "", -1, -1},
                      // -1 is the end; past the end there is nothing.
                      PieceCase{"Acme Devices", -1, Word, Where::At, "Devices", 5, 12},
                      PieceCase{"Acme Devices", 13, Word, Where::At, "", -1, -1},
                      PieceCase{"Acme Devices", -3, Char, Where::At, "", -1, -1}));

// "Jo Smith. Acme Ltd.": sentences start at 0 and 10, words at 0, 3, 10, 15.
INSTANTIATE_TEST_SUITE_P(
    TwoSentences, TextPieceTest,
    ::testing::Values(
        PieceCase{"Jo Smith. Acme Ltd.", 19, Sentence, Where::At, "Acme Ltd.", 10, 19},
        PieceCase{"Jo Smith. Acme Ltd.", 19, Sentence, Where::Before, "Jo Smith. ", 0, 10},
        PieceCase{"Jo Smith. Acme Ltd.", 3, Sentence, Where::At, "Jo Smith. ", 0, 10},
        PieceCase{"Jo Smith. Acme Ltd.", 3, Sentence, Where::After, "Acme Ltd.", 10, 19},
        PieceCase{"Jo Smith. Acme Ltd.", 8, Word, Where::At, "Smith. ", 3, 10},
        PieceCase{"Jo Smith. Acme Ltd.", 19, Word, Where::At, "Ltd.", 15, 19},
        PieceCase{"Jo Smith. Acme Ltd.", 19, Word, Where::Before, "Acme ", 10, 15}));

// Spaces before the first word, an empty text, a character of two code
// units ("\xF0\x9F\x98\x80" is one emoji).
INSTANTIATE_TEST_SUITE_P(Edges, TextPieceTest,
                         ::testing::Values(PieceCase{"  ab", 0, Word, Where::At, "  ", 0, 2},
                                           PieceCase{"  ab", 4, Word, Where::At, "ab", 2, 4},
                                           PieceCase{"  ab", 4, Word, Where::Before, "  ", 0, 2},
                                           PieceCase{"", 0, Word, Where::At, "", 0, 0},
                                           PieceCase{"", 0, Char, Where::At, "", 0, 0},
                                           PieceCase{"", 0, Sentence, Where::Before, "", -1, -1},
                                           PieceCase{"", 0, Line, Where::After, "", -1, -1},
                                           PieceCase{"a\xF0\x9F\x98\x80", 1, Char, Where::At,
                                                     "\xF0\x9F\x98\x80", 1, 3},
                                           PieceCase{"a\xF0\x9F\x98\x80", 3, Char, Where::Before,
                                                     "\xF0\x9F\x98\x80", 1, 3}));

class FieldTextTest : public WizardTest {};

// A field answers through its accessible interface: at the caret after a
// typed text (-2 is the caret), with its text as one run; and the count
// field is still a spin box.
TEST_F(FieldTextTest, AFilledFieldAnswersAtItsEnd) {
    auto* field = Widget<QLineEdit>(w, FormControl::CompanyName);
    field->setFocus();
    Type(field, QStringLiteral("Acme Devices"));
    ASSERT_EQ(field->cursorPosition(), 12);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Value), "Acme Devices");
    EXPECT_EQ(accessible->text(QAccessible::Name), "Company name");
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_EQ(text->cursorPosition(), 12);
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(-2, Word, &start, &end), "Devices");
    EXPECT_EQ(std::pair(start, end), std::pair(5, 12));
    EXPECT_EQ(text->textAtOffset(12, Sentence, &start, &end), "Acme Devices");
    EXPECT_EQ(text->textBeforeOffset(12, Word, &start, &end), "Acme ");
    EXPECT_EQ(text->textAtOffset(12, Char, &start, &end), "");
    EXPECT_EQ(std::pair(start, end), std::pair(12, 12));
    EXPECT_EQ(text->attributes(11, &start, &end), "");
    EXPECT_EQ(std::pair(start, end), std::pair(0, 12));

    QAccessibleInterface* count =
        QAccessible::queryAccessibleInterface(Widget<QLineEdit>(w, FormControl::SerialByteCount));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->role(), QAccessible::SpinBox);
    EXPECT_EQ(count->textInterface(), nullptr);
}

// The name field of a file dialog reads whole too: its last word (with the
// extension) at the caret at the end.
TEST_F(FieldTextTest, AFileDialogsNameFieldAnswersAtItsEnd) {
    QFileDialog dialog(w, QStringLiteral("Save As"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(QStringLiteral("ORDR.7"));
    dialog.show();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("ORDR.7"));
    name->setCursorPosition(6);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(name);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(6, Sentence, &start, &end), "ORDR.7");
    EXPECT_EQ(text->textAtOffset(6, Line, &start, &end), "ORDR.7");
    EXPECT_EQ(text->textAtOffset(6, Char, &start, &end), "");
    EXPECT_EQ(std::pair(start, end), std::pair(6, 6));
}

// A hex memo keeps Qt's text interface, which answers at the end of the
// text too: the last word (the memo's digits are one) and the last of the
// lines it wraps into, and no character.
TEST(MemoTextTest, AFilledMemoAnswersAtItsEnd) {
    WizardMemo memo; // as the text page has it: 52 digits a line
    memo.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo.SetDisplaySize(52, 2);
    memo.resize(memo.sizeHint());
    memo.setPlainText(QStringLiteral("4142434445464748494A4B4C4D4E4F505152535455565758595A") +
                      QStringLiteral("41424344454647"));
    memo.show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&memo);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->characterCount(), 66);
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(66, Char, &start, &end), "");
    EXPECT_EQ(text->textAtOffset(66, Word, &start, &end), memo.toPlainText());
    EXPECT_EQ(std::pair(start, end), std::pair(0, 66));
    EXPECT_EQ(text->textAtOffset(66, Sentence, &start, &end), memo.toPlainText());
    EXPECT_EQ(text->textAtOffset(66, Line, &start, &end), "41424344454647");
    EXPECT_EQ(std::pair(start, end), std::pair(52, 66));
    EXPECT_EQ(text->textAtOffset(66, Whole, &start, &end), memo.toPlainText());
    text->attributes(65, &start, &end);
    EXPECT_EQ(std::pair(start, end), std::pair(0, 66));
}

} // namespace
