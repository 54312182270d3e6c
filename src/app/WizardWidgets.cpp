/*
 * Lays the wizard's own rules over Qt's edits, radio groups, text panels and tabs. Text that the
 * user types, pastes or composes in either edit is brought to InsertTyped, where
 * InputRules::Insertable filters it and cuts it to the limit. Undo and redo go through
 * TryHistoryStep instead, which reverses a step that InputRules::Keeps refuses. Page changes asked
 * for by mouse or keys meet in Notebook::Request, where a handler can refuse them before the page
 * is switched.
 */
#include "WizardWidgets.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {
// What a key press would put into an edit.
enum class KeyText {
    None,      // no text, an editing or navigation key, or a Ctrl shortcut
    Character, // text to insert: it passes the field's filter first
    Control,   // a control character (Ctrl+M, Ctrl+[, ...): discarded
};

// Qt inserts the text of every key but Ctrl and Ctrl+Shift combinations;
// Alt, AltGr (Ctrl+Alt on some systems) and Meta combinations that produce
// a character type it, so it goes through the filter like any other.
KeyText TextOfKey(const QKeyEvent* event) {
    const QString text = event->text();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl with Alt does not count as a shortcut, because AltGr can arrive that way while typing a
    // character such as @.
    const bool shortcut = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
    if (text.isEmpty() || shortcut) {
        return KeyText::None;
    }
    // These keys can carry text of their own, Backspace for one the character 0x08. Without this
    // case they would be classed as Control and dropped, and the edit would never act on them.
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
    // Undo and redo must be matched before TextOfKey, which sees Ctrl+Z as a shortcut and would
    // leave it to Qt's unchecked undo.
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
bool IsMenuEntry(const QAction* action, const char* name, const char* lineEditCaption) {
    // A caption may carry its shortcut after a tab: "&Undo\tCtrl+Z" is cut to "&Undo" before it is
    // compared with Qt's translation.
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
            // Only the line edit needs its paste entry rerouted; the memo's paste already comes
            // through insertFromMimeData.
            if (IsMenuEntry(action, "edit-paste", "&Paste")) {
                route = &Edit::PasteFiltered;
            }
        }
        if (route != nullptr) {
            // Qt's own connection has to go first, or one click would run both the unchecked
            // command and the checked one.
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
    // The limit and the old length are taken before the step, so the new text is judged by the
    // state it came from.
    const int limit = edit.Limit();
    const QSignalBlocker blocker(&edit);
    back ? edit.undo() : edit.redo();
    const QString after = textOf();
    if (!edit.Keeps(after, before.size(), limit)) {
        // The opposite step restores both the text and the place in the history, so the refused
        // step stays there and is refused again next time.
        back ? edit.redo() : edit.undo();
        return false;
    }
    // With nothing to undo or redo the text is the same, and the caller sends no change events.
    return after != before;
}

// An input method's composed text is typed text; what it is still
// composing is shown as the platform shows it.
QInputMethodEvent WithoutCommit(const QInputMethodEvent* event) {
    return QInputMethodEvent(event->preeditString(), event->attributes());
}
} // namespace

// Filters first and cuts second, so refused characters use up no room. With a limit of 8, 6
// characters staying and a digits-only filter, "1A2B3" becomes "123" and then "12". Without a
// filter every character passes.
QString InputRules::Insertable(const QString& offered, int lengthAfterRemovingSelection) const {
    QString accepted;
    for (QChar c : offered) {
        if (!filter_ || filter_(c)) {
            accepted.append(c);
        }
    }
    const int room = limit_ - lengthAfterRemovingSelection;
    // A negative room must be caught here, because QString::left returns the whole string for a
    // negative length.
    return room <= 0 ? QString() : accepted.left(room);
}

// Text already longer than the limit may stay so but not grow. With a limit of 5 and 8 characters
// before the step, a result of 7 is kept and one of 9 is refused.
bool InputRules::Keeps(const QString& text, qsizetype lengthBefore, int limitBefore) const {
    if (filter_) {
        for (QChar c : text) {
            if (!filter_(c)) {
                return false;
            }
        }
    }
    return text.size() <= std::max<qsizetype>(limitBefore, lengthBefore);
}

WizardLineEdit::WizardLineEdit(QWidget* parent) : QLineEdit(parent) {
    // A drop would be inserted by QLineEdit itself, past the filter and the limit.
    setAcceptDrops(false);
}

void WizardLineEdit::InsertTyped(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    // The insertion replaces the selection, so selected characters count as free room: a full
    // field of 10 with 3 selected can take 3.
    const int after = static_cast<int>(this->text().size() - selectedText().size());
    const QString insertable = Insertable(text, after);
    // Inserting an empty string would still delete the selection, so input that is refused
    // entirely leaves the field untouched.
    if (!insertable.isEmpty()) {
        insert(insertable);
    }
}

void WizardLineEdit::PasteFiltered() {
    InsertTyped(QGuiApplication::clipboard()->text());
}

void WizardLineEdit::UndoChecked() {
    StepHistory(true);
}

void WizardLineEdit::RedoChecked() {
    StepHistory(false);
}

// TryHistoryStep held the edit's signals back, so both are sent here by hand, and only for a
// change that stays.
void WizardLineEdit::StepHistory(bool back) {
    if (!isReadOnly() && TryHistoryStep(*this, back, [this] { return text(); })) {
        emit textChanged(text());
        emit textEdited(text());
    }
}

QSize WizardLineEdit::sizeHint() const {
    const QSize natural = QLineEdit::sizeHint();
    if (displayCharacters_ <= 0) {
        return natural;
    }
    // The width is that of one more zero than displayCharacters_, plus margins: a field for 5
    // characters has room for six zeros. The style then adds its frame, while the height stays
    // Qt's own.
    const QFontMetrics metrics(font());
    const QMargins margins = textMargins();
    // QLineEdit keeps two pixels of room on each side of its text.
    const QSize contents(metrics.horizontalAdvance(QString(displayCharacters_ + 1, u'0')) +
                             margins.left() + margins.right() + 4,
                         metrics.height() + margins.top() + margins.bottom());
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize framed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
    return {framed.width(), natural.height()};
}

// With a display length set, the full hint is also the minimum width, so a layout can't squeeze
// the field below its characters.
QSize WizardLineEdit::minimumSizeHint() const {
    const QSize hint = sizeHint();
    return displayCharacters_ > 0 ? QSize(hint.width(), QLineEdit::minimumSizeHint().height())
                                  : QLineEdit::minimumSizeHint();
}

void WizardLineEdit::keyPressEvent(QKeyEvent* event) {
    // Paste is matched first because TakeTypedKey would pass Ctrl+V on to QLineEdit, which pastes
    // without the filter.
    if (event->matches(QKeySequence::Paste)) {
        PasteFiltered();
        event->accept();
    } else if (!TakeTypedKey(*this, event)) {
        QLineEdit::keyPressEvent(event);
    }
}

void WizardLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Qt first gets the event without its committed text, which brings the composition on screen
    // up to date; the committed text then goes in through the filter.
    QInputMethodEvent composing = WithoutCommit(event);
    QLineEdit::inputMethodEvent(&composing);
    InsertTyped(committed);
    event->accept();
}

void WizardLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu must outlive this call and delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    RouteMenuEntries(menu, this);
    menu->popup(event->globalPos());
}

void WizardLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Where the platform has a selection clipboard, a middle click pastes from it; handling it
    // here keeps QLineEdit from inserting that text unfiltered.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        InsertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

WizardMemo::WizardMemo(QWidget* parent) : QPlainTextEdit(parent) {
    // Tab moves the focus on and so never enters the text.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The scroll bar is permanently shown, which lets sizeHint add its width without asking
    // whether the text overflows.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// No change signal is sent, and with the history emptied an undo can't bring the old text back.
void WizardMemo::ClearQuietly() {
    const QSignalBlocker blocker(this);
    clear();
    document()->clearUndoRedoStacks();
}

// The text skips the filter and the limit, but textChanged is still sent. Clearing the history
// keeps the user from undoing the line.
void WizardMemo::AppendLine(const QString& text) {
    appendPlainText(text);
    document()->clearUndoRedoStacks();
}

void WizardMemo::UndoChecked() {
    StepHistory(true);
}

void WizardMemo::RedoChecked() {
    StepHistory(false);
}

// As in the line edit, the signal blocked during the step is sent only when the new text stays.
void WizardMemo::StepHistory(bool back) {
    if (!isReadOnly() && TryHistoryStep(*this, back, [this] { return toPlainText(); })) {
        emit textChanged();
    }
}

void WizardMemo::SetDisplaySize(int characters, int lines) {
    displayCharacters_ = characters;
    displayLines_ = lines;
    // Makes the layout ask for the size hint again.
    updateGeometry();
}

// Room for displayCharacters_ zeros and displayLines_ lines, plus margins, frame and scroll bar.
// For 2 lines, a margin of 4 and a frame of 1, the height is two line spacings plus 8 plus 2.
QSize WizardMemo::sizeHint() const {
    const QFontMetrics metrics(font());
    const int margin = static_cast<int>(document()->documentMargin());
    const int frame = 2 * frameWidth();
    const int scrollBar = verticalScrollBar()->sizeHint().width();
    return {metrics.horizontalAdvance(QString(displayCharacters_, u'0')) + 2 * margin + frame +
                scrollBar + 4,
            metrics.lineSpacing() * displayLines_ + 2 * margin + frame};
}

QSize WizardMemo::minimumSizeHint() const {
    return sizeHint();
}

void WizardMemo::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Undo and redo are rerouted here; paste needs no change, as Qt hands it to
    // insertFromMimeData.
    RouteMenuEntries(menu, this);
    menu->popup(event->globalPos());
}

void WizardMemo::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent composing = WithoutCommit(event);
    QPlainTextEdit::inputMethodEvent(&composing);
    // The committed text was withheld from Qt above, so it is inserted once, and only as far as
    // the filter and limit allow.
    InsertTyped(committed);
    event->accept();
}

void WizardMemo::InsertTyped(const QString& text) {
    if (isReadOnly()) {
        return;
    }
    QTextCursor cursor = textCursor();
    // The two lengths can be subtracted because a line break counts as one character in both, a
    // newline in the plain text and a paragraph separator in the selection.
    const int after = static_cast<int>(toPlainText().size() - cursor.selectedText().size());
    const QString insertable = Insertable(text, after);
    if (!insertable.isEmpty()) {
        cursor.insertText(insertable);
        // textCursor returned a copy, so the moved cursor has to be handed back to the edit.
        setTextCursor(cursor);
    }
}

void WizardMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // no line breaks
    } else if (!TakeTypedKey(*this, event)) {
        QPlainTextEdit::keyPressEvent(event);
    }
}

// Qt brings the memo's pastes and drops here, so this one override puts them through the filter.
// Only the plain text of the data is used.
void WizardMemo::insertFromMimeData(const QMimeData* source) {
    if (source != nullptr && source->hasText()) {
        InsertTyped(source->text());
    }
}

// Data without text, such as a bare image, is turned away before an insertion is tried.
bool WizardMemo::canInsertFromMimeData(const QMimeData* source) const {
    return source != nullptr && source->hasText();
}

TextPanel::TextPanel(Background background, QWidget* parent)
    : QPlainTextEdit(parent), background_(background) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Sized to its lines, the panel never needs to scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size policy is fixed, so the panel is as large as its hint and must have it read again
    // whenever the text changes.
    connect(this, &QPlainTextEdit::textChanged, this, &QWidget::updateGeometry);
    if (background_ == Background::Window) {
        // The page shows through, as on a label.
        viewport()->setAutoFillBackground(false);
    }
    ApplyColours();
}

QSize TextPanel::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    int height = 0;
    // Wrapping is off, so each block is one line unless it holds a line separator: the widest
    // block sets the width and the heights add up.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        widest = std::max(widest, metrics.horizontalAdvance(block.text()));
        height += static_cast<int>(std::ceil(blockBoundingRect(block).height()));
    }
    const int margin = static_cast<int>(std::ceil(document()->documentMargin()));
    const int frame = 2 * frameWidth();
    // Beyond the text: the cursor's width and rounding.
    return {widest + 2 * margin + frame + 8, height + 2 * margin + frame + 4};
}

QSize TextPanel::minimumSizeHint() const {
    return sizeHint();
}

void TextPanel::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    // ApplyColours sets the palette, which raises PaletteChange again; applying_ stops that from
    // calling it without end.
    if (!applying_ &&
        (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)) {
        ApplyColours();
    }
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
}

namespace {
// The relative luminance of WCAG: each sRGB channel is made linear, then weighted by how bright
// the eye sees it. Black gives 0 and white gives 1.
double RelativeLuminance(const QColor& colour) {
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}
} // namespace

// The order of the colours doesn't matter. Black and white give (1 + 0.05) / (0 + 0.05) = 21, and
// two equal colours give 1.
double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A share of 0 gives the base and 1 the tint; white with 0.15 of black has 0.85 in each channel.
// The result is opaque, as alpha is not carried over.
QColor Blend(const QColor& base, const QColor& tint, double share) {
    return QColor::fromRgbF(static_cast<float>(base.redF() * (1 - share) + tint.redF() * share),
                            static_cast<float>(base.greenF() * (1 - share) + tint.greenF() * share),
                            static_cast<float>(base.blueF() * (1 - share) + tint.blueF() * share));
}

// The panel's own roles follow the palette it inherits: the window's
// colours, or the input colours with a touch of the highlight, kept only
// where the text still reads at 4.5:1.
void TextPanel::ApplyColours() {
    applying_ = true;
    // The colours start from the parent's palette and not the panel's own, which holds the result
    // of the last call; otherwise each call would add another tint to the one before.
    const QPalette inherited =
        parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette();
    QPalette own = inherited;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (background_ == Background::Window) {
            own.setColor(group, QPalette::Base, inherited.color(group, QPalette::Window));
            own.setColor(group, QPalette::Text, inherited.color(group, QPalette::WindowText));
        } else {
            const QColor base = inherited.color(group, QPalette::Base);
            const QColor text = inherited.color(group, QPalette::Text);
            const QColor tinted = Blend(base, inherited.color(group, QPalette::Highlight), 0.15);
            own.setColor(group, QPalette::Base, ContrastRatio(tinted, text) >= 4.5 ? tinted : base);
        }
    }
    setPalette(own);
    applying_ = false;
}

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(8, 4, 8, 4);
    for (const QString& text : items) {
        auto* item = new QRadioButton(text, this);
        // The id is the item's position, which is why ItemIndex can return the checked id as an
        // index.
        group_->addButton(item, static_cast<int>(items_.size()));
        layout->addWidget(item);
        items_.push_back(item);
        // A change of choice toggles two buttons, and only the one turned on reports it, so
        // Clicked comes once. It also comes when SetItemIndex changes the choice.
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            if (on) {
                emit Clicked();
            }
        });
    }
    // Entered is sent when the focus comes in from outside the group, not when it moves between
    // the group's own buttons.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const bool wasInside = old != nullptr && (old == this || isAncestorOf(old));
        const bool isInside = now != nullptr && (now == this || isAncestorOf(now));
        if (isInside && !wasInside) {
            emit Entered();
        }
    });
}

// Gives -1 while no item is checked.
int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

// An index out of range, such as -1, clears the choice; no button is turned on, so Clicked is not
// sent.
void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        Item(index)->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_->checkedButton()) {
        SetRadioChecked(static_cast<QRadioButton*>(checked), false);
    }
}

// Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is lifted for
// that one change and then put back. Checking, or unchecking a button already off, needs no such
// step.
void SetRadioChecked(QRadioButton* button, bool checked) {
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    QButtonGroup* group = button->group();
    if (group != nullptr) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
    } else {
        const bool autoExclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
    }
}

Notebook::Notebook(QWidget* parent) : QTabWidget(parent) {
    // Qt requires the tab bar to be replaced before the first tab is added.
    setTabBar(new NotebookTabBar(this));
}

void Notebook::RequestPage(int index) {
    Request(index, false);
}

void Notebook::Request(int index, bool byTabKeys) {
    // Requests for the shown page or one that doesn't exist are dropped here, so callers may pass
    // an index one step past either end.
    if (index == currentIndex() || index < 0 || index >= count()) {
        return;
    }
    // Without a handler every change is allowed. PageShown follows the switch, so a listener finds
    // the new page current, and a refused request sends nothing.
    if (!handler_ || handler_(index)) {
        setCurrentIndex(index);
        emit PageShown(index, byTabKeys);
    }
}

// Walks the focus chain from the page until it comes round again, passing over widgets that are
// outside the page, disabled, hidden, closed to Tab or only text panels. Gives null when nothing
// is left.
QWidget* FirstInputOf(QWidget* page) {
    for (QWidget* widget = page->nextInFocusChain(); widget != nullptr && widget != page;
         widget = widget->nextInFocusChain()) {
        if (!page->isAncestorOf(widget) || !(widget->focusPolicy() & Qt::TabFocus) ||
            !widget->isEnabled() || !widget->isVisibleTo(page) ||
            qobject_cast<TextPanel*>(widget) != nullptr) {
            continue;
        }
        // For a button group the checked button is the better target, so the focus lands on the
        // current choice and not on the first item.
        if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->group()) {
            QAbstractButton* checked = button->group()->checkedButton();
            if (checked != nullptr && checked->isEnabled() && checked->isVisibleTo(page)) {
                return checked;
            }
        }
        return widget;
    }
    return nullptr;
}

void Notebook::keyPressEvent(QKeyEvent* event) {
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int last = count() - 1;
    if (control && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) {
        // Ctrl+Tab and Ctrl+PageDown wrap round: with six pages, index 5 leads to 0. The request
        // still goes through the handler, which may refuse it.
        RequestPage(currentIndex() == last ? 0 : currentIndex() + 1);
    } else if (control && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) {
        RequestPage(currentIndex() == 0 ? last : currentIndex() - 1);
    } else {
        QTabWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// QTabBar would switch the page on the press itself, without asking the handler, so left presses
// are not passed on to it.
void NotebookTabBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int index = tabAt(event->position().toPoint());
        if (index >= 0) {
            notebook_->RequestPage(index);
        }
        event->accept();
        return;
    }
    QTabBar::mousePressEvent(event);
}

void NotebookTabBar::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Arrow keys don't wrap: on the first tab this asks for -1, which Request drops. The true
        // tells PageShown's listeners that the change came from the tab keys.
        notebook_->Request(currentIndex() - 1, true);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        notebook_->Request(currentIndex() + 1, true);
        break;
    default:
        QTabBar::keyPressEvent(event);
        return;
    }
    event->accept();
}

void NotebookTabBar::wheelEvent(QWheelEvent* event) {
    // QTabBar would change pages on the wheel without asking the handler; ignoring the event
    // leaves it to the parent widget.
    event->ignore();
}
