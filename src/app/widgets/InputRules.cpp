/*
 * Decides what typed or pasted text goes into a field and whether an edited text may stay, asking
 * the callbacks in rules_ first and using the character limit where none is set.
 */
#include "InputRules.h"

#include <algorithm>
#include <cstdlib>

QString InputRules::Typed(const QString& text, int selectionStart, int selectionEnd,
                          const QString& offered) const {
    if (rules_.typed) {
        return rules_.typed(text, selectionStart, selectionEnd, offered);
    }
    // The selected characters will be replaced, so they count as room: limit 10, 8 characters and
    // 3 selected leave 5.
    const int room =
        limit_ - static_cast<int>(text.size()) + std::abs(selectionEnd - selectionStart);
    return room <= 0 ? QString() : offered.left(room);
}

bool InputRules::Keeps(const QString& text, qsizetype lengthBefore, int limitBefore) const {
    if (rules_.keeps) {
        return rules_.keeps(text);
    }
    return text.size() <= std::max<qsizetype>(limitBefore, lengthBefore);
}
