// Whole determinations on a symmetric V-shaped light curve whose minimum is
// at 2450123.5 (41 observations 0.005 d apart, the window 0.2 d wide, so one
// arrow press moves the mirrored curve by 0.2 / 509 d): the results screen,
// the results file and the printer spool, byte for byte.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "determination_harness.h"
#include "results/report.h"

namespace symdiag::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFixture = "determination_v.dat";

// Left 5 and then Right 15: the left limit 2.5 steps before the minimum,
// the right one 5 steps after it; the error limit is 3.75 steps, 0.00147.
constexpr const char* kDetermination = "F3 F4 Left*5 PgUp Right*15 PgDn F10";

// A name longer than 12 characters and full Julian dates: the fields keep
// a blank between them.
constexpr const char* kRecord =
    "determination_v.dat 2450123.50000      0.00147 41  21 20 2450123.4000 2450123.6000"
    " 5.3.1998 14.5.9";

std::string Report(const std::string& errorText) {
  return "\r\n"
         "File: determination_v.dat\r\n"
         "\r\n"
         "TIME OF MINIMUM  :2450123.50000\r\n"
         "\r\n"
         "LIMITS OF ERROR  :" +
         errorText +
         "\r\n"
         "\r\n"
         "NUMBER OF OBSERVATIONS:     41    21    20\r\n"
         "\r\n"
         "First observation: 2450123.40000\r\n"
         "\r\n"
         "Last observation: 2450123.60000\r\n"
         "==============================\r\n";
}

using DeterminationReports = DeterminationScenario;

TEST_F(DeterminationReports, AWholeDeterminationReachesScreenFileAndPaperAlike) {
  const ScriptRun run = Run(kFixture, std::string(kDetermination) + " Alt+f Alt+p End");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(Contents(kResultsPath), std::string("\r\n") + kRecord);
  EXPECT_EQ(Contents(kPrinterPath), Report("      0.00147") + "\x1a\x0c");
  // Alt+f's tone is the only one: no limit was refused.
  EXPECT_EQ(TonesOf(run.events), std::vector<std::string>{"tone 200 500"});

  const std::vector<Screen> screens = ScreensOf(run.events);
  // F4 marks the minimum at the axis of reflection exactly.
  const Screen& afterF4 = screens[2];
  EXPECT_TRUE(afterF4.Has(TextAt(80, 37, "MINIMUM")));
  EXPECT_TRUE(afterF4.Has(TextAt(140, 37, "2450123.50000")));
  // The side limits as PgUp and PgDn drew them.
  const Screen& afterPgUp = screens[8];
  ASSERT_EQ(afterPgUp.key, 73);
  EXPECT_TRUE(afterPgUp.Has(TextAt(250, 120, "2450123.49902")));
  EXPECT_TRUE(afterPgUp.Has(TextAt(250, 140, "      0.00098")));
  const Screen& afterPgDn = screens[24];
  ASSERT_EQ(afterPgDn.key, 81);
  EXPECT_TRUE(afterPgDn.Has(TextAt(100, 120, "Right-side minimum")));
  EXPECT_TRUE(afterPgDn.Has(TextAt(250, 120, "2450123.50196")));
  EXPECT_TRUE(afterPgDn.Has(TextAt(250, 140, "      0.00196")));
  // The results screen shows what the file and the paper got.
  const Screen& results = screens[25];
  ASSERT_EQ(results.key, 68);
  EXPECT_TRUE(results.Has(TextAt(539, 50, kFixture)));
  EXPECT_TRUE(results.Has(TextAt(250, 50, "      41")));
  EXPECT_TRUE(results.Has(TextAt(300, 50, "      21")));
  EXPECT_TRUE(results.Has(TextAt(350, 50, "      20")));
  EXPECT_TRUE(results.Has(TextAt(250, 100, "2450123.50000")));
  EXPECT_TRUE(results.Has(TextAt(250, 120, "      0.00147")));
  EXPECT_TRUE(results.Has("pause 500"));
  EXPECT_TRUE(screens[26].Has(TextAt(250, 300, "Data were sent to file")));
  EXPECT_TRUE(screens[27].Has(TextAt(250, 280, "Data were printed")));
}

TEST_F(DeterminationReports, ARefusedLimitAfterAnAcceptedOneLeavesTheResultAlone) {
  // PgUp at 2 steps before the minimum, then a PgUp 4 steps after it, which
  // is refused; PgDn there. The error limit is (2 + 4) / 2 = 3 steps.
  const ScriptRun run = Run(kFixture, "F3 F4 Left*4 PgUp Right*12 PgUp PgDn F10 Alt+p End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(TonesOf(run.events), std::vector<std::string>{"tone 200 500"});
  EXPECT_EQ(Contents(kPrinterPath), Report("      0.00118") + "\x1a\x0c");
}

TEST_F(DeterminationReports, AtTheAcceptedPositionOnlyTheLeftLimitIsTaken) {
  const ScriptRun run = Run(kFixture, "F3 F4 PgUp PgDn F10 Alt+p Alt+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  const Screen& afterPgUp = screens[3];
  EXPECT_TRUE(afterPgUp.Has(TextAt(250, 120, "2450123.50000")));
  EXPECT_TRUE(afterPgUp.Has(TextAt(100, 140, "Left-side error")));
  EXPECT_TRUE(afterPgUp.Has(TextAt(250, 140, "      0.00000")));
  const Screen& afterPgDn = screens[4];
  EXPECT_TRUE(afterPgDn.Has("tone 200 500"));
  EXPECT_EQ(afterPgDn.Count("text "), 0);
  // F10 finds the right side unconfirmed: the tone, the diagram stays, and
  // nothing is printed or filed.
  const Screen& afterF10 = screens[5];
  EXPECT_FALSE(afterF10.Redrawn());
  EXPECT_TRUE(afterF10.Has("tone 200 500"));
  EXPECT_EQ(TonesOf(run.events).size(), 2u);
  EXPECT_FALSE(fs::exists(PathOf(kPrinterPath)));
  EXPECT_FALSE(fs::exists(PathOf(kResultsDirectory)));
}

TEST_F(DeterminationReports, AResultOfAnEarlierDeterminationIsNeverReportedAgain) {
  // A complete determination, then a new one whose F10 comes too early.
  const ScriptRun run =
      Run(kFixture, std::string(kDetermination) + " Esc*4 F4 F10 Alt+f Alt+p End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(fs::exists(PathOf(kPrinterPath)));
  EXPECT_FALSE(fs::exists(PathOf(kResultsPath)));
}

TEST_F(DeterminationReports, RecordsFollowEachOtherAndAnEndMarkIsCut) {
  fs::create_directory(PathOf(kResultsDirectory));
  WriteAll(PathOf(kResultsPath), "\r\nalgol.pri   2450100.12345      0.00100\x1a");
  const ScriptRun run = Run(kFixture, std::string(kDetermination) + " Alt+f Alt+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Contents(kResultsPath), std::string("\r\nalgol.pri   2450100.12345      0.00100") +
                                        "\r\n" + kRecord + "\r\n" + kRecord);
}

TEST_F(DeterminationReports, ThePrinterIsClosedWhenTheRunIsLeftWithEsc) {
  // Two reports, back to the plain diagram and out with the sixth Esc.
  const ScriptRun run = Run(kFixture, std::string(kDetermination) + " Alt+p Alt+p Esc*6");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Contents(kPrinterPath), Report("      0.00147") + Report("      0.00147") + "\x1a\x0c");
}

TEST_F(DeterminationReports, AResultsFileThatCannotBeWrittenEndsTheProgram) {
  WriteAll(PathOf(kResultsDirectory), "in the way");
  const ScriptRun run = Run(kFixture, std::string(kDetermination) + " Alt+f End");
  EXPECT_EQ(run.exitCode, ENOTDIR);
  EXPECT_EQ(run.err.rfind("Runtime error " + std::to_string(ENOTDIR) + "\n", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("kestrova.dat"), std::string::npos) << run.err;
  EXPECT_FALSE(run.platform->GraphicsMode());
  EXPECT_EQ(Contents(kResultsDirectory), "in the way");
  // The program ended at Alt+f: End was never read.
  EXPECT_EQ(run.platform->KeysLeft(), 2);
}

TEST_F(DeterminationReports, APrinterSpoolThatCannotBeWrittenEndsTheProgram) {
  fs::create_directory(PathOf(kPrinterPath));
  const ScriptRun run = Run(kFixture, std::string(kDetermination) + " Alt+p End");
  EXPECT_EQ(run.exitCode, EISDIR);
  EXPECT_EQ(run.err.rfind("Runtime error " + std::to_string(EISDIR) + "\n", 0), 0u) << run.err;
  EXPECT_FALSE(run.platform->GraphicsMode());
  EXPECT_TRUE(fs::is_empty(PathOf(kPrinterPath)));
}

}  // namespace
}  // namespace symdiag::testing
