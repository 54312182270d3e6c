#pragma once
// Colours measured and mixed as accessibility guidelines measure them.

#include <QColor>

// The contrast ratio of two colours (1 to 21), as accessibility guidelines
// measure it; 4.5 is the least for ordinary text.
double ContrastRatio(const QColor& first, const QColor& second);
// Blend: in MapColours.h, beside the colours of the memory map.
#include "MapColours.h"
