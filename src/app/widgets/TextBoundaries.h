#pragma once
// The pieces of a one-line text a screen reader asks for by offset: the
// character, word, sentence or line at, before or after an offset.
//
// Every offset from 0 to the text's length has an answer:
// - a character is one user-perceived character; at the end there is none,
//   so the end answers an empty piece (length, length);
// - a word runs from the start of a word to the start of the next (the word
//   with the spaces and punctuation after it), and a sentence from the start
//   of a sentence to the start of the next; whatever stands before the first
//   word is a piece of its own;
// - at the end, the word or sentence is the last one, as the caret there
//   stands right after it (as GTK answers);
// - a line and a paragraph are the whole text; no boundary is the whole text;
// - an empty text answers an empty piece at 0.
// A piece that does not exist (before the first, after the last) and an
// offset outside the text answer an empty piece at -1, -1.

#include <QAccessible>
#include <QString>

namespace text_boundaries {

struct Piece {
    QString text;
    int start = -1;
    int end = -1;
};

enum class Where { Before, At, After };

Piece Find(const QString& text, int offset, QAccessible::TextBoundaryType boundary, Where where);

} // namespace text_boundaries
