#pragma once
// The rules of a field that the order form keeps (what may be typed, and
// whether an edit may stay), shared by the line edit and the memo; a field
// without them keeps only its character limit.

#include <QString>

#include <functional>

// Where a field's rules are kept elsewhere (the order form): what typing
// inserts, and whether an edit may leave a whole text.
struct FieldRules {
    // Text offered (typed or pasted) over the characters [selectionStart,
    // selectionEnd) of text, in UTF-16 positions: the text the field
    // inserts there itself (empty: none).
    std::function<QString(const QString& text, int selectionStart, int selectionEnd,
                          const QString& offered)>
        typed;
    // Called once the field has inserted what typed returned.
    std::function<void()> typedIn;
    std::function<bool(const QString& text)> keeps;
};

// The limit refuses further characters but never shortens the text already
// there.
class InputRules {
public:
    void SetRules(FieldRules rules) { rules_ = std::move(rules); }
    void SetLimit(int limit) { limit_ = limit; }
    int Limit() const { return limit_; }

    // What typing or pasting offered over the selection [selectionStart,
    // selectionEnd) of text inserts: what the rules let in, or, without
    // rules, offered cut to the room the limit leaves once the selection is
    // gone. A limit of zero or below leaves no room.
    QString Typed(const QString& text, int selectionStart, int selectionEnd,
                  const QString& offered) const;
    // The field has inserted what Typed returned.
    void TypedIn() const {
        if (rules_.typedIn) {
            rules_.typedIn();
        }
    }
    // Whether text that replaced a text of lengthBefore keeps to the rules,
    // or, without rules, to limitBefore (a text may stay as long as it
    // already was).
    bool Keeps(const QString& text, qsizetype lengthBefore, int limitBefore) const;

private:
    FieldRules rules_;
    int limit_ = 32767;
};
