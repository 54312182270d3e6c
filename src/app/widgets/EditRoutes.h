#pragma once
// The routes by which text reaches both filtered edit kinds (keys, the
// context menu, an input method, undo and redo), each through the edit's
// filter and limit. Used by WizardLineEdit and WizardMemo only.

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>

#include <type_traits>

class WizardLineEdit;

namespace edit_routes {

// What a key press would put into an edit.
enum class KeyText {
    None,      // no text, an editing or navigation key, or a Ctrl shortcut
    Character, // text to insert: it passes the field's filter first
    Control,   // a control character (Ctrl+M, Ctrl+[, ...): discarded
};

// Qt inserts the text of every key but Ctrl and Ctrl+Shift combinations;
// Alt, AltGr (Ctrl+Alt on some systems) and Meta combinations that produce
// a character type it, so it goes through the filter like any other.
inline KeyText TextOfKey(const QKeyEvent* event) {
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shortcut = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    if (text.isEmpty() || shortcut) {
        return KeyText::None;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyText::None;
    default:
        break;
    }
    const char16_t first = text.front().unicode();
    return first < 0x20 || first == 0x7F ? KeyText::Control : KeyText::Character;
}

// The keys both edit kinds handle themselves: undo and redo through their
// checked steps, and every key that produces text through the filter (a
// control character is dropped). False for the keys left to Qt.
template <typename Edit> bool TakeTypedKey(Edit& edit, QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo)) {
        edit.UndoChecked();
    } else if (event->matches(QKeySequence::Redo)) {
        edit.RedoChecked();
    } else if (const KeyText typed = TextOfKey(event); typed != KeyText::None) {
        if (typed == KeyText::Character) {
            edit.InsertTyped(event->text());
        }
    } else {
        return false;
    }
    event->accept();
    return true;
}

// Which entry of an edit's standard context menu an action is: by its
// name where Qt gives one, else by its caption in the edit's own words.
inline bool IsMenuEntry(const QAction* action, const char* name, const char* lineEditCaption) {
    return action->objectName() == QLatin1String(name) ||
           action->text().section(u'\t', 0, 0) ==
               QCoreApplication::translate("QLineEdit", lineEditCaption);
}

// Paste, undo and redo reach an edit through its keys and its context menu;
// the menu's entries go through the edit's checked routes as the keys do.
template <typename Edit> void RouteMenuEntries(QMenu* menu, Edit* edit) {
    for (QAction* action : menu->actions()) {
        void (Edit::*route)() = nullptr;
        if (IsMenuEntry(action, "edit-undo", "&Undo")) {
            route = &Edit::UndoChecked;
        } else if (IsMenuEntry(action, "edit-redo", "&Redo")) {
            route = &Edit::RedoChecked;
        } else if constexpr (std::is_same_v<Edit, WizardLineEdit>) {
            if (IsMenuEntry(action, "edit-paste", "&Paste")) {
                route = &Edit::PasteFiltered;
            }
        }
        if (route != nullptr) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, edit, route);
        }
    }
}

// Takes one step back (or forward) through an edit's history with its change
// events held back. A step that brings text the edit's filter or limit
// refuses is taken back at once, so the handlers never see it. True when the
// text changed and stays.
template <typename Edit, typename TextOf>
bool TryHistoryStep(Edit& edit, bool back, TextOf textOf) {
    const QString before = textOf();
    const int limit = edit.Limit();
    const QSignalBlocker blocker(&edit);
    back ? edit.undo() : edit.redo();
    const QString after = textOf();
    if (!edit.Keeps(after, before.size(), limit)) {
        back ? edit.redo() : edit.undo();
        return false;
    }
    return after != before;
}

// An input method's composed text is typed text; what it is still composing
// is shown as the platform shows it (baseHandler: the Qt class's own).
template <typename Edit, typename BaseHandler>
void TakeInputMethod(Edit& edit, QInputMethodEvent* event, BaseHandler baseHandler) {
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        baseHandler(event);
        return;
    }
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    baseHandler(&composing);
    edit.InsertTyped(committed);
    event->accept();
}

// Shows an edit's standard context menu with its entries routed.
template <typename Edit> void PopUpMenu(Edit* edit, QMenu* menu, QPoint globalPos) {
    menu->setAttribute(Qt::WA_DeleteOnClose);
    RouteMenuEntries(menu, edit);
    menu->popup(globalPos);
}

} // namespace edit_routes
