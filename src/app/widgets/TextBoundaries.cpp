#include "TextBoundaries.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace text_boundaries {
namespace {

// The offsets where the pieces start, from 0, and the text's length after
// the last: piece i is [starts[i], starts[i + 1]).
std::vector<int> PieceStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = static_cast<int>(text.size());
    std::vector<int> starts{0};
    QTextBoundaryFinder::BoundaryType type = QTextBoundaryFinder::Grapheme;
    bool split = true;
    switch (boundary) {
    case QAccessible::CharBoundary:
        break;
    case QAccessible::WordBoundary:
        type = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        type = QTextBoundaryFinder::Sentence;
        break;
    default: // a line, a paragraph, no boundary: the whole text
        split = false;
        break;
    }
    if (split && length > 0) {
        QTextBoundaryFinder finder(type, text);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length;
             at = finder.toNextBoundary()) {
            if (boundary == QAccessible::CharBoundary ||
                finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)) {
                starts.push_back(static_cast<int>(at));
            }
        }
    }
    if (length > 0) {
        starts.push_back(length);
    }
    return starts;
}

} // namespace

Piece Find(const QString& text, int offset, QAccessible::TextBoundaryType boundary, Where where) {
    const int length = static_cast<int>(text.size());
    if (offset == -1) { // the end, as assistive technologies may write it
        offset = length;
    }
    if (offset < 0 || offset > length) {
        return {};
    }
    if (length == 0) {
        return where == Where::At ? Piece{QString(), 0, 0} : Piece{};
    }
    const std::vector<int> starts = PieceStarts(text, boundary);
    const int pieces = static_cast<int>(starts.size()) - 1;
    // The piece the offset is in; at the end the last one, but for a
    // character the empty piece after it.
    int piece =
        static_cast<int>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) -
        1;
    if (offset == length) {
        piece = boundary == QAccessible::CharBoundary ? pieces : pieces - 1;
    }
    if (where == Where::Before) {
        --piece;
    } else if (where == Where::After) {
        ++piece;
    }
    if (piece == pieces && where == Where::At) {
        return {QString(), length, length};
    }
    if (piece < 0 || piece >= pieces) {
        return {};
    }
    const int start = starts[static_cast<std::size_t>(piece)];
    const int end = starts[static_cast<std::size_t>(piece) + 1];
    return {text.mid(start, end - start), start, end};
}

} // namespace text_boundaries
