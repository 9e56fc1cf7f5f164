// F2's automatic minimum in the window, the fine moves of Ctrl+Left and
// Ctrl+Right, and what F4 records after them.
#include "diagram/auto_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "diagram/key_loop.h"
#include "diagram/symmetric.h"
#include "platform/keys.h"
#include "recording_platform.h"

namespace symdiag {
namespace {

using testing::MakeVCurve;
using testing::RecordingPlatform;
using testing::StateWith;
using testing::TextAt;

constexpr double kMiddle = 2450123.5;

double TrialNow(const DiagramState& s) {
  return (s.AxisTime + s.MirrorTime[s.MirrorFaintIndex]) / 2.0;
}

// A V curve of 41 observations about kMiddle, the symmetric diagram added
// and moved seven steps to the right.
std::unique_ptr<DiagramState> MovedVCurve() {
  const testing::VCurve v = MakeVCurve(20, kMiddle, 0.005);
  auto s = StateWith(v.times, v.mags);
  AddSymmetricDiagram(*s);
  for (int i = 0; i < 7; ++i) MoveSymmetricDiagram(*s, keys::kRight);
  s->KeyLoopFlag = 1;
  return s;
}

TEST(FitMinimumInWindow, MovesTheReflectionToTheFittedTimeAndF4RecordsItAsAutomatic) {
  auto s = MovedVCurve();
  RecordingPlatform p;
  ASSERT_GT(TrialNow(*s) - kMiddle, 0.001);

  DispatchKey(*s, p, KeyKind::Extended, keys::kF2);

  EXPECT_EQ(s->KeyLoopFlag, 0);
  EXPECT_EQ(s->AutoFitCurrent, 1);
  EXPECT_NEAR(s->AutoFitTime, kMiddle, 0.005 / 1000);
  EXPECT_NEAR(TrialNow(*s), s->AutoFitTime, 1e-9);
  EXPECT_GE(s->AutoFitError, 0);
  EXPECT_TRUE(p.Tones().empty());

  DispatchKey(*s, p, KeyKind::Extended, keys::kF4);
  EXPECT_EQ(s->MinimumAccepted, 1);
  EXPECT_EQ(s->MinimumFromAutoFit, 1);
  EXPECT_EQ(s->MinimumAutoError, s->AutoFitError);
  EXPECT_NEAR(s->TimeOfMinimum, s->AutoFitTime, 1e-9);
}

TEST(FitMinimumInWindow, AnyMoveAfterF2MakesF4AManualMinimum) {
  for (const int scanCode : {keys::kLeft, keys::kRight, keys::kCtrlLeft, keys::kCtrlRight}) {
    SCOPED_TRACE(scanCode);
    auto s = MovedVCurve();
    RecordingPlatform p;
    s->AutoFitError = 0.25;  // left over from a fit before
    DispatchKey(*s, p, KeyKind::Extended, keys::kF2);
    DispatchKey(*s, p, KeyKind::Extended, scanCode);
    EXPECT_EQ(s->AutoFitCurrent, 0);
    DispatchKey(*s, p, KeyKind::Extended, keys::kF4);
    EXPECT_EQ(s->MinimumAccepted, 1);
    EXPECT_EQ(s->MinimumFromAutoFit, 0);
    EXPECT_EQ(s->MinimumAutoError, 0);
  }
}

TEST(FitMinimumInWindow, DeletedAndHiddenObservationsTakeNoPart) {
  // The V curve and, on its right branch, a bright stretch that pulls the
  // fit away from kMiddle while it takes part.
  testing::VCurve v = MakeVCurve(20, kMiddle, 0.005);
  std::vector<double> times = v.times;
  std::vector<double> mags = v.mags;
  for (int i = 25; i <= 32; ++i) mags[i] -= 0.3;
  auto s = StateWith(times, mags);
  s->FaintestIndex = 21;
  AddSymmetricDiagram(*s);
  RecordingPlatform p;
  FitMinimumInWindow(*s, p);
  ASSERT_EQ(s->AutoFitCurrent, 1);
  EXPECT_GT(std::fabs(s->AutoFitTime - kMiddle), 0.002);

  for (int i = 26; i <= 33; ++i) {
    s->Deleted[i] = 1;
    s->InWindow[i] = 0;  // as the next pass's visibility makes it
  }
  FitMinimumInWindow(*s, p);
  EXPECT_NEAR(s->AutoFitTime, kMiddle, 0.005 / 1000);
}

TEST(FitMinimumInWindow, TooFewVisibleObservationsAreRefusedWithATone) {
  auto s = StateWith({1, 2, 3, 4, 5}, {10, 11, 12, 11, 10});
  AddSymmetricDiagram(*s);
  s->KeyLoopFlag = 1;
  const double mirrorBefore = s->MirrorTime[1];
  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF2);
  EXPECT_EQ(s->KeyLoopFlag, 1);  // no new pass: the screen stays
  EXPECT_EQ(s->AutoFitCurrent, 0);
  EXPECT_EQ(s->MirrorTime[1], mirrorBefore);
  EXPECT_EQ(p.Tones(), std::vector<std::string>{"tone 200 500"});
  EXPECT_EQ(p.Texts(), std::vector<std::string>{TextAt(0, 29, "auto: no minimum")});
}

// After a fine move the line shows the trial time; a refused F2 must leave
// the refusal readable there, not drawn over the time.
TEST(FitMinimumInWindow, ARefusalReplacesTheTrialTimeOnTheLine) {
  auto s = StateWith({1, 2, 3, 4, 5}, {10, 11, 12, 11, 10});
  AddSymmetricDiagram(*s);
  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, keys::kCtrlRight);
  ASSERT_EQ(FineTrialText(*s).rfind("trial ", 0), 0u);
  Graphics& g = p.Gfx();
  g.ClearDevice();
  DrawFineTrialLine(*s, g);
  s->KeyLoopFlag = 1;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF2);

  Graphics alone;  // the refusal on an empty screen of the same size
  alone.InitGraph(g.GetMaxX() + 1, g.GetMaxY() + 1);
  alone.SetColor(g.Color());
  alone.OutTextXY(0, 29, kAutoFitRefused);
  const int lineEnd = 8 * static_cast<int>(FineTrialText(*s).size());
  for (int y = 29; y < 29 + 8; ++y) {
    for (int x = 0; x < lineEnd; ++x) {
      ASSERT_EQ(g.Screen().At(x, y), alone.Screen().At(x, y)) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(FitMinimumInWindow, BoundOnlyWithTheSymmetricDiagramAndNoSideOpen) {
  auto s = MovedVCurve();
  EXPECT_NE(FindCommand(*s, KeyKind::Extended, keys::kF2), nullptr);
  s->LeftSideOpen = 1;
  EXPECT_EQ(FindCommand(*s, KeyKind::Extended, keys::kF2), nullptr);
  s->LeftSideOpen = 0;
  s->SymmetricOn = 0;
  EXPECT_EQ(FindCommand(*s, KeyKind::Extended, keys::kF2), nullptr);
  EXPECT_EQ(FindCommand(*s, KeyKind::Extended, keys::kCtrlLeft), nullptr);
  EXPECT_EQ(FindCommand(*s, KeyKind::Extended, keys::kCtrlRight), nullptr);
}

TEST(MoveSymmetricFinely, TenFineStepsMakeOneStepOfTheSameKey) {
  const testing::VCurve v = MakeVCurve(20, kMiddle, 0.005);
  for (const auto& [fine, plain] :
       {std::pair{keys::kCtrlLeft, keys::kLeft}, std::pair{keys::kCtrlRight, keys::kRight}}) {
    SCOPED_TRACE(fine);
    auto a = StateWith(v.times, v.mags);
    auto b = StateWith(v.times, v.mags);
    for (auto* s : {a.get(), b.get()}) {
      AddSymmetricDiagram(*s);
      // Left steps by the current window, Right by that of F3: make them differ.
      s->ViewTimeEnd = s->ViewTimeStart + 0.1;
    }
    const double before = a->MirrorTime[7];
    a->KeyLoopFlag = 1;
    RecordingPlatform p;
    DispatchKey(*a, p, KeyKind::Extended, fine);
    const double oneFineStep = a->MirrorTime[7] - before;
    for (int i = 1; i < 10; ++i) MoveSymmetricFinely(*a, fine);
    MoveSymmetricDiagram(*b, plain);
    // Ten additions at 2.45e6 days round to a few 1e-10 days.
    EXPECT_NEAR(a->MirrorTime[7], b->MirrorTime[7], 1e-8);
    EXPECT_NEAR(10 * oneFineStep, b->MirrorTime[7] - before, 1e-8);
    EXPECT_GT(std::fabs(oneFineStep), 1e-5);
    EXPECT_EQ(a->FineTrialShown, 1);
    EXPECT_EQ(a->KeyLoopFlag, 0);
  }
}

TEST(FineTrialText, AutoWithItsErrorThenTheTrialTimeToSevenDecimals) {
  DiagramState s;
  EXPECT_EQ(FineTrialText(s), "");
  s.SymmetricOn = 1;
  EXPECT_EQ(FineTrialText(s), "");
  s.AutoFitCurrent = 1;
  s.FineTrialShown = 1;
  s.AutoFitTime = 2459000.45116137;
  s.AutoFitError = 0.0000881;
  EXPECT_EQ(FineTrialText(s), "auto 2459000.4511614+-0.0000881");
  s.AutoFitCurrent = 0;
  s.TrialMinimum = 2459000.45125;
  EXPECT_EQ(FineTrialText(s), "trial 2459000.4512500");
  s.SymmetricOn = 0;
  EXPECT_EQ(FineTrialText(s), "");
}

}  // namespace
}  // namespace symdiag
