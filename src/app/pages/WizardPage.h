#pragma once
// What every page of the wizard is: its widgets, each bound to its control
// in the order form, laid out the same way as every other page (margins,
// the title's place, content from the top). The rules are the form's.

#include <QWidget>

class QLabel;
class QLayout;

class WizardPage : public QWidget {
    Q_OBJECT
public:
    // Page index 0 to 5 of the notebook, its tab captioned as the form
    // captions the page.
    WizardPage(const char* objectName, int page);

    const QString& TabCaption() const { return tabCaption_; }

    // The first control of the page that takes input, if any: for a group of
    // radio items, its checked item. Text panels are read, not typed into.
    virtual QWidget* FirstInput() const;
    // The page has just been shown.
    virtual void Shown() {}

    // Shows on the page's notice line what the order form said of the last
    // act (a field put aside, characters left out) and tells a screen
    // reader; an empty text clears the line.
    void Notify(const QString& text);

protected:
    void hideEvent(QHideEvent* event) override;

    // Lays the page out: the title (if any) centred at the top, the content
    // below it, centred across the page and held at the top.
    void SetContent(QLabel* title, QLayout* content);

private:
    QString tabCaption_;
    QLabel* notice_; // below the content: "LabelTextNotice" on TabPageText
};
