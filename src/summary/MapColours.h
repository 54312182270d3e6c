#pragma once
// The colours of the memory map's roles, shared by the Save page's map and
// the printed order summary.

#include "ImageMap.h"

#include <QColor>
#include <QPalette>

// base with share (0 to 1) of tint mixed in.
QColor Blend(const QColor& base, const QColor& tint, double share);

// The colour of a role: the palette's base tinted with the role's hue, so
// that the cells read on light and dark themes alike.
QColor RoleColour(kelmark::ByteRole role, const QPalette& palette);
