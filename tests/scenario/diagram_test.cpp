// The light-curve diagram end to end: symdiag run on the scripted platform
// with a key script, the drawing calls of its log cut into the screens that
// followed each key, and the framebuffer as the run left it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "key_screens.h"
#include "scratch_dir.h"
#include "script/script_runner.h"
#include "shell/shell.h"

namespace symdiag {
namespace {

using ::testing::Contains;
using ::testing::Not;

constexpr const char* kVCurve = "diagram_v.dat";  // 13 observations, faintest in the middle

using symdiag::testing::Screen;
using symdiag::testing::ScreensOf;

class DiagramScenario : public ::testing::Test {
 protected:
  // Names the data file on the command line, so the run starts at the diagram with no menu before
  // it. The argument is the bare file name, so the copy has to lie in the directory the program
  // works in. Tests that pass only keys get the 640x480 screen, whose pixel positions the literal
  // coordinates below depend on.
  ScriptRun Run(const std::string& keys, int width = 640, int height = 480,
                const std::string& fixture = kVCurve) {
    // Several tests call Run in a loop, and copy_file reports an error when the target exists;
    // overwriting lets the second and later runs start from a fresh copy of the data.
    std::filesystem::copy_file(std::filesystem::path(SYMDIAG_TEST_DATA) / fixture,
                               dir_.Path() / fixture,
                               std::filesystem::copy_options::overwrite_existing);
    ScriptOptions options;
    options.keys = keys;
    options.args = {fixture};
    options.trace = true;
    options.width = width;
    options.height = height;
    return RunScript(options, RunProgram);
  }

 private:
  // googletest builds a new fixture object for each test, so tests do not share this directory,
  // but all runs inside one test do.
  testing::ScratchWorkDir dir_;
};

TEST_F(DiagramScenario, FirstScreenOfALightCurve) {
  const ScriptRun run = Run("End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  // One screen exists before any key is read and each key adds one, so a script of n keys gives n
  // + 1 screens and screens[k] is what the k-th key produced. The indices in the other tests rest
  // on this.
  ASSERT_EQ(screens.size(), 2u);
  const Screen& first = screens[0];
  EXPECT_TRUE(first.Has("graph open 640 480"));
  for (const char* e :
       {"line 50 45 634 45 15",
        "line 634 45 634 461 15",
        "line 50 461 634 461 15",
        "line 50 45 50 461 15",
        "text 539 50 \"diagram_v.dat\"",
        "text 259 30 \"V Test Star  2001-05-06\"",
        "text 0 0 \"F1-HELP  F3-add symmetric diagram F4-confirm minimum   End-end of "
        "diagram\"",
        "text 0 15 \"F10-results+errors   PgUp/PgDn-confirm left/right side error   \"",
        "getimage 50 45 50 461",
        "line 80 461 80 469 15",
        "text 50 471 \"0.25000\"",
        "line 170 461 170 469 15",
        "text 140 471 \"0.37500\"",
        "line 530 461 530 469 15",
        "text 500 471 \"0.87500\"",
        "line 50 60 58 60 15",
        "text 0 60 \" 10.50\"",
        "line 50 137 58 137 15",
        "text 0 137 \" 10.80\"",
        "line 50 445 58 445 15",
        "text 0 445 \" 12.00\"",
        "disc 80 60 2 63 1",
        "disc 350 446 2 63 1",
        "disc 619 60 2 63 1",
        "getimage 51 93 63 105",
        "putimage 51 93 1",
        "text 1 469 \"F7\""}) {
    EXPECT_TRUE(first.Has(e)) << e;
  }
  // Time ticks are 0.125 apart, 90 pixels here: 0.25 at x 80, 0.375 at 170, up to 0.875 at 530.
  // The next step would fall on the last observation at x 619.
  EXPECT_EQ(first.Count("line 619 461"), 0);  // no tick at the right end
  // Four frame sides, six time ticks (0.250 to 0.875) and six magnitude ticks (10.50 to 12.00 in
  // steps of 0.30). Magnitudes grow downwards: 1.50 spans 385 pixels, so 0.30 takes 77 and 10.80
  // lands on y 137.
  EXPECT_EQ(first.Count("line "), 4 + 6 + 6);
  EXPECT_EQ(first.Count("disc "), 13);
  // These are the places of the minimum and side labels, which must stay empty until a
  // determination has reached those stages.
  EXPECT_EQ(first.Count("text 80 37"), 0);
  EXPECT_EQ(first.Count("text 479 30"), 0);
  // End: graphics left, the program ends (command-line mode).
  EXPECT_EQ(screens[1].key, 79);
  EXPECT_TRUE(screens[1].Has("graph close"));
  EXPECT_FALSE(screens[1].Redrawn());
}

TEST_F(DiagramScenario, EndEndsTheRunFromEveryStage) {
  // Each entry leaves the program at a different point before the final End. In the last one the
  // first End merely closes the help screen, so a second is needed to end the run.
  for (const char* stage : {"", "F8", "F7", "F3", "F3 Right*2", "F3 F4", "F3 F4 Right*2 PgDn",
                            "F3 F4 Right*2 PgDn Left*4 PgUp", "F3 F4 Right*2 PgDn Left*4 PgUp F10",
                            "F3 F10", "F1 End"}) {
    const ScriptRun run = Run(std::string(stage) + " End");
    ASSERT_EQ(run.exitCode, 0) << stage << run.err;
    const std::vector<Screen> screens = ScreensOf(run.events);
    EXPECT_EQ(screens.back().key, 79) << stage;
    EXPECT_TRUE(screens.back().Has("graph close")) << stage;
    // Counted over the whole run, not just the last screen, so that leaving graphics early or
    // twice also fails.
    EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "graph close"), 1) << stage;
    // Nothing more is drawn once End is read.
    EXPECT_FALSE(screens.back().Redrawn()) << stage;
  }
}

TEST_F(DiagramScenario, UnboundKeysChangeNothing) {
  const ScriptRun run =
      Run("Alt+F1 \"a\" \"S\" Enter Tab Space Backspace F2 Ins Ctrl+A Alt+Q shot:still End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  // Twelve entries of the script are keys; shot:still is not one and adds no screen. With the
  // opening screen that makes 13.
  ASSERT_EQ(screens.size(), 13u);
  // After the redraw of Alt+F1, each key only repaints the mode mark.
  const std::vector<std::string> modeMark = {"putimage 0 468 0", "putimage 11 468 0",
                                             "text 1 469 \"F7\""};
  const std::vector<std::string> redraw = screens[1].Drawing();
  // Guards the end() - 3 below, which would be undefined on a shorter list.
  ASSERT_GE(redraw.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(redraw.end() - 3, redraw.end()), modeMark);
  // Starts after the Alt+F1 redraw and stops before the last screen, which belongs to End and
  // closes the graphics.
  for (std::size_t k = 2; k + 1 < screens.size(); ++k) {
    EXPECT_EQ(screens[k].Drawing(), modeMark) << "key " << screens[k].key;
  }
  EXPECT_EQ(screens.back().key, 79);
}

TEST_F(DiagramScenario, AltF1AndAltF2RedrawTheSameDiagram) {
  const ScriptRun run = Run("Alt+F1 Alt+F2 Alt+F1 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 5u);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(screens[k].Redrawn());
    EXPECT_EQ(screens[k].Count("disc "), 13);
  }
  // From the second pass on everything is drawn in colour 63.
  EXPECT_THAT(screens[1].events, Contains("line 50 45 634 45 63"));
  // The opening screen is left out of the comparison because its lines are in colour 15. The
  // events carry no trace of the key itself, or Alt+F1 and Alt+F2 could not compare equal.
  EXPECT_EQ(screens[1].events, screens[2].events);
  EXPECT_EQ(screens[2].events, screens[3].events);
}

TEST_F(DiagramScenario, HelpScreenClosesOnAnyKeyAndTheDiagramComesBack) {
  for (const char* closing : {"Esc", "End", "Left", "F3", "\"x\""}) {
    // Alt+F1 comes first to provide a reference drawn in the later-pass colour; the diagram
    // redrawn after the help could not equal the opening screen.
    const ScriptRun run = Run(std::string("Alt+F1 F1 ") + closing + " End");
    ASSERT_EQ(run.exitCode, 0) << closing << run.err;
    const std::vector<Screen> screens = ScreensOf(run.events);
    ASSERT_EQ(screens.size(), 5u) << closing;
    const Screen& help = screens[2];
    EXPECT_TRUE(help.Has("text 220 40 \"HELP - FUNCTION KEYS\""));
    EXPECT_TRUE(help.Has("text 40 380 \"Esc      - return\""));
    EXPECT_TRUE(help.Has("text 200 450 \" PRESS ANY KEY ......  \""));
    // The title, 22 classic lines, the four lines of the added keys, the prompt.
    EXPECT_TRUE(help.Has("text 40 425 \"F2       - automatic minimum in the window\""));
    EXPECT_EQ(help.Count("text "), 28);
    EXPECT_EQ(help.Count("line "), 0);
    // The closing key only brings back the diagram as it was.
    EXPECT_EQ(screens[3].events, screens[1].events) << closing;
    EXPECT_TRUE(screens[4].Has("graph close"));
  }
}

TEST_F(DiagramScenario, ModeMarkFollowsF7AndF8) {
  const ScriptRun run = Run("F7 F8 F8 F7 F7 F3 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 8u);
  // Tells the marks apart by what was painted at the lower left. A lettered mark puts one image at
  // x 0 and one at x 11 before its text, while the square puts both at x 0; anything else counts
  // as blank.
  auto markOf = [](const Screen& s) -> std::string {
    if (s.Has("text 1 469 \"F7\"")) return "F7";
    if (s.Has("text 1 469 \"F8\"")) return "F8";
    return s.Count("putimage 0 468") == 2 ? "square" : "blank";
  };
  const std::vector<std::string> marks = {
      markOf(screens[0]), markOf(screens[1]), markOf(screens[2]), markOf(screens[3]),
      markOf(screens[4]), markOf(screens[5]), markOf(screens[6])};
  // The key of the current mode switches to the square, and from the square F7 or F8 selects its
  // own mode. Traced: F7 at the start, F7 gives the square, F8 gives F8, F8 the square, F7 gives
  // F7, F7 the square, and F3 removes the mark.
  EXPECT_EQ(marks,
            (std::vector<std::string>{"F7", "square", "F8", "square", "F7", "square", "blank"}));
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(screens[k].Redrawn());
  EXPECT_TRUE(screens[6].Redrawn());
}

TEST_F(DiagramScenario, WithTheSymmetricDiagramUpDownAndCtrlKDoNothing) {
  const ScriptRun run = Run("F3 Up Down Ctrl+K F6 F3 End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 8u);
  EXPECT_TRUE(screens[1].Redrawn());
  EXPECT_GT(screens[1].Count("disc "), 13);  // the mirrored points
  // Covers Up, Down, Ctrl+K, F6 and the second F3, so the last two are also held to drawing no
  // lines while the symmetric diagram is shown.
  for (int k = 2; k <= 6; ++k) {
    EXPECT_FALSE(screens[k].Redrawn()) << "key " << screens[k].key;
    EXPECT_EQ(screens[k].Count("line "), 0) << "key " << screens[k].key;
  }
  // Screen 4 is the one after Ctrl+K, which answers with this tone; the other tone must not sound
  // anywhere in the run.
  EXPECT_THAT(screens[4].events, Contains("tone 200 300"));
  EXPECT_THAT(run.events, Not(Contains("tone 200 500")));
}

TEST_F(DiagramScenario, EscStepsBackThroughTheStagesThenEndsTheRun) {
  const ScriptRun run = Run("F3 F4 Right*2 PgDn Left*4 PgUp F10 Esc*6");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  // Ensures there are six screens to step back over from the end. Counting from the end keeps the
  // Esc indices right whatever number of keys precedes them.
  ASSERT_GE(screens.size(), 7u);
  const std::vector<Screen> escs(screens.end() - 6, screens.end());
  for (int k = 0; k < 5; ++k) EXPECT_TRUE(escs[k].Redrawn()) << "Esc " << k + 1;
  // Results gone, the minimum and both side marks still drawn.
  EXPECT_TRUE(escs[0].Has("text 80 37 \"MINIMUM\""));
  // Each confirmed side draws its own copy of the label at the same place, so the number of copies
  // tells how many sides are still confirmed.
  EXPECT_EQ(escs[0].Count("text 479 30 \"Left,Right-side \""), 2);
  // Left side closed: the right side's copy of the label alone.
  EXPECT_EQ(escs[1].Count("text 479 30 \"Left,Right-side \""), 1);
  EXPECT_EQ(escs[2].Count("text 479 30"), 0);
  EXPECT_TRUE(escs[2].Has("text 80 37 \"MINIMUM\""));
  EXPECT_FALSE(escs[3].Has("text 80 37 \"MINIMUM\""));
  EXPECT_GT(escs[3].Count("disc "), 13);
  EXPECT_EQ(escs[4].Count("disc "), 13);  // the plain diagram
  // F3 had blanked the mode mark, so its return shows that the plain diagram's key handling is
  // back as well as its points.
  EXPECT_TRUE(escs[4].Has("text 1 469 \"F7\""));
  EXPECT_TRUE(escs[5].Has("graph close"));
  EXPECT_FALSE(escs[5].Redrawn());
}

TEST_F(DiagramScenario, OtherScreenSizesKeepASoundLayout) {
  struct Case {
    int width, height;
    std::vector<std::string> frame;
  };
  // The frame keeps fixed margins: its right side is at width - 6 and its bottom at height - 19.
  // For 320x200 that gives 314 and 181, for 800x600 794 and 581.
  for (const Case& c : {Case{320,
                             200,
                             {"line 50 45 314 45 15", "line 314 45 314 181 15",
                              "line 50 181 314 181 15", "line 50 45 50 181 15"}},
                        Case{800,
                             600,
                             {"line 50 45 794 45 15", "line 794 45 794 581 15",
                              "line 50 581 794 581 15", "line 50 45 50 581 15"}}}) {
    // The script passes through the mirrored curve, a shift, the minimum and the help, so the
    // bounds check below covers the lines of those screens too.
    const ScriptRun run = Run("F3 Right F4 F1 Esc End", c.width, c.height);
    ASSERT_EQ(run.exitCode, 0) << c.width << run.err;
    const std::vector<Screen> screens = ScreensOf(run.events);
    for (const std::string& line : c.frame) EXPECT_TRUE(screens[0].Has(line)) << line;
    // Every line drawn lies on the screen.
    for (const std::string& e : run.events) {
      // rfind with start position 0 can match only at the beginning, so this skips every event
      // that is not a line.
      if (e.rfind("line ", 0) != 0) continue;
      int x1, y1, x2, y2, colour;
      // The assertion also guarantees that all five integers were filled in before the loops read
      // them.
      ASSERT_EQ(std::sscanf(e.c_str(), "line %d %d %d %d %d", &x1, &y1, &x2, &y2, &colour), 5);
      for (int x : {x1, x2}) {
        EXPECT_GE(x, 0) << e;
        // Pixels run from 0 to width - 1, hence the strict comparison.
        EXPECT_LT(x, c.width) << e;
      }
      for (int y : {y1, y2}) {
        EXPECT_GE(y, 0) << e;
        EXPECT_LT(y, c.height) << e;
      }
    }
    EXPECT_EQ(screens[0].Count("disc "), 13);
  }
}

TEST_F(DiagramScenario, ASingleObservationGivesTheNoDataScreenThenTheDiagram) {
  const ScriptRun run = Run("Space End", 640, 480, "shell_one_observation.dat");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<Screen> screens = ScreensOf(run.events);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_TRUE(screens[0].Has("text 100 100 \"THERE ARE NO DATA FOR THIS OPTION\""));
  // Zero time span and magnitude range: the point in the middle of both
  // axes, one tick and label on each scale.
  EXPECT_TRUE(screens[1].Has("disc 350 253 2 63 1"));
  // The frame plus a single tick per axis. Both ticks sit at the midpoints: (80 + 619) / 2 rounds
  // to x 350 and (60 + 446) / 2 is y 253, the same ends the 13-point curve reaches.
  EXPECT_EQ(screens[1].Count("line "), 4 + 1 + 1);
  EXPECT_TRUE(screens[1].Has("line 350 461 350 469 15"));
  EXPECT_TRUE(screens[1].Has("line 50 253 58 253 15"));
  EXPECT_TRUE(screens[2].Has("graph close"));
}

}  // namespace
}  // namespace symdiag
