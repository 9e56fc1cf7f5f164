// Where the diagram stands on the graphics screen: the size of the plot
// area (from the screen's layout), the mapping of times and magnitudes to
// pixels, the tick positions and values of the two scales, and the texts
// of the numbers drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "observations/diagram_state.h"
#include "observations/screen_layout.h"

namespace symdiag {

// The plot area's size on a screen of that size (the layout's plotWidth
// and plotHeight).
int PlotWidthFor(int maxX);   // MaxX - 80 - 20
int PlotHeightFor(int maxY);  // MaxY - 18 - 45 - 30
// Sets PlotWidth and PlotHeight from MaxX and MaxY.
void SetPlotSize(DiagramState& s);
// (MaxX + 1) div 50, at least 8.
int RectSizeFor(int maxX);

// A time as the x of the plot area: ViewTimeStart at the plot's left edge
// (80), ViewTimeEnd at 80 + PlotWidth. A window without a usable time span puts every time in
// the middle of the axis.
std::int16_t TimeToX(const DiagramState& s, double t);
// A magnitude as the y of the plot area: ViewMagMin at the plot's top
// (60), ViewMagMax at 60 + PlotHeight; the middle of the axis without a usable range.
std::int16_t MagnitudeToY(const DiagramState& s, double m);

// PlotX/PlotY of observations 1..ObsCount, visible or not.
void MapObservations(DiagramState& s);
// MirrorPlotX/MirrorPlotY of mirrored points 1..ObsCount.
void MapMirrorPoints(DiagramState& s);
// The same for points first..last only (those of the table): a pass maps
// its points a block at a time, while they are in the cache.
void MapObservations(DiagramState& s, int first, int last);
void MapMirrorPoints(DiagramState& s, int first, int last);

// The ticks of one scale: pixel positions along the axis and the values
// their labels show. A scale never has more ticks than kMaxTicks.
struct ScaleTicks {
  static constexpr int kMaxTicks = 16;
  int count = 0;
  std::array<int, kMaxTicks> position{};
  std::array<double, kMaxTicks> value{};
};

// The x of each time tick, left to right, with its time.
ScaleTicks TimeScaleTicks(const DiagramState& s);
// The y of each magnitude tick, top to bottom, with its magnitude.
ScaleTicks MagnitudeScaleTicks(const DiagramState& s);

// v with `decimals` decimals right-aligned in `width` characters, cut at
// kNumberTextLength (20) characters: a number as the diagram draws it.
std::string NumberText(double v, int width, int decimals);
// The time label: width 13 and 5 decimals, then only the last digit of the
// integer part and the decimals are kept (123.45678 shows as 3.45678).
std::string TimeLabelText(double value);
// The magnitude label: width 6 and 2 decimals (12.3456 shows as " 12.35").
std::string MagnitudeLabelText(double value);

}  // namespace symdiag
