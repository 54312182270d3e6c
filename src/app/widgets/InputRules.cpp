#include "InputRules.h"

#include <algorithm>

QString InputRules::Insertable(const QString& offered, int lengthAfterRemovingSelection) const {
    if (rules_.insertable) {
        return rules_.insertable(offered, lengthAfterRemovingSelection);
    }
    QString accepted;
    for (QChar c : offered) {
        if (!filter_ || filter_(c)) {
            accepted.append(c);
        }
    }
    const int room = limit_ - lengthAfterRemovingSelection;
    return room <= 0 ? QString() : accepted.left(room);
}

bool InputRules::Keeps(const QString& text, qsizetype lengthBefore, int limitBefore) const {
    if (rules_.keeps) {
        return rules_.keeps(text);
    }
    if (filter_) {
        for (QChar c : text) {
            if (!filter_(c)) {
                return false;
            }
        }
    }
    return text.size() <= std::max<qsizetype>(limitBefore, lengthBefore);
}
