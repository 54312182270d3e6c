#pragma once

#include <QIcon>

class QWidget;

// The glyph of a navigation button: an arrow in the button's text colour,
// and a greyed one for the disabled button. Drawn, not loaded: it follows
// the theme and costs nothing at start.
QIcon NavigationGlyph(const QWidget* button, bool forward);
