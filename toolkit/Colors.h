// TColor, the document's colour value (00BBGGRR), and its conversions to QColor.
#pragma once

#include <QColor>

#include <cstdint>

namespace toolkit {

// A colour value as the document keeps it: red in the lowest byte, then green,
// then blue (00BBGGRR). The top byte carries no colour.
using TColor = std::uint32_t;

constexpr TColor RGB(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

} // namespace toolkit
