#pragma once
// Small widgets that give Qt the event behaviour the wizard relies on:
// edits whose character limit never cuts existing text and whose key filter
// also sees pasted, dropped, composed and undone text, radio groups with an
// item index, a notebook whose page changes can be refused before they
// happen, and read-only text panels sized to their lines.

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;

// Decides whether a typed character may enter a field.
using CharacterFilter = std::function<bool(QChar)>;

// The character set and the character limit of a field. The limit refuses
// further characters but never shortens the text already there.
class InputRules {
public:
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
    CharacterFilter filter_;
    int limit_ = 32767;
};

class WizardLineEdit : public QLineEdit, public InputRules {
    Q_OBJECT
public:
    explicit WizardLineEdit(QWidget* parent = nullptr);

    // Inserts text as if typed: filtered and limited, replacing the selection.
    void InsertTyped(const QString& text);
    void PasteFiltered();
    // Undo and redo, each refused when it would bring back text that the
    // filter or the limit refuses now.
    void UndoChecked();
    void RedoChecked();
    // Empties the edit as the program does: raises the change event and,
    // like setText, leaves nothing to undo.
    void clear() { setText(QString()); }

    // The edit is wide enough to show this many characters of its font.
    void SetDisplayWidth(int characters) { displayCharacters_ = characters; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void StepHistory(bool back);
    int displayCharacters_ = 0;
};

// A multi-line edit that wraps its text and never takes a line break.
class WizardMemo : public QPlainTextEdit, public InputRules {
    Q_OBJECT
public:
    explicit WizardMemo(QWidget* parent = nullptr);

    // Empties the memo without raising its change event.
    void ClearQuietly();
    // Adds a line as the program does: raises the change event and leaves
    // nothing to undo.
    void AppendLine(const QString& text);
    void InsertTyped(const QString& text);
    void UndoChecked();
    void RedoChecked();

    // The memo shows this many characters of its font on this many lines.
    void SetDisplaySize(int characters, int lines);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void StepHistory(bool back);
    int displayCharacters_ = 40;
    int displayLines_ = 2;
};

// Read-only lines of text shown whole: the panel is as large as its lines
// in its font, so it needs no scroll bar. Its colours come from the
// palette: the window's, or a tint of the input background.
class TextPanel : public QPlainTextEdit {
    Q_OBJECT
public:
    enum class Background { Window, Tinted };
    TextPanel(Background background, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyColours();
    Background background_;
    bool applying_ = false;
};

// A captioned group of radio items with an item index (-1 for none).
// Clicked runs whenever an item becomes selected, by the user or the
// program; clearing the selection raises nothing. Entered runs when the
// keyboard focus moves into the group from outside it.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(items_.size()); }

signals:
    void Clicked();
    void Entered();

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> items_;
};

// The contrast ratio of two colours (1 to 21), as accessibility guidelines
// measure it; 4.5 is the least for ordinary text.
double ContrastRatio(const QColor& first, const QColor& second);
// base with share (0 to 1) of tint mixed in.
QColor Blend(const QColor& base, const QColor& tint, double share);

// Checks or unchecks a radio button of an exclusive group from the program;
// only checking raises its click.
void SetRadioChecked(QRadioButton* button, bool checked);

// A tab widget whose every page change (tab click, arrow keys on the tabs,
// Ctrl+Tab, Back, Next) is a request that a handler may refuse before the
// page changes. Requests for the current page or outside the pages are ignored.
class Notebook : public QTabWidget {
    Q_OBJECT
public:
    explicit Notebook(QWidget* parent = nullptr);

    // Called with the requested index; returns false to refuse.
    void SetChangeRequestHandler(std::function<bool(int)> handler) {
        handler_ = std::move(handler);
    }
    void RequestPage(int index);

signals:
    // A request changed the page. byTabKeys is true when the arrow keys of
    // the focused tab strip asked for it: the focus then stays on the tabs.
    void PageShown(int index, bool byTabKeys);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class NotebookTabBar;
    void Request(int index, bool byTabKeys);
    std::function<bool(int)> handler_;
};

// The first input of a page that takes the keyboard focus (text panels are
// read, not typed into): for a group of radio items, its checked item.
// Null when the page has none.
QWidget* FirstInputOf(QWidget* page);

class NotebookTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit NotebookTabBar(Notebook* notebook) : QTabBar(notebook), notebook_(notebook) {}

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Notebook* notebook_;
};
