// The stages of a determination as the user walks through them: the
// symmetric diagram and its moves, the minimum, the walk back with Esc, the
// three restarts, the reversed diagram and the read-out under the cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "determination_harness.h"

namespace symdiag::testing {
namespace {

// 41 observations, V-shaped about 2450123.5, window 0.2 d wide.
constexpr const char* kVCurve = "determination_v.dat";
// 17 observations at exact binary times, the window 509/512 d wide: one
// press moves the mirrored curve by exactly 1/512 d, 539/509 pixels.
constexpr const char* kStepCurve = "determination_step.dat";
// Six observations placed on the 640x480 screen (x = t - 920, y = 60 +
// 100 (m - 10)): one at (85, 100), two at (145, 100) and (146, 101).
constexpr const char* kCursorCurve = "determination_cursor.dat";
// The V curve and a fainter observation half a day after its minimum.
constexpr const char* kOutlierCurve = "determination_outlier.dat";

const std::string kMinimumLabel = TextAt(80, 37, "MINIMUM");
const std::string kSideLabel = TextAt(479, 30, "Left,Right-side ");
const std::string kF7Mark = TextAt(1, 469, "F7");

using DeterminationStages = DeterminationScenario;

TEST_F(DeterminationStages, FiveEscPressesWalkBackToThePlainDiagramAndASixthEndsTheRun) {
  const ScriptRun run = Run(kVCurve, "F3 F4 PgUp Right*3 PgDn F10 Esc*6");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 15u);
  ASSERT_TRUE(screens[8].Has(TextAt(250, 100, "2450123.50000")));  // the results

  struct Stage {
    const char* left;
    bool minimum, sideLabel, mirrored, modeMark;
  };
  const Stage stages[] = {
      {"results", true, true, true, false},
      {"left side", true, true, true, false},
      {"right side", true, false, true, false},
      {"minimum", false, false, true, false},
      {"symmetric diagram", false, false, false, true},
  };
  for (int k = 0; k < 5; ++k) {
    const Screen& screen = screens[9 + k];
    SCOPED_TRACE(stages[k].left);
    EXPECT_EQ(screen.key, 27);
    EXPECT_TRUE(screen.Redrawn());
    EXPECT_EQ(screen.Has(kMinimumLabel), stages[k].minimum);
    EXPECT_EQ(screen.Has(kSideLabel), stages[k].sideLabel);
    EXPECT_EQ(screen.HatchedDiscs() > 0, stages[k].mirrored);
    EXPECT_EQ(screen.Has(kF7Mark), stages[k].modeMark);
  }
  EXPECT_FALSE(screens[14].Redrawn());
  EXPECT_TRUE(screens[14].Has("graph close"));
}

struct RestartCase {
  const char* name;
  const char* fixture;
  const char* keys;  // End follows
  int solidDiscs;    // on the screen the last key left
  bool f7Mark;
};

class RestartScenario : public DeterminationScenario,
                        public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartScenario, DropsTheStagesAtItsDepth) {
  const RestartCase& c = GetParam();
  const ScriptRun run = Run(c.fixture, std::string(c.keys) + " End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_GE(screens.size(), 3u);
  const Screen& last = screens[screens.size() - 2];
  EXPECT_TRUE(last.Redrawn());
  EXPECT_EQ(last.SolidDiscs(), c.solidDiscs);
  EXPECT_EQ(last.HatchedDiscs(), 0);
  EXPECT_FALSE(last.Has(kMinimumLabel));
  EXPECT_FALSE(last.Has(kSideLabel));
  EXPECT_EQ(last.Has(kF7Mark), c.f7Mark);
}

// "F7 Right*5 Del" deletes the observation at (85, 100) in rectangle mode;
// "Left" in F7 mode narrows the window to three observations.
INSTANTIATE_TEST_SUITE_P(
    Depths, RestartScenario,
    ::testing::Values(RestartCase{"F5KeepsTheDeletions", kCursorCurve,
                                  "F7 Right*5 Del F3 F4 PgUp F10 F5", 5, false},
                      RestartCase{"AltF5RestoresThem", kCursorCurve, "F7 Right*5 Del F3 F4 Alt+F5",
                                  6, false},
                      RestartCase{"F5KeepsTheWindow", kCursorCurve, "Left F3 F4 F5", 3, true},
                      RestartCase{"AltF5KeepsTheWindow", kCursorCurve, "Left F3 Alt+F5", 3, true},
                      RestartCase{"HomeShowsEverythingAgain", kCursorCurve,
                                  "F7 Right*5 Del F7 Left F3 F4 Home", 6, true}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

TEST_F(DeterminationStages, F6TwiceGivesBackTheDiagramAsRead) {
  // Alt+F1 only redraws: the diagram as read, drawn as every later pass is.
  const ScriptRun run = Run(kVCurve, "Alt+F1 F6 F6 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_TRUE(screens[1].ShowsText(" 11.20"));
  EXPECT_TRUE(screens[2].ShowsText("-12.00"));  // upside down, brightest at the top
  EXPECT_FALSE(screens[2].ShowsText(" 11.20"));
  EXPECT_EQ(screens[3].events, screens[1].events);
}

TEST_F(DeterminationStages, AfterF6TheReflectionIsAboutTheBrightestObservation) {
  // Negated, the brightest observations are the faintest; of the two equal
  // ones at the ends the last is taken.
  const ScriptRun run = Run(kVCurve, "F6 F3 F4 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(ScreensOf(run.events)[3].Has(TextAt(140, 37, "2450123.60000")));
}

TEST_F(DeterminationStages, FiveHundredNineRightPressesMoveTheCurveByTheWholeWindow) {
  const ScriptRun run = Run(kStepCurve, "F3 Right*509 Left*509 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 1u + 1 + 509 + 509 + 1);
  const Screen& afterF3 = screens[1];
  EXPECT_EQ(afterF3.HatchedDiscs(), 17);
  // The image of the last observation starts at the left end of the axis;
  // one press short of the span it is a pixel from the right end, and
  // after the span at the right end, the only one left in the window.
  EXPECT_EQ(afterF3.HatchedDiscLines().front(), "disc 80 60 2 14 7");
  EXPECT_EQ(screens[1 + 508].HatchedDiscLines(), std::vector<std::string>{"disc 618 60 2 14 7"});
  EXPECT_EQ(screens[1 + 509].HatchedDiscLines(), std::vector<std::string>{"disc 619 60 2 14 7"});
  // And back again, exactly.
  EXPECT_EQ(screens[1 + 509 + 509].HatchedDiscLines(), afterF3.HatchedDiscLines());
}

TEST_F(DeterminationStages, AFainterObservationOutsideTheWindowDoesNotMoveTheMinimum) {
  // Left in F7 mode narrows the window and leaves the fainter observation
  // out; the minimum is the axis the curve was reflected about.
  const ScriptRun run = Run(kOutlierCurve, "Left F3 F4 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  const Screen& afterF4 = screens[3];
  EXPECT_TRUE(afterF4.Has(kMinimumLabel));
  EXPECT_TRUE(afterF4.Has(TextAt(140, 37, "2450123.50000")));
}

struct ReadOutCase {
  const char* name;
  const char* keys;  // the cursor placed; Alt+N, a key and End follow
  const char* time;  // empty: nothing is read out
  const char* magnitude;
};

class ReadOutScenario : public DeterminationScenario,
                        public ::testing::WithParamInterface<ReadOutCase> {};

TEST_P(ReadOutScenario, OnlyASingleObservationUnderTheCursorIsReadOut) {
  const ReadOutCase& c = GetParam();
  const ScriptRun run = Run(kCursorCurve, std::string(c.keys) + " Alt+N Space End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_GE(screens.size(), 4u);
  const Screen& altN = screens[screens.size() - 3];
  const Screen& next = screens[screens.size() - 2];
  ASSERT_EQ(altN.key, 49);
  if (std::string(c.time).empty()) {
    EXPECT_EQ(altN.Count("text "), 0);
    EXPECT_FALSE(next.Redrawn());
    return;
  }
  EXPECT_TRUE(altN.Has(TextAt(539, 60, "Cofficient")));
  EXPECT_TRUE(altN.Has(TextAt(489, 75, c.time)));
  EXPECT_TRUE(altN.Has(TextAt(489, 90, c.magnitude)));
  EXPECT_TRUE(altN.Has(TextAt(489, 105, "Press any key to continue")));
  // The key that dismissed the texts brought the diagram back.
  EXPECT_EQ(next.key, 32);
  EXPECT_TRUE(next.Redrawn());
  EXPECT_FALSE(next.ShowsText("Cofficient"));
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, ReadOutScenario,
    ::testing::Values(ReadOutCase{"One", "F7 Right*5", "   1005.0000000", "     10.4000000"},
                      ReadOutCase{"None", "F7 Right*25", "", ""},
                      ReadOutCase{"Two", "F7 Right*15", "", ""},
                      ReadOutCase{"DeletedOne", "F7 Right*5 Del", "", ""},
                      ReadOutCase{"WithTheSymmetricDiagramShown", "F7 Right*5 F3",
                                  "   1005.0000000", "     10.4000000"}),
    [](const ::testing::TestParamInfo<ReadOutCase>& info) { return info.param.name; });

}  // namespace
}  // namespace symdiag::testing
