/*
 * Checks how a minimum and its two error limits are taken from the position of the mirrored curve,
 * and how Alt+N reads out one observation. The tests follow the order of the keys: the symmetric
 * diagram is added, F4 accepts the minimum and opens both sides, arrow presses move the curve,
 * then PgUp and PgDn confirm the left and right limit. All of this passes through flags in
 * DiagramState. KeyLoopFlag is set to 1 before a key is dispatched, and a 0 afterwards shows that
 * the key ended the pass.
 */
#include "results/minimum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/key_loop.h"
#include "diagram/symmetric.h"
#include "observations/visibility.h"
#include "platform/keys.h"
#include "recording_platform.h"

namespace symdiag {
namespace {

using testing::MakeVCurve;
using testing::RecordingPlatform;
using testing::StateWith;
using testing::TextAt;

// The curve from MakeVCurve has 11 observations 0.0509 days apart, five on each side of this time,
// so the span is 10 * 0.0509 = 0.509 days.
constexpr double kMiddle = 2450123.4567;
// 0.509 over the 509 pixels of a step: one Right press moves by 0.001.
constexpr double kStep = 0.001;

// F3 on a V-shaped curve whose faintest point is at kMiddle, the window
// spanning 0.509 days so that each arrow press moves by kStep.
std::unique_ptr<DiagramState> SymmetricVCurve() {
  auto v = MakeVCurve(5, kMiddle, 0.0509);
  auto s = StateWith(v.times, v.mags);
  AddSymmetricDiagram(*s);
  return s;
}

// Calls the move itself, not DispatchKey, so no platform is needed and KeyLoopFlag plays no part.
void Press(DiagramState& s, int scanCode, int times) {
  for (int k = 0; k < times; ++k) MoveSymmetricDiagram(s, scanCode);
}

// --- F4 ---

TEST(AcceptMinimum, WithoutAMoveTheMinimumIsTheAxisExactly) {
  auto s = SymmetricVCurve();
  s->KeyLoopFlag = 1;
  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF4);
  // Compared exactly, not with a tolerance: without a shift, no arithmetic may disturb the time of
  // the faintest observation.
  EXPECT_EQ(s->TimeOfMinimum, kMiddle);
  EXPECT_EQ(s->TimeOfMinimum, s->AxisTime);
  EXPECT_EQ(s->TrialMinimum, kMiddle);
  EXPECT_EQ(s->KeyLoopFlag, 0);
  for (int flag :
       {s->MinimumAccepted, s->LeftSideOpen, s->RightSideOpen, s->LeftMarkOn, s->RightMarkOn}) {
    EXPECT_EQ(flag, 1);
  }
}

TEST(AcceptMinimum, TakesHalfTheShiftOfTheMirroredCurve) {
  auto s = SymmetricVCurve();
  Press(*s, keys::kRight, 6);
  AcceptMinimum(*s);
  // A curve mirrored about t and then shifted by d is symmetric to the original about t + d / 2.
  // Six presses shift it by 0.006 days, so the minimum moves by 0.003.
  EXPECT_NEAR(s->TimeOfMinimum, kMiddle + 3 * kStep, 1e-9);
}

TEST(AcceptMinimum, IsIgnoredWhileASideIsOpenOrWithoutTheSymmetricDiagram) {
  auto s = SymmetricVCurve();
  AcceptMinimum(*s);
  // These presses put the trial position at kMiddle + 0.002. If the second F4 were taken,
  // TimeOfMinimum would move there.
  Press(*s, keys::kRight, 4);
  s->KeyLoopFlag = 1;
  RecordingPlatform p;
  DispatchKey(*s, p, KeyKind::Extended, keys::kF4);  // F4 twice in a row
  EXPECT_EQ(s->TimeOfMinimum, kMiddle);
  EXPECT_EQ(s->KeyLoopFlag, 1);

  auto plain = StateWith({1, 2, 3}, {10, 12, 10});
  plain->KeyLoopFlag = 1;
  DispatchKey(*plain, p, KeyKind::Extended, keys::kF4);
  EXPECT_EQ(plain->MinimumAccepted, 0);
  EXPECT_EQ(plain->KeyLoopFlag, 1);
}

TEST(AcceptMinimum, AFainterOrEquallyFaintObservationDoesNotShiftTheMinimum) {
  // Observation 12 is fainter than every visible one but lies outside the
  // view window; observations 3 and 6 are equally faint, and the pass takes
  // the first of them as the axis.
  auto v = MakeVCurve(5, kMiddle, 0.0509);
  v.mags[2] = v.mags[5];
  v.times.push_back(kMiddle + 1.0);
  v.mags.push_back(15.0);
  auto s = StateWith(v.times, v.mags);
  // Ends the view at observation 11, one day or so before the added one. The visibility has to be
  // computed again before the symmetric diagram is added, because the axis comes from the faintest
  // visible observation.
  s->ViewTimeEnd = v.times[10];
  ComputeVisibility(*s);
  ASSERT_EQ(s->InWindow[12], 0);
  ASSERT_EQ(s->FaintestIndex, 3);
  AddSymmetricDiagram(*s);

  AcceptMinimum(*s);
  // The vectors count from 0 and the state from 1, so times[2] is observation 3, the axis chosen
  // above.
  EXPECT_EQ(s->TimeOfMinimum, v.times[2]);
  Press(*s, keys::kLeft, 2);
  RecordingPlatform p;
  ConfirmLeftSide(*s, p);
  // Two presses to the left shift the curve by -0.002 days, which is -0.001 for the minimum.
  EXPECT_NEAR(s->LeftSideMinimum, v.times[2] - kStep, 1e-9);
}

// --- PgUp, PgDn ---

TEST(ConfirmSides, AtTheAcceptedPositionLeftIsAcceptedWithNoErrorAndRightIsRefused) {
  auto s = SymmetricVCurve();
  RecordingPlatform p;
  AcceptMinimum(*s);
  // Marker values: a refused PgDn must leave both as they are.
  s->RightSideMinimum = 7;
  s->RightSideError = 8;
  s->KeyLoopFlag = 1;

  DispatchKey(*s, p, KeyKind::Extended, keys::kPgUp);
  EXPECT_EQ(s->LeftErrorConfirmed, 1);
  // The left side takes a position equal to the minimum, with error 0. The right side needs one
  // that is later, so the same position is refused below.
  EXPECT_EQ(s->LeftSideMinimum, kMiddle);
  EXPECT_EQ(s->LeftSideError, 0);
  EXPECT_EQ(p.Texts(), (std::vector<std::string>{
                           TextAt(100, 120, "Left-side minimum"),
                           TextAt(250, 120, "2450123.45670"),
                           TextAt(100, 140, "Left-side error"),
                           TextAt(250, 140, "      0.00000"),
                       }));
  EXPECT_TRUE(p.Tones().empty());

  p.Forget();
  DispatchKey(*s, p, KeyKind::Extended, keys::kPgDn);
  EXPECT_EQ(p.Tones(), std::vector<std::string>{"tone 200 500"});
  EXPECT_TRUE(p.Texts().empty());
  EXPECT_EQ(s->RightErrorConfirmed, 0);
  EXPECT_EQ(s->RightSideMinimum, 7);
  EXPECT_EQ(s->RightSideError, 8);
  EXPECT_EQ(s->KeyLoopFlag, 1);  // the texts stay until the next pass
}

TEST(ConfirmSides, EachSideTakesThePositionOnItsOwnSide) {
  auto s = SymmetricVCurve();
  RecordingPlatform p;
  AcceptMinimum(*s);
  Press(*s, keys::kLeft, 4);
  ConfirmLeftSide(*s, p);
  // Ten presses from -4 end at +6, so the right limit lies 0.003 days after the minimum, and the
  // left one, taken at -4, lies 0.002 before it.
  Press(*s, keys::kRight, 10);
  ConfirmRightSide(*s, p);

  EXPECT_NEAR(s->LeftSideMinimum, kMiddle - 2 * kStep, 1e-9);
  EXPECT_NEAR(s->LeftSideError, 2 * kStep, 1e-9);
  EXPECT_NEAR(s->RightSideMinimum, kMiddle + 3 * kStep, 1e-9);
  EXPECT_NEAR(s->RightSideError, 3 * kStep, 1e-9);
  EXPECT_EQ(s->LeftErrorConfirmed, 1);
  EXPECT_EQ(s->RightErrorConfirmed, 1);
  EXPECT_TRUE(p.Tones().empty());
  const std::vector<std::string> texts = p.Texts();
  // Each confirmation writes four texts at the same places, so entries 4 to 7 belong to the right
  // side. The assertion stops the test before a shorter list is indexed.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[4], TextAt(100, 120, "Right-side minimum"));
  EXPECT_EQ(texts[5], TextAt(250, 120, "2450123.45970"));
  EXPECT_EQ(texts[6], TextAt(100, 140, "Right-side error"));
  EXPECT_EQ(texts[7], TextAt(250, 140, "      0.00300"));
}

TEST(ConfirmSides, ARefusedLimitKeepsTheAcceptedOne) {
  auto s = SymmetricVCurve();
  RecordingPlatform p;
  AcceptMinimum(*s);
  Press(*s, keys::kLeft, 2);
  ConfirmLeftSide(*s, p);
  const double acceptedMinimum = s->LeftSideMinimum;
  const double acceptedError = s->LeftSideError;

  // From -2 to +4 presses: the position is now 0.002 days after the minimum, which only the right
  // side can take.
  Press(*s, keys::kRight, 6);  // now later than the minimum
  p.Forget();
  ConfirmLeftSide(*s, p);
  EXPECT_EQ(p.Tones(), std::vector<std::string>{"tone 200 500"});
  EXPECT_EQ(s->LeftSideMinimum, acceptedMinimum);
  EXPECT_EQ(s->LeftSideError, acceptedError);
  EXPECT_EQ(s->LeftErrorConfirmed, 1);

  // The same for the right side: an accepted limit, then one too early.
  ConfirmRightSide(*s, p);
  const double rightMinimum = s->RightSideMinimum;
  // Back from +4 to -2 presses, 0.001 days before the minimum and so too early for the right side.
  Press(*s, keys::kLeft, 6);
  ConfirmRightSide(*s, p);
  EXPECT_EQ(s->RightSideMinimum, rightMinimum);
  EXPECT_EQ(s->RightErrorConfirmed, 1);
}

struct IgnoredCase {
  const char* name;
  // A plain function pointer, so the cases can only use lambdas without captures.
  void (*prepare)(DiagramState&);
};

class ConfirmIgnoredTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(ConfirmIgnoredTest, DoesNothingAndSaysNothing) {
  auto s = SymmetricVCurve();
  RecordingPlatform p;
  AcceptMinimum(*s);
  Press(*s, keys::kLeft, 2);  // a position PgUp would take
  GetParam().prepare(*s);
  // Set after prepare so that no case can overwrite the marker. Unlike a position on the wrong
  // side, which answers with a tone, these states must give no event at all.
  s->LeftSideMinimum = 7;
  s->KeyLoopFlag = 1;
  DispatchKey(*s, p, KeyKind::Extended, keys::kPgUp);
  EXPECT_EQ(s->LeftSideMinimum, 7);
  EXPECT_EQ(s->LeftErrorConfirmed, 0);
  EXPECT_TRUE(p.events.empty());
  EXPECT_EQ(s->KeyLoopFlag, 1);
}

// An open side is not enough: MarkOff leaves LeftSideOpen at 1 and PgUp is still ignored. BeforeF4
// takes back the five flags that F4 sets.
INSTANTIATE_TEST_SUITE_P(
    States, ConfirmIgnoredTest,
    ::testing::Values(IgnoredCase{"SideClosed",
                                  [](DiagramState& s) { s.LeftSideOpen = s.LeftMarkOn = 0; }},
                      IgnoredCase{"ResultsShown", [](DiagramState& s) { s.ResultsShown = 1; }},
                      IgnoredCase{"MarkOff", [](DiagramState& s) { s.LeftMarkOn = 0; }},
                      IgnoredCase{"BeforeF4",
                                  [](DiagramState& s) {
                                    s.MinimumAccepted = s.LeftSideOpen = s.RightSideOpen = 0;
                                    s.LeftMarkOn = s.RightMarkOn = 0;
                                  }}),
    [](const ::testing::TestParamInfo<IgnoredCase>& info) { return info.param.name; });

// --- Alt+N ---

// Three observations placed on the screen by hand around the cursor at
// (100, 100) with side 12.
std::unique_ptr<DiagramState> CursorState() {
  auto s = StateWith({2450100.1234567, 2450101.5, 2450102.25}, {11.75, 12.0625, 10.5});
  s->RectX = 100;
  s->RectY = 100;
  s->RectSize = 12;
  // The read-out is placed from the right edge: 639 - 100 = 539 for its heading and 639 - 150 =
  // 489 for the lines below it.
  s->MaxX = 639;
  for (int i = 1; i <= 3; ++i) {
    // Far outside the cursor's square, so an observation counts only when a case moves it.
    s->PlotX[i] = 300;
    s->PlotY[i] = 300;
  }
  return s;
}

struct AltNCase {
  const char* name;
  std::vector<std::pair<int, int>> positions;  // PlotX, PlotY of 1..3
  std::vector<int> inWindow;
  int shown;  // the observation read out, 0 for none
};

class ShowObservationValuesTest : public ::testing::TestWithParam<AltNCase> {};

TEST_P(ShowObservationValuesTest, ReadsOutOnlyASingleVisibleObservationUnderTheCursor) {
  const AltNCase& c = GetParam();
  auto s = CursorState();
  for (int i = 1; i <= 3; ++i) {
    s->PlotX[i] = static_cast<std::int16_t>(c.positions[i - 1].first);
    s->PlotY[i] = static_cast<std::int16_t>(c.positions[i - 1].second);
    s->InWindow[i] = c.inWindow[i - 1];
  }
  RecordingPlatform p;
  // An extended key arrives as two codes. The 'x' behind it shows whether the wait takes one key
  // press or more.
  p.keys = {keys::kExtended, keys::kUp, 'x'};
  s->KeyLoopFlag = 1;

  DispatchKey(*s, p, KeyKind::Extended, keys::kAltN);

  if (c.shown == 0) {
    EXPECT_TRUE(p.events.empty());
    // With nothing to read out there is no wait either, so the waiting keys stay for the key loop.
    EXPECT_EQ(p.keys.size(), 3u);
    EXPECT_EQ(s->KeyLoopFlag, 1);
    return;
  }
  const std::vector<std::string> times = {"2450100.1234567", "2450101.5000000", "2450102.2500000"};
  const std::vector<std::string> mags = {"     11.7500000", "     12.0625000", "     10.5000000"};
  EXPECT_EQ(p.Texts(), (std::vector<std::string>{
                           TextAt(539, 60, "Cofficient"),
                           TextAt(489, 75, times[c.shown - 1]),
                           TextAt(489, 90, mags[c.shown - 1]),
                           TextAt(489, 105, "Press any key to continue"),
                       }));
  // Both codes of the extended key are taken; the next key is left.
  EXPECT_EQ(p.keys, std::deque<int>{'x'});
  EXPECT_EQ(s->KeyLoopFlag, 0);
}

// The square runs from 100 to 112 in both directions, edges included: (100, 100) and (112, 112)
// are inside, x = 99 and y = 113 are outside. Two visible observations under the cursor give no
// read-out, but a hidden one does not count, so TwoButOneHidden reads out the first.
INSTANTIATE_TEST_SUITE_P(
    Cursor, ShowObservationValuesTest,
    ::testing::Values(
        AltNCase{"OneInside", {{105, 106}, {300, 300}, {300, 300}}, {1, 1, 1}, 1},
        AltNCase{"OnTheFarCorner", {{300, 300}, {112, 112}, {300, 300}}, {1, 1, 1}, 2},
        AltNCase{"OnTheNearCorner", {{300, 300}, {300, 300}, {100, 100}}, {1, 1, 1}, 3},
        AltNCase{"None", {{300, 300}, {99, 105}, {105, 113}}, {1, 1, 1}, 0},
        AltNCase{"Two", {{105, 105}, {110, 110}, {300, 300}}, {1, 1, 1}, 0},
        AltNCase{"TwoButOneHidden", {{105, 105}, {110, 110}, {300, 300}}, {1, 0, 1}, 1},
        AltNCase{"OnlyAHiddenOne", {{105, 105}, {300, 300}, {300, 300}}, {0, 1, 1}, 0}),
    [](const ::testing::TestParamInfo<AltNCase>& info) { return info.param.name; });

}  // namespace
}  // namespace symdiag
