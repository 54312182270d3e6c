#pragma once
// A one-line edit as a screen reader sees it: Qt's own line-edit interface
// (role, name, value, states, caret, selection, editing) with text pieces
// that answer at every offset, the end included (see TextBoundaries.h), and
// the text as one run of attributes.

class QAccessibleInterface;
class QLineEdit;

namespace accessibility {

QAccessibleInterface* NewLineEditInterface(QLineEdit* edit);
bool IsLineEditInterface(QAccessibleInterface* made);

} // namespace accessibility
