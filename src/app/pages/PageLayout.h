#pragma once
// Helpers for laying out the wizard's pages: controls named as the program
// knows them, arranged by layouts that grow with the font.

#include "WizardEntries.h"
#include "widgets/WizardLineEdit.h"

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

// An edit with its character limit, wide enough for `characters` of its font.
inline WizardLineEdit* MakeEdit(QWidget* parent, const char* name, int limit, int characters) {
    auto* edit = Named(new WizardLineEdit(parent), name);
    edit->SetLimit(limit);
    edit->SetDisplayWidth(characters);
    return edit;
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

inline QStringList ToStrings(const std::vector<std::string_view>& rows) {
    QStringList strings;
    for (std::string_view row : rows) {
        strings << QString::fromLatin1(row.data(), static_cast<qsizetype>(row.size()));
    }
    return strings;
}

// The rows of the two lists whose items never change.
inline QStringList CountStyleItems() {
    return ToStrings(
        {kelmark::kStyleHexadecimal, kelmark::kStyleDecimalBcd, kelmark::kStyleDecimalAscii});
}
inline QStringList TextTypeItems() {
    return ToStrings({kelmark::kTextTypeCharacters, kelmark::kTextTypeHexadecimal});
}

} // namespace page_layout
