#pragma once
// Page 2: which device. The list offered is the default one until an
// access code opens another.

#include "WizardPage.h"

class FormBinding;

class DevicePage : public WizardPage {
    Q_OBJECT
public:
    explicit DevicePage(FormBinding& binding);
};
