#pragma once
// Small widgets that give Qt the event behaviour the wizard relies on:
// edits whose character limit never cuts existing text and whose key filter
// also sees pasted text, radio groups with an item index, and a notebook
// whose page changes can be refused before they happen.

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A multi-line edit that wraps its text and never takes a line break.
class WizardMemo : public QPlainTextEdit, public InputRules {
    Q_OBJECT
public:
    explicit WizardMemo(QWidget* parent = nullptr);

    // Empties the memo without raising its change event.
    void ClearQuietly();
    void InsertTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<bool(int)> handler_;
};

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
