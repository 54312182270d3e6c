/*
 * Reduces each colour to one luminance and compares the two.
 */
#include "Colours.h"

#include <algorithm>
#include <cmath>

namespace {
double RelativeLuminance(const QColor& colour) {
    // Undoes the sRGB gamma, as the weights below apply to linear light.
    auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}
} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // Lighter over darker, whichever comes first: black and white give 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
