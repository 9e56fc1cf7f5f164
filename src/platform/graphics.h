// The classic raster graphics primitives, drawing on a Framebuffer. Every
// primitive clips at the screen edge. Colour 63 is stored as 15; pixel value
// 0 is the background, which SetBkColor chooses the shown colour of.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/event_log.h"
#include "platform/framebuffer.h"

namespace symdiag {

enum class PutMode { NormalPut = 0, XORPut = 1 };

inline constexpr int kSolidFill = 1;
inline constexpr int kHatchFill = 7;

// A rectangle of pixel values saved by GetImage.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

class Graphics {
 public:
  // Sets up a cleared screen of the given size with the defaults: drawing
  // colour 15, background 0, solid white fill.
  void InitGraph(int width, int height);
  void CloseGraph();
  bool IsOpen() const { return open_; }

  int GetMaxX() const { return screen_.Width() - 1; }
  int GetMaxY() const { return screen_.Height() - 1; }

  void ClearDevice();
  void SetBkColor(int colour);
  void SetColor(int colour);
  void SetFillStyle(int pattern, int colour);
  // A disc of the given radius at (x, y), outlined in the drawing colour and
  // filled with the fill style. Only full circles (0 to 360) are drawn.
  void PieSlice(int x, int y, int startAngle, int endAngle, int radius);
  void Line(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);
  // Text in the 8x8 font, (x, y) its top-left corner.
  void OutTextXY(int x, int y, std::string_view text);
  // Saves the rectangle (x1, y1)-(x2, y2), corners included. Pixels off the
  // screen are saved as 0.
  Image GetImage(int x1, int y1, int x2, int y2);
  void PutImage(int x, int y, const Image& image, PutMode mode);

  int BkColor() const { return bkColour_; }
  int Color() const { return colour_; }
  const Framebuffer& Screen() const { return screen_; }

  // With a log, every primitive is also written to it as one line.
  void SetTrace(EventLog* log) { trace_ = log; }
  bool Tracing() const { return trace_ != nullptr; }

 private:
  void Plot(int x, int y, int value) { screen_.Set(x, y, value); }
  void DrawSmallDisc(int x, int y);

  Framebuffer screen_;
  bool open_ = false;
  int colour_ = 15;
  int bkColour_ = 0;
  int fillPattern_ = kSolidFill;
  int fillColour_ = 15;
  EventLog* trace_ = nullptr;
};

}  // namespace symdiag
