#pragma once
// Page 6: Save, Send by E-mail, and the picture of the device image that
// Save would write now.

#include "WizardForm.h"
#include "WizardPage.h"

#include <functional>

class QLabel;
class QPushButton;
class MemoryMapView;

class SavePage : public WizardPage {
    Q_OBJECT
public:
    // preview gives what Save would write now.
    explicit SavePage(std::function<kelmark::form::SavePreview()> preview);

    // Redraws the map, its problem and the check code from the preview.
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

    std::function<kelmark::form::SavePreview()> preview_;
    MemoryMapView* MemoryMapSave;
    QLabel* LabelMapProblem;
    QLabel* LabelCheckCode;
    QLabel* LabelOrderAddress;
};
