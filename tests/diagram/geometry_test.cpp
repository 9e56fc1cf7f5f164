#include "diagram/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/numbers.h"

namespace symdiag {
namespace {

// A state on a screen of the given largest column and row, with the view
// window [t0, t1] x [m0, m1].
DiagramState Screen(int maxX, int maxY, double t0, double t1, double m0, double m1) {
  DiagramState s;
  s.MaxX = maxX;
  s.MaxY = maxY;
  SetPlotSize(s);
  s.ViewTimeStart = t0;
  s.ViewTimeEnd = t1;
  s.ViewTimeSpan = t1 - t0;
  s.ViewMagMin = m0;
  s.ViewMagMax = m1;
  return s;
}

std::vector<int> Positions(const ScaleTicks& ticks) {
  return std::vector<int>(ticks.position.begin(), ticks.position.begin() + ticks.count);
}

TEST(PlotSize, FollowsTheScreen) {
  struct Case {
    int maxX, maxY, width, height, rectSize;
  };
  for (const Case c :
       {Case{639, 479, 539, 386, 12}, Case{319, 199, 219, 106, 8}, Case{799, 599, 699, 506, 16},
        Case{448, 479, 348, 386, 8}, Case{449, 479, 349, 386, 9}}) {
    DiagramState s;
    s.MaxX = c.maxX;
    s.MaxY = c.maxY;
    SetPlotSize(s);
    EXPECT_EQ(s.PlotWidth, c.width) << c.maxX;
    EXPECT_EQ(s.PlotHeight, c.height) << c.maxY;
    EXPECT_EQ(RectSizeFor(c.maxX), c.rectSize) << c.maxX;
  }
}

// The frame and the plot area of the 640 x 480 screen, and of others: the
// right and bottom edges, and what stands beside them, follow the screen;
// the left and top edges stand still.
TEST(Layout, FrameAndPlotAreaFollowTheScreen) {
  struct Case {
    int maxX, maxY, frameRight, frameBottom, plotRight, fileNameX, timeLabelY, modeMarkY;
  };
  for (const Case c : {Case{639, 479, 634, 461, 619, 539, 471, 468},
                       Case{799, 599, 794, 581, 779, 699, 591, 588}}) {
    const ScreenLayout l = ScreenLayoutFor(c.maxX, c.maxY);
    EXPECT_EQ(l.frameLeft, 50);
    EXPECT_EQ(l.frameTop, 45);
    EXPECT_EQ(l.frameRight, c.frameRight) << c.maxX;
    EXPECT_EQ(l.frameBottom, c.frameBottom) << c.maxY;
    EXPECT_EQ(l.plotLeft, 80);
    EXPECT_EQ(l.plotTop, 60);
    EXPECT_EQ(l.plotRight, c.plotRight) << c.maxX;
    EXPECT_EQ(l.fileName.x, c.fileNameX) << c.maxX;
    EXPECT_EQ(l.timeLabelY, c.timeLabelY) << c.maxY;
    EXPECT_EQ(l.modeMark.y, c.modeMarkY) << c.maxY;
    // The plot area is the one the mapping spans, inside the frame.
    EXPECT_EQ(l.plotWidth, PlotWidthFor(c.maxX));
    EXPECT_EQ(l.plotHeight, PlotHeightFor(c.maxY));
    EXPECT_EQ(l.plotLeft + l.plotWidth, l.plotRight);
    EXPECT_LT(l.plotTop + l.plotHeight, l.frameBottom);
  }
}

TEST(Mapping, EndsOfTheAxes) {
  DiagramState s = Screen(639, 479, 2451000.3, 2451000.5, 10.2, 11.7);
  EXPECT_EQ(TimeToX(s, s.ViewTimeStart), 80);
  EXPECT_EQ(TimeToX(s, s.ViewTimeEnd), 619);  // MaxX - 20
  EXPECT_EQ(MagnitudeToY(s, s.ViewMagMin), 60);
  EXPECT_EQ(MagnitudeToY(s, s.ViewMagMax), 446);  // MaxY - 33
  // Brighter is higher up.
  EXPECT_LT(MagnitudeToY(s, 10.5), MagnitudeToY(s, 11.0));
}

TEST(Mapping, HalvesGoToTheEvenNeighbour) {
  // A plot 512 by 256 pixels over a window of the same extent, so that every
  // fraction is exact.
  DiagramState s = Screen(612, 349, 0, 512, 0, 256);
  ASSERT_EQ(s.PlotWidth, 512);
  ASSERT_EQ(s.PlotHeight, 256);
  struct Case {
    double value;
    int x;
    int y;
  };
  for (const Case c : {Case{0.5, 80, 60}, Case{1.5, 82, 62}, Case{2.5, 82, 62}, Case{3.5, 84, 64},
                       Case{-0.5, 80, 60}, Case{-1.5, 78, 58}}) {
    EXPECT_EQ(TimeToX(s, c.value), c.x) << c.value;
    EXPECT_EQ(MagnitudeToY(s, c.value), c.y) << c.value;
  }
}

TEST(Mapping, ZeroSpanAndRangePutEverythingInTheMiddle) {
  DiagramState s = Screen(639, 479, 5.0, 5.0, 12.0, 12.0);
  EXPECT_EQ(TimeToX(s, 5.0), 350);  // 80 + 539 / 2, rounded to even
  EXPECT_EQ(TimeToX(s, 7.0), 350);
  EXPECT_EQ(MagnitudeToY(s, 12.0), 253);  // 60 + 386 / 2
  EXPECT_EQ(MagnitudeToY(s, 3.0), 253);
}

TEST(Mapping, FarAwayPointsAreClampedTo16Bits) {
  DiagramState s = Screen(639, 479, 0.0, 1.0e-6, 10.0, 10.0 + 1.0e-6);
  EXPECT_EQ(TimeToX(s, 1.0e6), 32767);
  EXPECT_EQ(TimeToX(s, -1.0e6), -32768);
  EXPECT_EQ(MagnitudeToY(s, 1.0e6), 32767);
  EXPECT_EQ(MagnitudeToY(s, -1.0e6), -32768);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(TimeToX(s, inf), 350);
  EXPECT_EQ(TimeToX(s, nan), 350);
  // A window too wide for a double still maps without undefined values.
  DiagramState wide = Screen(639, 479, -1.0e308, 1.0e308, -1.0e308, 1.0e308);
  EXPECT_EQ(TimeToX(wide, 0.0), 350);
  EXPECT_EQ(MagnitudeToY(wide, 0.0), 253);
}

TEST(Mapping, MapsEveryObservationVisibleOrNot) {
  DiagramState s = Screen(639, 479, 10.0, 20.0, 1.0, 3.0);
  s.ObsCount = 3;
  SizeTables(s, s.ObsCount);
  s.ObsTime[1] = 10.0;
  s.ObsMag[1] = 3.0;
  s.ObsTime[2] = 15.0;
  s.ObsMag[2] = 2.0;
  s.ObsTime[3] = 40.0;  // outside the window
  s.ObsMag[3] = 1.0;
  s.MirrorTime[1] = 20.0;
  s.MirrorMag[1] = 1.0;
  MapObservations(s);
  MapMirrorPoints(s);
  EXPECT_EQ(s.PlotX[1], 80);
  EXPECT_EQ(s.PlotY[1], 446);
  EXPECT_EQ(s.PlotX[2], 350);
  EXPECT_EQ(s.PlotY[2], 253);
  EXPECT_EQ(s.PlotX[3], 1697);  // three plot widths to the right
  EXPECT_EQ(s.PlotY[3], 60);
  EXPECT_EQ(s.MirrorPlotX[1], 619);
  EXPECT_EQ(s.MirrorPlotY[1], 60);
}

// The table mapping (one multiplication per point, rounded inline) must put
// every point where the formula with its division puts a single time or
// magnitude: windows of data-file times and of unit steps (whose points fall
// on exact halves), points on, near and far beyond the window, on several
// screen sizes, with non-numbers and a window without extent.
TEST(Mapping, TablesMapExactlyAsSingleValues) {
  struct Window {
    int maxX, maxY;
    double t0, t1, m0, m1;
  };
  const Window windows[] = {
      {639, 479, 2451000.30, 2451000.50, 10.2, 11.6},
      {639, 479, 0.0, 539.0, 0.0, 386.0},  // a point per pixel: k + 0.5 are halves
      {639, 479, 0.0, 1078.0, 0.0, 772.0},
      {319, 199, 2458739.1, 2458740.9, -12.0, -11.5},
      {1023, 767, -3.0, 3.0, 5.0, 5.0},  // no magnitude range
      {639, 479, 7.0, 7.0, 1.0, 2.0},    // no time span
      {639, 479, 0.0, 1e-300, 0.0, 1e300},
  };
  std::mt19937_64 random(11);
  for (const Window& w : windows) {
    DiagramState s = Screen(w.maxX, w.maxY, w.t0, w.t1, w.m0, w.m1);
    const int count = 20000;
    SizeTables(s, count);
    s.ObsCount = count;
    std::uniform_real_distribution<double> inside(-0.2, 1.2);
    for (int i = 1; i <= count; ++i) {
      const double ft = inside(random);
      const double fm = inside(random);
      s.ObsTime[i] = w.t0 + ft * (w.t1 - w.t0);
      s.ObsMag[i] = w.m0 + fm * (w.m1 - w.m0);
      switch (i > 1 ? i % 8 : 7) {
        case 0:  // on a half of a pixel step, exactly or nearly
          s.ObsTime[i] = w.t0 + (std::floor(ft * 600) + 0.5) * (w.t1 - w.t0) / s.PlotWidth;
          s.ObsMag[i] = w.m0 + (std::floor(fm * 400) + 0.5) * (w.m1 - w.m0) / s.PlotHeight;
          break;
        case 1:
          s.ObsTime[i] = std::nextafter(s.ObsTime[i - 1], 1e308);
          s.ObsMag[i] = std::nextafter(s.ObsMag[i - 1], -1e308);
          break;
        case 2:  // far beyond the window
          s.ObsTime[i] = w.t0 + (ft - 0.5) * 1e4 * (w.t1 - w.t0 + 1);
          s.ObsMag[i] = w.m0 - (fm - 0.5) * 1e4 * (w.m1 - w.m0 + 1);
          break;
        case 3:
          s.ObsTime[i] = i % 16 == 3 ? std::numeric_limits<double>::quiet_NaN() : 1e300;
          s.ObsMag[i] = i % 16 == 3 ? -std::numeric_limits<double>::infinity() : -1e300;
          break;
        default:
          break;
      }
      s.MirrorTime[i] = s.ObsTime[count + 1 - i];
      s.MirrorMag[i] = s.ObsMag[i];
    }
    MapObservations(s);
    MapMirrorPoints(s);
    for (int i = 1; i <= count; ++i) {
      ASSERT_EQ(s.PlotX[i], TimeToX(s, s.ObsTime[i])) << std::hexfloat << s.ObsTime[i];
      ASSERT_EQ(s.PlotY[i], MagnitudeToY(s, s.ObsMag[i])) << std::hexfloat << s.ObsMag[i];
      ASSERT_EQ(s.MirrorPlotX[i], TimeToX(s, s.MirrorTime[i]));
      ASSERT_EQ(s.MirrorPlotY[i], MagnitudeToY(s, s.MirrorMag[i]));
    }
  }
}

TEST(Scales, TicksOfThe640By480Screen) {
  DiagramState s = Screen(639, 479, 100.0, 106.0, 10.0, 15.0);
  const ScaleTicks time = TimeScaleTicks(s);
  EXPECT_EQ(Positions(time), (std::vector<int>{80, 170, 260, 350, 440, 530}));
  for (int k = 0; k < time.count; ++k) EXPECT_NEAR(time.value[k], 100.0 + k, 1e-9) << k;
  const ScaleTicks mag = MagnitudeScaleTicks(s);
  EXPECT_EQ(Positions(mag), (std::vector<int>{60, 137, 214, 291, 368, 445}));
  for (int k = 0; k < mag.count; ++k) EXPECT_NEAR(mag.value[k], 10.0 + k, 1e-9) << k;
}

TEST(Scales, ATickFallingOnTheEndOfTheAxisIsDrawn) {
  // A plot 540 wide and 385 high: the steps divide the axes exactly.
  DiagramState s = Screen(640, 478, 0.0, 6.0, 0.0, 5.0);
  const ScaleTicks time = TimeScaleTicks(s);
  EXPECT_EQ(Positions(time), (std::vector<int>{80, 170, 260, 350, 440, 530, 620}));
  EXPECT_NEAR(time.value[6], 6.0, 1e-9);
  const ScaleTicks mag = MagnitudeScaleTicks(s);
  EXPECT_EQ(Positions(mag), (std::vector<int>{60, 137, 214, 291, 368, 445}));
  EXPECT_NEAR(mag.value[5], 5.0, 1e-9);
}

TEST(Scales, ZeroSpanOrRangeGivesOneTickWhereThePointsAre) {
  DiagramState s = Screen(639, 479, 7.5, 7.5, 11.0, 11.0);
  const ScaleTicks time = TimeScaleTicks(s);
  ASSERT_EQ(time.count, 1);
  EXPECT_EQ(time.position[0], 350);
  EXPECT_EQ(time.value[0], 7.5);
  const ScaleTicks mag = MagnitudeScaleTicks(s);
  ASSERT_EQ(mag.count, 1);
  EXPECT_EQ(mag.position[0], 253);
  EXPECT_EQ(mag.value[0], 11.0);
}

TEST(Scales, StayInsideTheFrameOnOtherScreens) {
  struct Case {
    int maxX, maxY;
    std::vector<int> times, mags;
  };
  const std::vector<Case> cases = {
      {319, 199, {80, 116, 152, 188, 224, 260, 296}, {60, 81, 102, 123, 144, 165}},
      {799, 599, {80, 196, 312, 428, 544, 660, 776}, {60, 161, 262, 363, 464, 565}},
  };
  for (const Case& c : cases) {
    DiagramState s = Screen(c.maxX, c.maxY, 0.0, 1.0, 9.0, 10.0);
    const std::vector<int> times = Positions(TimeScaleTicks(s));
    const std::vector<int> mags = Positions(MagnitudeScaleTicks(s));
    EXPECT_EQ(times, c.times) << c.maxX;
    EXPECT_EQ(mags, c.mags) << c.maxY;
    for (int x : times) {
      EXPECT_GE(x, 50);
      EXPECT_LE(x, c.maxX - 20);
    }
    for (int y : mags) {
      EXPECT_GE(y, 45);
      EXPECT_LE(y, c.maxY - 18);
    }
  }
}

TEST(Scales, StepsThatDoNotAdvanceNeverLoop) {
  // Screens so small that a step rounds to 0 pixels, or the plot has a
  // negative size; windows with odd spans.
  for (int maxX : {80, 82, 83, 90, 100, 120}) {
    for (int maxY : {60, 93, 95, 100}) {
      DiagramState s = Screen(maxX, maxY, 0.0, 1.0, 1.0, 2.0);
      EXPECT_LE(TimeScaleTicks(s).count, ScaleTicks::kMaxTicks);
      EXPECT_LE(MagnitudeScaleTicks(s).count, ScaleTicks::kMaxTicks);
    }
  }
  DiagramState reversed = Screen(639, 479, 10.0, 4.0, 12.0, 11.0);
  const ScaleTicks time = TimeScaleTicks(reversed);
  EXPECT_EQ(Positions(time), (std::vector<int>{80, 170, 260, 350, 440, 530}));
  EXPECT_NEAR(time.value[1], 9.0, 1e-9);
  // A span that disagrees with the window's ends cannot run away.
  DiagramState stale = Screen(639, 479, 0.0, 1.0, 1.0, 2.0);
  stale.ViewTimeSpan = 1.0e-30;
  EXPECT_LE(TimeScaleTicks(stale).count, ScaleTicks::kMaxTicks);
  stale.ViewTimeSpan = 0.0;
  EXPECT_EQ(TimeScaleTicks(stale).count, 1);
}

TEST(Labels, TimeLabelKeepsTheLastIntegerDigit) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case c :
       {Case{123.45678, "3.45678"}, Case{0.5, "0.50000"}, Case{-12.5, "2.50000"},
        Case{2451000.123456, "0.12346"}, Case{7.0, "7.00000"}, Case{-0.25, "0.25000"}}) {
    EXPECT_EQ(TimeLabelText(c.value), c.text) << c.value;
  }
}

TEST(Labels, MagnitudeLabel) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case c : {Case{12.3456, " 12.35"}, Case{9.5, "  9.50"}, Case{-12.3456, "-12.35"},
                       Case{123.456, "123.46"}, Case{1234.5, "1234.50"}}) {
    EXPECT_EQ(MagnitudeLabelText(c.value), c.text) << c.value;
  }
}

TEST(Labels, NumberTextIsCutAtTwentyCharacters) {
  EXPECT_EQ(NumberText(1.0e25, 13, 5), "10000000000000000905");
  // No point left in the cut text: the time label keeps it as it is.
  EXPECT_EQ(TimeLabelText(1.0e25), "10000000000000000905");
  EXPECT_EQ(NumberText(2451234.5678, 13, 5), "2451234.56780");
}

// The decimals rule read from a value formatted with width 20 and 10 decimals.
int DecimalsFor(double v, int kind) {
  return DecimalDigits(FormatFixed(v, 20, 10), kind);
}

TEST(Labels, DecimalDigitsOfTimes) {
  EXPECT_EQ(DecimalsFor(834.5, 1), 5);
  EXPECT_EQ(DecimalsFor(834.0012345, 1), 6);
  EXPECT_EQ(DecimalsFor(834.0, 1), 14);
  EXPECT_EQ(DecimalsFor(834.05, 1), 5);  // one zero is not enough
  EXPECT_EQ(DecimalsFor(2451000.00025, 1), 7);
}

TEST(Labels, DecimalDigitsOfErrors) {
  EXPECT_EQ(DecimalsFor(0.0000123, 0), 6);
  EXPECT_EQ(DecimalsFor(0.000123, 0), 5);
  EXPECT_EQ(DecimalsFor(0.000000001, 0), 10);
  EXPECT_EQ(DecimalsFor(0.0, 0), 5);
  EXPECT_EQ(DecimalsFor(1.00001, 0), 5);
  EXPECT_EQ(DecimalsFor(-0.00001, 0), 5);
  EXPECT_EQ(DecimalsFor(0.003, 0), 5);
  EXPECT_EQ(DecimalsFor(0.000015, 0), 6);
}

TEST(Labels, LastDotPosition) {
  EXPECT_EQ(LastDotPosition("    123.45678"), 8);
  EXPECT_EQ(LastDotPosition("1.2.3"), 4);
  EXPECT_EQ(LastDotPosition("12345"), 0);
}

}  // namespace
}  // namespace symdiag
