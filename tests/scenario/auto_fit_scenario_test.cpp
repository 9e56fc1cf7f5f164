// F2 and Ctrl+Left/Ctrl+Right as a user presses them: the reflection moved
// to the fitted minimum, the "auto" line, the fine steps with the trial
// time to 7 decimals, and F4 accepting the position.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "determination_harness.h"
#include "observations/reader.h"
#include "timing/symmetric_fit.h"

namespace symdiag::testing {
namespace {

using AutoFitScenario = DeterminationScenario;

// 41 observations, V-shaped about 2450123.5, window 0.2 d wide.
constexpr const char* kVCurve = "determination_v.dat";

TEST_F(AutoFitScenario, F2BringsTheReflectionBackToTheMinimumAndFineStepsFollow) {
  const ScriptRun run = Run(kVCurve, "F3 Right*7 F2 Ctrl+Right Ctrl+Left*2 F4 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 15u);
  // Seven steps to the right put the trial minimum at .50138.
  EXPECT_TRUE(screens[8].Has(TextAt(283, 451, "2450123.50138")));
  const Screen& fitted = screens[9];
  EXPECT_EQ(fitted.key, 60);
  EXPECT_TRUE(fitted.Redrawn());
  EXPECT_TRUE(fitted.Has(TextAt(0, 29, "auto 2450123.5000000+-0.0000000")));
  EXPECT_TRUE(fitted.Has(TextAt(280, 451, "2450123.50000")));
  // Reflected about its own axis, every image lies on an observation (to
  // the pixel that rounding of the moved times may give). Seven steps to
  // the right had left the images 3 pixels off.
  auto placeOf = [](const std::string& disc) {
    std::istringstream fields(disc.substr(5));  // "disc X Y R COLOUR PATTERN"
    std::pair<int, int> xy;
    fields >> xy.first >> xy.second;
    return xy;
  };
  std::vector<std::pair<int, int>> solid;
  for (const std::string& e : fitted.Starting("disc ")) {
    if (e.ends_with(" 1")) solid.push_back(placeOf(e));
  }
  auto onAnObservation = [&solid](std::pair<int, int> image, int tolerance) {
    for (const auto& o : solid) {
      if (std::abs(o.first - image.first) <= tolerance && o.second == image.second) return true;
    }
    return false;
  };
  ASSERT_GE(fitted.HatchedDiscLines().size(), 40u);
  for (const std::string& hatched : fitted.HatchedDiscLines()) {
    EXPECT_TRUE(onAnObservation(placeOf(hatched), 1)) << hatched;
  }
  int offBefore = 0;
  for (const std::string& hatched : screens[8].HatchedDiscLines()) {
    offBefore += onAnObservation(placeOf(hatched), 1) ? 0 : 1;
  }
  EXPECT_GT(offBefore, 20);
  // A tenth of a Right step: 0.2 d / 509 / 10, half of it on the trial time.
  EXPECT_TRUE(screens[10].Has(TextAt(0, 29, "trial 2450123.5000196")));
  EXPECT_TRUE(screens[12].Has(TextAt(0, 29, "trial 2450123.4999804")));
  EXPECT_TRUE(screens[13].Has(TextAt(140, 37, "2450123.49998")));
  EXPECT_TRUE(screens[13].Has(TextAt(0, 29, "trial 2450123.4999804")));
  EXPECT_TRUE(TonesOf(run.events).empty());
}

TEST_F(AutoFitScenario, F2BeforeF3AndWithTooFewPointsDoNothingOrRefuse) {
  // On the plain diagram F2 is not bound: no pass, no tone.
  ScriptRun run = Run(kVCurve, "F2 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_FALSE(screens[1].Redrawn());
  EXPECT_TRUE(TonesOf(run.events).empty());

  // Five observations cannot give eight pairs: the refusal tone and its line.
  run = Run("shell_five_observations.p", "F3 F2 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_FALSE(screens[2].Redrawn());
  EXPECT_TRUE(screens[2].Has("tone 200 500"));
  EXPECT_TRUE(screens[2].Has(TextAt(0, 29, "auto: no minimum")));
}

TEST_F(AutoFitScenario, TheAutoLineShowsWhatSymdiagTimeComputesForTheWholeWindow) {
  const std::filesystem::path example = std::filesystem::path(SYMDIAG_EXAMPLES) / "rz_cas.dat";
  std::filesystem::copy_file(example, PathOf("rz_cas.dat"));
  ScriptOptions options;
  options.keys = "F3 F2 End";
  options.args = {"rz_cas.dat"};
  options.trace = true;
  const ScriptRun run = RunScript(options, RunProgram);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  DiagramState s;
  s.FileName = PathOf("rz_cas.dat").string();
  ASSERT_EQ(ReadDataFile(s).outcome, ReadOutcome::Accepted);
  std::vector<double> t;
  std::vector<double> y;
  for (int i = 1; i <= s.ObsCount; ++i) {
    t.push_back(s.ObsTime[i]);
    y.push_back(s.ObsMag[i]);
  }
  const timing::TimingResult fit = timing::FitSymmetric(t, y);
  ASSERT_TRUE(fit.Found());
  const std::string expected =
      "auto " + FormatFixed(fit.time, 0, 7) + "+-" + FormatFixed(fit.error, 0, 7);
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_TRUE(screens[2].Has(TextAt(0, 29, expected))) << expected;
}

}  // namespace
}  // namespace symdiag::testing
