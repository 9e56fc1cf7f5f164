// The zoom keys on a light curve as space photometry gives it: a 27-day
// sector every 5 minutes (7777 observations) with 2-hour eclipses every
// 1.235 days, primary and secondary in turn. From the whole sector to the
// first eclipse filling the screen in ten presses; what "-" and "*" do; and
// that none of them acts on the symmetric diagram.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "diagram/run_diagram.h"
#include "key_screens.h"
#include "line_log.h"
#include "platform/scripted/key_script.h"
#include "platform/scripted/scripted_platform.h"
#include "scratch_dir.h"

namespace symdiag::testing {
namespace {

constexpr const char* kSectorFile = "sector.dat";
constexpr double kStart = 2459000.0;
constexpr int kSamplesPerDay = 288;  // one every 5 minutes
constexpr int kDays = 27;
constexpr double kPeriod = 2.47;
constexpr double kHalfDuration = 1.0 / 24.0;  // 2-hour eclipses
constexpr double kBaseline = 10.0;
constexpr double kPrimaryDepth = 0.8;
constexpr double kSecondaryDepth = 0.25;
// The first eclipse, a secondary, an hour and a half after the sector
// begins; an observation falls on its middle.
constexpr int kFirstEclipseSample = 17;
const double kFirstEclipse = kStart + static_cast<double>(kFirstEclipseSample) / kSamplesPerDay;

double Magnitude(double t) {
  double m = kBaseline;
  for (int k = 0; k < 2 * kDays; ++k) {
    const double middle = kFirstEclipse + k * kPeriod / 2.0;
    const double x = (t - middle) / kHalfDuration;
    if (std::fabs(x) < 1.0) m += (k % 2 == 0 ? kSecondaryDepth : kPrimaryDepth) * (1.0 - x * x);
  }
  return m;
}

std::string SectorFile() {
  std::string text;
  for (int i = 0; i <= kDays * kSamplesPerDay; ++i) {
    const double t = kStart + static_cast<double>(i) / kSamplesPerDay;
    text += FormatFixed(t, 14, 6) + FormatFixed(Magnitude(t), 9, 4) + "\r\n";
  }
  return text;
}

class ZoomScenario : public ::testing::Test {
 protected:
  ZoomScenario() { cwd_.Write(kSectorFile, SectorFile()); }

  // RunDiagram on the sector with `keys`, the drawing traced; the state
  // stays for the test to look at.
  void Run(const std::string& keys) {
    ScriptedPlatform p(ParseKeyScript(keys));
    p.SetLog(&log_);
    p.SetTrace(true);
    s_.FileName = kSectorFile;
    RunDiagram(s_, p);
  }
  std::vector<Screen> Screens() const { return ScreensOf(log_.lines); }

  ScratchWorkDir cwd_;
  test::LineLog log_;
  DiagramState s_;
};

// The observation at the bottom of the first eclipse.
constexpr int kBottom = kFirstEclipseSample + 1;

TEST_F(ZoomScenario, TenPressesFromTheWholeSectorToOneEclipseFillingTheScreen) {
  // The rectangle onto the first eclipse's time (F7 and four steps), four
  // zooms on it (27 d to 0.105 d) and the magnitudes fitted: ten presses.
  Run("F7 Right*4 \"++++*\" shot:zoomed End");
  ASSERT_EQ(s_.ObsCount, kDays * kSamplesPerDay + 1);
  const std::vector<Screen> screens = Screens();
  ASSERT_EQ(screens.size(), 12u);  // before the first key, ten presses, End

  // The whole eclipse is shown, and little else.
  EXPECT_LT(s_.ViewTimeStart, kFirstEclipse - kHalfDuration);
  EXPECT_GT(s_.ViewTimeEnd, kFirstEclipse + kHalfDuration);
  EXPECT_LT(s_.ViewTimeEnd - s_.ViewTimeStart, 1.5 * 2 * kHalfDuration);
  // Its bottom is shown, and the magnitudes span the eclipse's depth with
  // 5 % to spare on either side.
  EXPECT_DOUBLE_EQ(s_.ObsMag[kBottom], kBaseline + kSecondaryDepth);
  EXPECT_EQ(s_.InWindow[kBottom], 1);
  EXPECT_NEAR(s_.ViewMagMin, kBaseline - 0.05 * kSecondaryDepth, 1e-9);
  EXPECT_NEAR(s_.ViewMagMax, kBaseline + 1.05 * kSecondaryDepth, 1e-9);
  // Drawn at the foot of the plot, within its frame.
  EXPECT_GE(s_.PlotY[kBottom], 60 + s_.PlotHeight - 20);
  EXPECT_LE(s_.PlotY[kBottom], 60 + s_.PlotHeight);
  // Every zoom was a new pass, and no press brought the no-data screen.
  for (std::size_t k = 6; k <= 10; ++k) EXPECT_TRUE(screens[k].Redrawn()) << k;
  for (const std::string& line : log_.lines) {
    EXPECT_EQ(line.find("THERE ARE NO DATA"), std::string::npos);
  }
}

TEST_F(ZoomScenario, PlusCentresOnTheRectangleAndMinusWidensAboutTheMiddle) {
  Run("F7 Right*4 \"+\" End");
  // The rectangle's middle stood at x 81, one pixel into the 539 of the
  // 27 days; the window is a quarter of them about that time.
  const double centre = kStart + 27.0 / 539.0;
  EXPECT_NEAR(s_.ViewTimeStart, centre - 27.0 / 8.0, 1e-9);
  EXPECT_NEAR(s_.ViewTimeEnd, centre + 27.0 / 8.0, 1e-9);
  // The rectangle now stands in the middle of the plot.
  EXPECT_EQ(s_.RectX, 344);
  EXPECT_EQ(s_.RectY, 247);

  Run("F7 Right*4 \"+-\" End");
  EXPECT_NEAR(s_.ViewTimeStart, centre - 13.5, 1e-9);
  EXPECT_NEAR(s_.ViewTimeEnd, centre + 13.5, 1e-9);
}

TEST_F(ZoomScenario, AsteriskFitsTheMagnitudesOfTheTimeWindowOnly) {
  // Over the whole sector: from the baseline to the primaries' bottom.
  Run("\"*\" End");
  const double deepest = kBaseline + kPrimaryDepth;
  EXPECT_NEAR(s_.ViewMagMin, kBaseline - 0.05 * kPrimaryDepth, 1e-4);
  EXPECT_NEAR(s_.ViewMagMax, deepest + 0.05 * kPrimaryDepth, 1e-4);
  // A magnitude window that had lost the eclipse bottom (F7 Up narrows it)
  // gets it back: the fit looks at the times, not at the old magnitudes.
  Run("Up*30 \"*\" End");
  EXPECT_NEAR(s_.ViewMagMax, deepest + 0.05 * kPrimaryDepth, 1e-4);
}

TEST_F(ZoomScenario, WithTheSymmetricDiagramShownTheZoomKeysDoNothing) {
  Run("F7 Right*4 F3 End");
  const double startAfterF3 = s_.ViewTimeStart;
  const double endAfterF3 = s_.ViewTimeEnd;
  const double magMinAfterF3 = s_.ViewMagMin;
  const double magMaxAfterF3 = s_.ViewMagMax;
  log_.lines.clear();

  Run("F7 Right*4 F3 \"+-*\" End");
  const std::vector<Screen> screens = Screens();
  ASSERT_EQ(screens.size(), 11u);
  for (std::size_t k = 7; k <= 9; ++k) {
    EXPECT_FALSE(screens[k].Redrawn()) << k;
    EXPECT_EQ(screens[k].Count("tone"), 0) << k;
    EXPECT_EQ(screens[k].Count("text"), 0) << k;
  }
  EXPECT_EQ(s_.ViewTimeStart, startAfterF3);
  EXPECT_EQ(s_.ViewTimeEnd, endAfterF3);
  EXPECT_EQ(s_.ViewMagMin, magMinAfterF3);
  EXPECT_EQ(s_.ViewMagMax, magMaxAfterF3);
  EXPECT_EQ(s_.RectX, 75);
  EXPECT_EQ(s_.SymmetricOn, 1);
}

}  // namespace
}  // namespace symdiag::testing
