/*
 * Drives the diagram's tool keys against a DiagramState and a TestPlatform, then checks the time
 * and magnitude window, the rectangle, the deletion marks and the pixels on the screen. Most cases
 * go through DispatchKey, so the choice of handler by key and mode is tested along with the
 * handler; a few call the handler directly. Tests that watch KeyLoopFlag set it to 1 first: a 0
 * afterwards means the key asked for a new pass, a 1 that it did not. The time-band cut reads its
 * own keys, so its tests must queue them, with an ending code, before they start it.
 */
#include "diagram/tools.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "diagram/key_loop.h"
#include "diagram_test_support.h"
#include "observations/diagram_state.h"
#include "platform/keys.h"

namespace symdiag {
namespace {

using test::TestPlatform;

// --- tool modes ---

struct ModeCase {
  const char* name;
  std::vector<int> keys;  // F7 or F8, pressed in this order from the run's start
  // The two modes are read as a pair: 1 and 0 is the F7 tool, 0 and 1 the F8 tool, 0 and 0 the
  // rectangle. No case expects both to be 1.
  int f7Mode;
  int f8Mode;
};

class ToolModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ToolModes, FollowTheFunctionKeys) {
  const ModeCase& c = GetParam();
  TestPlatform p;
  DiagramState s;
  s.KeyLoopFlag = 1;
  // One state takes the whole sequence, so each key acts on the mode the key before it left.
  for (int key : c.keys) DispatchKey(s, p, KeyKind::Extended, key);
  EXPECT_EQ(s.F7Mode, c.f7Mode);
  EXPECT_EQ(s.F8Mode, c.f8Mode);
  EXPECT_EQ(s.KeyLoopFlag, 1) << "switching the mode needs no pass";
}

// Each key turns its own tool off when it is on, and otherwise takes over from whatever is on. For
// F8 pressed twice the pair goes from 1, 0 to 0, 1 and then to 0, 0: the second press ends at the
// rectangle and does not bring F7 back.
INSTANTIATE_TEST_SUITE_P(
    Keys, ToolModes,
    ::testing::Values(ModeCase{"AtStart", {}, 1, 0},
                      ModeCase{"F7GivesRectangle", {keys::kF7}, 0, 0},
                      ModeCase{"F7TwiceBackToF7", {keys::kF7, keys::kF7}, 1, 0},
                      ModeCase{"F8FromF7", {keys::kF8}, 0, 1},
                      ModeCase{"F8TwiceGivesRectangle", {keys::kF8, keys::kF8}, 0, 0},
                      ModeCase{"F7FromF8", {keys::kF8, keys::kF7}, 1, 0},
                      ModeCase{"F8FromRectangle", {keys::kF7, keys::kF8}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- scale changes and moves ---

struct Window {
  // The tables below fill this by position, so the order of the four fields must not change.
  double timeStart, timeEnd, magMin, magMax;
};

struct ScaleCase {
  const char* name;
  int f7Mode;
  int f8Mode;
  int scanCode;
  Window before;
  Window after;
};

class ScaleKeys : public ::testing::TestWithParam<ScaleCase> {};

// Sets all four limits but checks all four again, so a key for one axis that disturbs the other
// fails too.
TEST_P(ScaleKeys, ChangeTheWindowAndAskForAPass) {
  const ScaleCase& c = GetParam();
  TestPlatform p;
  DiagramState s;
  s.F7Mode = c.f7Mode;
  s.F8Mode = c.f8Mode;
  s.ViewTimeStart = c.before.timeStart;
  s.ViewTimeEnd = c.before.timeEnd;
  s.ViewMagMin = c.before.magMin;
  s.ViewMagMax = c.before.magMax;
  s.KeyLoopFlag = 1;
  DispatchKey(s, p, KeyKind::Extended, c.scanCode);
  EXPECT_DOUBLE_EQ(s.ViewTimeStart, c.after.timeStart);
  EXPECT_DOUBLE_EQ(s.ViewTimeEnd, c.after.timeEnd);
  EXPECT_DOUBLE_EQ(s.ViewMagMin, c.after.magMin);
  EXPECT_DOUBLE_EQ(s.ViewMagMax, c.after.magMax);
  EXPECT_EQ(s.KeyLoopFlag, 0);
  // The test never sets the rectangle's corner, so 51 and 93 are the values a new state starts
  // with; an arrow in F7 or F8 mode must leave them alone.
  EXPECT_EQ(s.RectX, 51);
  EXPECT_EQ(s.RectY, 93);
  EXPECT_TRUE(p.log.Starting("putimage").empty()) << "a scale key draws nothing itself";
}

// The extents are 100 in time and 2 in magnitude, so a fortieth is 2.5 and 0.05: the amounts by
// which the limits in the cases below move.
constexpr Window kWindow{100, 200, 10, 12};

// The floor holds back just the narrowing of magnitudes. An extent of 0.004 still narrows, by
// 0.0001 at each end, while one of 0.003 stays as it is. Widening and sliding work below it, and
// the time axis narrows even at an extent of 0.001.
INSTANTIATE_TEST_SUITE_P(
    Arrows, ScaleKeys,
    ::testing::Values(
        // F7: a fortieth of the extent off or onto each end, d taken once
        // from the limits before the key.
        ScaleCase{"F7LeftNarrowsTime", 1, 0, keys::kLeft, kWindow, {102.5, 197.5, 10, 12}},
        ScaleCase{"F7RightWidensTime", 1, 0, keys::kRight, kWindow, {97.5, 202.5, 10, 12}},
        ScaleCase{"F7UpNarrowsMagnitudes", 1, 0, keys::kUp, kWindow, {100, 200, 10.05, 11.95}},
        ScaleCase{"F7DownWidensMagnitudes", 1, 0, keys::kDown, kWindow, {100, 200, 9.95, 12.05}},
        ScaleCase{"F7UpAtTheFloorStillNarrows",
                  1,
                  0,
                  keys::kUp,
                  {0, 1, 0, 0.004},
                  {0, 1, 0.0001, 0.0039}},
        ScaleCase{
            "F7UpBelowTheFloorKeepsTheRange", 1, 0, keys::kUp, {0, 1, 5, 5.003}, {0, 1, 5, 5.003}},
        ScaleCase{"F7DownBelowTheFloorWidens",
                  1,
                  0,
                  keys::kDown,
                  {0, 1, 0, 0.002},
                  {0, 1, -0.00005, 0.00205}},
        ScaleCase{
            "F7LeftHasNoFloor", 1, 0, keys::kLeft, {1, 1.001, 0, 1}, {1.000025, 1.000975, 0, 1}},
        // F8: the window slides by a fortieth of its extent.
        ScaleCase{"F8LeftShowsLaterTimes", 0, 1, keys::kLeft, kWindow, {102.5, 202.5, 10, 12}},
        ScaleCase{"F8RightShowsEarlierTimes", 0, 1, keys::kRight, kWindow, {97.5, 197.5, 10, 12}},
        ScaleCase{"F8UpShowsBrighterMagnitudes", 0, 1, keys::kUp, kWindow, {100, 200, 9.95, 11.95}},
        ScaleCase{
            "F8DownShowsFainterMagnitudes", 0, 1, keys::kDown, kWindow, {100, 200, 10.05, 12.05}},
        ScaleCase{"F8UpBelowTheFloorStillMoves",
                  0,
                  1,
                  keys::kUp,
                  {0, 1, 0, 0.002},
                  {0, 1, -0.00005, 0.00195}}),
    [](const auto& info) { return std::string(info.param.name); });

// Each key takes its fortieth from the extent it finds. Left takes 10 off each end of 0 to 400,
// leaving 10 to 390; Right then adds only 9.5, a fortieth of 380, which gives 0.5 to 399.5. The
// extent ends at 399, yet the centre stays at 200.
TEST(ScaleKeys, LeftThenRightDoesNotRestoreTheRange) {
  TestPlatform p;
  DiagramState s;
  s.ViewTimeStart = 0;
  s.ViewTimeEnd = 400;
  ArrowOnPlainDiagram(s, p, keys::kLeft);
  ArrowOnPlainDiagram(s, p, keys::kRight);
  EXPECT_DOUBLE_EQ(s.ViewTimeEnd - s.ViewTimeStart, 400 * 0.95 * 1.05);
  EXPECT_DOUBLE_EQ((s.ViewTimeStart + s.ViewTimeEnd) / 2, 200) << "about the centre";
}

// --- the rectangle cursor ---

struct RectangleCase {
  const char* name;
  // The size of the screen, not of the rectangle; the limits on the right and at the bottom follow
  // from it.
  int width, height;
  int startX, startY;
  int scanCode;
  int presses;
  int endX, endY;
};

class RectangleMoves : public ::testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleMoves, StopAtTheFrame) {
  const RectangleCase& c = GetParam();
  TestPlatform p(c.width, c.height);
  DiagramState s;
  test::OpenScreen(s, p);
  // With both modes at 0 the arrows move the rectangle; a new state starts with F7 on, and the
  // arrows would change the window instead.
  s.F7Mode = 0;
  s.F8Mode = 0;
  s.RectX = c.startX;
  s.RectY = c.startY;
  s.ViewTimeStart = 0;
  s.ViewTimeEnd = 1;
  s.KeyLoopFlag = 1;
  // The first move puts back the patch saved under the rectangle, so the rectangle must have been
  // placed before any arrow is sent.
  PlaceRectangleCursor(s, p);
  for (int i = 0; i < c.presses; ++i) DispatchKey(s, p, KeyKind::Extended, c.scanCode);
  EXPECT_EQ(s.RectX, c.endX);
  EXPECT_EQ(s.RectY, c.endY);
  EXPECT_EQ(s.KeyLoopFlag, 1) << "the rectangle moves without a pass";
  EXPECT_DOUBLE_EQ(s.ViewTimeEnd, 1) << "the window stays";
}

// A step is 6 pixels, so positions stay on a grid that starts at the corner's first place: 609 is
// 93 steps from 51, and 453 is 60 steps from 93. This is why the last x is 31 short of a width of
// 640 but 29 short of 800. The 200 or 300 presses are more than the way needs, so the surplus ones
// test the stop.
INSTANTIATE_TEST_SUITE_P(
    Limits, RectangleMoves,
    ::testing::Values(
        RectangleCase{"OneStepRight", 640, 480, 51, 93, keys::kRight, 1, 57, 93},
        RectangleCase{"OneStepDown", 640, 480, 51, 93, keys::kDown, 1, 51, 99},
        RectangleCase{"LeftFromTheStartStays", 640, 480, 51, 93, keys::kLeft, 1, 51, 93},
        RectangleCase{"LeftStopsAt51", 640, 480, 57, 93, keys::kLeft, 5, 51, 93},
        RectangleCase{"RightStopsAt609", 640, 480, 51, 93, keys::kRight, 200, 609, 93},
        RectangleCase{"UpStopsAt51", 640, 480, 51, 93, keys::kUp, 200, 51, 51},
        RectangleCase{"DownStopsAt453", 640, 480, 51, 93, keys::kDown, 200, 51, 453},
        RectangleCase{"RightOnAWiderScreen", 800, 600, 51, 93, keys::kRight, 300, 771, 93},
        RectangleCase{"DownOnATallerScreen", 800, 600, 51, 93, keys::kDown, 300, 51, 573}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen with BoxImage XOR-drawn at (x, y) over `screen`.
std::vector<std::uint8_t> WithBoxAt(const Framebuffer& screen, const Image& box, int x, int y) {
  // Works on a copy, so the caller can use the same clean diagram for several expected screens.
  Framebuffer expected = screen;
  for (int dy = 0; dy < box.height; ++dy) {
    for (int dx = 0; dx < box.width; ++dx) {
      const int value = box.pixels[static_cast<std::size_t>(dy * box.width + dx)];
      // XOR keeps the square visible over lines: a box pixel of 0 leaves the screen as it was, any
      // other value changes it.
      expected.Set(x + dx, y + dy, expected.At(x + dx, y + dy) ^ value);
    }
  }
  return expected.Pixels();
}

// The diagram under the rectangle: a line through its rows and a disc.
Framebuffer DrawSomethingUnderTheCursor(Platform& p) {
  Graphics& g = p.Gfx();
  // With the rectangle at 51, 93 the row at 99 and the column at 60 both run through it. The disc
  // reaches from x 62 to 66, across the right edge at 63, so a patch saved or restored one column
  // off shows up.
  g.Line(0, 99, 639, 99);
  g.Line(60, 80, 60, 120);
  g.PieSlice(64, 96, 0, 360, 2);
  // Returned by value: the result stays the bare diagram while the screen goes on changing.
  return g.Screen();
}

TEST(RectangleCursor, PlacingItSavesTheScreenBelowAndXorsTheSquare) {
  TestPlatform p;
  DiagramState s;
  test::OpenScreen(s, p);
  const Framebuffer diagram = DrawSomethingUnderTheCursor(p);
  PlaceRectangleCursor(s, p);
  EXPECT_EQ(p.Gfx().Screen().Pixels(), WithBoxAt(diagram, s.BoxImage, 51, 93));
  // Both edges belong to the patch, hence the extra one: a RectSize of 12 covers 13 columns and 13
  // rows.
  ASSERT_EQ(s.UnderBoxImage.width, s.RectSize + 1);
  ASSERT_EQ(s.UnderBoxImage.height, s.RectSize + 1);
  // The saved patch is the diagram itself, the square not yet on it.
  for (int dy = 0; dy <= s.RectSize; ++dy) {
    for (int dx = 0; dx <= s.RectSize; ++dx) {
      EXPECT_EQ(s.UnderBoxImage.pixels[static_cast<std::size_t>(dy * (s.RectSize + 1) + dx)],
                diagram.At(51 + dx, 93 + dy));
    }
  }
}

// The square is wider than a step of 6, so the old and new places overlap. The old patch has to go
// back before the new one is saved; otherwise the new patch would hold part of the square, and the
// second move would leave that part on the diagram.
TEST(RectangleCursor, AMoveRestoresTheOldPlaceAndDrawsTheNewOne) {
  TestPlatform p;
  DiagramState s;
  test::OpenScreen(s, p);
  s.F7Mode = 0;
  const Framebuffer diagram = DrawSomethingUnderTheCursor(p);
  PlaceRectangleCursor(s, p);
  ArrowOnPlainDiagram(s, p, keys::kRight);
  EXPECT_EQ(p.Gfx().Screen().Pixels(), WithBoxAt(diagram, s.BoxImage, 57, 93));
  ArrowOnPlainDiagram(s, p, keys::kDown);
  EXPECT_EQ(p.Gfx().Screen().Pixels(), WithBoxAt(diagram, s.BoxImage, 57, 99));
}

// A blocked move still restores and draws. XOR-drawing again without the restore would erase the
// square, so the test expects it exactly once over the diagram.
TEST(RectangleCursor, AMoveAtTheLimitRedrawsItInPlace) {
  TestPlatform p;
  DiagramState s;
  test::OpenScreen(s, p);
  s.F7Mode = 0;
  s.RectX = 609;
  const Framebuffer diagram = DrawSomethingUnderTheCursor(p);
  PlaceRectangleCursor(s, p);
  ArrowOnPlainDiagram(s, p, keys::kRight);
  EXPECT_EQ(s.RectX, 609);
  EXPECT_EQ(p.Gfx().Screen().Pixels(), WithBoxAt(diagram, s.BoxImage, 609, 93));
}

// --- Del ---

struct DeleteCase {
  const char* name;
  int x, y;  // the point's screen position; the rectangle is at (99, 93)
  // Copied into InWindow for the tested point; 0 stands for a point that is not visible.
  int inWindow;
  bool deleted;
};

class DeleteInside : public ::testing::TestWithParam<DeleteCase> {};

// The corner at 99, 93 and a size of 12 give a square from 99 to 111 across and 93 to 105 down,
// with both ends inside. Only observation 2 is moved near it; 1 and 3 stay far off to show that
// nothing else is deleted.
TEST_P(DeleteInside, TestsASquareOneWiderThanDrawn) {
  const DeleteCase& c = GetParam();
  TestPlatform p;
  DiagramState s;
  s.RectX = 99;
  s.RectY = 93;
  s.RectSize = 12;
  s.ObsCount = 3;
  // The tables must be sized before they are filled. Observations count from 1.
  SizeTables(s, s.ObsCount);
  for (int i = 1; i <= 3; ++i) {
    s.InWindow[i] = 1;
    s.PlotX[i] = 300;  // far from the rectangle
    s.PlotY[i] = 300;
  }
  s.PlotX[2] = static_cast<std::int16_t>(c.x);
  s.PlotY[2] = static_cast<std::int16_t>(c.y);
  s.InWindow[2] = c.inWindow;
  s.KeyLoopFlag = 1;
  DispatchKey(s, p, KeyKind::Extended, keys::kDel);
  EXPECT_EQ(s.Deleted[2], c.deleted ? 1 : 0);
  EXPECT_EQ(s.Deleted[1], 0);
  EXPECT_EQ(s.Deleted[3], 0);
  EXPECT_EQ(s.KeyLoopFlag, 0) << "Del always redraws, whatever it deleted";
}

// The edge cases come in pairs around each limit, such as x 111 inside and 112 outside. The last
// case has the same position as Middle, so visibility alone makes the difference.
INSTANTIATE_TEST_SUITE_P(Points, DeleteInside,
                         ::testing::Values(DeleteCase{"TopLeftCorner", 99, 93, 1, true},
                                           DeleteCase{"Middle", 105, 99, 1, true},
                                           DeleteCase{"RightEdge", 111, 99, 1, true},
                                           DeleteCase{"BottomEdge", 105, 105, 1, true},
                                           DeleteCase{"BottomRightCorner", 111, 105, 1, true},
                                           DeleteCase{"JustRightOfIt", 112, 99, 1, false},
                                           DeleteCase{"JustBelowIt", 105, 106, 1, false},
                                           DeleteCase{"JustLeftOfIt", 98, 99, 1, false},
                                           DeleteCase{"JustAboveIt", 105, 92, 1, false},
                                           DeleteCase{"InsideButNotVisible", 105, 99, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteInside, KeepsEarlierDeletionsAndTakesEveryPointInside) {
  DiagramState s;
  s.RectX = 51;
  s.RectY = 93;
  s.ObsCount = 4;
  SizeTables(s, s.ObsCount);
  // The rectangle covers x 51 to 63 here, so the first three points are inside, the third on the
  // edge itself, and 64 is one pixel outside.
  const int xs[] = {51, 55, 63, 64};
  for (int i = 1; i <= 4; ++i) {
    s.InWindow[i] = 1;
    s.PlotX[i] = static_cast<std::int16_t>(xs[i - 1]);
    s.PlotY[i] = 100;
  }
  s.Deleted[4] = 1;  // outside, deleted before: stays deleted
  DeleteInsideRectangle(s);
  EXPECT_EQ(s.Deleted[1], 1);
  EXPECT_EQ(s.Deleted[2], 1);
  EXPECT_EQ(s.Deleted[3], 1);
  EXPECT_EQ(s.Deleted[4], 1);
}

// --- Ctrl+K, the time-band cut ---

// On the 640x480 screen a window of 539 time units gives one unit per
// pixel, so x = RectX + k is the time RectX - 80 + k.
constexpr double kTimes[] = {13.5, 14, 14.5, 18.9, 19, 19.1, 21, 23, 25, 28.9, 29, 29.1};
// Must equal the number of entries in kTimes, because PrepareCut copies that many.
constexpr int kTimeCount = 12;
// The cut goes by time alone: this observation is expected to be deleted although it is not
// visible, unlike with Del and the rectangle.
constexpr int kHiddenIndex = 9;           // time 25, outside the magnitude window
// Lies inside the band from 19 to 29, so it also shows that a cut, finished or abandoned, leaves
// an earlier deletion in place.
constexpr int kAlreadyDeletedIndex = 10;  // time 28.9

struct CutSetup {
  TestPlatform platform;
  DiagramState s;
};

// Builds the state a cut needs, with the line at time 19. The screen is opened first because the
// heights below are taken from MaxY.
void PrepareCut(CutSetup& c) {
  DiagramState& s = c.s;
  test::OpenScreen(s, c.platform);
  Graphics& g = c.platform.Gfx();
  g.Line(50, 45, 50, s.MaxY - 18);
  // The cut's line is drawn from this image, so it is taken from a real line of the frame's
  // height. The screen is cleared afterwards so that the sample is not left on it.
  s.EdgeImage = g.GetImage(50, 45, 50, s.MaxY - 18);
  g.ClearDevice();
  s.ViewTimeStart = 0;
  s.ViewTimeEnd = 539;
  s.ViewMagMin = 10;
  s.ViewMagMax = 11;
  s.RectX = 99;  // time 19
  s.ObsCount = kTimeCount;
  SizeTables(s, s.ObsCount);
  for (int i = 1; i <= kTimeCount; ++i) {
    s.ObsTime[i] = kTimes[i - 1];
    s.ObsMag[i] = 10.5;
    s.InWindow[i] = 1;
  }
  s.InWindow[kHiddenIndex] = 0;
  s.ObsMag[kHiddenIndex] = 12;
  s.Deleted[kAlreadyDeletedIndex] = 1;
  s.KeyLoopFlag = 1;
}

void PressRepeated(TestPlatform& p, int scanCode, int times) {
  for (int i = 0; i < times; ++i) p.PressExtended(scanCode);
}

// Leaves out the observation deleted beforehand, so the result is just what the cut itself
// deleted. The set makes the comparison independent of order.
std::set<double> DeletedTimes(const DiagramState& s) {
  std::set<double> times;
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.Deleted[i] == 1 && i != kAlreadyDeletedIndex) times.insert(s.ObsTime[i]);
  }
  return times;
}

struct CutCase {
  const char* name;
  int rights;
  int lefts;
  // Raw codes as the keyboard delivers them: an extended key takes two entries, keys::kExtended
  // and then its scan code.
  std::vector<int> then;  // the codes that follow the moves
  std::set<double> deleted;
};

class TimeBandCut : public ::testing::TestWithParam<CutCase> {};

// The band lies between the time under the start line and the time under the moved line, and both
// ends are left out. A single DispatchKey call runs the whole cut, from the moves to the key that
// ends it.
TEST_P(TimeBandCut, DeletesTheStrictBandOnlyWhenDelEndsIt) {
  const CutCase& c = GetParam();
  CutSetup setup;
  PrepareCut(setup);
  DiagramState& s = setup.s;
  TestPlatform& p = setup.platform;
  PressRepeated(p, keys::kRight, c.rights);
  PressRepeated(p, keys::kLeft, c.lefts);
  p.keys.insert(p.keys.end(), c.then.begin(), c.then.end());
  DispatchKey(s, p, KeyKind::Plain, keys::kCtrlK);
  EXPECT_EQ(DeletedTimes(s), c.deleted);
  EXPECT_EQ(s.Deleted[kAlreadyDeletedIndex], 1);
  EXPECT_EQ(s.KeyLoopFlag, 0) << "the end of a cut redraws the diagram";
  // Codes left in the queue would mean that the cut stopped before its ending key.
  EXPECT_TRUE(p.keys.empty()) << "the cut reads no key after its end";
  EXPECT_DOUBLE_EQ(s.ViewTimeStart, 0);
  EXPECT_DOUBLE_EQ(s.ViewTimeEnd, 539);
  // The cut counts its moves in CutOffset, so the rectangle's own position must not change.
  EXPECT_EQ(s.RectX, 99);
}

const std::vector<int> kDel = {keys::kExtended, keys::kDel};

INSTANTIATE_TEST_SUITE_P(
    Keys, TimeBandCut,
    ::testing::Values(
        CutCase{"RightTenThenDel", 10, 0, kDel, {19.1, 21, 23, 25}},
        CutCase{"LeftFiveThenDel", 0, 5, kDel, {14.5, 18.9}},
        CutCase{"CapitalSEndsLikeDel", 10, 0, {keys::kCapitalS}, {19.1, 21, 23, 25}},
        CutCase{"BackAgainNarrowsTheBand", 10, 4, kDel, {19.1, 21, 23}},
        CutCase{"EscDeletesNothing", 10, 0, {keys::kEsc}, {}},
        CutCase{"DelWithoutAMoveDeletesNothing", 0, 0, kDel, {}},
        CutCase{"BackToTheStartDeletesNothing", 3, 3, kDel, {}},
        CutCase{"EndOfInputAbandonsTheCut", 10, 0, {keys::kEndOfInput}, {}},
        CutCase{
            "ExtendedEndOfInputAbandonsTheCut", 10, 0, {keys::kExtended, keys::kEndOfInput}, {}},
        // Plain M and K carry the arrows' codes but are no arrows; Enter,
        // F1 and Up are ignored too.
        CutCase{"OtherKeysAreIgnored",
                3,
                0,
                {'M', 'M', 'K', keys::kEnter, keys::kExtended, keys::kF1, keys::kExtended,
                 keys::kUp, keys::kExtended, keys::kDel},
                {19.1, 21}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TimeBandCutBand, TimesComeFromTheScaleOfTheWindow) {
  CutSetup setup;
  PrepareCut(setup);
  DiagramState& s = setup.s;
  s.ViewTimeStart = 1000;
  s.ViewTimeEnd = 1000 + 2 * 539;  // two units per pixel
  // The line from x 99 five pixels left: the band between the times under
  // x 94 and x 99, 1028 and 1038, both left out.
  const std::vector<double> times = {1013.9, 1027.9, 1028, 1028.1, 1033, 1037.9, 1038, 1038.1};
  s.ObsCount = static_cast<int>(times.size());
  // The tables are sized again for the new count before the loop refills them. With 8 observations
  // the index that DeletedTimes skips is never reached, so the whole list is compared.
  SizeTables(s, s.ObsCount);
  for (int i = 1; i <= s.ObsCount; ++i) {
    s.ObsTime[i] = times[i - 1];
    s.ObsMag[i] = 10.5;
    s.InWindow[i] = 1;
  }
  PressRepeated(setup.platform, keys::kLeft, 5);
  setup.platform.Press({keys::kExtended, keys::kDel});
  DispatchKey(s, setup.platform, KeyKind::Plain, keys::kCtrlK);
  EXPECT_EQ(DeletedTimes(s), (std::set<double>{1028.1, 1033, 1037.9}));
}

// Columns of the frame's height that are white, between x0 and x1.
std::vector<int> WhiteColumns(const DiagramState& s, Platform& p, int x0, int x1) {
  // Lists the columns that are white over the full height from 45 to MaxY - 18. A column that is
  // white only in places fails the calling test and is left out of the list.
  std::vector<int> white;
  const Framebuffer& screen = p.Gfx().Screen();
  for (int x = x0; x <= x1; ++x) {
    bool whole = true;
    bool none = true;
    for (int y = 45; y <= s.MaxY - 18; ++y) {
      if (screen.At(x, y) == 15)
        none = false;
      else
        whole = false;
    }
    EXPECT_TRUE(whole || none) << "column " << x << " is drawn only in part";
    if (whole) white.push_back(x);
  }
  return white;
}

// Three cuts run on one state because CutLastMove outlives a cut and decides whether the first
// move of the next one counts as a turn. Each ends with Esc, which leaves the lines on the screen
// to be looked at.
TEST(TimeBandCutLine, GrowsABandOfLinesAndWipesAtATurn) {
  CutSetup setup;
  PrepareCut(setup);
  DiagramState& s = setup.s;
  TestPlatform& p = setup.platform;
  // With no earlier move stored, the first Right is not a turn: the start line at 99 stays, and
  // three more lines are drawn beside it.
  s.CutLastMove = 0;
  PressRepeated(p, keys::kRight, 3);
  p.Press({keys::kEsc});
  CutTimeBand(s, p);
  EXPECT_EQ(WhiteColumns(s, p, 90, 110), (std::vector<int>{99, 100, 101, 102}));
  EXPECT_EQ(s.CutLastMove, keys::kRight);

  // The next cut begins where the last one turned: its first Left wipes the
  // start line before it draws.
  p.Gfx().ClearDevice();
  PressRepeated(p, keys::kLeft, 2);
  p.Press({keys::kEsc});
  CutTimeBand(s, p);
  EXPECT_EQ(WhiteColumns(s, p, 90, 110), (std::vector<int>{97, 98}));
  EXPECT_EQ(s.CutLastMove, keys::kLeft);
  // The offset starts again at 0 for every cut. Carried on from the 3 of the first cut, two Lefts
  // would have given 1.
  EXPECT_EQ(s.CutOffset, -2);

  // A turn inside one cut wipes the line it turns at.
  p.Gfx().ClearDevice();
  PressRepeated(p, keys::kLeft, 2);
  PressRepeated(p, keys::kRight, 1);
  p.Press({keys::kEsc});
  CutTimeBand(s, p);
  // The last move was Left, so the start line at 99 stays; 98 and 97 are
  // drawn; the turn wipes 97 and the line's step onto 98 clears that too.
  EXPECT_EQ(WhiteColumns(s, p, 90, 110), (std::vector<int>{99}));
}

// --- the zoom keys ---

// On the 640x480 screen: the time axis from x 80, 539 pixels long; the
// rectangle's middle is 6 pixels from its corner.
struct ZoomCase {
  const char* name;
  int key;
  int rectX;
  Window after;
  // Plus moves the rectangle to the middle, because the time it pointed at is now there. The axis
  // middle of 349.5 less 6 is 343.5, and the corner lands on 344. Minus leaves the rectangle where
  // it is.
  int rectXAfter;
  int rectYAfter;
};

class ZoomKeys : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomKeys, SetTheTimeWindowAndAskForAPass) {
  const ZoomCase& c = GetParam();
  TestPlatform p;
  DiagramState s;
  s.ViewTimeStart = kWindow.timeStart;
  s.ViewTimeEnd = kWindow.timeEnd;
  s.ViewMagMin = kWindow.magMin;
  s.ViewMagMax = kWindow.magMax;
  s.RectX = c.rectX;
  s.KeyLoopFlag = 1;
  DispatchKey(s, p, KeyKind::Plain, c.key);
  EXPECT_DOUBLE_EQ(s.ViewTimeStart, c.after.timeStart);
  EXPECT_DOUBLE_EQ(s.ViewTimeEnd, c.after.timeEnd);
  EXPECT_DOUBLE_EQ(s.ViewMagMin, c.after.magMin);
  EXPECT_DOUBLE_EQ(s.ViewMagMax, c.after.magMax);
  EXPECT_EQ(s.RectX, c.rectXAfter);
  EXPECT_EQ(s.RectY, c.rectYAfter);
  EXPECT_EQ(s.KeyLoopFlag, 0);
}

// Plus keeps a quarter of the span, centred on the time under the rectangle's middle. At the start
// of the axis, 74 + 6 is x 80, time 100, which gives 87.5 to 112.5: the new window may reach
// beyond the old one. Minus takes four times the span about the window's own centre, so 100 to 200
// becomes -50 to 350, whatever the rectangle points at.
INSTANTIATE_TEST_SUITE_P(
    Keys, ZoomKeys,
    ::testing::Values(
        // The middle of the axis, x 349.5, is 150; the rectangle's middle at
        // x 349 is half a pixel before it. A quarter of 100 about that time.
        ZoomCase{"PlusHalfAPixelBeforeTheMiddle",
                 keys::kPlus,
                 343,
                 {137.5 - 0.5 * 100 / 539.0, 162.5 - 0.5 * 100 / 539.0, 10, 12},
                 344,
                 247},
        ZoomCase{"PlusAtTheStartOfTheAxis", keys::kPlus, 74, {87.5, 112.5, 10, 12}, 344, 247},
        ZoomCase{"PlusAtTheEndOfTheAxis", keys::kPlus, 613, {187.5, 212.5, 10, 12}, 344, 247},
        ZoomCase{"MinusAboutTheMiddle", keys::kMinus, 74, {-50, 350, 10, 12}, 74, 93}),
    [](const auto& info) { return std::string(info.param.name); });

// Four zooms divide the span by 4 to the fourth, 256, and four more multiply it back. Only the
// span is compared, since Plus centres on the rectangle and may shift the window.
TEST(ZoomKeys, PlusThenMinusGivesTheSpanBack) {
  DiagramState s;
  s.ViewTimeStart = 2459000.0;
  s.ViewTimeEnd = 2459027.0;
  for (int k = 0; k < 4; ++k) ZoomInAtCursor(s);
  // Doubles near 2459000 lie about 4.7e-10 apart, so the difference of two limits carries rounding
  // and needs a tolerance.
  EXPECT_NEAR(s.ViewTimeEnd - s.ViewTimeStart, 27.0 / 256, 1e-9);
  for (int k = 0; k < 4; ++k) ZoomOut(s);
  EXPECT_NEAR(s.ViewTimeEnd - s.ViewTimeStart, 27.0, 1e-9);
}

struct FitCase {
  const char* name;
  std::vector<double> times;
  std::vector<double> magnitudes;
  std::vector<int> deleted;  // 1-based
  Window after;
};

class FitMagnitudes : public ::testing::TestWithParam<FitCase> {};

// The test fills times, magnitudes and deletion marks but not InWindow, so the fit has to choose
// its observations by the time window and Deleted.
TEST_P(FitMagnitudes, LookAtTheObservationsOfTheTimeWindow) {
  const FitCase& c = GetParam();
  TestPlatform p;
  DiagramState s;
  s.ObsCount = static_cast<int>(c.times.size());
  SizeTables(s, s.ObsCount);
  for (int i = 1; i <= s.ObsCount; ++i) {
    s.ObsTime[i] = c.times[i - 1];
    s.ObsMag[i] = c.magnitudes[i - 1];
  }
  for (int i : c.deleted) s.Deleted[i] = 1;
  s.ViewTimeStart = 10;
  s.ViewTimeEnd = 20;
  // A window of height 0.5 that shows none of the fitted ranges in full. The height comes back in
  // AllAlike, and the limits themselves in NothingInTheTimes.
  s.ViewMagMin = 11;
  s.ViewMagMax = 11.5;
  s.KeyLoopFlag = 1;
  DispatchKey(s, p, KeyKind::Plain, keys::kAsterisk);
  EXPECT_DOUBLE_EQ(s.ViewTimeStart, c.after.timeStart);
  EXPECT_DOUBLE_EQ(s.ViewTimeEnd, c.after.timeEnd);
  EXPECT_DOUBLE_EQ(s.ViewMagMin, c.after.magMin);
  EXPECT_DOUBLE_EQ(s.ViewMagMax, c.after.magMax);
  EXPECT_EQ(s.KeyLoopFlag, 0);
}

// Magnitudes that are all 10.0 have a range of 0, and 5 % of that would leave a window without
// height; the old height of 0.5 about 10.0 gives 9.75 to 10.25. With no observation in the times
// the limits stay, but a pass is still asked for.
INSTANTIATE_TEST_SUITE_P(
    Windows, FitMagnitudes,
    ::testing::Values(
        // 10.0 to 12.0 inside the times (the bounds count), whatever the
        // magnitude window showed: 5 % of 2.0 on either side.
        FitCase{"RangeWithMargins", {10, 15, 20}, {10.0, 12.0, 11.0}, {}, {10, 20, 9.9, 12.1}},
        FitCase{"OutsideTheTimesLeftOut",
                {9.99, 12, 18, 20.01},
                {5.0, 10.0, 11.0, 20.0},
                {},
                {10, 20, 9.95, 11.05}},
        FitCase{"DeletedLeftOut", {11, 12, 13}, {10.0, 11.0, 14.0}, {3}, {10, 20, 9.95, 11.05}},
        // All alike: the window keeps its height about them.
        FitCase{"AllAlike", {11, 12}, {10.0, 10.0}, {}, {10, 20, 9.75, 10.25}},
        FitCase{"NothingInTheTimes", {1, 30}, {10.0, 12.0}, {}, {10, 20, 11, 11.5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CutLimitCase {
  const char* name;
  int rectX;
  int scanCode;
  int presses;
  // Pixels from RectX, negative to the left.
  int offset;
};

class TimeBandCutLimits : public ::testing::TestWithParam<CutLimitCase> {};

TEST_P(TimeBandCutLimits, StopTheLineAtTheFrame) {
  const CutLimitCase& c = GetParam();
  CutSetup setup;
  PrepareCut(setup);
  // Replaces the x set by PrepareCut; the offset is counted from here.
  setup.s.RectX = c.rectX;
  PressRepeated(setup.platform, c.scanCode, c.presses);
  setup.platform.Press({keys::kEsc});
  CutTimeBand(setup.s, setup.platform);
  EXPECT_EQ(setup.s.CutOffset, c.offset);
}

// Each limit lets the line end one pixel beyond it: 609 + 11 is 620, just past 619, the end of the
// time axis, and 51 - 2 is 49, just past 50. The rest of the 30 presses change nothing.
INSTANTIATE_TEST_SUITE_P(
    Frame, TimeBandCutLimits,
    ::testing::Values(CutLimitCase{"RightStopsPast619", 609, keys::kRight, 30, 11},
                      CutLimitCase{"LeftStopsPast50", 51, keys::kLeft, 30, -2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace symdiag
