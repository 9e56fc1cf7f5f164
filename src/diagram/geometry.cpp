#include "diagram/geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/numbers.h"
#include "platform/vector_clones.h"

namespace symdiag {
namespace {

// Appends one tick unless the table is full.
void AddTick(ScaleTicks& ticks, int position, double value) {
  if (ticks.count >= ScaleTicks::kMaxTicks) return;
  ticks.position[ticks.count] = position;
  ticks.value[ticks.count] = value;
  ++ticks.count;
}

// Ticks from `first` to `last` every `step` pixels, the value growing by
// `increment`. A step that does not advance gives the first tick alone.
ScaleTicks StepTicks(int first, int last, int step, double firstValue, double increment) {
  ScaleTicks ticks;
  if (step <= 0) {
    if (first <= last) AddTick(ticks, first, firstValue);
    return ticks;
  }
  double value = firstValue;
  for (int at = first; at <= last && ticks.count < ScaleTicks::kMaxTicks; at += step) {
    AddTick(ticks, at, value);
    value += increment;
  }
  return ticks;
}

// The mapping of one axis for a whole pass: the window's extent is looked
// at once, not for every point.
class AxisMapping {
 public:
  AxisMapping(double low, double high, int length)
      : low_(low),
        extent_(high - low),
        length_(length),
        usable_(extent_ != 0 && std::isfinite(extent_)),
        scale_(usable_ ? length / extent_ : 0) {}
  // Pixels from the start of the axis, before rounding; the middle when the
  // axis has no usable extent or the value lies beyond all reach.
  double Offset(double v) const {
    if (usable_) {
      const double fraction = (v - low_) / extent_;
      if (std::isfinite(fraction)) return fraction * length_;
    }
    return 0.5 * length_;
  }
  bool Usable() const { return usable_; }
  // For the tens of thousands of points of a pass: the offset (plus
  // `shift`) from one multiplication instead of a division, rounded inline
  // into `rounded`, without a branch. The product differs from the exact
  // quotient by a few units in the last place (below 1e-11 pixels anywhere
  // in the 16-bit range), so both round alike unless the product comes
  // within 1e-9 of a half; then, and for anything unusual (out of range,
  // not finite), the result is false and the exact formula must decide.
  // Only for a usable axis.
  bool Fast(double v, double shift, int& rounded) const {
    const double fast = (v - low_) * scale_ + shift;
    const double biased = fast + kRoundingBias;
    const double nearest = biased - kRoundingBias;
    // The integer stands in the low bits of the biased sum (two's
    // complement); only used when the mapping is sure, well inside 32 bits.
    rounded =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(biased)));
    return (std::fabs(fast) < kFastLimit) & (std::fabs(fast - nearest) < kHalfMargin);
  }

 private:
  // Adding and taking away 1.5 * 2^52 rounds any |v| < 2^51 to an integer,
  // an exact half to the even one, under the default rounding mode.
  static constexpr double kRoundingBias = 6755399441055744.0;
  static constexpr double kFastLimit = 16384.0;
  static constexpr double kHalfMargin = 0.5 - 1e-9;

  double low_;
  double extent_;
  int length_;
  bool usable_;
  double scale_;
};

AxisMapping TimeAxis(const DiagramState& s) {
  return AxisMapping(s.ViewTimeStart, s.ViewTimeEnd, s.PlotWidth);
}

AxisMapping MagnitudeAxis(const DiagramState& s) {
  return AxisMapping(s.ViewMagMin, s.ViewMagMax, s.PlotHeight);
}

std::int16_t X(const AxisMapping& axis, double t) {
  return ToInteger16(axis.Offset(t) + ScreenLayout::plotLeft);
}

// The offset is rounded before the top margin is added.
std::int16_t Y(const AxisMapping& axis, double m) {
  return ToInteger16(Nearest(axis.Offset(m)) + ScreenLayout::plotTop);
}

// Mapped exactly, for a point the fast mapping was not sure of.
void MapExactly(const AxisMapping& time, const AxisMapping& magnitude, const double* times,
                const double* mags, std::int16_t* xs, std::int16_t* ys, int i) {
  xs[i] = X(time, times[i]);
  ys[i] = Y(magnitude, mags[i]);
}

// Points first..last of the tables `times`/`mags` into `xs`/`ys` (all
// 1-based raw tables): the fast mapping for all, without a branch, marking
// the few it was not sure of with kUnsure in `xs`; then those exactly.
SYMDIAG_VECTOR_CLONES
void MapPoints(const DiagramState& s, const double* times, const double* mags, std::int16_t* xs,
               std::int16_t* ys, int first, int last) {
  const AxisMapping time = TimeAxis(s);
  const AxisMapping magnitude = MagnitudeAxis(s);
  if (!time.Usable() || !magnitude.Usable()) {
    for (int i = first; i <= last; ++i) MapExactly(time, magnitude, times, mags, xs, ys, i);
    return;
  }
  // A value the fast mapping never gives (it is sure only well inside the
  // 16-bit range).
  constexpr std::int16_t kUnsure = -32768;
  int unsure = 0;
  for (int i = first; i <= last; ++i) {
    int x;
    int y;
    const bool sureX = time.Fast(times[i], ScreenLayout::plotLeft, x);
    const bool sureY = magnitude.Fast(mags[i], 0, y);
    const bool sure = sureX & sureY;
    xs[i] = sure ? static_cast<std::int16_t>(x) : kUnsure;
    ys[i] = static_cast<std::int16_t>(y + ScreenLayout::plotTop);
    unsure |= sure ? 0 : 1;
  }
  if (unsure == 0) return;
  for (int i = first; i <= last; ++i) {
    if (xs[i] == kUnsure) MapExactly(time, magnitude, times, mags, xs, ys, i);
  }
}

int ObservationsToMap(const DiagramState& s) {
  return std::min({s.ObsCount, s.ObsTime.Capacity(), s.ObsMag.Capacity(), s.PlotX.Capacity(),
                   s.PlotY.Capacity()});
}

int MirrorPointsToMap(const DiagramState& s) {
  return std::min({s.ObsCount, s.MirrorTime.Capacity(), s.MirrorMag.Capacity(),
                   s.MirrorPlotX.Capacity(), s.MirrorPlotY.Capacity()});
}

}  // namespace

int PlotWidthFor(int maxX) {
  return ScreenLayoutFor(maxX, 0).plotWidth;
}

int PlotHeightFor(int maxY) {
  return ScreenLayoutFor(0, maxY).plotHeight;
}

void SetPlotSize(DiagramState& s) {
  s.PlotWidth = PlotWidthFor(s.MaxX);
  s.PlotHeight = PlotHeightFor(s.MaxY);
}

int RectSizeFor(int maxX) {
  return std::max((maxX + 1) / 50, 8);
}

std::int16_t TimeToX(const DiagramState& s, double t) {
  return X(TimeAxis(s), t);
}

std::int16_t MagnitudeToY(const DiagramState& s, double m) {
  return Y(MagnitudeAxis(s), m);
}

void MapObservations(DiagramState& s) {
  MapObservations(s, 1, ObservationsToMap(s));
}

void MapMirrorPoints(DiagramState& s) {
  MapMirrorPoints(s, 1, MirrorPointsToMap(s));
}

void MapObservations(DiagramState& s, int first, int last) {
  MapPoints(s, s.ObsTime.Raw(), s.ObsMag.Raw(), s.PlotX.Raw(), s.PlotY.Raw(), std::max(first, 1),
            std::min(last, ObservationsToMap(s)));
}

void MapMirrorPoints(DiagramState& s, int first, int last) {
  MapPoints(s, s.MirrorTime.Raw(), s.MirrorMag.Raw(), s.MirrorPlotX.Raw(), s.MirrorPlotY.Raw(),
            std::max(first, 1), std::min(last, MirrorPointsToMap(s)));
}

ScaleTicks TimeScaleTicks(const DiagramState& s) {
  const double extent = s.ViewTimeEnd - s.ViewTimeStart;
  const double right = extent / s.ViewTimeSpan;
  if (extent == 0 || !std::isfinite(extent) || !std::isfinite(right)) {
    // No span to divide: one tick where the mapping puts every time.
    ScaleTicks ticks;
    AddTick(ticks, TimeToX(s, s.ViewTimeStart), s.ViewTimeStart);
    return ticks;
  }
  const int xR = ToInteger16(right * s.PlotWidth + ScreenLayout::plotLeft);
  const int xL = std::max(static_cast<int>(ToInteger16(0.0 * s.PlotWidth + ScreenLayout::plotLeft)),
                          ScreenLayout::plotLeft);
  const int step = ToInteger16((xR - xL) / 6.0);
  return StepTicks(xL, xR, step, s.ViewTimeStart, extent / 6.0);
}

ScaleTicks MagnitudeScaleTicks(const DiagramState& s) {
  const double extent = s.ViewMagMax - s.ViewMagMin;
  if (extent == 0 || !std::isfinite(extent)) {
    ScaleTicks ticks;
    AddTick(ticks, MagnitudeToY(s, s.ViewMagMin), s.ViewMagMin);
    return ticks;
  }
  const ScreenLayout layout = ScreenLayoutOf(s);
  int yT = ToInteger16(Nearest(0.0 * s.PlotHeight) + layout.plotTop);
  if (yT < layout.frameTop) yT = layout.frameTop;
  int yB = ToInteger16(Nearest(static_cast<double>(s.PlotHeight)) + layout.plotTop);
  if (yB > layout.lowestMagnitudeTick) yB = layout.frameBottom;
  const int step = ToInteger16((yB - yT) / 5.0);
  return StepTicks(yT, yB, step, s.ViewMagMin, extent / 5.0);
}

std::string NumberText(double v, int width, int decimals) {
  return CutTo(FormatFixed(v, width, decimals), kNumberTextLength);
}

std::string TimeLabelText(double value) {
  std::string text = NumberText(value, 13, 5);
  const int dot = LastDotPosition(text);
  // Only the last digit of the integer part is room enough below a tick.
  if (dot > 2) text.erase(0, static_cast<std::size_t>(dot - 2));
  return text;
}

std::string MagnitudeLabelText(double value) {
  return NumberText(value, 6, 2);
}

}  // namespace symdiag
