#include "diagram/run_diagram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "base/errors.h"
#include "diagram_states.h"
#include "diagram_test_support.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

using test::TestPlatform;
using testing::CompletedDetermination;
using testing::ReadAll;
using testing::ScratchWorkDir;

constexpr const char* kThreeObservations = "1.0 10.0\r\n2.0 11.0\r\n3.0 10.5\r\n";

class RunDiagramTest : public ::testing::Test {
 protected:
  // Runs the diagram on `content` with the keys given.
  int Run(const std::string& content, const std::vector<int>& keys) {
    dir.Write("algol.dat", content);
    s.FileName = "algol.dat";
    p.Press(keys);
    return RunDiagram(s, p);
  }
  // Screen clearings from the capture of the stored images on.
  int ClearsFromStart() const {
    const int start = p.log.IndexOf("rect 0 0 11 11 15");
    int clears = 0;
    for (std::size_t i = start < 0 ? 0 : start; i < p.log.lines.size(); ++i) {
      clears += p.log.lines[i] == "clear";
    }
    return clears;
  }
  ScratchWorkDir dir;
  TestPlatform p;
  DiagramState s;
};

TEST_F(RunDiagramTest, StartsGraphicsAndEndsWithEnd) {
  EXPECT_EQ(Run(kThreeObservations, {0, keys::kEnd}), 100);
  EXPECT_EQ(p.Caption(), "algol.dat");
  EXPECT_TRUE(p.log.Has("graph open 640 480"));
  EXPECT_EQ(p.log.lines.back(), "graph close");
  EXPECT_EQ(s.MaxX, 639);
  EXPECT_EQ(s.MaxY, 479);
  EXPECT_EQ(s.RectSize, 12);
  EXPECT_EQ(s.ObsCount, 3);
  EXPECT_EQ(s.DiagramActive, 0);
  // The images come from the blank screen: the white square, the blank patch.
  ASSERT_EQ(s.BoxImage.width, 12);
  ASSERT_EQ(s.BoxImage.height, 12);
  ASSERT_EQ(s.BlankImage.pixels.size(), 144u);
  int lit = 0;
  for (std::uint8_t v : s.BoxImage.pixels) lit += v == 15;
  EXPECT_EQ(lit, 44);
  for (std::uint8_t v : s.BlankImage.pixels) EXPECT_EQ(v, 0);
  // One pass: the start's clear and the pass's clear.
  EXPECT_EQ(ClearsFromStart(), 2);
  EXPECT_THAT(
      p.log.Starting("disc"),
      ::testing::ElementsAre("disc 80 60 2 63 1", "disc 350 446 2 63 1", "disc 619 253 2 63 1"));
}

TEST_F(RunDiagramTest, EscOnThePlainDiagramEndsTheRun) {
  EXPECT_EQ(Run(kThreeObservations, {keys::kEsc}), 100);
  EXPECT_EQ(p.log.lines.back(), "graph close");
}

TEST_F(RunDiagramTest, EachRunStartsFresh) {
  // The earlier run carried its determination through to the results.
  s = std::move(*CompletedDetermination());
  s.F7Mode = 0;
  s.F8Mode = 1;
  s.MirrorColour = 63;
  s.MagnitudesReversed = 1;
  s.OpenFailure = "old.dat: gone";
  s.RectX = 200;
  s.RectY = 300;
  // An automatic minimum accepted and a record filed.
  s.AutoFitCurrent = s.FineTrialShown = s.MinimumFromAutoFit = 1;
  s.MinimumAutoError = 0.5;
  s.FileNamePadded = 1;
  // The tables as a longer file left them.
  SizeTables(s, 7);
  s.Deleted[2] = 1;
  s.InWindow[7] = 1;
  s.ObsTime[7] = 99.0;
  EXPECT_EQ(Run(kThreeObservations, {0, keys::kEnd}), 100);
  std::string flags;
  for (int v : {s.MinimumAccepted, s.ResultsComplete, s.SymmetricOn, s.F7Mode, s.F8Mode,
                s.LeftSideOpen, s.LeftMarkOn, s.LeftErrorConfirmed, s.RightSideOpen, s.RightMarkOn,
                s.RightErrorConfirmed, s.MagnitudesReversed, s.MirrorColour, s.RectX, s.RectY}) {
    flags += std::to_string(v) + " ";
  }
  EXPECT_EQ(flags, "0 0 0 1 0 0 0 0 0 0 0 0 14 51 93 ");
  EXPECT_EQ(s.AutoFitCurrent + s.FineTrialShown + s.MinimumFromAutoFit, 0);
  EXPECT_EQ(s.MinimumAutoError, 0);
  // The name as this run shows it, not padded as the record left it.
  EXPECT_TRUE(p.log.Has("text 539 50 \"algol.dat\""));
  EXPECT_EQ(s.OpenFailure, "");
  EXPECT_EQ(s.Deleted[2], 0);
  // Sized to this file: nothing of the longer one is left to reach.
  EXPECT_EQ(s.InWindow.Capacity(), 3);
  EXPECT_EQ(s.ObsTime.Capacity(), 3);
  // The deleted mark of the earlier run is gone: all three are drawn.
  EXPECT_EQ(p.log.Starting("disc").size(), 3u);
  EXPECT_TRUE(p.log.Has("text 1 469 \"F7\""));
}

TEST_F(RunDiagramTest, RejectedFileMakesNoPass) {
  EXPECT_EQ(Run("1999 comet\r\n", {}), 100);
  EXPECT_EQ(s.DiagramActive, 0);
  EXPECT_EQ(ClearsFromStart(), 1);
  EXPECT_TRUE(p.log.Starting("disc").empty());
  // Graphics is left to the shell's switch to text mode.
  EXPECT_FALSE(p.log.Has("graph close"));
  EXPECT_EQ(s.OpenFailure, "");
}

TEST_F(RunDiagramTest, FileThatCannotBeOpenedIsReported) {
  s.FileName = "vanished.dat";
  EXPECT_EQ(RunDiagram(s, p), 100);
  EXPECT_EQ(s.DiagramActive, 0);
  EXPECT_THAT(s.OpenFailure, ::testing::StartsWith("vanished.dat: "));
  EXPECT_GT(s.OpenFailure.size(), std::string("vanished.dat: ").size());
  EXPECT_EQ(ClearsFromStart(), 1);
}

// A data file replaced by a FIFO or a device after the menu listed it is
// neither waited for nor read forever: the run ends at once with the reason.
TEST_F(RunDiagramTest, SomethingThatIsNoRegularFileIsReportedAtOnce) {
  ASSERT_EQ(mkfifo("fifo.dat", 0600), 0);
  std::filesystem::create_symlink("/dev/zero", "zero.dat");
  for (const char* name : {"fifo.dat", "zero.dat"}) {
    s.FileName = name;
    EXPECT_EQ(RunDiagram(s, p), 100);
    EXPECT_EQ(s.DiagramActive, 0);
    EXPECT_EQ(s.OpenFailure, std::string(name) + ": not a regular file");
  }
}

TEST_F(RunDiagramTest, NoWindowNoRun) {
  p.failToOpen = true;
  dir.Write("algol.dat", kThreeObservations);
  s.FileName = "algol.dat";
  EXPECT_THROW(RunDiagram(s, p), GraphicsUnavailable);
}

TEST_F(RunDiagramTest, RedrawingKeysMakeAPassEach) {
  EXPECT_EQ(Run(kThreeObservations, {0, keys::kAltF1, 0, keys::kAltF2, 'z', 0, keys::kEnd}), 100);
  EXPECT_EQ(ClearsFromStart(), 4);
}

TEST_F(RunDiagramTest, HelpScreenClosesOnEndWithoutEndingTheRun) {
  EXPECT_EQ(Run(kThreeObservations, {0, keys::kF1, 0, keys::kEnd, 0, keys::kEnd}), 100);
  // Start, first pass, help screen, pass after the help.
  EXPECT_EQ(ClearsFromStart(), 4);
  EXPECT_EQ(p.log.Count("graph close"), 1);
  EXPECT_LT(p.log.IndexOf("text 220 40 \"HELP - FUNCTION KEYS\""), p.log.IndexOf("graph close"));
}

TEST_F(RunDiagramTest, EndOfInputEndsTheRun) {
  EXPECT_EQ(Run(kThreeObservations, {keys::kEndOfInput}), 100);
  EXPECT_EQ(p.log.lines.back(), "graph close");
}

TEST_F(RunDiagramTest, ClosingTheWindowEndsTheRunFromAnyWait) {
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {kThreeObservations, {TestPlatform::kCloseWindow}},
      {kThreeObservations, {0, keys::kF1, TestPlatform::kCloseWindow}},
      {kThreeObservations, {0, TestPlatform::kCloseWindow}},
      {"1.0 10.0\r\n", {TestPlatform::kCloseWindow}},  // the no-data screen
  };
  for (const auto& [content, keys] : cases) {
    TestPlatform q;
    DiagramState t;
    dir.Write("algol.dat", content);
    t.FileName = "algol.dat";
    q.Press(keys);
    EXPECT_EQ(RunDiagram(t, q), 100);
    EXPECT_EQ(q.log.lines.back(), "graph close");
    EXPECT_EQ(t.DiagramActive, 0);
    EXPECT_EQ(t.KeyLoopFlag, 0);
  }
}

TEST_F(RunDiagramTest, NoDataEscEndsTheRunAndClosesThePrinter) {
  s.PrinterOpen = 1;
  s.Printer = OutputFile::Open("lpt1", OutputFile::Mode::Printer);
  s.Printer->Write("report\r\n");
  EXPECT_EQ(Run("1.0 10.0\r\n", {keys::kEsc}), 100);
  EXPECT_TRUE(p.log.Has("text 100 100 \"THERE ARE NO DATA FOR THIS OPTION\""));
  EXPECT_FALSE(p.log.Has("graph close"));
  EXPECT_EQ(ReadAll("lpt1"), "report\r\n\x1a\x0c");
}

TEST_F(RunDiagramTest, EndClosesThePrinterWithItsBytesOnce) {
  for (const std::vector<int>& keys :
       {std::vector<int>{0, keys::kEnd}, std::vector<int>{keys::kEsc}}) {
    TestPlatform q;
    DiagramState t;
    RemoveFile("lpt1");
    t.PrinterOpen = 1;
    t.Printer = OutputFile::Open("lpt1", OutputFile::Mode::Printer);
    dir.Write("algol.dat", kThreeObservations);
    t.FileName = "algol.dat";
    q.Press(keys);
    EXPECT_EQ(RunDiagram(t, q), 100);
    EXPECT_EQ(ReadAll("lpt1"), "\x1a\x0c");
  }
}

TEST_F(RunDiagramTest, NoPrinterNoBytes) {
  EXPECT_EQ(Run(kThreeObservations, {0, keys::kEnd}), 100);
  EXPECT_FALSE(PathExists("lpt1"));
}

}  // namespace
}  // namespace symdiag
