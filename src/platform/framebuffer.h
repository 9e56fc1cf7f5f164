// The graphics screen in memory: width x height 4-bit colour indices, and
// the standard 16-colour palette that a back-end shows them with.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace symdiag {

struct Rgb {
  std::uint8_t r, g, b;
};

// The standard 16-colour palette (0 black, 1 blue, ..., 14 yellow, 15 white).
const std::array<Rgb, 16>& StandardPalette();

class Framebuffer {
 public:
  Framebuffer() = default;
  Framebuffer(int width, int height) { Resize(width, height); }

  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Pixel value 0..15; 0 outside the screen.
  std::uint8_t At(int x, int y) const {
    return Contains(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : 0;
  }
  // Sets a pixel; writes outside the screen are clipped.
  void Set(int x, int y, int value) {
    if (Contains(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = value & 15;
  }
  void Fill(int value);
  // Row y for drawing code that has clipped already (0 <= y < Height()).
  std::uint8_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// Colour shown for a pixel value: value 0 shows the background colour
// (SetBkColor), every other value its palette colour.
inline Rgb ShownColour(std::uint8_t value, int backgroundColour) {
  return StandardPalette()[value == 0 ? (backgroundColour & 15) : (value & 15)];
}

}  // namespace symdiag
