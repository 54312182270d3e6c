#pragma once
// Helpers for laying out the wizard's pages: controls placed where the
// window's design puts them, named as the program knows them.

#include "WizardEntries.h"
#include "WizardWidgets.h"

#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QStringList>

#include <string_view>
#include <vector>

namespace page_layout {

constexpr int kNotebookWidth = 521;
constexpr int kNotebookHeight = 385;

template <typename Widget> Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* label = Named(new QLabel(caption, parent), name);
    label->move(x, y);
    label->adjustSize();
    return label;
}

inline WizardLineEdit* MakeEdit(QWidget* parent, const char* name, QRect place, int limit) {
    auto* edit = Named(new WizardLineEdit(parent), name);
    edit->setGeometry(place);
    edit->SetLimit(limit);
    return edit;
}

inline QFont FixedFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

inline QFont Styled(QFont font, bool bold, bool italic) {
    font.setBold(bold);
    font.setItalic(italic);
    return font;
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
