#include "InputRules.h"

#include <algorithm>

QString InputRules::Insertable(const QString& offered, int lengthAfterRemovingSelection) const {
    if (rules_.insertable) {
        return rules_.insertable(offered, lengthAfterRemovingSelection);
    }
    const int room = limit_ - lengthAfterRemovingSelection;
    return room <= 0 ? QString() : offered.left(room);
}

bool InputRules::Keeps(const QString& text, qsizetype lengthBefore, int limitBefore) const {
    if (rules_.keeps) {
        return rules_.keeps(text);
    }
    return text.size() <= std::max<qsizetype>(limitBefore, lengthBefore);
}
