/*
 * Renders one determination into an in-memory 640 by 480 screen and writes that screen out as a
 * PNG. The caption and the time with its error go on top, then the curve and the comparison are
 * drawn into two frames side by side. Each frame builds one Scale per axis, which turns times and
 * values into pixels. The drawing colour is shared state of the Graphics object, so each step sets
 * the colour it needs before drawing.
 */
#include "batch/timing_plot.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "batch/csv_row.h"
#include "platform/graphics.h"
#include "platform/scripted/png_writer.h"

namespace symdiag::batch {
namespace {

constexpr int kBlue = 1;
constexpr int kLightRed = 12;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr int kLightCyan = 11;

struct Frame {
  int left, top, right, bottom;
};

// The diagram's frame on the left, the comparison's on the right.
constexpr Frame kCurveFrame{8, 40, 415, 460};
constexpr Frame kComparisonFrame{432, 40, 631, 460};

// Linear map from a value range to a pixel range; low may exceed high, which turns the axis over.
struct Scale {
  double from = 0;
  double to = 1;
  int low = 0;
  int high = 1;
  int Map(double v) const {
    const double span = to - from;
    // A range without extent would divide by zero, so its values land in the middle of the axis.
    // With 9.9 to 12.1 mapped to pixels 44 to 456, the value 11 has share 0.5 and lands on 250.
    const double share = span > 0 ? (v - from) / span : 0.5;
    return ToInteger16(low + share * (high - low));
  }
};

Scale ValueScale(std::span<const double> values, int top, int bottom, bool largerDown) {
  double least = INFINITY;
  double greatest = -INFINITY;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    least = std::min(least, v);
    greatest = std::max(greatest, v);
  }
  // Without a finite value the limits are still infinite and reversed; zero for both keeps the
  // margin finite.
  if (!(greatest >= least)) least = greatest = 0;
  const double margin = 0.05 * (greatest - least);
  Scale s{least - margin, greatest + margin, largerDown ? top : bottom, largerDown ? bottom : top};
  return s;
}

void Dot(Graphics& g, int x, int y, int colour) {
  g.SetColor(colour);
  g.SetFillStyle(kSolidFill, colour);
  g.PieSlice(x, y, 0, 360, 2);
}

void DrawCurve(Graphics& g, const TimingPicture& p) {
  const Frame f = kCurveFrame;
  g.SetColor(kWhite);
  g.Rectangle(f.left, f.top, f.right, f.bottom);
  const Scale x{p.from, p.to, f.left + 4, f.right - 4};
  // Magnitudes: fainter (larger) lower down, as in the diagram.
  const Scale y = ValueScale(p.y, f.top + 4, f.bottom - 4, true);
  // Reflected points go first so that the white observations stay on top where they coincide. With
  // tMin 5, an observation at 3 is reflected to 7; reflections that leave the window are skipped,
  // as they would fall outside the frame.
  for (std::size_t i = 0; i < p.t.size() && i < p.y.size(); ++i) {
    const double mirrored = 2 * p.tMin - p.t[i];
    if (mirrored >= p.from && mirrored <= p.to) Dot(g, x.Map(mirrored), y.Map(p.y[i]), kYellow);
  }
  for (std::size_t i = 0; i < p.t.size() && i < p.y.size(); ++i) {
    Dot(g, x.Map(p.t[i]), y.Map(p.y[i]), kWhite);
  }
  g.SetColor(kLightRed);
  g.Line(x.Map(p.tMin), f.top + 1, x.Map(p.tMin), f.bottom - 1);
  g.SetColor(kWhite);
  g.OutTextXY(f.left, f.bottom + 6, ShortestText(p.from));
  const std::string to = ShortestText(p.to);
  // Right-aligned at 8 pixels a character: seven characters start at 415 - 56 = 359.
  g.OutTextXY(f.right - 8 * static_cast<int>(to.size()), f.bottom + 6, to);
}

void DrawComparison(Graphics& g, const TimingPicture& p) {
  const Frame f = kComparisonFrame;
  g.SetColor(kWhite);
  g.Rectangle(f.left, f.top, f.right, f.bottom);
  g.OutTextXY(f.left + 4, f.top + 4, "S(T)");
  // The scale below reads the first and last points, so an empty comparison keeps only its frame
  // and label.
  if (p.comparison.empty()) return;
  std::vector<double> values;
  values.reserve(p.comparison.size());
  for (const auto& point : p.comparison) values.push_back(point.second);
  const Scale x{p.comparison.front().first, p.comparison.back().first, f.left + 4, f.right - 4};
  // Starts lower than the curve's scale to leave room for the label, and larger sums stand higher.
  const Scale y = ValueScale(values, f.top + 16, f.bottom - 4, false);
  g.SetColor(kLightCyan);
  bool previous = false;
  int px = 0;
  int py = 0;
  for (const auto& [t, s] : p.comparison) {
    // A value that is not finite breaks the line, so the points on either side of it are not
    // joined.
    if (!std::isfinite(s)) {
      previous = false;
      continue;
    }
    const int cx = x.Map(t);
    const int cy = y.Map(s);
    if (previous) g.Line(px, py, cx, cy);
    px = cx;
    py = cy;
    previous = true;
  }
  g.SetColor(kLightRed);
  g.Line(x.Map(p.tMin), f.top + 14, x.Map(p.tMin), f.bottom - 1);
}

}  // namespace

Expected<void, std::string> WriteTimingPicture(const std::string& path, const TimingPicture& p) {
  Graphics g;
  g.InitGraph(kPictureWidth, kPictureHeight);
  g.SetBkColor(kBlue);
  g.ClearDevice();
  g.SetColor(kWhite);
  g.OutTextXY(8, 8, p.caption);
  g.OutTextXY(8, 22, "T = " + ShortestText(p.tMin) + " +- " + ShortestText(p.tErr));
  DrawCurve(g, p);
  DrawComparison(g, p);
  // Only a ShotFailed becomes the returned reason; other exceptions pass through to the caller.
  try {
    WriteScreenPng(path, g.Screen(), g.BkColor());
  } catch (const ShotFailed& e) {
    return Unexpected(std::string(e.what()));
  }
  return {};
}

}  // namespace symdiag::batch
