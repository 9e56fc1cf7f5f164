/*
 * Checks ComputeVisibility, which flags the observations inside the view window and picks the
 * faintest of them, and ShowNoDataScreen, which shows a message, takes a key and then either ends
 * the run or widens the view to the whole data. Both work on a DiagramState, so the tests prepare
 * one, call the function and compare the fields. The table cases start from deliberately wrong
 * values, so that a field left unwritten is noticed. The screen tests start from ZoomedState, feed
 * keys through a test platform and read the message back from the framebuffer by matching cells
 * against the font.
 */
#include "observations/visibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "key_queue_platform.h"
#include "observations/diagram_state.h"
#include "platform/font8x8.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/scripted/key_script.h"
#include "platform/scripted/scripted_platform.h"

namespace symdiag {
namespace {

// --- ComputeVisibility ---

struct Window {
  double timeStart, timeEnd, magMin, magMax;
};

// The times and mags lists have equal length and start at 0, while the observations they fill
// start at 1. The entries of deleted and faintestIndex are observation numbers, so they start at 1
// too.
struct VisibilityCase {
  const char* name;
  std::vector<double> times;
  std::vector<double> mags;
  std::vector<int> deleted;  // indices
  Window window;
  std::vector<int> visible;  // InWindow of 1..n
  int faintestIndex;
  double faintestMag;
};

// No case has seven observations or a magnitude of 99.5, so finding this pair afterwards proves
// that the faintest was left alone.
constexpr int kEarlierFaintest = 7;
constexpr double kEarlierFaintestMag = 99.5;

DiagramState StateFor(const VisibilityCase& c) {
  DiagramState s;
  s.ObsCount = static_cast<int>(c.mags.size());
  SizeTables(s, s.ObsCount);
  for (int i = 1; i <= s.ObsCount; ++i) {
    s.ObsTime[i] = c.times[static_cast<std::size_t>(i - 1)];
    s.ObsMag[i] = c.mags[static_cast<std::size_t>(i - 1)];
    // Odd observations start at 0 and even ones at 1, so the cases catch both a flag that is not
    // set and one that is not cleared.
    s.InWindow[i] = 1 - (i % 2);  // stale flags from an earlier pass
  }
  for (int i : c.deleted) s.Deleted[i] = 1;
  s.ViewTimeStart = c.window.timeStart;
  s.ViewTimeEnd = c.window.timeEnd;
  s.ViewMagMin = c.window.magMin;
  s.ViewMagMax = c.window.magMax;
  // The span and the count start at -1, which no case expects, so both have to be written even
  // when nothing is visible.
  s.ViewTimeSpan = -1;
  s.FaintestIndex = kEarlierFaintest;
  s.FaintestMag = kEarlierFaintestMag;
  s.VisibleCount = -1;
  return s;
}

class VisibilityTest : public ::testing::TestWithParam<VisibilityCase> {};

// The faintest is the visible observation with the largest magnitude, and ties have their own
// rule. With 11, 12, 12 the last visible one holds the maximum, so 3 is taken. With 12, 11, 12,
// 11.5 the last holds only 11.5, so the first of the tied ones, 1, is taken.
TEST_P(VisibilityTest, FindsTheVisibleAndTheFaintest) {
  const VisibilityCase& c = GetParam();
  DiagramState s = StateFor(c);
  ComputeVisibility(s);

  int count = 0;
  for (int i = 1; i <= s.ObsCount; ++i) {
    EXPECT_EQ(s.InWindow[i], c.visible[static_cast<std::size_t>(i - 1)]) << "observation " << i;
    count += c.visible[static_cast<std::size_t>(i - 1)];
  }
  EXPECT_EQ(s.VisibleCount, count);
  EXPECT_EQ(s.ViewTimeSpan, c.window.timeEnd - c.window.timeStart);
  EXPECT_EQ(s.FaintestIndex, c.faintestIndex);
  EXPECT_EQ(s.FaintestMag, c.faintestMag);
}

// These are the nearest doubles just outside the bounds 10, 12, 2 and 5. They make the inclusive
// cases fail for a tolerance as well as for a strict comparison.
const double kBelow10 = std::nextafter(10.0, 0.0);
const double kAbove12 = std::nextafter(12.0, 20.0);
const double kBefore2 = std::nextafter(2.0, 0.0);
const double kAfter5 = std::nextafter(5.0, 9.0);
const Window kWide{0, 100, 0, 100};

// One case a line or two, so that the table reads as a table.
// clang-format off
const VisibilityCase kVisibilityCases[] = {
    {"LastVisibleHoldingTheFaintestIsTaken", {1, 2, 3}, {11, 12, 12}, {}, kWide, {1, 1, 1}, 3, 12},
    {"OtherwiseTheFirstOfTheFaintest", {1, 2, 3, 4}, {12, 11, 12, 11.5}, {}, kWide, {1, 1, 1, 1},
     1, 12},
    {"FirstOfThreeEqualFaintestBeforeABrighterLast", {1, 2, 3, 4, 5}, {11, 12, 12, 12, 11.9}, {},
     kWide, {1, 1, 1, 1, 1}, 2, 12},
    {"DeletedFainterObservationIsIgnored", {1, 2, 3, 4}, {11, 12, 12, 13}, {4}, kWide,
     {1, 1, 1, 0}, 3, 12},
    {"FainterObservationOutsideTheWindowIsIgnored", {1, 2, 3, 4}, {11, 12, 11.5, 13}, {},
     {0, 100, 0, 12.5}, {1, 1, 1, 0}, 2, 12},
    {"DeletedObservationInsideIsNotVisible", {1, 2, 3}, {11, 11.5, 12}, {2}, kWide, {1, 0, 1},
     3, 12},
    {"TimeBoundsAreInclusive", {kBefore2, 2, 3, 5, kAfter5}, {11, 11, 11, 11, 11}, {},
     {2, 5, 0, 100}, {0, 1, 1, 1, 0}, 4, 11},
    {"MagnitudeBoundsAreInclusive", {1, 2, 3, 4, 5}, {kBelow10, 10, 11, 12, kAbove12}, {},
     {0, 100, 10, 12}, {0, 1, 1, 1, 0}, 4, 12},
    {"NothingVisibleKeepsTheEarlierFaintest", {1, 2, 3}, {11, 12, 13}, {}, {50, 60, 0, 100},
     {0, 0, 0}, kEarlierFaintest, kEarlierFaintestMag},
    {"AllDeletedKeepsTheEarlierFaintest", {1, 2}, {11, 12}, {1, 2}, kWide, {0, 0},
     kEarlierFaintest, kEarlierFaintestMag},
    {"SingleVisibleObservation", {1, 2, 3}, {11, 12, 13}, {}, {1.5, 2.5, 0, 100}, {0, 1, 0}, 2, 12},
    {"NoObservationsAtAll", {}, {}, {}, kWide, {}, kEarlierFaintest, kEarlierFaintestMag},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, VisibilityTest, ::testing::ValuesIn(kVisibilityCases),
                         [](const ::testing::TestParamInfo<VisibilityCase>& info) {
                           // The case name becomes part of the test name, where googletest accepts
                           // only letters, digits and underscores and needs each name to be
                           // unique.
                           return std::string(info.param.name);
                         });

// Of -12, -11 and -11.5 the largest is -11 at observation 2. The last visible observation holds
// -11.5, so it gets no preference.
TEST(Visibility, NegatedMagnitudesFollowTheSameRules) {
  // After F6 every magnitude is negative: the faintest is the largest value.
  VisibilityCase c{"", {1, 2, 3}, {-12, -11, -11.5}, {}, {0, 10, -20, 0}, {1, 1, 1}, 2, -11};
  DiagramState s = StateFor(c);
  ComputeVisibility(s);
  EXPECT_EQ(s.FaintestIndex, 2);
  EXPECT_EQ(s.FaintestMag, -11);
  EXPECT_EQ(s.VisibleCount, 3);
}

// --- the no-data screen ---

bool CellShowsGlyph(const Framebuffer& fb, int x, int y, const Glyph& glyph) {
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The highest bit of a glyph row is its leftmost pixel. Any non-zero colour counts as set,
      // and unset pixels must match too, so a stray pixel in the cell spoils the match.
      const bool set = (glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
      if ((fb.At(x + column, y + row) != 0) != set) return false;
    }
  }
  return true;
}

// Reads `length` characters of 8x8 text back from the screen; '?' where a
// cell shows no printable character.
std::string TextOnScreen(const Framebuffer& fb, int x, int y, std::size_t length) {
  std::string text;
  for (std::size_t k = 0; k < length; ++k) {
    const int cellX = x + 8 * static_cast<int>(k);
    char found = '?';
    // The scan goes upward from the space and takes the first code whose glyph fits.
    for (int code = 32; code <= 126; ++code) {
      if (CellShowsGlyph(fb, cellX, y, FontGlyph(static_cast<unsigned char>(code)))) {
        found = static_cast<char>(code);
        break;
      }
    }
    text.push_back(found);
  }
  return text;
}

std::set<int> ColoursIn(const Framebuffer& fb, int x, int y, int width, int height) {
  std::set<int> colours;
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) colours.insert(fb.At(column, row));
  }
  return colours;
}

bool ScreenIsBlank(const Framebuffer& fb) {
  for (std::uint8_t v : fb.Pixels()) {
    if (v != 0) return false;
  }
  return true;
}

const std::string kLine1 = "THERE ARE NO DATA FOR THIS OPTION";
const std::string kLine2 = "ALL OBSERVATIONS WILL BE DISPLAYED";
const std::string kLine3 = "PRESS ANY KEY TO CONTINUE    Esc - QUIT";

// Four observations, the faintest one deleted, zoomed to a corner where
// only one shows.
DiagramState ZoomedState() {
  // Only observation 4, at time 13 and magnitude 12.5, lies in the window, so ComputeVisibility
  // leaves a count of 1 and a faintest index of 4. Observation 2 ties with it in magnitude but is
  // deleted. The window and the deletion must be set before that call, which reads them.
  DiagramState s;
  s.ObsCount = 4;
  // One entry more than the observations: the screen must leave it alone.
  SizeTables(s, s.ObsCount + 1);
  const double times[] = {10, 11, 12, 13};
  const double mags[] = {11.0, 12.5, 9.5, 12.5};
  for (int i = 1; i <= 4; ++i) {
    s.ObsTime[i] = times[i - 1];
    s.ObsMag[i] = mags[i - 1];
  }
  s.Deleted[2] = 1;
  s.ViewTimeStart = 12.5;
  s.ViewTimeEnd = 13.5;
  s.ViewTimeSpan = 1;
  s.ViewMagMin = 12;
  s.ViewMagMax = 13;
  ComputeVisibility(s);
  // Both flags start at 1 so that a test can see them cleared.
  s.DiagramActive = 1;
  s.KeyLoopFlag = 1;
  return s;
}

// Shows the no-data screen over ZoomedState on `p`, whose screen held a
// yellow line before.
void ShowOver(DiagramState& s, Platform& p) {
  // The graphics are started before anything is drawn. The line at row 300 lies clear of the text
  // and shows whether the screen was wiped, and colour 14 stays current, so the message is
  // expected in it.
  p.InitGraph("test");
  p.Gfx().SetColor(14);
  p.Gfx().Line(0, 300, 639, 300);
  ShowNoDataScreen(s, p);
}

struct EndingKeys {
  const char* name;
  std::vector<int> keys;  // then the input ends
};

class NoDataScreenEnds : public ::testing::TestWithParam<EndingKeys> {};

TEST_P(NoDataScreenEnds, LeavesTheRunWithTheMessageOnScreen) {
  DiagramState s = ZoomedState();
  testing::KeyQueuePlatform p(testing::KeyQueuePlatform::WhenEmpty::EndOfInput);
  p.Press(GetParam().keys);
  ShowOver(s, p);
  const Framebuffer& fb = p.Gfx().Screen();
  EXPECT_EQ(TextOnScreen(fb, 100, 100, kLine1.size()), kLine1);
  EXPECT_EQ(TextOnScreen(fb, 100, 140, kLine2.size()), kLine2);
  EXPECT_EQ(TextOnScreen(fb, 100, 180, kLine3.size()), kLine3);
  EXPECT_EQ(fb.At(0, 300), 0) << "the earlier screen is cleared first";
  // The rectangle covers the longest line, 39 characters or 312 pixels, and rows 100 to 187, which
  // end with the third line. Only background and colour 14 may occur there.
  EXPECT_EQ(ColoursIn(fb, 100, 100, 8 * static_cast<int>(kLine3.size()), 88),
            (std::set<int>{0, 14}))
      << "text in the current drawing colour";

  EXPECT_EQ(s.DiagramActive, 0);
  EXPECT_EQ(s.KeyLoopFlag, 0);
  // The zoomed window is left as it was.
  EXPECT_EQ(s.ViewTimeStart, 12.5);
  EXPECT_EQ(s.ViewMagMax, 13);
  EXPECT_EQ(s.InWindow[1], 0);
}

// An extended-key prefix with nothing after it must end the run like an empty input, not count as
// a key to continue.
INSTANTIATE_TEST_SUITE_P(
    Keys, NoDataScreenEnds,
    ::testing::Values(EndingKeys{"Esc", {keys::kEsc}}, EndingKeys{"EndOfInput", {}},
                      EndingKeys{"ExtendedKeyThenEndOfInput", {keys::kExtended}}),
    [](const ::testing::TestParamInfo<EndingKeys>& info) { return std::string(info.param.name); });

struct ContinuingKeys {
  const char* name;
  const char* script;  // one key
};

class NoDataScreenContinues : public ::testing::TestWithParam<ContinuingKeys> {};

TEST_P(NoDataScreenContinues, ShowsEveryObservationOverTheWholeData) {
  DiagramState s = ZoomedState();
  // The key after it belongs to the key loop.
  ScriptedPlatform p(ParseKeyScript(std::string(GetParam().script) + " \"z\""));
  ShowOver(s, p);

  EXPECT_TRUE(ScreenIsBlank(p.Gfx().Screen()));
  // A function key arrives as a prefix and a scan code. Were the scan code left behind, the key
  // loop would take it for a key of its own.
  EXPECT_EQ(p.KeysLeft(), 1) << "exactly one key is taken, with its scan code";
  EXPECT_EQ(s.DiagramActive, 1);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.InWindow[i], 1) << "observation " << i;
  // Entry 5 lies beyond the four observations, so a loop over the whole table instead of ObsCount
  // would set it.
  EXPECT_EQ(s.InWindow[5], 0);
  EXPECT_EQ(s.Deleted[2], 1) << "deleted observations stay deleted";

  // The new window is the exact range of the data: times 10 to 13, hence a span of 3, and
  // magnitudes from 9.5 at observation 3 to 12.5.
  EXPECT_EQ(s.ViewTimeStart, 10);
  EXPECT_EQ(s.ViewTimeEnd, 13);
  EXPECT_EQ(s.ViewTimeSpan, 3);
  EXPECT_EQ(s.ViewMagMin, 9.5);
  EXPECT_EQ(s.ViewMagMax, 12.5);
  // The deleted observation 2 is the first with the largest magnitude.
  EXPECT_EQ(s.FaintestIndex, 2);
  EXPECT_EQ(s.FaintestMag, 12.5);
  EXPECT_EQ(s.VisibleCount, 1) << "not recomputed";
}

INSTANTIATE_TEST_SUITE_P(Keys, NoDataScreenContinues,
                         ::testing::Values(ContinuingKeys{"Letter", "\"x\""},
                                           ContinuingKeys{"Enter", "Enter"},
                                           ContinuingKeys{"FunctionKey", "F1"},
                                           ContinuingKeys{"EndKey", "End"},
                                           ContinuingKeys{"AltLetter", "Alt+p"}),
                         [](const ::testing::TestParamInfo<ContinuingKeys>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace symdiag
