#include "diagram/symmetric.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "diagram/geometry.h"
#include "diagram/key_loop.h"
#include "platform/keys.h"
#include "recording_platform.h"

namespace symdiag {
namespace {

using testing::CompletedDetermination;
using testing::Determination;
using testing::MakeVCurve;
using testing::RecordingPlatform;
using testing::StateWith;

// --- F3 ---

TEST(AddSymmetricDiagram, ReflectsEveryObservationAboutTheFaintestVisibleOne) {
  auto s = StateWith({1, 2, 4, 7, 11}, {10, 11, 13, 12, 10.5});
  s->Deleted[2] = 1;
  s->InWindow[2] = 0;
  s->InWindow[5] = 0;  // outside a narrowed window
  s->ViewTimeStart = 0.5;
  s->ViewTimeEnd = 8;
  s->FaintestIndex = 3;
  s->KeyLoopFlag = 1;

  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF3);

  EXPECT_EQ(s->SymmetricOn, 1);
  EXPECT_EQ(s->KeyLoopFlag, 0);
  EXPECT_EQ(s->AxisTime, 4);
  EXPECT_EQ(s->F3ViewTimeStart, 0.5);
  EXPECT_EQ(s->F3ViewTimeEnd, 8);
  // Entry j is the image of observation 6 - j, so the times ascend again.
  const std::vector<double> times = {-3, 1, 4, 6, 7};
  const std::vector<double> mags = {10.5, 12, 13, 11, 10};
  const std::vector<int> deleted = {0, 0, 0, 1, 0};
  const std::vector<int> shown = {0, 1, 1, 0, 1};
  for (int j = 1; j <= 5; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(s->MirrorTime[j], times[j - 1]);
    EXPECT_EQ(s->MirrorMag[j], mags[j - 1]);
    EXPECT_EQ(s->MirrorDeleted[j], deleted[j - 1]);
    EXPECT_EQ(s->MirrorShown[j], shown[j - 1]);
  }
  // The trial minimum is read through the image of the axis observation.
  EXPECT_EQ(s->MirrorFaintIndex, 3);
  EXPECT_EQ(s->MirrorTime[s->MirrorFaintIndex], s->AxisTime);
}

TEST(AddSymmetricDiagram, TheAxisImageIsChosenEvenWhenAFainterPointIsMirrored) {
  // Observation 5 is fainter but outside the window: the axis stays at the
  // faintest visible one and so does the index of the trial minimum.
  auto s = StateWith({1, 2, 3, 4, 5}, {10, 11, 12, 11, 14});
  s->InWindow[5] = 0;
  s->FaintestIndex = 3;
  AddSymmetricDiagram(*s);
  EXPECT_EQ(s->AxisTime, 3);
  EXPECT_EQ(s->MirrorFaintIndex, 3);
  EXPECT_EQ(s->MirrorMag[1], 14);  // mirrored all the same, never drawn
  EXPECT_EQ(s->MirrorShown[1], 0);
}

// --- Left and Right ---

TEST(MoveSymmetricDiagram, RightStepsByTheWindowOfF3AndLeftByTheCurrentWindow) {
  auto s = StateWith({0, 100, 509}, {10, 12, 10});
  AddSymmetricDiagram(*s);  // F3 window 0..509: a step of 1 on a 640 screen
  const std::vector<double> before = {s->MirrorTime[1], s->MirrorTime[2], s->MirrorTime[3]};

  s->KeyLoopFlag = 1;
  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, keys::kRight);
  EXPECT_EQ(s->KeyLoopFlag, 0);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(s->MirrorTime[j], before[j - 1] + 1.0);

  // The window fell back to a wider one: Left follows it, Right does not.
  s->ViewTimeEnd = 1018;
  MoveSymmetricDiagram(*s, keys::kLeft);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(s->MirrorTime[j], before[j - 1] - 1.0);
  MoveSymmetricDiagram(*s, keys::kRight);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(s->MirrorTime[j], before[j - 1]);

  EXPECT_EQ(s->AxisTime, 100);  // the moves never change the axis
}

TEST(MoveSymmetricDiagram, OtherKeysMoveNothingAndAskForNoPass) {
  auto s = StateWith({0, 100, 509}, {10, 12, 10});
  AddSymmetricDiagram(*s);
  const double before = s->MirrorTime[1];
  MoveSymmetricDiagram(*s, keys::kUp);
  EXPECT_EQ(s->MirrorTime[1], before);
  // Up and Down as the user presses them with the reflection shown.
  RecordingPlatform p;
  s->KeyLoopFlag = 1;
  for (int scanCode : {keys::kUp, keys::kDown}) DispatchKey(*s, p, KeyKind::Extended, scanCode);
  EXPECT_EQ(s->MirrorTime[1], before);
  EXPECT_EQ(s->KeyLoopFlag, 1);
  EXPECT_TRUE(p.events.empty());
}

TEST(MoveSymmetricDiagram, FiveHundredNineRightPressesMoveTheCurveByTheWholeWindow) {
  const auto v = MakeVCurve(40, 2450123.4567, 0.00137);
  auto s = StateWith(v.times, v.mags);
  SetPlotSize(*s);
  AddSymmetricDiagram(*s);
  const double span = s->ViewTimeEnd - s->ViewTimeStart;
  const double first = s->MirrorTime[1];
  const int firstX = TimeToX(*s, first);
  ASSERT_EQ(firstX, 80);

  for (int press = 0; press < 509; ++press) MoveSymmetricDiagram(*s, keys::kRight);

  EXPECT_NEAR(s->MirrorTime[1] - first, span, 1e-6);
  // On the screen: from the left end of the time axis to its right end.
  EXPECT_EQ(TimeToX(*s, s->MirrorTime[1]), 80 + s->PlotWidth);

  for (int press = 0; press < 509; ++press) MoveSymmetricDiagram(*s, keys::kLeft);
  EXPECT_NEAR(s->MirrorTime[1], first, 1e-6);
}

// --- F9 ---

TEST(SwitchMirrorColour, TogglesBetweenYellowAndWhite) {
  auto s = StateWith({0, 1, 2}, {10, 12, 10});
  AddSymmetricDiagram(*s);
  ASSERT_EQ(s->MirrorColour, 14);
  RecordingPlatform p;
  s->KeyLoopFlag = 1;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF9);
  EXPECT_EQ(s->MirrorColour, 63);
  EXPECT_EQ(s->KeyLoopFlag, 0);
  SwitchMirrorColour(*s);
  EXPECT_EQ(s->MirrorColour, 14);
}

// --- F6 ---

TEST(ReverseMainDiagram, NegatesTheMagnitudesAndTakesTheirWholeRange) {
  const std::vector<double> mags = {10.123456789, 12.5, 0.0, 11.000000001};
  auto s = StateWith({1, 2, 3, 4}, mags);
  s->Deleted[2] = 1;  // the range takes deleted observations too
  s->ViewMagMin = 10.5;
  s->ViewMagMax = 11.5;
  s->ViewTimeStart = 2;
  s->KeyLoopFlag = 1;

  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF6);
  EXPECT_EQ(s->MagnitudesReversed, 1);
  EXPECT_EQ(s->KeyLoopFlag, 0);
  EXPECT_EQ(s->ObsMag[2], -12.5);
  EXPECT_EQ(s->ViewMagMin, -12.5);
  EXPECT_EQ(s->ViewMagMax, 0.0);
  EXPECT_EQ(s->ViewTimeStart, 2);  // the time range stays
  EXPECT_EQ(s->Deleted[2], 1);

  ReverseMainDiagram(*s);
  EXPECT_EQ(s->MagnitudesReversed, 0);
  for (int i = 1; i <= 4; ++i) {
    // Exactly the values read, down to the sign of zero.
    EXPECT_EQ(std::memcmp(&s->ObsMag[i], &mags[i - 1], sizeof(double)), 0) << i;
  }
  EXPECT_EQ(s->ViewMagMin, 0.0);
  EXPECT_EQ(s->ViewMagMax, 12.5);
}

// --- F5, Alt+F5, Home ---

struct RestartCase {
  const char* name;
  int scanCode;
  bool forgetsMirrorPoints;
  bool restoresDeleted;
  bool resetsView;
};

class RestartTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartTest, DropsEveryStageAtItsDepth) {
  const RestartCase& c = GetParam();
  Determination d;
  d.times = {1, 2, 3, 4, 5};
  d.mags = {10, 11, 13, 12, 9};
  d.deleted = {4};
  auto s = CompletedDetermination(d);
  s->ViewTimeStart = 2;
  s->ViewTimeEnd = 4;
  s->ViewMagMin = 10.5;
  s->ViewMagMax = 12.5;
  s->F7Mode = 0;
  s->F8Mode = 1;
  s->MirrorColour = 63;
  s->PrinterOpen = 1;
  s->RectX = 200;
  s->KeyLoopFlag = 1;

  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, c.scanCode);

  for (int flag :
       {s->SymmetricOn, s->MinimumAccepted, s->ResultsShown, s->LeftSideOpen, s->RightSideOpen,
        s->LeftMarkOn, s->RightMarkOn, s->LeftErrorConfirmed, s->RightErrorConfirmed}) {
    EXPECT_EQ(flag, 0);
  }
  EXPECT_EQ(s->KeyLoopFlag, 0);
  EXPECT_EQ(s->MirrorShown[2], c.forgetsMirrorPoints ? 0 : 1);
  EXPECT_EQ(s->Deleted[4], c.restoresDeleted ? 0 : 1);
  if (c.resetsView) {
    EXPECT_EQ(s->ViewTimeStart, 1);
    EXPECT_EQ(s->ViewTimeEnd, 5);
    EXPECT_EQ(s->ViewMagMin, 9);
    EXPECT_EQ(s->ViewMagMax, 13);
  } else {
    EXPECT_EQ(s->ViewTimeStart, 2);
    EXPECT_EQ(s->ViewTimeEnd, 4);
    EXPECT_EQ(s->ViewMagMin, 10.5);
    EXPECT_EQ(s->ViewMagMax, 12.5);
  }
  // What every depth keeps.
  EXPECT_EQ(s->F7Mode, 0);
  EXPECT_EQ(s->F8Mode, 1);
  EXPECT_EQ(s->MirrorColour, 63);
  EXPECT_EQ(s->PrinterOpen, 1);
  EXPECT_EQ(s->RectX, 200);
  EXPECT_EQ(s->MirrorMag[1], 9);
}

INSTANTIATE_TEST_SUITE_P(Depths, RestartTest,
                         ::testing::Values(RestartCase{"F5", keys::kF5, true, false, false},
                                           RestartCase{"AltF5", keys::kAltF5, true, true, false},
                                           RestartCase{"Home", keys::kHome, false, true, true}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) {
                           return info.param.name;
                         });

TEST(StartFromBeginning, TakesTheMagnitudeRangeWithTheCurrentSign) {
  auto s = StateWith({1, 2, 3}, {10, 12, 11});
  ReverseMainDiagram(*s);
  s->ViewMagMin = -11.5;
  StartFromBeginning(*s);
  EXPECT_EQ(s->ViewMagMin, -12);
  EXPECT_EQ(s->ViewMagMax, -10);
  EXPECT_EQ(s->MagnitudesReversed, 1);
}

}  // namespace
}  // namespace symdiag
