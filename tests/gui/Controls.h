#pragma once
// Tests reach the window's controls the way tools and screen readers do: by
// object name.

#include "MemoryMapView.h"
#include "Notebook.h"
#include "PasswordDialog.h"
#include "RadioGroup.h"
#include "TextPanel.h"
#include "WizardLineEdit.h"
#include "WizardMemo.h"
#include "WizardPage.h"

#include "FormControls.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <stdexcept>
#include <string>

// The control named name under root (the window finds its dialogs' controls
// too); a missing control ends the test with its name.
template <typename T> T* Control(const QObject* root, const char* name) {
    T* found = root->findChild<T*>(QLatin1String(name));
    if (found == nullptr) {
        throw std::logic_error(std::string("no control named ") + name);
    }
    return found;
}

// The controls of the order form, by the names the form gives them.
using FormControl = kelmark::form::Control;

// The widget of an order form's control: the one carrying the object name
// the form gives the control.
template <typename T> T* Widget(const QObject* root, FormControl control) {
    return Control<T>(root, kelmark::form::NameOf(control).data());
}
