#pragma once
// The character set and the character limit of a filtered field, shared by
// the line edit and the memo.

#include <QString>

#include <functional>

// Decides whether a typed character may enter a field.
using CharacterFilter = std::function<bool(QChar)>;

// Where a field's rules are kept elsewhere (the order form): what typing may
// insert, and whether an edit may leave a whole text.
struct FieldRules {
    std::function<QString(const QString& offered, int lengthAfterRemovingSelection)> insertable;
    std::function<bool(const QString& text)> keeps;
};

// The limit refuses further characters but never shortens the text already
// there.
class InputRules {
public:
    void SetRules(FieldRules rules) { rules_ = std::move(rules); }
    void SetFilter(CharacterFilter filter) { filter_ = std::move(filter); }
    void SetLimit(int limit) { limit_ = limit; }
    int Limit() const { return limit_; }

    // What typing or pasting offered may insert: the characters the filter
    // accepts, cut to the room the limit leaves once the selection is gone.
    // A limit of zero or below leaves no room.
    QString Insertable(const QString& offered, int lengthAfterRemovingSelection) const;
    // Whether text that replaced a text of lengthBefore keeps to the filter
    // and to limitBefore (a text may stay as long as it already was).
    bool Keeps(const QString& text, qsizetype lengthBefore, int limitBefore) const;

private:
    FieldRules rules_;
    CharacterFilter filter_;
    int limit_ = 32767;
};
