#pragma once
// Page 3, "Global Specs": the memory layout and size, and the name of the
// one file the directory layout holds.

#include "WizardPage.h"

class QGroupBox;
class FormBinding;

class LayoutPage : public WizardPage {
    Q_OBJECT
public:
    explicit LayoutPage(FormBinding& binding);

private:
    QGroupBox* MakeNameBox(FormBinding& binding);
};
