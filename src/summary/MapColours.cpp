/*
 * Gives each byte role of the memory map its colour by mixing a tint into the palette's base
 * colour. The length, directory and lead roles take their tint from the palette too, while the
 * others use fixed hues, so a caller steers the result through the palette it passes.
 */
#include "MapColours.h"

using kelmark::ByteRole;

// Mixes each channel linearly: base 1.0 and tint 0.0 at share 0.3 give 0.7. Alpha is not mixed;
// the result is opaque.
QColor Blend(const QColor& base, const QColor& tint, double share) {
    return QColor::fromRgbF(static_cast<float>(base.redF() * (1 - share) + tint.redF() * share),
                            static_cast<float>(base.greenF() * (1 - share) + tint.greenF() * share),
                            static_cast<float>(base.blueF() * (1 - share) + tint.blueF() * share));
}

QColor RoleColour(ByteRole role, const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    switch (role) {
    case ByteRole::Unused:
        return base;
    case ByteRole::Length:
        return Blend(base, palette.color(QPalette::Text), 0.5);
    case ByteRole::Directory:
        return Blend(base, palette.color(QPalette::Highlight), 0.6);
    case ByteRole::Lead:
        return Blend(base, palette.color(QPalette::Text), 0.3);
    case ByteRole::Text1:
        return Blend(base, QColor(0x2E, 0xA0, 0x4F), 0.65);
    case ByteRole::Serial:
        return Blend(base, QColor(0xE8, 0x8A, 0x10), 0.8);
    case ByteRole::Text2:
        return Blend(base, QColor(0x93, 0x5C, 0xD0), 0.65);
    case ByteRole::Link:
        return Blend(base, QColor(0x18, 0xA0, 0xA8), 0.65);
    case ByteRole::Crc:
        return Blend(base, QColor(0xD8, 0x3C, 0x3C), 0.65);
    }
    // Reached only by a value that matches no case; it is painted like an unused byte.
    return base;
}
