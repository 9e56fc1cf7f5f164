// The scale and rectangle tools, Del and the time-band cut, run as the user
// runs them; what was deleted shows in the diagram and in the corrected file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cleaning_support.h"

namespace symdiag::cleaning {
namespace {

constexpr const char* kNoData = "text 100 100 \"THERE ARE NO DATA FOR THIS OPTION\"";

// The screen after the last key with `code`.
KeyScreen LastScreenAfter(const ScriptRun& run, int code) {
  const std::vector<KeyScreen> screens = ScreensOf(run.events);
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    if (it->key == code) return *it;
  }
  ADD_FAILURE() << "no key " << code;
  return {};
}

// What a screen drew from its last clearing on: texts, discs, and lines
// without their colour number (the first pass draws in 15, later ones in
// 63, both white).
std::vector<std::string> DrawnAfterLastClear(const std::vector<std::string>& events) {
  auto last = std::find(events.rbegin(), events.rend(), "clear");
  std::vector<std::string> drawn;
  for (auto it = last.base(); it != events.end(); ++it) {
    if (it->rfind("text ", 0) == 0 || it->rfind("disc ", 0) == 0) drawn.push_back(*it);
    if (it->rfind("line ", 0) == 0) drawn.push_back(it->substr(0, it->rfind(' ')));
  }
  return drawn;
}

using CleaningTools = CleaningScenario;

TEST_F(CleaningTools, DelTakesThePointsOnTheRectanglesRightAndBottomEdge) {
  // The rectangle mode, then the rectangle to (81, 105): it tests x 81..93
  // and y 105..117, though the square drawn ends at 92 and 116.
  const ScriptRun run = Run("F7 Right*5 Down*2 Del Ctrl+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Corrected("band1.dat"), BandWithout({1, 3, 5, 6}));
  const KeyScreen afterDel = LastScreenAfter(run, 83);
  EXPECT_TRUE(afterDel.Redrawn());
  for (const char* gone : {"disc 81 105 ", "disc 87 117 ", "disc 93 117 ", "disc 93 110 "}) {
    for (const std::string& disc : afterDel.Starting("disc ")) {
      EXPECT_NE(disc.rfind(gone, 0), 0u) << "still drawn: " << disc;
    }
  }
  for (const char* kept : {"disc 85 104 2 63 1", "disc 90 118 2 63 1", "disc 94 110 2 63 1"}) {
    EXPECT_TRUE(afterDel.Has(kept)) << kept;
  }
}

TEST_F(CleaningTools, DelWithNothingInsideStillRedraws) {
  const ScriptRun run = Run("Del Ctrl+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const KeyScreen afterDel = LastScreenAfter(run, 83);
  EXPECT_TRUE(afterDel.Redrawn());
  EXPECT_EQ(afterDel.Starting("disc ").size(), kBandLines.size());
  EXPECT_EQ(Corrected("band1.dat"), BandWithout({}));
}

TEST_F(CleaningTools, TheRectangleStopsAtTheFramesRightEdge) {
  const ScriptRun run = Run("F7 Right*100 Down*100 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const KeyScreen last = LastScreenAfter(run, 80);
  EXPECT_TRUE(last.Has("getimage 609 453 621 465"));
  EXPECT_FALSE(last.Redrawn()) << "moving the rectangle needs no pass";
}

struct CutScenario {
  const char* name;
  const char* keys;
  std::set<int> deleted;  // indices into kBandLines
};

class TimeBandCutScenario : public CleaningScenario,
                            public ::testing::WithParamInterface<CutScenario> {};

// The rectangle is first moved to x = 111, the time 2450031.
TEST_P(TimeBandCutScenario, DeletesTheStrictBandOnlyWhenDelEndsIt) {
  const CutScenario& c = GetParam();
  const ScriptRun run = Run(c.keys);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Corrected("band1.dat"), BandWithout(c.deleted));
  const KeyScreen cut = LastScreenAfter(run, 11);
  EXPECT_TRUE(cut.Has("putimage 111 45 1")) << "the cut line at the rectangle's left edge";
  EXPECT_FALSE(cut.Redrawn());
  // The key that ends the cut is followed by a pass that wipes the lines.
  const KeyScreen ends = LastScreenAfter(run, 6);
  const std::vector<KeyScreen> screens = ScreensOf(run.events);
  auto endKey =
      std::find_if(screens.begin(), screens.end(), [](const KeyScreen& s) { return s.key == 6; });
  ASSERT_NE(endKey, screens.begin());
  EXPECT_TRUE(std::prev(endKey)->Redrawn());
  EXPECT_TRUE(ends.Has("text 250 320 \"Data were sent to file after correction\""));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TimeBandCutScenario,
    ::testing::Values(
        // 2450031 to 2450041, bounds kept.
        CutScenario{"RightTenThenDel", "F7 Right*10 Ctrl+k Right*10 Del Ctrl+f End", {13, 14, 15}},
        // 2450026 to 2450031, bounds kept.
        CutScenario{"LeftFiveThenDel", "F7 Right*10 Ctrl+k Left*5 Del Ctrl+f End", {10, 11}},
        CutScenario{
            "CapitalSEndsLikeDel", "F7 Right*10 Ctrl+k Right*10 \"S\" Ctrl+f End", {13, 14, 15}},
        CutScenario{"EscDeletesNothing", "F7 Right*10 Ctrl+k Right*10 Esc Ctrl+f End", {}},
        CutScenario{"DelWithTheLineUnmovedDeletesNothing", "F7 Right*10 Ctrl+k Del Ctrl+f End", {}},
        CutScenario{"OtherKeysDoNotEndIt",
                    "F7 Right*10 Ctrl+k Right*5 Enter Up \"s\" Right*5 Del Ctrl+f End",
                    {13, 14, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleaningTools, CtrlKWithTheSymmetricDiagramOnOnlySoundsTheTone) {
  const ScriptRun run = Run("F3 Ctrl+k Esc Ctrl+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const KeyScreen refused = LastScreenAfter(run, 11);
  EXPECT_EQ(refused.Starting("tone "), (std::vector<std::string>{"tone 200 300"}));
  EXPECT_TRUE(refused.Starting("putimage 51 45").empty());
  EXPECT_FALSE(refused.Redrawn());
  EXPECT_EQ(Corrected("band1.dat"), BandWithout({}));
}

struct ZoomCase {
  const char* name;
  int presses;
  bool noData;
};

class ZoomScenario : public CleaningScenario, public ::testing::WithParamInterface<ZoomCase> {};

// F7 Left narrows the time range about its centre, 2450269.5; the fourth
// press leaves only the observation at 2450100 in the window.
TEST_P(ZoomScenario, FewerThanTwoVisibleBringsTheNoDataScreen) {
  const ZoomCase& c = GetParam();
  const ScriptRun run = Run("Left*" + std::to_string(c.presses) + " Space End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<KeyScreen> screens = ScreensOf(run.events);
  int noDataScreens = 0;
  for (const KeyScreen& s : screens) noDataScreens += s.Has(kNoData) ? 1 : 0;
  EXPECT_EQ(noDataScreens, c.noData ? 1 : 0);
  if (!c.noData) return;
  const KeyScreen lastLeft = LastScreenAfter(run, 75);
  EXPECT_TRUE(lastLeft.Has(kNoData));
  // Any key shows the whole data again: the very diagram of the first pass.
  const KeyScreen afterKey = LastScreenAfter(run, 32);
  EXPECT_EQ(DrawnAfterLastClear(afterKey.events), DrawnAfterLastClear(screens.front().events));
}

INSTANTIATE_TEST_SUITE_P(Presses, ZoomScenario,
                         ::testing::Values(ZoomCase{"ThreeStillShowTwo", 3, false},
                                           ZoomCase{"FourLeaveOne", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace symdiag::cleaning
