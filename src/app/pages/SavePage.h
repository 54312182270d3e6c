#pragma once
// Page 6: Save, Send by E-mail, and the picture of the device image that
// Save would write now.

#include "WizardEntries.h"
#include "WizardPage.h"

#include <functional>

class QLabel;
class QPushButton;
class Clock;
class MemoryMapView;

class SavePage : public WizardPage {
    Q_OBJECT
public:
    // entriesAsSaved gives what Save would build from now.
    SavePage(const Clock& clock, std::function<kelmark::WizardEntries()> entriesAsSaved);

    // Redraws the map from the entries as they are now.
    void UpdateMemoryMap();

    void Shown() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void SaveRequested();
    void SendRequested();

private:
    void MakeMapAndNotes();
    // Where Send by E-mail sends the order, or how to set that.
    void ShowOrderAddress();

    const Clock& clock_;
    std::function<kelmark::WizardEntries()> entriesAsSaved_;
    MemoryMapView* MemoryMapSave;
    QLabel* LabelMapProblem;
    QLabel* LabelCheckCode;
    QLabel* LabelOrderAddress;
};
