/*
 * Builds a dark QPalette from fixed colours and returns it by value; roles that are not set here
 * keep what a default-constructed palette holds.
 */
#pragma once
// A dark palette like those of dark desktop themes, for tests and pictures.

#include <QColor>
#include <QPalette>

inline QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(53, 53, 56));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 56));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    dark.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    // setColor without a group writes the colour for the active, inactive and disabled states
    // alike, so the disabled shades must come after the general ones or they would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(140, 140, 140));
    }
    // The same colour as Window, so disabled entry fields blend into the page.
    dark.setColor(QPalette::Disabled, QPalette::Base, QColor(45, 45, 48));
    return dark;
}
