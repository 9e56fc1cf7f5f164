// The program's own 8x8 bitmap font: printable ASCII and a placeholder glyph
// for every other byte.
#pragma once
#include <array>
#include <cstdint>
namespace symdiag {
// Row r (0 = top) of the glyph; bit 7 is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;
const Glyph& FontGlyph(unsigned char code);
}  // namespace symdiag
