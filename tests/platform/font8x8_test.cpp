/*
 * Checks the 8x8 bitmap font through FontGlyph, pairing rules over whole ranges of codes with
 * looser shape checks on chosen characters. A glyph is read as eight rows, row 0 at the top, with
 * bit 7 of a row as its leftmost pixel. Codes 32 to 126 count as printable, and the other byte
 * values must share one placeholder. Small helpers reduce a glyph to a blank test, a pixel count
 * or a text picture for failure messages.
 */
#include "platform/font8x8.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>

namespace symdiag {
namespace {

bool IsBlank(const Glyph& g) {
  for (std::uint8_t row : g) {
    if (row != 0) return false;
  }
  return true;
}

int Pixels(std::uint8_t row) {
  return std::popcount(row);
}

bool RowSet(const Glyph& g, int row) {
  return g[row] != 0;
}

// Renders a glyph as text so a failing assertion shows the shape.
std::string Picture(const Glyph& g) {
  std::string s;
  for (std::uint8_t row : g) {
    // Going from bit 7 down puts the leftmost pixel first, so a row of 0x18 prints as "...##...".
    for (int bit = 7; bit >= 0; --bit) s += ((row >> bit) & 1) ? '#' : '.';
    s += '\n';
  }
  return s;
}

const Glyph& Of(char c) {
  // Plain char may be signed, so a byte above 127 would be negative without this cast.
  return FontGlyph(static_cast<unsigned char>(c));
}

TEST(Font8x8, SpaceIsBlank) {
  EXPECT_TRUE(IsBlank(Of(' '))) << Picture(Of(' '));
}

TEST(Font8x8, PrintableGlyphsAreVisibleAndAllDistinct) {
  std::set<Glyph> seen;
  for (int c = 33; c <= 126; ++c) {
    const Glyph& g = FontGlyph(static_cast<unsigned char>(c));
    EXPECT_FALSE(IsBlank(g)) << "glyph for '" << static_cast<char>(c) << "' (" << c << ") is blank";
    EXPECT_TRUE(seen.insert(g).second)
        << "glyph for '" << static_cast<char>(c) << "' (" << c << ") duplicates an earlier one:\n"
        << Picture(g);
  }
  // The space is left out of the loop because it must be blank. It brings the 94 visible glyphs to
  // 95.
  seen.insert(Of(' '));
  EXPECT_EQ(seen.size(), 95u);
}

TEST(Font8x8, RightmostColumnStaysEmptySoNeighboursDoNotTouch) {
  for (int c = 32; c <= 126; ++c) {
    const Glyph& g = FontGlyph(static_cast<unsigned char>(c));
    for (int r = 0; r < 8; ++r) {
      EXPECT_EQ(g[r] & 0x01, 0) << "'" << static_cast<char>(c) << "' row " << r << "\n"
                                << Picture(g);
    }
  }
}

TEST(Font8x8, OnlyDescendersUseTheBottomRow) {
  // The comma and underscore may reach row 7 but need not; the second loop demands it of the five
  // letters.
  const std::string descenders = "gjpqy,_";
  for (int c = 32; c <= 126; ++c) {
    if (descenders.find(static_cast<char>(c)) != std::string::npos) continue;
    const Glyph& g = FontGlyph(static_cast<unsigned char>(c));
    EXPECT_EQ(g[7], 0) << "'" << static_cast<char>(c) << "'\n" << Picture(g);
  }
  for (char c : std::string("gjpqy")) {
    EXPECT_NE(Of(c)[7], 0) << "'" << c << "' has no descender\n" << Picture(Of(c));
  }
}

TEST(Font8x8, EveryNonPrintableByteGivesTheSamePlaceholder) {
  // Code 0 is itself non-printable, so its glyph can serve as the reference for the rest.
  const Glyph& placeholder = FontGlyph(0);
  EXPECT_FALSE(IsBlank(placeholder));
  for (int c = 0; c < 256; ++c) {
    if (c >= 32 && c <= 126) continue;
    EXPECT_EQ(FontGlyph(static_cast<unsigned char>(c)), placeholder) << "byte " << c;
  }
  for (int c : {10, 127, 200, 255}) {
    EXPECT_EQ(FontGlyph(static_cast<unsigned char>(c)), placeholder) << "byte " << c;
  }
  for (int c = 32; c <= 126; ++c) {
    EXPECT_NE(FontGlyph(static_cast<unsigned char>(c)), placeholder)
        << "printable '" << static_cast<char>(c) << "' looks like the placeholder";
  }
}

TEST(Font8x8, PeriodSitsLowAndIsSmall) {
  const Glyph& g = Of('.');
  for (int r = 0; r < 4; ++r) EXPECT_FALSE(RowSet(g, r)) << Picture(g);
  EXPECT_TRUE(RowSet(g, 5) || RowSet(g, 6)) << Picture(g);
  int pixels = 0;
  for (std::uint8_t row : g) pixels += Pixels(row);
  // Four pixels leave room for a 2x2 dot.
  EXPECT_LE(pixels, 4) << Picture(g);
}

TEST(Font8x8, MinusIsAHorizontalBarInTheMiddle) {
  const Glyph& g = Of('-');
  int rows_used = 0;
  for (int r = 0; r < 8; ++r) {
    if (!RowSet(g, r)) continue;
    ++rows_used;
    EXPECT_GE(r, 2) << Picture(g);
    EXPECT_LE(r, 5) << Picture(g);
    EXPECT_GE(Pixels(g[r]), 3) << Picture(g);
  }
  // The checks in the loop run for lit rows only, so this count is what rejects a blank glyph.
  EXPECT_EQ(rows_used, 1) << Picture(g);
}

TEST(Font8x8, CharactersThatAreEasilyConfusedInNumbersDiffer) {
  const char* pairs[] = {"17", "0O", "0o", "1l", "1I", "lI", "5S", "8B",
                         "2Z", "6b", "9g", "9q", "-_", ".,", ":;", "|l"};
  for (const char* p : pairs) {
    EXPECT_NE(Of(p[0]), Of(p[1])) << "'" << p[0] << "' vs '" << p[1] << "'";
  }
}

TEST(Font8x8, SeveralGlyphsHaveTheirExpectedShape) {
  // The table is indexed by code; an off-by-one there would put a
  // neighbour's bitmap here.
  const Glyph& bar = Of('|');
  for (int r = 0; r < 7; ++r) {
    EXPECT_EQ(Pixels(bar[r]), 1) << Picture(bar);
    // One pixel per row, in the same column as row 0, makes a straight stem. Row 7 is left out
    // because '|' may not use it.
    EXPECT_EQ(bar[r], bar[0]) << Picture(bar);
  }
  // '=' has two separate horizontal bars.
  const Glyph& eq = Of('=');
  int bars = 0;
  for (int r = 0; r < 8; ++r) {
    if (eq[r] != 0) {
      ++bars;
      EXPECT_GE(Pixels(eq[r]), 3) << Picture(eq);
      if (r > 0) {
        // With no lit row directly above another, each counted row is a bar of its own.
        EXPECT_EQ(eq[r - 1], 0) << Picture(eq);
      }
    }
  }
  EXPECT_EQ(bars, 2) << Picture(eq);
  // 'T' has a full top bar and a single-pixel stem beneath.
  const Glyph& t = Of('T');
  EXPECT_GE(Pixels(t[0]), 5) << Picture(t);
  for (int r = 1; r < 7; ++r) {
    EXPECT_EQ(Pixels(t[r]), 1) << Picture(t);
  }
  // '1' has its widest row at the bottom, '7' at the top.
  EXPECT_GT(Pixels(Of('1')[6]), Pixels(Of('1')[0]));
  // Row 6 is the lowest one open to characters without a descender.
  EXPECT_GT(Pixels(Of('7')[0]), Pixels(Of('7')[6]));
  // Lower case sits below the cap line: 'a' leaves the top rows empty, 'A'
  // does not.
  EXPECT_EQ(Of('a')[0] | Of('a')[1], 0) << Picture(Of('a'));
  EXPECT_NE(Of('A')[0], 0) << Picture(Of('A'));
}

}  // namespace
}  // namespace symdiag
