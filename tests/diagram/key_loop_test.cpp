/*
 * Tests how a key becomes a state change: FindCommand picks a row of CommandTable by kind, code
 * and the row's condition on the state, DispatchKey runs it, and RunKeyLoop does this for the
 * scripted keys in turn. KeyLoopFlag carries the outcome: 1 while the loop goes on, 0 when a
 * drawing pass must follow or the run ends, and DiagramActive tells those two apart. A script
 * without a key that clears the flag ends in ScriptExhausted, which several tests expect.
 */
#include "diagram/key_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagram/drawing.h"
#include "diagram/symmetric.h"
#include "diagram_states.h"
#include "diagram_test_support.h"
#include "key_printers.h"
#include "platform/keys.h"
#include "results/minimum.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

using test::LoadObservations;
using test::OpenScreen;
using test::TestPlatform;

// The flags and window a key could change, as one comparable text.
std::string Snapshot(const DiagramState& s) {
  std::string t;
  for (int v :
       {s.SymmetricOn, s.MinimumAccepted, s.ResultsShown, s.ResultsComplete, s.F7Mode, s.F8Mode,
        s.LeftSideOpen, s.LeftMarkOn, s.LeftErrorConfirmed, s.RightSideOpen, s.RightMarkOn,
        s.RightErrorConfirmed, s.DiagramActive, s.MirrorColour, s.RectX, s.RectY, s.PrinterOpen}) {
    t += std::to_string(v) + " ";
  }
  // std::to_string writes six decimals, so a smaller shift of the window would not show.
  for (double v : {s.ViewTimeStart, s.ViewTimeEnd, s.ViewMagMin, s.ViewMagMax, s.TimeOfMinimum}) {
    t += std::to_string(v) + " ";
  }
  for (int i = 1; i <= s.ObsCount; ++i) t += std::to_string(s.Deleted[i]);
  return t;
}

// Starts each test with a plain three-point diagram already drawn and KeyLoopFlag at 1. The log is
// cleared last, so that counts of lines such as "clear" cover what the keys cause and not the
// first drawing.
class KeyLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen(s, p);
    s.FileName = "algol.dat";
    s.DiagramActive = 1;
    LoadObservations(s, {{0.0, 10.0}, {3.0, 12.0}, {6.0, 11.0}});
    DrawDiagram(s, p);
    p.log.lines.clear();
  }
  TestPlatform p;
  DiagramState s;
};

TEST(StepBack, UndoesTheLatestStageFirst) {
  struct Case {
    int results, leftOpen, rightOpen, minimum;
    const char*
        expected;  // results leftOpen leftMark leftConfirmed rightOpen ... minimum symmetric
  };
  // Each case gives the stages still standing and what one Esc leaves. The order of undoing is
  // results, left side, right side, minimum, symmetric diagram: with {0, 0, 1, 1} the three
  // right-side flags fall together while the minimum and symmetric flags stay, giving "0 0 0 0 0 0
  // 0 1 1".
  for (const Case c : {Case{1, 1, 1, 1, "0 1 1 1 1 1 1 1 1"}, Case{0, 1, 1, 1, "0 0 0 0 1 1 1 1 1"},
                       Case{0, 0, 1, 1, "0 0 0 0 0 0 0 1 1"}, Case{0, 0, 0, 1, "0 0 0 0 0 0 0 0 1"},
                       Case{0, 0, 0, 0, "0 0 0 0 0 0 0 0 0"}}) {
    DiagramState s;
    s.SymmetricOn = 1;
    s.ResultsShown = c.results;
    s.LeftSideOpen = s.LeftMarkOn = s.LeftErrorConfirmed = c.leftOpen;
    s.RightSideOpen = s.RightMarkOn = s.RightErrorConfirmed = c.rightOpen;
    s.MinimumAccepted = c.minimum;
    // Start from 1, so that the 0 checked below can come only from the dispatch.
    s.KeyLoopFlag = 1;
    TestPlatform p;
    DispatchKey(s, p, KeyKind::Plain, keys::kEsc);
    std::string flags;
    for (int v :
         {s.ResultsShown, s.LeftSideOpen, s.LeftMarkOn, s.LeftErrorConfirmed, s.RightSideOpen,
          s.RightMarkOn, s.RightErrorConfirmed, s.MinimumAccepted, s.SymmetricOn}) {
      flags += (flags.empty() ? "" : " ") + std::to_string(v);
    }
    EXPECT_EQ(flags, c.expected);
    EXPECT_EQ(s.KeyLoopFlag, 0);
  }
}

// Which keys do something in which state, and whether a pass follows.
TEST(CommandTable, BindsEachKeyUnderItsCondition) {
  // All setups but Plain have the symmetric diagram on. SideOpen opens the left side alone, and
  // ResultsOnly shows results without ResultsComplete, which is what keeps Alt+F and Alt+P unbound
  // there.
  enum Setup { Plain, Symmetric, SideOpen, ResultsOnly, ResultsDone };
  struct Case {
    KeyKind kind;
    int code;
    Setup setup;
    bool bound;
    // Compared for bound keys only; the No in unbound cases is a filler.
    Redraw redraw;
  };
  // The kind is part of the key: one number can mean different keys as a plain code and as a scan
  // code, so kEsc and kMinus are tried under both.
  const KeyKind P = KeyKind::Plain;
  const KeyKind E = KeyKind::Extended;
  const std::vector<Case> cases = {
      {P, keys::kEsc, Plain, true, Redraw::RunEnds},
      {P, keys::kEsc, Symmetric, true, Redraw::Yes},
      {P, keys::kCtrlF, Plain, true, Redraw::No},
      {P, keys::kCtrlK, Plain, true, Redraw::Yes},
      {P, keys::kCtrlK, Symmetric, true, Redraw::No},
      {P, 'a', Plain, false, Redraw::No},
      {P, keys::kCapitalS, Plain, false, Redraw::No},
      {P, keys::kEnter, Symmetric, false, Redraw::No},
      {E, keys::kEnd, Plain, true, Redraw::RunEnds},
      {E, keys::kEnd, ResultsDone, true, Redraw::RunEnds},
      {E, keys::kAltN, Plain, true, Redraw::ActionDecides},
      {E, keys::kAltF, Symmetric, false, Redraw::No},
      {E, keys::kAltF, ResultsOnly, false, Redraw::No},
      {E, keys::kAltF, ResultsDone, true, Redraw::No},
      {E, keys::kAltP, ResultsOnly, false, Redraw::No},
      {E, keys::kAltP, ResultsDone, true, Redraw::No},
      {E, keys::kF9, Plain, false, Redraw::No},
      {E, keys::kF9, Symmetric, true, Redraw::Yes},
      {E, keys::kF10, Plain, true, Redraw::No},
      {E, keys::kPgUp, Plain, false, Redraw::No},
      {E, keys::kPgUp, SideOpen, true, Redraw::No},
      {E, keys::kPgUp, ResultsOnly, false, Redraw::No},
      {E, keys::kPgDn, Symmetric, false, Redraw::No},
      {E, keys::kPgDn, SideOpen, false, Redraw::No},  // only the left side is open here
      {E, keys::kF3, Plain, true, Redraw::Yes},
      {E, keys::kF3, Symmetric, false, Redraw::No},
      {E, keys::kF4, Plain, false, Redraw::No},
      {E, keys::kF4, Symmetric, true, Redraw::Yes},
      {E, keys::kF4, SideOpen, false, Redraw::No},
      {E, keys::kF6, Plain, true, Redraw::Yes},
      {E, keys::kF6, Symmetric, false, Redraw::No},
      {E, keys::kF7, Symmetric, true, Redraw::No},
      {E, keys::kF8, Plain, true, Redraw::No},
      {E, keys::kLeft, Symmetric, true, Redraw::Yes},
      {E, keys::kRight, Symmetric, true, Redraw::Yes},
      {E, keys::kLeft, Plain, true, Redraw::ActionDecides},
      {E, keys::kUp, Plain, true, Redraw::ActionDecides},
      {E, keys::kDown, Plain, true, Redraw::ActionDecides},
      {E, keys::kUp, Symmetric, true, Redraw::No},
      {E, keys::kDown, Symmetric, true, Redraw::No},
      {E, keys::kF1, Symmetric, true, Redraw::Yes},
      {E, keys::kDel, Symmetric, true, Redraw::Yes},
      {E, keys::kF5, Plain, true, Redraw::Yes},
      {E, keys::kAltF5, Symmetric, true, Redraw::Yes},
      {E, keys::kHome, ResultsDone, true, Redraw::Yes},
      {E, keys::kAltF1, Plain, true, Redraw::Yes},
      {E, keys::kAltF2, Symmetric, true, Redraw::Yes},
      {E, keys::kF2, Plain, false, Redraw::No},
      {E, keys::kIns, Plain, false, Redraw::No},
      {E, keys::kEsc, Plain, false, Redraw::No},  // a scan code is not the plain Esc
      {E, keys::kCtrlK, Symmetric, false, Redraw::No},
      // The zoom keys, only on the plain diagram; their scan codes (Alt+X
      // for 45) stay unbound.
      {P, keys::kPlus, Plain, true, Redraw::Yes},
      {P, keys::kMinus, Plain, true, Redraw::Yes},
      {P, keys::kAsterisk, Plain, true, Redraw::Yes},
      {P, keys::kPlus, Symmetric, false, Redraw::No},
      {P, keys::kMinus, ResultsDone, false, Redraw::No},
      {P, keys::kAsterisk, SideOpen, false, Redraw::No},
      {E, keys::kMinus, Plain, false, Redraw::No},
  };
  const char* const setupNames[] = {"Plain", "Symmetric", "SideOpen", "ResultsOnly", "ResultsDone"};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.kind) + " " + test::KeyName(c.kind, c.code) +
                 " in setup " + setupNames[c.setup]);
    DiagramState s;
    s.SymmetricOn = c.setup == Plain ? 0 : 1;
    s.LeftSideOpen = s.LeftMarkOn = c.setup == SideOpen ? 1 : 0;
    s.ResultsShown = (c.setup == ResultsOnly || c.setup == ResultsDone) ? 1 : 0;
    s.ResultsComplete = c.setup == ResultsDone ? 1 : 0;
    const Command* row = FindCommand(s, c.kind, c.code);
    // ASSERT leaves the whole test at the first mismatch, so the cases after it are not run.
    ASSERT_EQ(row != nullptr, c.bound);
    if (row != nullptr) {
      EXPECT_EQ(row->redraw, c.redraw);
    }
  }
}

// The states a row's condition can ask for, each as the keys leave it: the
// plain diagram, the symmetric diagram (no side open), the minimum accepted
// (both sides open), and a determination whose results passed their test.
enum class Stage { Plain, Symmetric, Minimum, Results };

// Reaches the stage through the program's own functions instead of setting flags: Minimum loads
// observations, adds the symmetric diagram, then accepts the minimum.
void DrawStage(DiagramState& s, TestPlatform& p, Stage stage) {
  if (stage == Stage::Results) {
    testing::Determination d;
    d.times = {0.0, 3.0, 6.0};
    d.mags = {10.0, 12.0, 11.0};
    d.timeOfMinimum = 3.0;
    // This replaces the whole state, so it has to come before OpenScreen and the fields set below.
    s = std::move(*testing::CompletedDetermination(d));
  } else {
    LoadObservations(s, {{0.0, 10.0}, {3.0, 12.0}, {6.0, 11.0}});
    if (stage != Stage::Plain) AddSymmetricDiagram(s);
    if (stage == Stage::Minimum) AcceptMinimum(s);
  }
  OpenScreen(s, p);
  s.FileName = "algol.dat";
  s.DiagramActive = 1;
  DrawDiagram(s, p);
}

// Whatever a row's action does, the pass that follows is the row's column:
// an action that asked for a pass by itself in a "no" row, or one that the
// dispatcher failed to follow in a "yes" row, shows here.
TEST(CommandTable, EachRowGetsThePassItsColumnSays) {
  testing::ScratchWorkDir cwd;  // Ctrl+f, Alt+f and Alt+p write their files here
  for (const Command& row : CommandTable()) {
    // RunEnds and ActionDecides rows are left out: the first also clears DiagramActive, and for
    // the second the column fixes no outcome.
    if (row.redraw != Redraw::Yes && row.redraw != Redraw::No) continue;
    SCOPED_TRACE(::testing::PrintToString(row.kind) + " " + test::KeyName(row.kind, row.code) +
                 " " + ::testing::PrintToString(row.redraw));
    bool dispatched = false;
    for (Stage stage : {Stage::Plain, Stage::Symmetric, Stage::Minimum, Stage::Results}) {
      TestPlatform p;
      DiagramState s;
      DrawStage(s, p, stage);
      // Compare addresses, because a key can have several rows: Ctrl+K asks for a pass on the
      // plain diagram and for none on the symmetric one. The row is run in the first stage that
      // selects exactly it.
      if (FindCommand(s, row.kind, row.code) != &row) continue;
      // If the flag were already 0, a Yes row would pass without having asked for anything.
      ASSERT_EQ(s.KeyLoopFlag, 1);
      // The help screen and the time-band cut wait for a key: Esc.
      p.Press({keys::kEsc});
      DispatchKey(s, p, row.kind, row.code);
      EXPECT_EQ(s.KeyLoopFlag, row.redraw == Redraw::Yes ? 0 : 1);
      EXPECT_EQ(s.DiagramActive, 1);
      dispatched = true;
      break;
    }
    // Without this, a row that no stage selects would be skipped and the test would still pass.
    EXPECT_TRUE(dispatched) << "no state reaches the row";
  }
}

TEST(CommandTable, HasOneRowPerKeyAndState) {
  // No two rows can answer the same key in the same state.
  for (const Command& a : CommandTable()) {
    for (const Command& b : CommandTable()) {
      if (&a == &b || a.kind != b.kind || a.code != b.code) continue;
      SCOPED_TRACE(::testing::PrintToString(a.kind) + " " + test::KeyName(a.kind, a.code));
      // Rows may share a key if their conditions exclude each other. That is tried in eight states
      // from three switches; ResultsComplete follows ResultsShown, and the other flags keep their
      // defaults.
      for (int symmetric : {0, 1}) {
        for (int side : {0, 1}) {
          for (int results : {0, 1}) {
            DiagramState s;
            s.SymmetricOn = symmetric;
            s.LeftSideOpen = side;
            s.ResultsShown = results;
            s.ResultsComplete = results;
            EXPECT_FALSE(a.condition(s) && b.condition(s));
          }
        }
      }
    }
  }
}

TEST_F(KeyLoopTest, UnboundKeysChangeNothing) {
  ShowModeMark(s, p);  // the screen as the first key read shows it
  p.log.lines.clear();
  const std::string before = Snapshot(s);
  const std::vector<std::uint8_t> screen = p.Gfx().Screen().Pixels();
  p.Press({'a', keys::kCapitalS, keys::kEnter});
  p.PressExtended(keys::kF2);
  p.PressExtended(keys::kIns);
  // No key here clears the flag, so after five keys the loop tries a sixth read, finds the script
  // empty and throws.
  EXPECT_THROW(RunKeyLoop(s, p), ScriptExhausted);
  EXPECT_EQ(Snapshot(s), before);
  EXPECT_EQ(p.Gfx().Screen().Pixels(), screen);
  EXPECT_EQ(s.KeyLoopFlag, 1);
  EXPECT_EQ(p.log.Count("clear"), 0);
  // The mode mark is painted before each of the six reads of a key.
  EXPECT_EQ(p.log.Starting("text 1 469 \"F7\"").size(), 6u);
}

// On the plain diagram these keys have ActionDecides rows; on the symmetric one their rows leave
// the state alone, so the loop reads on until the script runs out.
TEST_F(KeyLoopTest, UpAndDownDoNothingWithTheSymmetricDiagram) {
  s.SymmetricOn = 1;
  const std::string before = Snapshot(s);
  p.PressExtended(keys::kUp);
  p.PressExtended(keys::kDown);
  EXPECT_THROW(RunKeyLoop(s, p), ScriptExhausted);
  EXPECT_EQ(Snapshot(s), before);
  EXPECT_EQ(s.KeyLoopFlag, 1);
}

TEST_F(KeyLoopTest, AltF1AndAltF2AskForAPassAndNothingElse) {
  for (int scan : {keys::kAltF1, keys::kAltF2}) {
    // The first round leaves the flag at 0, so it is raised again for the second.
    s.KeyLoopFlag = 1;
    const std::string before = Snapshot(s);
    p.PressExtended(scan);
    RunKeyLoop(s, p);
    EXPECT_EQ(s.KeyLoopFlag, 0);
    EXPECT_EQ(Snapshot(s), before);
    EXPECT_EQ(s.DiagramActive, 1);
  }
}

TEST_F(KeyLoopTest, RefusedTimeBandCutOnlySounds) {
  s.SymmetricOn = 1;
  const std::string before = Snapshot(s);
  p.Press({keys::kCtrlK});
  EXPECT_THROW(RunKeyLoop(s, p), ScriptExhausted);
  EXPECT_TRUE(p.log.Has("tone 200 300"));
  EXPECT_EQ(Snapshot(s), before);
  EXPECT_EQ(s.KeyLoopFlag, 1);
}

TEST_F(KeyLoopTest, F1ShowsHelpThenAsksForAPass) {
  const std::string before = Snapshot(s);
  p.PressExtended(keys::kF1);
  p.PressExtended(keys::kEnd);  // closes the help screen only
  // If the End were left for the loop, it would end the run and close the graph. The loop asks for
  // the pass but does not draw it, so the one clear counted below is the help screen's own.
  RunKeyLoop(s, p);
  EXPECT_EQ(p.log.Count("clear"), 1);
  EXPECT_TRUE(p.log.Has("text 220 40 \"HELP - FUNCTION KEYS\""));
  EXPECT_EQ(s.KeyLoopFlag, 0);
  EXPECT_EQ(s.DiagramActive, 1);
  EXPECT_EQ(Snapshot(s), before);
  EXPECT_FALSE(p.log.Has("graph close"));
}

TEST_F(KeyLoopTest, EndAndEscOnThePlainDiagramEndTheRun) {
  struct Case {
    int symmetric, results;
    std::vector<int> keys;
  };
  // End and the end of input stop the run even with the symmetric diagram on, where Esc would only
  // step back. Esc stops it when SymmetricOn is 0, also if ResultsShown is 1.
  for (const Case& c : {Case{0, 0, {keys::kEsc}}, Case{0, 0, {0, keys::kEnd}},
                        Case{1, 1, {0, keys::kEnd}}, Case{0, 1, {keys::kEsc}},
                        Case{1, 0, {keys::kEndOfInput}}, Case{0, 0, {0, keys::kEndOfInput}}}) {
    // The loop closes the graph here, so each case gets its own platform and state.
    TestPlatform q;
    DiagramState t;
    OpenScreen(t, q);
    LoadObservations(t, {{0.0, 10.0}, {3.0, 12.0}, {6.0, 11.0}});
    t.DiagramActive = 1;
    DrawDiagram(t, q);
    t.SymmetricOn = c.symmetric;
    t.ResultsShown = c.results;
    q.Press(c.keys);
    RunKeyLoop(t, q);
    EXPECT_EQ(t.KeyLoopFlag, 0);
    EXPECT_EQ(t.DiagramActive, 0);
    EXPECT_EQ(t.ResultsShown, 0);
    EXPECT_TRUE(q.log.Has("graph close"));
    EXPECT_FALSE(q.Gfx().IsOpen());
  }
}

TEST_F(KeyLoopTest, EscWithTheSymmetricDiagramStepsBack) {
  s.SymmetricOn = 1;
  s.MinimumAccepted = 1;
  p.Press({keys::kEsc});
  RunKeyLoop(s, p);
  // One Esc removes one stage: the accepted minimum goes, the symmetric diagram under it stays,
  // and the run continues with a new pass.
  EXPECT_EQ(s.MinimumAccepted, 0);
  EXPECT_EQ(s.SymmetricOn, 1);
  EXPECT_EQ(s.DiagramActive, 1);
  EXPECT_EQ(s.KeyLoopFlag, 0);
}

}  // namespace
}  // namespace symdiag
