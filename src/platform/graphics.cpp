#include "platform/graphics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/font8x8.h"

namespace symdiag {
namespace {

using Int64 = long long;

// Our hatch: a diagonal cross-hatch of period 4, laid on absolute screen
// coordinates so that neighbouring discs share one lattice. Every 3x3 patch
// of it has a set pixel, so even the inside of a radius-2 disc shows hatching.
constexpr std::array<std::uint8_t, 8> kHatchRows = {0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55};

bool HatchBit(int x, int y) {
  const std::uint8_t row = kHatchRows[static_cast<unsigned>(y) & 7];
  return ((row >> (7 - (static_cast<unsigned>(x) & 7))) & 1) != 0;
}

// For each row byte of a glyph (its leftmost pixel the highest bit), the
// eight screen bytes it covers: 0xff under a set pixel, in memory order.
constexpr std::array<std::uint64_t, 256> kGlyphRowMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    std::array<std::uint8_t, 8> bytes{};
    for (int column = 0; column < 8; ++column)
      bytes[column] = ((bits >> (7 - column)) & 1) != 0 ? 0xff : 0;
    masks[bits] = std::bit_cast<std::uint64_t>(bytes);
  }
  return masks;
}();

// The largest side of an image GetImage saves; the program's images are
// 12x12 and one column of the screen, so the cut only keeps a wild request
// from exhausting memory.
constexpr Int64 kMaxImageSide = 4096;

// Minor-axis offset of step t of a line that advances `minorLength` over
// `majorLength` steps: t * minor / major rounded to nearest, a half away
// from the start. Exact for any int endpoints (products reach 2^65).
Int64 MinorOffset(Int64 t, Int64 majorLength, Int64 minorLength) {
  using Wide = unsigned __int128;
  const Wide numerator = Wide(2) * Wide(t) * Wide(minorLength) + Wide(majorLength);
  return static_cast<Int64>(numerator / (Wide(2) * Wide(majorLength)));
}

// First t in [low, high] with MinorOffset(t) >= bound (high + 1 if none).
Int64 FirstStepReaching(Int64 low, Int64 high, Int64 bound, Int64 majorLength, Int64 minorLength) {
  while (low <= high) {
    const Int64 mid = low + (high - low) / 2;
    if (MinorOffset(mid, majorLength, minorLength) >= bound) {
      high = mid - 1;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

// The pixels of a line, clipped to the screen before stepping so that a far
// off-screen line costs no more than its visible part. A line is always
// stepped from its smaller major coordinate, so both directions of one
// segment give the same pixels.
void DrawLine(Framebuffer& screen, Int64 x1, Int64 y1, Int64 x2, Int64 y2, int value) {
  const bool xMajor = (x2 > x1 ? x2 - x1 : x1 - x2) >= (y2 > y1 ? y2 - y1 : y1 - y2);
  Int64 major1 = xMajor ? x1 : y1, minor1 = xMajor ? y1 : x1;
  Int64 major2 = xMajor ? x2 : y2, minor2 = xMajor ? y2 : x2;
  if (major2 < major1) {
    std::swap(major1, major2);
    std::swap(minor1, minor2);
  }
  const Int64 majorLength = major2 - major1;
  const Int64 minorLength = minor2 > minor1 ? minor2 - minor1 : minor1 - minor2;
  const Int64 minorSign = minor2 >= minor1 ? 1 : -1;
  const Int64 majorSize = xMajor ? screen.Width() : screen.Height();
  const Int64 minorSize = xMajor ? screen.Height() : screen.Width();
  if (majorSize <= 0 || minorSize <= 0) return;
  auto plot = [&](Int64 major, Int64 minor) {
    if (xMajor) {
      screen.Set(static_cast<int>(major), static_cast<int>(minor), value);
    } else {
      screen.Set(static_cast<int>(minor), static_cast<int>(major), value);
    }
  };
  if (majorLength == 0) {
    if (major1 >= 0 && major1 < majorSize && minor1 >= 0 && minor1 < minorSize)
      plot(major1, minor1);
    return;
  }
  // Steps whose major coordinate is on the screen.
  Int64 first = std::max<Int64>(0, -major1);
  Int64 last = std::min<Int64>(majorLength, majorSize - 1 - major1);
  // Steps whose minor coordinate is on the screen (the offset never falls).
  const Int64 offsetMin = minorSign > 0 ? -minor1 : minor1 - (minorSize - 1);
  const Int64 offsetMax = minorSign > 0 ? minorSize - 1 - minor1 : minor1;
  if (first > last) return;
  first = std::max(first, FirstStepReaching(first, last, offsetMin, majorLength, minorLength));
  last =
      std::min(last, FirstStepReaching(first, last, offsetMax + 1, majorLength, minorLength) - 1);
  // The offset of each later step follows from the one before: the
  // numerator 2 t minor + major grows by 2 minor a step, which is at most the
  // denominator 2 major, so the quotient grows by at most one.
  using Wide = unsigned __int128;
  const Wide numerator = Wide(2) * Wide(first) * Wide(minorLength) + Wide(majorLength);
  const Int64 denominator = 2 * majorLength;
  Int64 offset = static_cast<Int64>(numerator / Wide(denominator));
  Int64 remainder = static_cast<Int64>(numerator % Wide(denominator));
  const Int64 growth = 2 * minorLength;
  // Every step left is on the screen: the pixels are written directly.
  const Int64 width = screen.Width();
  const Int64 majorStride = xMajor ? 1 : width;
  const Int64 minorStride = (xMajor ? width : 1) * minorSign;
  const Int64 major = major1 + first;
  const Int64 minor = minor1 + minorSign * offset;
  Int64 at = xMajor ? minor * width + major : major * width + minor;
  std::uint8_t* pixels = screen.Row(0);
  const auto shown = static_cast<std::uint8_t>(value & 15);
  for (Int64 t = first; t <= last; ++t) {
    pixels[at] = shown;
    at += majorStride;
    remainder += growth;
    if (remainder >= denominator) {
      remainder -= denominator;
      at += minorStride;
    }
  }
}

std::string Numbers(std::initializer_list<Int64> values) {
  std::string text;
  for (Int64 v : values) {
    text += ' ';
    text += std::to_string(v);
  }
  return text;
}

// Half widths of the discs of radius 0..kSmallDisc, rows dy = -r-1 .. r+1,
// worked out at compile time: the light curve is drawn with tens of
// thousands of radius-2 discs per pass.
constexpr int kSmallDisc = 7;
constexpr std::array<std::array<signed char, 2 * kSmallDisc + 3>, kSmallDisc + 1> kSmallDiscWidths =
    [] {
      std::array<std::array<signed char, 2 * kSmallDisc + 3>, kSmallDisc + 1> table{};
      for (int r = 0; r <= kSmallDisc; ++r) {
        for (int dy = -r - 1; dy <= r + 1; ++dy) {
          int w = -1;
          if (dy >= -r && dy <= r) {
            w = 0;
            while ((w + 1) * (w + 1) + dy * dy <= r * r + r) ++w;
          }
          table[r][dy + r + 1] = static_cast<signed char>(w);
        }
      }
      return table;
    }();

// Half width of row dy of a disc of radius r: the largest w with
// w*w + dy*dy <= r*r + r (which rounds the small discs nicely: radius 2 is a
// 5x5 square without its corners); -1 for a row outside the disc.
Int64 DiscHalfWidth(Int64 r, Int64 dy) {
  if (dy < -r || dy > r) return -1;
  const auto limit = static_cast<unsigned long long>(r * r + r);
  const auto ady = static_cast<unsigned long long>(dy < 0 ? -dy : dy);
  const unsigned long long rest = limit - ady * ady;
  auto w = static_cast<unsigned long long>(std::sqrt(static_cast<double>(rest)));
  while (w > 0 && w * w > rest) --w;
  while ((w + 1) * (w + 1) <= rest) ++w;
  return static_cast<Int64>(w);
}

}  // namespace

void Graphics::InitGraph(int width, int height) {
  screen_.Resize(width, height);
  open_ = true;
  colour_ = 15;
  bkColour_ = 0;
  fillPattern_ = kSolidFill;
  fillColour_ = 15;
}

void Graphics::CloseGraph() {
  open_ = false;
}

void Graphics::ClearDevice() {
  if (trace_ != nullptr) trace_->Event("clear");
  screen_.Fill(0);
}

void Graphics::SetBkColor(int colour) {
  bkColour_ = colour;
}

void Graphics::SetColor(int colour) {
  colour_ = colour;
}

void Graphics::SetFillStyle(int pattern, int colour) {
  fillPattern_ = pattern;
  fillColour_ = colour;
}

void Graphics::PieSlice(int x, int y, int /*startAngle*/, int /*endAngle*/, int radius) {
  if (trace_ != nullptr) {
    trace_->Event("disc" + Numbers({x, y, radius, fillColour_, fillPattern_}));
  }
  const Int64 r = std::max(radius, 0);
  if (r == 2 && x >= 2 && y >= 2 && x + 2 < screen_.Width() && y + 2 < screen_.Height()) {
    DrawSmallDisc(x, y);
    return;
  }
  const Int64 top = std::max<Int64>(0, Int64(y) - r);
  const Int64 bottom = std::min<Int64>(screen_.Height() - 1, Int64(y) + r);
  if (top > bottom || Int64(x) + r < 0 || Int64(x) - r >= screen_.Width()) return;
  // Half widths of the rows top-1 .. bottom+1 (-1 outside the disc); a
  // pixel is on the outline when a 4-neighbour is outside.
  const auto rows = static_cast<std::size_t>(bottom - top + 3);
  std::array<Int64, 2 * kSmallDisc + 3> smallWidths{};
  std::vector<Int64> largeWidths;
  Int64* widths = smallWidths.data();
  if (r <= kSmallDisc) {
    for (Int64 py = top - 1; py <= bottom + 1; ++py) {
      widths[static_cast<std::size_t>(py - top + 1)] =
          kSmallDiscWidths[static_cast<std::size_t>(r)][static_cast<std::size_t>(py - y + r + 1)];
    }
  } else {
    largeWidths.resize(rows);
    widths = largeWidths.data();
    for (Int64 py = top - 1; py <= bottom + 1; ++py) {
      widths[static_cast<std::size_t>(py - top + 1)] = DiscHalfWidth(r, py - y);
    }
  }
  const bool hatch = fillPattern_ == kHatchFill;
  const auto outline = static_cast<std::uint8_t>(colour_ & 15);
  const auto fill = static_cast<std::uint8_t>(fillColour_ & 15);
  for (Int64 py = top; py <= bottom; ++py) {
    const auto row = static_cast<std::size_t>(py - top + 1);
    const Int64 w = widths[row];
    const Int64 wAbove = widths[row - 1];
    const Int64 wBelow = widths[row + 1];
    const Int64 left = std::max<Int64>(0, Int64(x) - w);
    const Int64 right = std::min<Int64>(screen_.Width() - 1, Int64(x) + w);
    std::uint8_t* pixels = screen_.Row(static_cast<int>(py));
    for (Int64 px = left; px <= right; ++px) {
      const Int64 adx = px < x ? x - px : px - x;
      std::uint8_t value = fill;
      if (adx == w || adx > wAbove || adx > wBelow) {
        value = outline;
      } else if (hatch && !HatchBit(static_cast<int>(px), static_cast<int>(py))) {
        value = 0;
      }
      pixels[px] = value;
    }
  }
}

// The radius-2 disc wholly on the screen, the one every observation is drawn
// with: the same pixels as the general case (a 5x5 square without its
// corners, outlined), written row by row without any test.
void Graphics::DrawSmallDisc(int x, int y) {
  const auto outline = static_cast<std::uint8_t>(colour_ & 15);
  const auto fill = static_cast<std::uint8_t>(fillColour_ & 15);
  const bool hatch = fillPattern_ == kHatchFill;
  std::uint8_t* edge = screen_.Row(y - 2) + x;
  edge[-1] = edge[0] = edge[1] = outline;
  for (int dy = -1; dy <= 1; ++dy) {
    std::uint8_t* row = screen_.Row(y + dy) + x;
    row[-2] = row[2] = outline;
    for (int dx = -1; dx <= 1; ++dx) {
      row[dx] = (hatch && !HatchBit(x + dx, y + dy)) ? 0 : fill;
    }
  }
  edge = screen_.Row(y + 2) + x;
  edge[-1] = edge[0] = edge[1] = outline;
}

void Graphics::Line(int x1, int y1, int x2, int y2) {
  if (trace_ != nullptr) trace_->Event("line" + Numbers({x1, y1, x2, y2, colour_}));
  DrawLine(screen_, x1, y1, x2, y2, colour_);
}

void Graphics::Rectangle(int x1, int y1, int x2, int y2) {
  if (trace_ != nullptr) trace_->Event("rect" + Numbers({x1, y1, x2, y2, colour_}));
  DrawLine(screen_, x1, y1, x2, y1, colour_);
  DrawLine(screen_, x2, y1, x2, y2, colour_);
  DrawLine(screen_, x2, y2, x1, y2, colour_);
  DrawLine(screen_, x1, y2, x1, y1, colour_);
}

void Graphics::OutTextXY(int x, int y, std::string_view text) {
  if (trace_ != nullptr) {
    trace_->Event("text" + Numbers({x, y}) + " \"" + std::string(text) + "\"");
  }
  if (Int64(y) + 7 < 0 || Int64(y) >= screen_.Height()) return;
  const auto value = static_cast<std::uint8_t>(colour_ & 15);
  const std::uint64_t fill = value * 0x0101010101010101ull;
  const int firstRow = static_cast<int>(std::max<Int64>(0, -Int64(y)));
  const int lastRow = static_cast<int>(std::min<Int64>(7, screen_.Height() - 1 - Int64(y)));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Int64 left = Int64(x) + 8 * static_cast<Int64>(i);
    if (left >= screen_.Width()) break;
    if (left + 7 < 0) continue;
    const Glyph& glyph = FontGlyph(static_cast<unsigned char>(text[i]));
    // The columns of the glyph on the screen; clear pixels of the glyph
    // leave the screen as it was.
    const int firstColumn = static_cast<int>(std::max<Int64>(0, -left));
    const int lastColumn = static_cast<int>(std::min<Int64>(7, screen_.Width() - 1 - left));
    const bool whole = firstColumn == 0 && lastColumn == 7;
    for (int row = firstRow; row <= lastRow; ++row) {
      const unsigned bits = glyph[row];
      if (bits == 0) continue;
      std::uint8_t* pixels = screen_.Row(static_cast<int>(Int64(y) + row));
      if (whole) {
        // The eight pixels of the row at once: the glyph's set pixels take
        // the colour, the others keep theirs.
        const std::uint64_t mask = kGlyphRowMasks[bits];
        std::uint64_t eight;
        std::memcpy(&eight, pixels + left, sizeof eight);
        eight = (eight & ~mask) | (fill & mask);
        std::memcpy(pixels + left, &eight, sizeof eight);
        continue;
      }
      for (int column = firstColumn; column <= lastColumn; ++column) {
        if ((bits >> (7 - column)) & 1) pixels[left + column] = value;
      }
    }
  }
}

Image Graphics::GetImage(int x1, int y1, int x2, int y2) {
  if (trace_ != nullptr) trace_->Event("getimage" + Numbers({x1, y1, x2, y2}));
  const Int64 left = std::min(x1, x2);
  const Int64 top = std::min(y1, y2);
  const Int64 width = std::min(Int64(std::max(x1, x2)) - left + 1, kMaxImageSide);
  const Int64 height = std::min(Int64(std::max(y1, y2)) - top + 1, kMaxImageSide);
  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.assign(static_cast<std::size_t>(width * height), 0);
  // Only the part on the screen is read; the rest stays 0.
  const Int64 firstRow = std::max<Int64>(0, -top);
  const Int64 lastRow = std::min<Int64>(height - 1, screen_.Height() - 1 - top);
  const Int64 firstColumn = std::max<Int64>(0, -left);
  const Int64 lastColumn = std::min<Int64>(width - 1, screen_.Width() - 1 - left);
  for (Int64 row = firstRow; row <= lastRow; ++row) {
    for (Int64 column = firstColumn; column <= lastColumn; ++column) {
      image.pixels[static_cast<std::size_t>(row * width + column)] =
          screen_.At(static_cast<int>(left + column), static_cast<int>(top + row));
    }
  }
  return image;
}

void Graphics::PutImage(int x, int y, const Image& image, PutMode mode) {
  if (trace_ != nullptr) trace_->Event("putimage" + Numbers({x, y, static_cast<Int64>(mode)}));
  const Int64 width = image.width;
  const Int64 height = image.height;
  if (width <= 0 || height <= 0 || image.pixels.size() < static_cast<std::size_t>(width * height))
    return;
  const Int64 firstRow = std::max<Int64>(0, -Int64(y));
  const Int64 lastRow = std::min<Int64>(height - 1, screen_.Height() - 1 - Int64(y));
  const Int64 firstColumn = std::max<Int64>(0, -Int64(x));
  const Int64 lastColumn = std::min<Int64>(width - 1, screen_.Width() - 1 - Int64(x));
  for (Int64 row = firstRow; row <= lastRow; ++row) {
    for (Int64 column = firstColumn; column <= lastColumn; ++column) {
      const int px = static_cast<int>(Int64(x) + column);
      const int py = static_cast<int>(Int64(y) + row);
      const int value = image.pixels[static_cast<std::size_t>(row * width + column)];
      Plot(px, py, mode == PutMode::XORPut ? (screen_.At(px, py) ^ value) : value);
    }
  }
}

}  // namespace symdiag
