#pragma once
// Page 1: who orders. Twelve fields of the contact address, eight of them
// required.

#include "WizardPage.h"

class FormBinding;

class AddressPage : public WizardPage {
    Q_OBJECT
public:
    explicit AddressPage(FormBinding& binding);
};
