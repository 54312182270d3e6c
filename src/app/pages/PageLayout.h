#pragma once
// Helpers for laying out the wizard's pages: controls named as the program
// knows them, arranged by layouts that grow with the font.

#include "Accessibility.h"
#include "FormBinding.h"
#include "WizardComboBox.h"
#include "WizardLineEdit.h"

#include <QBoxLayout>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QStringList>

#include <string_view>
#include <vector>

namespace page_layout {

template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
    return Named(new QLabel(caption, parent), name);
}

// An edit wide enough for `characters` of its font (its limit is the form's).
inline WizardLineEdit* MakeEdit(QWidget* parent, const char* name, int characters) {
    auto* edit = Named(new WizardLineEdit(parent), name);
    edit->SetDisplayWidth(characters);
    return edit;
}

// Whether a page that holds the control can be left while it is empty.
inline bool Required(kelmark::form::Control control) {
    return kelmark::form::InfoOf(control).required;
}

// A drop-down list bound to its control, as wide as its widest item and
// named by its caption; visibleItems (when more than 0) rows open at once.
inline WizardComboBox* MakeDropDown(QWidget* parent, const char* name,
                                    kelmark::form::Control control, QLabel* caption,
                                    FormBinding& binding, int visibleItems = 0) {
    auto* list = Named(new WizardComboBox(parent), name);
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (visibleItems > 0) {
        list->setMaxVisibleItems(visibleItems);
    }
    caption->setBuddy(list);
    accessibility::TellRequired(list, Required(control));
    binding.Bind(control, list);
    return list;
}

// The system's fixed-pitch family at the size of the given font, so that
// fixed-pitch fields grow with the user's font like everything else.
inline QFont FixedFont(const QFont& sizeOf) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (sizeOf.pointSizeF() > 0) {
        fixed.setPointSizeF(sizeOf.pointSizeF());
    } else if (sizeOf.pixelSize() > 0) {
        fixed.setPixelSize(sizeOf.pixelSize());
    }
    return fixed;
}

// Only the weight and slant are the widget's own; family and size follow
// its parent, and so the user's font.
inline void SetStyle(QWidget* widget, bool bold, bool italic) {
    QFont font;
    font.setBold(bold);
    if (italic) {
        font.setItalic(true);
    }
    widget->setFont(font);
}

// A gap of `lines` text lines of the widget's font.
inline int LineGap(const QWidget* widget, double lines) {
    return static_cast<int>(widget->fontMetrics().height() * lines);
}

// The items the form gives a list or group.
inline QStringList ItemsOf(const FormBinding& binding, kelmark::form::Control control) {
    QStringList strings;
    for (const std::string& item : binding.Form().State(control).items) {
        strings << FromForm(item);
    }
    return strings;
}

} // namespace page_layout
