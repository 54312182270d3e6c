#pragma once
// What every page of the wizard is: its own controls and handlers behind a
// small interface the window drives, laid out the same way as every other
// page (margins, the title's place, content from the top).

#include "StoredOrder.h"
#include "WizardEntries.h"

#include <QWidget>

class QLabel;
class QLayout;

class WizardPage : public QWidget {
    Q_OBJECT
public:
    WizardPage(const char* objectName, QString tabCaption);

    const QString& TabCaption() const { return tabCaption_; }

    // Back to the state of a new order (before a file is opened).
    virtual void Reset() {}
    // Shows what the step of reading a file brought (see OrderStage); the
    // window tells every page of every step, in page order.
    virtual void Load(kelmark::OrderStage /*stage*/, const kelmark::StoredOrder& /*order*/) {}
    // Puts the page's entries into what the file builders read.
    virtual void Fill(kelmark::WizardEntries& /*entries*/) const {}
    // Save fills in a default for a choice not made: shows the one in saved.
    virtual void ShowSaveDefaults(const kelmark::WizardEntries& /*saved*/) {}
    // Whether the page holds every entry it requires, so it may be left.
    virtual bool IsComplete() const { return true; }
    // The first control of the page that takes input, if any: for a group of
    // radio items, its checked item. Text panels are read, not typed into.
    virtual QWidget* FirstInput() const;
    // The first input the page requires that is still empty, if any: where
    // the focus goes when the page cannot be left.
    virtual QWidget* FirstMissingInput() const { return nullptr; }
    // The page has just been shown.
    virtual void Shown() {}

protected:
    // Lays the page out: the title (if any) centred at the top, the content
    // below it, centred across the page and held at the top.
    void SetContent(QLabel* title, QLayout* content);

private:
    QString tabCaption_;
};
