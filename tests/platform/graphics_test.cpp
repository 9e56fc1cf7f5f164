/*
 * Checks the drawing layer from the Framebuffer up to the Graphics primitives: lines, rectangles,
 * discs, text, saved images and the trace. A typical test opens a screen, sets colours and fill,
 * draws, and compares the result with pixels worked out by simpler means. Clipping recurs
 * throughout: shapes that hang over an edge, or sit at the limits of int, must show just their
 * on-screen part. Pixels hold values from 0 to 15 while the colour settings keep what they were
 * given, so a drawing colour of 63 is plotted as 15.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "line_log.h"
#include "platform/font8x8.h"
#include "platform/framebuffer.h"

namespace symdiag {
namespace {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

// Every pixel of the screen that is not background.
PixelSet Lit(const Graphics& g) {
  // A set ignores drawing order and repeated pixels. Anything drawn with value 0 does not count as
  // lit.
  PixelSet lit;
  const Framebuffer& s = g.Screen();
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (s.At(x, y) != 0) lit.insert({x, y});
    }
  }
  return lit;
}

// The screen as rows of hex digits, so that a failure shows the picture.
std::string Picture(const Graphics& g) {
  // The leading newline keeps the first row from being joined to the message before it.
  std::string text = "\n";
  const Framebuffer& s = g.Screen();
  for (int y = 0; y < s.Height(); ++y) {
    // The lookup relies on stored values staying within 0 to 15.
    for (int x = 0; x < s.Width(); ++x) text += "0123456789abcdef"[s.At(x, y)];
    text += '\n';
  }
  return text;
}

Graphics Screen(int width, int height) {
  // InitGraph leaves drawing colour 15, background 0 and a solid white fill, so a test that sets
  // nothing draws in 15.
  Graphics g;
  g.InitGraph(width, height);
  return g;
}

// --- framebuffer and palette ---

TEST(Framebuffer, ResizeClearsAndOutsideReadsZero) {
  Framebuffer f(4, 3);
  // Non-zero contents before the resize make the clearing visible; the new size holds 5 * 2 = 10
  // pixels.
  f.Fill(9);
  f.Resize(5, 2);
  EXPECT_EQ(f.Pixels(), std::vector<std::uint8_t>(10, 0));
  // At 5 by 2 this is the last pixel, so the next write lies one column past the right edge.
  f.Set(4, 1, 7);
  f.Set(5, 1, 7);   // clipped
  f.Set(-1, 0, 7);  // clipped
  EXPECT_EQ(f.At(4, 1), 7);
  EXPECT_EQ(f.At(5, 1), 0);
  EXPECT_EQ(f.At(0, 0), 0);
  // Fill reduces its value as drawing does: 63 is stored as 15.
  f.Fill(63);
  EXPECT_EQ(f.At(2, 0), 15);
}

TEST(Framebuffer, StandardPaletteAndBackgroundColour) {
  const auto& p = StandardPalette();
  // Spreading a colour into ints gives gtest something it can compare and print.
  const auto rgb = [](Rgb c) { return std::vector<int>{c.r, c.g, c.b}; };
  EXPECT_EQ(rgb(p[0]), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(rgb(p[1]), (std::vector<int>{0, 0, 170}));
  // Entry 6 is brown rather than dark yellow: its green is 85 where its red is 170.
  EXPECT_EQ(rgb(p[6]), (std::vector<int>{170, 85, 0}));
  EXPECT_EQ(rgb(p[8]), (std::vector<int>{85, 85, 85}));
  EXPECT_EQ(rgb(p[14]), (std::vector<int>{255, 255, 85}));
  EXPECT_EQ(rgb(p[15]), (std::vector<int>{255, 255, 255}));
  // Pixel value 0 shows the background colour, every other value its own.
  EXPECT_EQ(rgb(ShownColour(0, 1)), rgb(p[1]));
  EXPECT_EQ(rgb(ShownColour(15, 1)), rgb(p[15]));
  EXPECT_EQ(rgb(ShownColour(0, 0)), rgb(p[0]));
}

// --- state ---

TEST(GraphicsState, InitGraphSetsTheDefaultsAndClears) {
  Graphics g = Screen(20, 10);
  // Each setting is moved off its default first, so that the second InitGraph has something to
  // reset.
  g.SetColor(4);
  g.SetBkColor(1);
  g.SetFillStyle(kHatchFill, 2);
  g.Line(0, 0, 19, 9);
  g.CloseGraph();
  EXPECT_FALSE(g.IsOpen());
  EXPECT_FALSE(Lit(g).empty()) << "closing keeps the pixels";

  g.InitGraph(30, 12);
  EXPECT_TRUE(g.IsOpen());
  EXPECT_EQ(g.GetMaxX(), 29);
  EXPECT_EQ(g.GetMaxY(), 11);
  EXPECT_TRUE(Lit(g).empty());
  EXPECT_EQ(g.Color(), 15);
  EXPECT_EQ(g.BkColor(), 0);
  // The fill is solid white again: a disc's inside is 15.
  g.SetColor(3);
  // The drawing colour 3 belongs to the outline, so a 15 at the centre can come only from the
  // fill.
  g.PieSlice(10, 6, 0, 360, 3);
  EXPECT_EQ(g.Screen().At(10, 6), 15);
}

TEST(GraphicsState, ColoursAreKeptAsSetAndPlottedInSixteen) {
  Graphics g = Screen(10, 10);
  g.SetColor(63);
  g.SetBkColor(17);
  EXPECT_EQ(g.Color(), 63);
  EXPECT_EQ(g.BkColor(), 17);
  g.Line(0, 0, 9, 0);
  EXPECT_EQ(g.Screen().At(5, 0), 15);
  // Clearing writes zeros even with background colour 17, because pixel value 0 stands for the
  // background whatever its colour.
  g.ClearDevice();
  EXPECT_TRUE(Lit(g).empty());
}

// --- lines ---

TEST(Line, PixelsOfStraightDiagonalAndShallowLines) {
  struct Case {
    int x1, y1, x2, y2;
    PixelSet pixels;
  };
  // On the line from 0,0 to 4,2 the exact y is 0.5 at x = 1 and 1.5 at x = 3; both halves round
  // up, to 1 and 2. On the steep line to 2,6 the roles swap: at y = 2 the exact x is 0.67, which
  // gives 1.
  const Case cases[] = {
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}},
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {5, 0, 2, 3, {{5, 0}, {4, 1}, {3, 2}, {2, 3}}},
      {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {0, 0, 2, 6, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}}},
      {7, 7, 7, 7, {{7, 7}}},
  };
  for (const Case& c : cases) {
    Graphics forward = Screen(10, 10);
    forward.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Lit(forward), c.pixels)
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << Picture(forward);
    // Swapping the ends must not move a pixel, so halves have to round to the same side in both
    // directions.
    Graphics backward = Screen(10, 10);
    backward.Line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(Lit(backward), c.pixels) << "drawn the other way" << Picture(backward);
  }
}

TEST(Line, DrawsInTheDrawingColour) {
  Graphics g = Screen(10, 10);
  g.SetColor(14);
  g.Line(0, 5, 9, 5);
  g.SetColor(63);
  // Crosses the first line at 3,5, where the later colour must win.
  g.Line(3, 0, 3, 9);
  EXPECT_EQ(g.Screen().At(0, 5), 14);
  EXPECT_EQ(g.Screen().At(3, 5), 15);
  EXPECT_EQ(g.Screen().At(3, 0), 15);
}

// A clipped line shows exactly the part of the whole line that lies on the
// screen: compare with the same line on a screen large enough to hold it.
TEST(Line, ClippingKeepsTheVisiblePartOfTheWholeLine) {
  // The margin exceeds the largest overhang, so the shifted lines fit on the large screen whole: x
  // from -450 to 470 becomes 50 to 970, within 0 to 1039.
  constexpr int kW = 40, kH = 30, kMargin = 500;
  struct Case {
    int x1, y1, x2, y2;
  };
  // The cases that run along x = -1, x = 40, y = -1 or y = 30 lie one pixel outside an edge and
  // must show nothing.
  const Case cases[] = {
      {-20, 10, 60, 12}, {10, -30, 14, 50},  {-100, -100, 100, 100}, {-5, 29, 45, -3},
      {39, -7, 39, 40},  {-300, 1, 300, 28}, {20, 15, 400, 17},      {20, 15, -400, 17},
      {20, 15, 21, 400}, {20, 15, 23, -400}, {-50, 60, 60, -50},     {0, -1, 39, -1},
      {-1, 0, -1, 29},   {40, 0, 40, 29},    {0, 30, 39, 30},        {-450, -300, 470, 330},
  };
  for (const Case& c : cases) {
    Graphics small = Screen(kW, kH);
    small.Line(c.x1, c.y1, c.x2, c.y2);
    Graphics large = Screen(kW + 2 * kMargin, kH + 2 * kMargin);
    large.Line(c.x1 + kMargin, c.y1 + kMargin, c.x2 + kMargin, c.y2 + kMargin);
    PixelSet expected;
    // Cuts the small screen's window out of the large one and shifts it back, so 505,510 becomes
    // 5,10.
    for (const auto& [x, y] : Lit(large)) {
      if (x >= kMargin && x < kMargin + kW && y >= kMargin && y < kMargin + kH) {
        expected.insert({x - kMargin, y - kMargin});
      }
    }
    EXPECT_EQ(Lit(small), expected)
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << Picture(small);
  }
}

// The distance from INT_MIN to INT_MAX is 2^32 - 1, which does not fit in a 32-bit int, so the
// slope and the clipping need wider arithmetic. No screen could hold such a line whole for
// comparison, so the expected pixels are built directly.
TEST(Line, HugeCoordinatesAreClippedExactly) {
  constexpr int kW = 40, kH = 30;
  const auto row = [&](int y) {
    PixelSet p;
    for (int x = 0; x < kW; ++x) p.insert({x, y});
    return p;
  };
  const auto column = [&](int x) {
    PixelSet p;
    for (int y = 0; y < kH; ++y) p.insert({x, y});
    return p;
  };
  PixelSet diagonal;
  // Stops at 29,29 because the screen is wider than it is high; columns 30 to 39 stay empty.
  for (int i = 0; i < kH; ++i) diagonal.insert({i, i});
  PixelSet antiDiagonal;
  for (int i = 0; i < kH; ++i) antiDiagonal.insert({i, kH - 1 - i});
  struct Case {
    int x1, y1, x2, y2;
    PixelSet pixels;
  };
  // INT_MIN + INT_MAX is -1. The last case therefore starts with x + y = 30 - 1 = 29 and ends with
  // -1 - 1 + 31 = 29.
  const Case cases[] = {
      {-30000, 5, 30000, 5, row(5)},
      {-32768, 0, 32767, 0, row(0)},
      {INT_MIN, kH - 1, INT_MAX, kH - 1, row(kH - 1)},
      {3, INT_MIN, 3, INT_MAX, column(3)},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, diagonal},
      // Steep and nearly vertical across the whole int range: at the screen
      // the line has moved half of its 10 columns.
      {0, INT_MIN, 10, INT_MAX, column(5)},
      {INT_MAX, INT_MAX, INT_MAX, INT_MIN, {}},
      {INT_MIN, INT_MIN, INT_MIN, INT_MAX, {}},
      {INT_MIN, -1, INT_MAX, -1, {}},
      {-32768, 32767, 32767, 32767, {}},
      // The anti-diagonal through the whole range keeps x + y = -1: it
      // passes just off the top-left corner.
      {INT_MIN, INT_MAX, INT_MAX, INT_MIN, {}},
      // One that keeps x + y = 29 crosses the screen corner to corner.
      {INT_MIN + 30, INT_MAX, INT_MAX - 1, INT_MIN + 31, antiDiagonal},
  };
  for (const Case& c : cases) {
    Graphics g = Screen(kW, kH);
    g.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Lit(g), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2
                                << Picture(g);
  }
}

// --- rectangles ---

TEST(Rectangle, FourEdgesWithTheirCorners) {
  Graphics g = Screen(10, 10);
  g.SetColor(12);
  g.Rectangle(6, 5, 2, 2);  // corners in either order
  PixelSet expected;
  // Both loops insert the four corners, which the set keeps once.
  for (int x = 2; x <= 6; ++x) expected.insert({x, 2}), expected.insert({x, 5});
  for (int y = 2; y <= 5; ++y) expected.insert({2, y}), expected.insert({6, y});
  EXPECT_EQ(Lit(g), expected) << Picture(g);
  EXPECT_EQ(g.Screen().At(2, 2), 12);
  EXPECT_EQ(g.Screen().At(6, 5), 12);
}

TEST(Rectangle, ClippedAtTheScreenEdge) {
  Graphics g = Screen(10, 8);
  // The left edge at x = -3 and the bottom edge at y = 100 fall outside the 10 by 8 screen.
  g.Rectangle(-3, 4, 5, 100);  // only the top edge and the right edge show
  PixelSet expected;
  for (int x = 0; x <= 5; ++x) expected.insert({x, 4});
  for (int y = 4; y < 8; ++y) expected.insert({5, y});
  EXPECT_EQ(Lit(g), expected) << Picture(g);

  Graphics frame = Screen(10, 8);
  // The whole screen lies inside this rectangle, so an empty result also shows that the inside is
  // not filled.
  frame.Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // all off the screen
  EXPECT_TRUE(Lit(frame).empty()) << Picture(frame);
}

// --- discs ---

// Pixels of the radius-2 disc around (cx, cy): a 5x5 square without corners.
PixelSet SmallDisc(int cx, int cy) {
  PixelSet p;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      // The limit is 6 rather than 2 * 2 = 4, so that 2,1 with a sum of 5 stays in while the
      // corner 2,2 with 8 drops out. That leaves 21 pixels.
      if (dx * dx + dy * dy <= 6) p.insert({cx + dx, cy + dy});
    }
  }
  return p;
}

TEST(PieSlice, SolidDiscIsOutlinedInTheDrawingColour) {
  Graphics g = Screen(20, 20);
  g.SetColor(14);
  g.SetFillStyle(kSolidFill, 4);
  g.PieSlice(10, 10, 0, 360, 2);
  EXPECT_EQ(Lit(g), SmallDisc(10, 10)) << Picture(g);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (dx * dx + dy * dy > 6) continue;
      // The middle 3x3 block takes the fill; the other 12 of the 21 pixels form the outline.
      const bool inside = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
      EXPECT_EQ(g.Screen().At(10 + dx, 10 + dy), inside ? 4 : 14) << dx << "," << dy << Picture(g);
    }
  }
}

TEST(PieSlice, HatchedDiscKeepsTheOutlineAndShowsAPattern) {
  // The solid twin has the same colours and position, so any difference between the two images
  // comes from the pattern.
  Graphics solid = Screen(40, 20);
  solid.SetColor(63);
  solid.SetFillStyle(kSolidFill, 63);
  solid.PieSlice(10, 10, 0, 360, 2);

  Graphics hatch = Screen(40, 20);
  hatch.SetColor(63);
  hatch.SetFillStyle(kHatchFill, 63);
  hatch.PieSlice(10, 10, 0, 360, 2);

  int filled = 0, clear = 0;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (dx * dx + dy * dy > 6) continue;
      const bool inside = dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
      const int value = hatch.Screen().At(10 + dx, 10 + dy);
      if (!inside) {
        EXPECT_EQ(value, 15) << "outline at " << dx << "," << dy << Picture(hatch);
      } else {
        (value == 15 ? filled : clear) += 1;
        // Fill colour 63 is plotted as 15, and gaps in the hatch read 0 on this cleared screen.
        EXPECT_TRUE(value == 15 || value == 0) << Picture(hatch);
      }
    }
  }
  EXPECT_GT(filled, 0) << Picture(hatch);
  EXPECT_GT(clear, 0) << Picture(hatch);
  EXPECT_NE(hatch.GetImage(8, 8, 12, 12).pixels, solid.GetImage(8, 8, 12, 12).pixels);
  EXPECT_EQ(solid.Screen().At(10, 10), 15);
}

TEST(PieSlice, HatchShowsInEveryPositionOfASmallDisc) {
  // Whatever the position, a hatched dot's inside is neither empty nor full.
  for (int cx = 2; cx < 10; ++cx) {
    for (int cy = 2; cy < 10; ++cy) {
      Graphics g = Screen(12, 12);
      g.SetColor(1);
      g.SetFillStyle(kHatchFill, 2);
      g.PieSlice(cx, cy, 0, 360, 2);
      int filled = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        // Each comparison adds 0 or 1, so the total runs from 0 to 9. The outline has colour 1 and
        // cannot be mistaken for fill.
        for (int dx = -1; dx <= 1; ++dx) filled += g.Screen().At(cx + dx, cy + dy) == 2;
      }
      EXPECT_GT(filled, 0) << cx << "," << cy << Picture(g);
      EXPECT_LT(filled, 9) << cx << "," << cy << Picture(g);
    }
  }
}

TEST(PieSlice, HatchIsLaidOnTheScreenNotOnTheDisc) {
  // Two hatched discs at different places show the same pattern wherever
  // their insides overlap, so neighbouring dots join into one texture.
  Graphics a = Screen(30, 30);
  a.SetFillStyle(kHatchFill, 2);
  a.PieSlice(12, 12, 0, 360, 8);
  Graphics b = Screen(30, 30);
  b.SetFillStyle(kHatchFill, 2);
  b.PieSlice(15, 13, 0, 360, 8);
  // This window lies inside both discs and clear of their outlines: its farthest corner is 5
  // across and 4 down from either centre, about 6.4 against a radius of 8.
  for (int y = 9; y <= 16; ++y) {
    for (int x = 10; x <= 17; ++x) {
      EXPECT_EQ(a.Screen().At(x, y), b.Screen().At(x, y))
          << x << "," << y << Picture(a) << Picture(b);
    }
  }
  // The discs sit at different places, so equal screens would mean that the comparison above
  // proved nothing.
  EXPECT_NE(a.Screen().Pixels(), b.Screen().Pixels());
}

TEST(PieSlice, UnknownPatternsFillSolid) {
  Graphics g = Screen(12, 12);
  g.SetColor(14);
  // A pattern number without a drawing of its own must not leave gaps: all nine inside pixels have
  // to be 4.
  g.SetFillStyle(3, 4);
  g.PieSlice(5, 5, 0, 360, 2);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(g.Screen().At(5 + dx, 5 + dy), 4) << Picture(g);
  }
}

TEST(PieSlice, RadiusZeroOrLessIsOnePixel) {
  // INT_MIN has no positive counterpart in an int, so a negative radius cannot be handled by
  // flipping its sign.
  for (int radius : {0, -1, INT_MIN}) {
    Graphics g = Screen(10, 10);
    g.SetColor(14);
    g.PieSlice(4, 6, 0, 360, radius);
    EXPECT_EQ(Lit(g), (PixelSet{{4, 6}})) << radius << Picture(g);
    // The single pixel counts as outline: it takes the drawing colour 14, not the default white
    // fill.
    EXPECT_EQ(g.Screen().At(4, 6), 14);
  }
}

TEST(PieSlice, ClippedAtEachEdge) {
  constexpr int kW = 20, kH = 16;
  // The centres lie on an edge, just past it, or in a corner. With radius 2, a centre at x = -3
  // reaches only x = -1 and one at x = 22 starts at x = 20, so both discs vanish.
  const Pixel centres[] = {{0, 8},  {-1, 8}, {19, 8}, {20, 3},  {10, 0}, {10, -2},
                           {5, 15}, {5, 17}, {0, 0},  {19, 15}, {-3, 8}, {22, 15}};
  for (const auto& [cx, cy] : centres) {
    Graphics g = Screen(kW, kH);
    g.PieSlice(cx, cy, 0, 360, 2);
    PixelSet expected;
    for (const auto& [x, y] : SmallDisc(cx, cy)) {
      if (x >= 0 && x < kW && y >= 0 && y < kH) expected.insert({x, y});
    }
    EXPECT_EQ(Lit(g), expected) << cx << "," << cy << Picture(g);
  }
}

TEST(PieSlice, HugeCentresAndRadii) {
  constexpr int kW = 20, kH = 16;
  {
    Graphics g = Screen(kW, kH);
    g.PieSlice(INT_MAX, INT_MIN, 0, 360, 2);
    // The rightmost column is INT_MIN + INT_MAX = -1, just short of column 0. The next disc ends
    // at -32768 + 32767 = -1 as well.
    g.PieSlice(INT_MIN, INT_MIN, 0, 360, INT_MAX);  // its edge stays off the screen
    g.PieSlice(-32768, 32767, 0, 360, 32767);
    EXPECT_TRUE(Lit(g).empty()) << Picture(g);
  }
  {
    // A disc larger than the screen fills it; its outline is off the screen.
    Graphics g = Screen(kW, kH);
    g.SetColor(14);
    g.SetFillStyle(kSolidFill, 2);
    // The square of this radius is close to 2^62, so the distance test needs 64-bit arithmetic.
    g.PieSlice(10, 8, 0, 360, INT_MAX);
    EXPECT_EQ(g.Screen().Pixels(), std::vector<std::uint8_t>(kW * kH, 2));
  }
  {
    // A far centre with a radius reaching just onto the screen: on the
    // centre's row the disc ends at x = 5, where its outline is.
    Graphics g = Screen(kW, kH);
    g.SetColor(14);
    g.SetFillStyle(kSolidFill, 2);
    // The right end on row 10 is -32768 + 32773 = 5.
    g.PieSlice(-32768, 10, 0, 360, 32773);
    EXPECT_EQ(g.Screen().At(5, 10), 14) << Picture(g);
    EXPECT_EQ(g.Screen().At(6, 10), 0) << Picture(g);
    EXPECT_EQ(g.Screen().At(4, 10), 2) << Picture(g);
  }
}

// --- text ---

// The on-screen pixels of `text` drawn at (left, top).
PixelSet GlyphPixels(const Graphics& g, std::string_view text, int left, int top) {
  PixelSet p;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = FontGlyph(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        // Cells are 8 pixels apart: with left = 3 the second character starts at x = 11. The
        // Graphics argument supplies only the screen bounds.
        const int x = left + 8 * static_cast<int>(i) + column, y = top + row;
        if (((glyph[row] >> (7 - column)) & 1) && g.Screen().Contains(x, y)) p.insert({x, y});
      }
    }
  }
  return p;
}

// Checks the clear pixels of the cell as well as the set ones: they must still hold `behind`,
// since text leaves its background alone. Off-screen pixels are skipped, so a cell that is wholly
// off passes without a check.
void ExpectGlyphAt(const Graphics& g, unsigned char code, int left, int top, int colour,
                   int behind) {
  const Glyph& glyph = FontGlyph(code);
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      const int x = left + column, y = top + row;
      if (!g.Screen().Contains(x, y)) continue;
      const bool set = (glyph[row] >> (7 - column)) & 1;
      EXPECT_EQ(g.Screen().At(x, y), set ? colour : behind)
          << "'" << code << "' at " << column << "," << row << Picture(g);
    }
  }
}

// A screen whose every pixel is `value`, drawn through the primitives.
Graphics FilledScreen(int width, int height, int value) {
  Graphics g = Screen(width, height);
  // The drawing colour stays at `value` afterwards, so a caller that needs another one must set
  // it.
  g.SetColor(value);
  for (int y = 0; y < height; ++y) g.Line(0, y, width - 1, y);
  return g;
}

TEST(OutTextXY, GlyphsSideBySideInTheDrawingColourOverTheScreen) {
  Graphics g = FilledScreen(40, 20, 2);
  g.SetColor(63);
  g.OutTextXY(3, 4, "A8g");
  ExpectGlyphAt(g, 'A', 3, 4, 15, 2);
  ExpectGlyphAt(g, '8', 11, 4, 15, 2);
  ExpectGlyphAt(g, 'g', 19, 4, 15, 2);
  // Nothing outside the three cells changes.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      // Three cells of 8 pixels starting at 3,4 cover x from 3 to 26 and y from 4 to 11.
      if (x >= 3 && x < 27 && y >= 4 && y < 12) continue;
      EXPECT_EQ(g.Screen().At(x, y), 2) << x << "," << y << Picture(g);
    }
  }
}

TEST(OutTextXY, ClippedAtEachEdge) {
  struct Case {
    int x, y;
  };
  // HELLO is 40 pixels wide, so a start at x = -40 ends at x = -1 and shows nothing. A start at y
  // = 9 leaves three rows on the 12-row screen.
  const Case cases[] = {{-4, 5}, {14, 5}, {6, -5}, {6, 9}, {-40, 5}, {-7, -7}};
  for (const Case& c : cases) {
    Graphics g = Screen(20, 12);
    g.SetColor(14);
    g.OutTextXY(c.x, c.y, "HELLO");
    EXPECT_EQ(Lit(g), GlyphPixels(g, "HELLO", c.x, c.y)) << c.x << "," << c.y << Picture(g);
    // Lit compares positions only; this adds the colour and the untouched gaps.
    for (int i = 0; i < 5; ++i) ExpectGlyphAt(g, "HELLO"[i], c.x + 8 * i, c.y, 14, 0);
  }
}

TEST(OutTextXY, FarOffTheScreenDrawsNothing) {
  Graphics g = Screen(20, 12);
  const std::string text(100, 'W');
  // The first cell already runs past INT_MAX, so an x position computed in int would overflow and
  // could come back onto the screen.
  g.OutTextXY(INT_MAX - 3, 0, text);
  g.OutTextXY(INT_MIN, 0, text);
  g.OutTextXY(0, INT_MIN, text);
  g.OutTextXY(0, INT_MAX, text);
  g.OutTextXY(-32768, 32767, text);
  EXPECT_TRUE(Lit(g).empty()) << Picture(g);
}

// --- images ---

TEST(Images, GetImageSavesTheRectangleWithOffScreenZeros) {
  Graphics g = Screen(6, 5);
  g.SetColor(9);
  g.Line(0, 0, 5, 0);
  g.SetColor(3);
  g.Line(0, 1, 0, 4);
  // The corners span x from -2 to 1 and y from -1 to 1, hence 4 by 3. The pixels are stored row by
  // row from the top-left corner.
  const Image image = g.GetImage(1, 1, -2, -1);  // corners in either order
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 3);
  const std::vector<std::uint8_t> expected = {
      0, 0, 0, 0,  // y = -1
      0, 0, 9, 9,  // y = 0
      0, 0, 3, 0,  // y = 1
  };
  EXPECT_EQ(image.pixels, expected);

  // An image taken wholly off the screen keeps its full size, with zeros in it.
  const Image beyond = g.GetImage(100, 100, 102, 101);
  EXPECT_EQ(beyond.width, 3);
  EXPECT_EQ(beyond.height, 2);
  EXPECT_EQ(beyond.pixels, std::vector<std::uint8_t>(6, 0));
}

TEST(Images, NormalPutCopiesAndXorTwiceRestores) {
  Graphics g = Screen(16, 16);
  g.SetColor(14);
  g.SetFillStyle(kSolidFill, 4);
  g.PieSlice(3, 3, 0, 360, 2);
  // The 7 by 7 square holds the disc, which spans 1 to 5, plus a one-pixel border of background.
  const Image dot = g.GetImage(0, 0, 6, 6);

  g.PutImage(8, 8, dot, PutMode::NormalPut);
  EXPECT_EQ(g.GetImage(8, 8, 14, 14).pixels, dot.pixels);

  g.SetColor(1);
  // Placed at 5,7 the dot has its centre on row 10, so this line runs through its inside.
  g.Line(0, 10, 15, 10);
  const std::vector<std::uint8_t> before = g.Screen().Pixels();
  g.PutImage(5, 7, dot, PutMode::XORPut);
  EXPECT_NE(g.Screen().Pixels(), before);
  // The dot's inside (4) over the line (1) gives 5; its outline (14) over
  // the background stays 14.
  EXPECT_EQ(g.Screen().At(5 + 3, 7 + 3), 5);
  EXPECT_EQ(g.Screen().At(5 + 3, 7 + 1), 14);
  // A second XOR with the same value cancels the first: over the line, 1 becomes 5 and then 1
  // again.
  g.PutImage(5, 7, dot, PutMode::XORPut);
  EXPECT_EQ(g.Screen().Pixels(), before);
}

TEST(Images, XorOfWhiteOverTheBackgroundIsWhite) {
  Graphics g = FilledScreen(4, 4, 15);
  const Image white = g.GetImage(0, 0, 1, 1);
  // The image must hold its own copy of the pixels, as the screen it came from is wiped before the
  // put.
  g.ClearDevice();
  g.PutImage(1, 1, white, PutMode::XORPut);
  EXPECT_EQ(g.Screen().At(1, 1), 15);
  EXPECT_EQ(g.Screen().At(2, 2), 15);
  EXPECT_EQ(g.Screen().At(0, 0), 0);
}

TEST(Images, PutImageIsClippedAtEachEdgeWithoutWrapping) {
  constexpr int kW = 10, kH = 8;
  Graphics source = FilledScreen(3, 3, 7);
  const Image block = source.GetImage(0, 0, 2, 2);
  // At 8,3 the block's last column would be x = 10. In a buffer stored row by row that would land
  // at 0,4, which the comparison would report. Blocks at x = -3 and x = 10 miss the screen
  // entirely.
  const Pixel places[] = {{-1, 3}, {8, 3}, {4, -2}, {4, 7}, {-2, -2}, {9, 7}, {-3, 0}, {10, 0}};
  for (const auto& [px, py] : places) {
    Graphics g = Screen(kW, kH);
    g.PutImage(px, py, block, PutMode::NormalPut);
    PixelSet expected;
    for (int y = py; y < py + 3; ++y) {
      for (int x = px; x < px + 3; ++x) {
        if (x >= 0 && x < kW && y >= 0 && y < kH) expected.insert({x, y});
      }
    }
    EXPECT_EQ(Lit(g), expected) << px << "," << py << Picture(g);
  }
  Graphics g = Screen(kW, kH);
  // At INT_MAX even the block's second column or row overflows an int. The eight puts share one
  // screen, which must still be empty at the end.
  for (int x : {INT_MIN, INT_MAX, -32768, 32767}) {
    g.PutImage(x, 0, block, PutMode::XORPut);
    g.PutImage(0, x, block, PutMode::NormalPut);
  }
  EXPECT_TRUE(Lit(g).empty()) << Picture(g);
}

TEST(Images, CutLineImageRoundTrip) {
  // The one-pixel-wide column image: save, draw over, put back.
  Graphics g = Screen(8, 20);
  g.SetColor(2);
  g.Line(0, 5, 7, 5);
  const Image column = g.GetImage(3, 0, 3, 19);
  ASSERT_EQ(column.width, 1);
  ASSERT_EQ(column.height, 20);
  const std::vector<std::uint8_t> before = g.Screen().Pixels();
  g.SetColor(15);
  g.Line(3, 0, 3, 19);
  // The saved column is 2 at row 5 and 0 elsewhere. NormalPut has to write the zeros too, or the
  // white line would remain.
  g.PutImage(3, 0, column, PutMode::NormalPut);
  EXPECT_EQ(g.Screen().Pixels(), before);
}

// --- trace ---

TEST(Trace, OneLinePerPrimitiveWithColoursAsSet) {
  Graphics g = Screen(20, 20);
  test::LineLog log;
  // Attached after InitGraph has run, so opening the screen adds no entry to the expected list.
  g.SetTrace(&log);
  g.ClearDevice();
  g.SetColor(63);
  g.SetBkColor(1);
  g.SetFillStyle(kHatchFill, 14);
  g.Line(1, 2, 3, 4);
  g.Rectangle(-5, 0, 50, 7);
  g.PieSlice(10, 11, 0, 360, 2);
  g.OutTextXY(3, 4, "F1 Help");
  const Image image = g.GetImage(8, 9, 2, 1);
  g.PutImage(2, 1, image, PutMode::XORPut);
  g.PutImage(-7, 3, image, PutMode::NormalPut);
  // With the trace detached, the line that follows must leave no entry.
  g.SetTrace(nullptr);
  g.Line(0, 0, 1, 1);
  // Setters log nothing themselves; their values appear with the next primitive, such as 63 on the
  // line. Coordinates are logged as passed, neither clipped nor put in order, as in "rect -5 0 50
  // 7" and "getimage 8 9 2 1". The last number of a putimage entry is 1 for XORPut and 0 for
  // NormalPut.
  const std::vector<std::string> expected = {
      "clear",
      "line 1 2 3 4 63",
      "rect -5 0 50 7 63",
      "disc 10 11 2 14 7",
      "text 3 4 \"F1 Help\"",
      "getimage 8 9 2 1",
      "putimage 2 1 1",
      "putimage -7 3 0",
  };
  EXPECT_EQ(log.lines, expected);
}

// The radius-2 disc wholly on the screen takes a fast path; a disc cut by the
// screen edge takes the general one. Both must give the same pixels.
TEST(PieSlice, WholeAndClippedSmallDiscsAgree) {
  for (int pattern : {kSolidFill, kHatchFill}) {
    // Four positions on each axis shift the disc against the hatch, since the two paths could
    // agree at one offset and differ at another.
    for (int x = 5; x <= 8; ++x) {
      for (int y = 5; y <= 8; ++y) {
        Graphics whole = Screen(16, 16);
        // For x = 5 the columns run from 0 to 6 while the disc reaches 7, which forces clipping.
        Graphics cut = Screen(x + 2, y + 2);  // the last column and row of the disc are off
        for (Graphics* g : {&whole, &cut}) {
          g->SetColor(14);
          g->SetFillStyle(pattern, 2);
          g->PieSlice(x, y, 0, 360, 2);
        }
        // Only the area that both screens have is compared; the first mismatch ends the test.
        for (int py = 0; py < y + 2; ++py) {
          for (int px = 0; px < x + 2; ++px) {
            ASSERT_EQ(whole.Screen().At(px, py), cut.Screen().At(px, py))
                << "pattern " << pattern << " disc at " << x << "," << y << " pixel " << px << ","
                << py;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace symdiag
