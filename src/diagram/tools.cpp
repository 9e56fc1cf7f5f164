#include "diagram/tools.h"

#include <cmath>
#include <optional>

#include "diagram/geometry.h"
#include "observations/screen_layout.h"
#include "observations/visibility.h"
#include "platform/keys.h"

namespace symdiag {
namespace {

// A fortieth of the current extent: one press of an arrow in F7 or F8 mode.
constexpr double kScaleStep = 0.025;
// Below this magnitude range Up in F7 mode no longer narrows it.
constexpr double kSmallestMagnitudeRange = 0.004;
constexpr int kRectangleStep = 6;
// The size of the drawn square; the limits use it, not RectSize.
constexpr int kDrawnSquare = 12;
// "+" narrows the time window to a quarter, "-" widens it four times.
constexpr double kZoomFactor = 4.0;
// "*" leaves this part of the magnitudes' range free above and below them.
constexpr double kFitMargin = 0.05;

// F7 mode: Left and Up narrow a range to 0.95 of itself about its centre,
// Right and Down widen it to 1.05. d comes from the limits before the key.
// True for an arrow: a pass follows.
bool ChangeScale(DiagramState& s, int scanCode) {
  switch (scanCode) {
    case keys::kLeft: {
      const double d = s.ViewTimeEnd - s.ViewTimeStart;
      s.ViewTimeStart = s.ViewTimeStart + kScaleStep * d;
      s.ViewTimeEnd = s.ViewTimeEnd - kScaleStep * d;
      break;
    }
    case keys::kRight: {
      const double d = kScaleStep * (s.ViewTimeEnd - s.ViewTimeStart);
      s.ViewTimeStart = s.ViewTimeStart - d;
      s.ViewTimeEnd = s.ViewTimeEnd + d;
      break;
    }
    case keys::kUp: {
      const double d = s.ViewMagMax - s.ViewMagMin;
      // A range this small is left alone; the pass comes all the same.
      if (d >= kSmallestMagnitudeRange) {
        s.ViewMagMax = s.ViewMagMax - kScaleStep * d;
        s.ViewMagMin = s.ViewMagMin + kScaleStep * d;
      }
      break;
    }
    case keys::kDown: {
      const double d = kScaleStep * (s.ViewMagMax - s.ViewMagMin);
      s.ViewMagMax = s.ViewMagMax + d;
      s.ViewMagMin = s.ViewMagMin - d;
      break;
    }
    default:
      return false;
  }
  return true;
}

// F8 mode: the window slides by a fortieth of its extent. Left shows later
// times (the points move left), Up brighter magnitudes (the points move down).
// True for an arrow: a pass follows.
bool MoveScale(DiagramState& s, int scanCode) {
  const double timeStep = kScaleStep * (s.ViewTimeEnd - s.ViewTimeStart);
  const double magStep = kScaleStep * (s.ViewMagMax - s.ViewMagMin);
  switch (scanCode) {
    case keys::kLeft:
      s.ViewTimeStart = s.ViewTimeStart + timeStep;
      s.ViewTimeEnd = s.ViewTimeEnd + timeStep;
      break;
    case keys::kRight:
      s.ViewTimeStart = s.ViewTimeStart - timeStep;
      s.ViewTimeEnd = s.ViewTimeEnd - timeStep;
      break;
    case keys::kUp:
      s.ViewMagMin = s.ViewMagMin - magStep;
      s.ViewMagMax = s.ViewMagMax - magStep;
      break;
    case keys::kDown:
      s.ViewMagMin = s.ViewMagMin + magStep;
      s.ViewMagMax = s.ViewMagMax + magStep;
      break;
    default:
      return false;
  }
  return true;
}

// One step of the rectangle, kept inside the plot frame (on the right,
// inside the plot area); at a limit it stays where it is.
void StepRectangle(DiagramState& s, int scanCode) {
  const ScreenLayout l = ScreenLayoutOf(s);
  switch (scanCode) {
    case keys::kLeft:
      if (s.RectX - kRectangleStep > l.frameLeft) s.RectX -= kRectangleStep;
      break;
    case keys::kRight:
      if (s.RectX + kDrawnSquare < l.plotRight) s.RectX += kRectangleStep;
      break;
    case keys::kUp:
      if (s.RectY - kRectangleStep > l.frameTop) s.RectY -= kRectangleStep;
      break;
    case keys::kDown:
      if (s.RectY + kDrawnSquare < l.frameBottom) s.RectY += kRectangleStep;
      break;
    default:
      break;
  }
}

// Rectangle mode: no pass. The saved background goes back, the square is
// drawn anew at its (possibly unchanged) place.
void MoveRectangle(DiagramState& s, Platform& p, int scanCode) {
  p.Gfx().PutImage(s.RectX, s.RectY, s.UnderBoxImage, PutMode::NormalPut);
  StepRectangle(s, scanCode);
  PlaceRectangleCursor(s, p);
}

// The cut line hangs from the frame's top edge.
void XorCutLine(const DiagramState& s, Platform& p) {
  p.Gfx().PutImage(s.RectX + s.CutOffset, ScreenLayout::frameTop, s.EdgeImage, PutMode::XORPut);
}

// The cut line one pixel to the right or left, from the frame's left edge
// to the plot area's right end. Turning round first wipes the line at the
// turning point, so the band drawn shows the direction.
void MoveCutLine(DiagramState& s, Platform& p, int scanCode) {
  const ScreenLayout l = ScreenLayoutOf(s);
  if (scanCode == keys::kRight && s.RectX + s.CutOffset <= l.plotRight) {
    if (s.CutLastMove == keys::kLeft) XorCutLine(s, p);
    ++s.CutOffset;
    XorCutLine(s, p);
    s.CutLastMove = keys::kRight;
  } else if (scanCode == keys::kLeft && s.RectX + s.CutOffset >= l.frameLeft) {
    if (s.CutLastMove == keys::kRight) XorCutLine(s, p);
    --s.CutOffset;
    XorCutLine(s, p);
    s.CutLastMove = keys::kLeft;
  }
}

// The band of times between the start and the end of the cut line.
struct CutBand {
  double from = 0;
  double to = 0;
};

CutBand CutBandOf(const DiagramState& s) {
  const double timePerPixel = std::fabs((s.ViewTimeEnd - s.ViewTimeStart) / PlotWidthFor(s.MaxX));
  const double atStart = s.ViewTimeStart + (s.RectX - ScreenLayout::plotLeft) * timePerPixel;
  const double atEnd =
      s.ViewTimeStart + (s.RectX + s.CutOffset - ScreenLayout::plotLeft) * timePerPixel;
  return atStart < atEnd ? CutBand{atStart, atEnd} : CutBand{atEnd, atStart};
}

// Reads the keys of the cut until Esc or Del; the band when Del ended it.
std::optional<CutBand> RunCutKeys(DiagramState& s, Platform& p) {
  std::optional<CutBand> band;
  while (s.KeyCode != keys::kEsc) {
    s.KeyCode = p.ReadKey();
    if (s.KeyCode == keys::kExtended) {
      s.KeyCode = p.ReadKey();
      MoveCutLine(s, p, s.KeyCode);
    }
    // With the input gone the cut is abandoned, as with Esc.
    if (s.KeyCode == keys::kEndOfInput) s.KeyCode = keys::kEsc;
    // Del's scan code and the capital S share the code 83.
    if (s.KeyCode == keys::kDel) {
      s.KeyCode = keys::kEsc;
      band = CutBandOf(s);
    }
  }
  return band;
}

// Only the time counts: observations outside the magnitude window or
// already deleted fall in the band too; the bounds themselves do not.
void DeleteTimeBand(DiagramState& s, const CutBand& band) {
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (band.from < s.ObsTime[i] && s.ObsTime[i] < band.to) s.Deleted[i] = 1;
  }
}

// The time under the middle of the rectangle cursor, on the time axis of
// the last pass (the inverse of TimeToX).
double TimeUnderCursor(const DiagramState& s) {
  const double middle = s.RectX + s.RectSize / 2.0;
  if (s.PlotWidth <= 0) return (s.ViewTimeStart + s.ViewTimeEnd) / 2.0;
  return s.ViewTimeStart +
         (middle - ScreenLayout::plotLeft) / s.PlotWidth * (s.ViewTimeEnd - s.ViewTimeStart);
}

// The cursor's middle on the middle of the plot area.
void CentreRectangleCursor(DiagramState& s) {
  s.RectX = ScreenLayout::plotLeft + (s.PlotWidth - s.RectSize + 1) / 2;
  s.RectY = ScreenLayout::plotTop + (s.PlotHeight - s.RectSize + 1) / 2;
}

void SetTimeWindow(DiagramState& s, double centre, double span) {
  s.ViewTimeStart = centre - span / 2.0;
  s.ViewTimeEnd = centre + span / 2.0;
}

}  // namespace

void ZoomInAtCursor(DiagramState& s) {
  const double centre = TimeUnderCursor(s);
  SetTimeWindow(s, centre, (s.ViewTimeEnd - s.ViewTimeStart) / kZoomFactor);
  CentreRectangleCursor(s);
}

void ZoomOut(DiagramState& s) {
  const double centre = (s.ViewTimeStart + s.ViewTimeEnd) / 2.0;
  SetTimeWindow(s, centre, (s.ViewTimeEnd - s.ViewTimeStart) * kZoomFactor);
}

void FitMagnitudesToTimeWindow(DiagramState& s) {
  bool found = false;
  double brightest = 0;
  double faintest = 0;
  for (int i = 1; i <= s.ObsCount; ++i) {
    const double t = s.ObsTime[i];
    if (s.Deleted[i] != 0 || t < s.ViewTimeStart || t > s.ViewTimeEnd) continue;
    const double m = s.ObsMag[i];
    if (!found || m < brightest) brightest = m;
    if (!found || m > faintest) faintest = m;
    found = true;
  }
  // Nothing in the time window: the magnitudes have nothing to fit.
  if (!found) return;
  const double range = faintest - brightest;
  if (range > 0) {
    s.ViewMagMin = brightest - kFitMargin * range;
    s.ViewMagMax = faintest + kFitMargin * range;
  } else {
    // All alike: a window of no height would show nothing; keep its height
    // and put them in its middle.
    const double half = (s.ViewMagMax - s.ViewMagMin) / 2.0;
    s.ViewMagMin = brightest - half;
    s.ViewMagMax = brightest + half;
  }
}

void ToggleF7Mode(DiagramState& s) {
  s.F7Mode = 1 - s.F7Mode;
  s.F8Mode = 0;
}

void ToggleF8Mode(DiagramState& s) {
  s.F8Mode = 1 - s.F8Mode;
  s.F7Mode = 0;
}

bool ArrowOnPlainDiagram(DiagramState& s, Platform& p, int scanCode) {
  if (s.F7Mode == 1) return ChangeScale(s, scanCode);
  if (s.F8Mode == 1) return MoveScale(s, scanCode);
  MoveRectangle(s, p, scanCode);
  return false;
}

void DeleteInsideRectangle(DiagramState& s) {
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.Deleted[i] == 0 && s.InWindow[i] == 1 && UnderRectangleCursor(s, i)) s.Deleted[i] = 1;
  }
}

void CutTimeBand(DiagramState& s, Platform& p) {
  p.Gfx().PutImage(s.RectX, ScreenLayout::frameTop, s.EdgeImage, PutMode::XORPut);
  s.KeyCode = 0;
  s.CutOffset = 0;
  const std::optional<CutBand> band = RunCutKeys(s, p);
  // The pass that follows wipes the band of lines the cut has drawn.
  if (band.has_value() && s.CutOffset != 0) DeleteTimeBand(s, *band);
}

void PlaceRectangleCursor(DiagramState& s, Platform& p) {
  Graphics& g = p.Gfx();
  s.UnderBoxImage = g.GetImage(s.RectX, s.RectY, s.RectX + s.RectSize, s.RectY + s.RectSize);
  g.PutImage(s.RectX, s.RectY, s.BoxImage, PutMode::XORPut);
}

}  // namespace symdiag
