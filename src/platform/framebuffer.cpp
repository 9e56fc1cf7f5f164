#include "platform/framebuffer.h"

#include <algorithm>

namespace symdiag {

const std::array<Rgb, 16>& StandardPalette() {
  static constexpr std::array<Rgb, 16> kPalette = {{
      {0, 0, 0},        // 0 black
      {0, 0, 170},      // 1 blue
      {0, 170, 0},      // 2 green
      {0, 170, 170},    // 3 cyan
      {170, 0, 0},      // 4 red
      {170, 0, 170},    // 5 magenta
      {170, 85, 0},     // 6 brown
      {170, 170, 170},  // 7 light grey
      {85, 85, 85},     // 8 dark grey
      {85, 85, 255},    // 9 light blue
      {85, 255, 85},    // 10 light green
      {85, 255, 255},   // 11 light cyan
      {255, 85, 85},    // 12 light red
      {255, 85, 255},   // 13 light magenta
      {255, 255, 85},   // 14 yellow
      {255, 255, 255},  // 15 white
  }};
  return kPalette;
}

void Framebuffer::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

void Framebuffer::Fill(int value) {
  std::fill(pixels_.begin(), pixels_.end(), static_cast<std::uint8_t>(value & 15));
}

}  // namespace symdiag
