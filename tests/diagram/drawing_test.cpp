#include "diagram/drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "diagram/geometry.h"
#include "diagram/symmetric.h"
#include "diagram_test_support.h"
#include "observations/visibility.h"

namespace symdiag {
namespace {

using test::LoadObservations;
using test::OpenScreen;
using test::TestPlatform;
using ::testing::ElementsAreArray;

// Three observations at the two ends and the middle of both axes.
class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenScreen(s, p);
    s.FileName = "algol.dat";
    LoadObservations(s, {{0.0, 10.0}, {3.0, 12.0}, {6.0, 11.0}});
    s.TimeOfMinimum = 0;
    p.log.lines.clear();
  }
  // The trace of one call of DrawDiagram.
  std::vector<std::string> Draw() {
    p.log.lines.clear();
    DrawDiagram(s, p);
    return p.log.lines;
  }
  int Pixel(int x, int y) { return p.Gfx().Screen().At(x, y); }

  TestPlatform p;
  DiagramState s;
};

TEST_F(DrawingTest, PlainDiagramInItsDrawingOrder) {
  const std::vector<std::string> trace = Draw();
  const std::vector<std::string> expected = {
      "line 50 45 634 45 15",
      "text 539 50 \"algol.dat\"",
      "line 634 45 634 461 15",
      "line 50 461 634 461 15",
      "line 50 45 50 461 15",
      std::string("text 0 0 \"") + kKeyHintTop + "\"",
      std::string("text 0 15 \"") + kKeyHintBottom + "\"",
      "getimage 50 45 50 461",
      "line 80 461 80 469 15",
      "text 50 471 \"0.00000\"",
      "line 170 461 170 469 15",
      "text 140 471 \"1.00000\"",
      "line 260 461 260 469 15",
      "text 230 471 \"2.00000\"",
      "line 350 461 350 469 15",
      "text 320 471 \"3.00000\"",
      "line 440 461 440 469 15",
      "text 410 471 \"4.00000\"",
      "line 530 461 530 469 15",
      "text 500 471 \"5.00000\"",
      "line 50 60 58 60 15",
      "text 0 60 \" 10.00\"",
      "line 50 137 58 137 15",
      "text 0 137 \" 10.40\"",
      "line 50 214 58 214 15",
      "text 0 214 \" 10.80\"",
      "line 50 291 58 291 15",
      "text 0 291 \" 11.20\"",
      "line 50 368 58 368 15",
      "text 0 368 \" 11.60\"",
      "line 50 445 58 445 15",
      "text 0 445 \" 12.00\"",
      "disc 80 60 2 63 1",
      "disc 350 446 2 63 1",
      "disc 619 253 2 63 1",
  };
  ASSERT_GE(trace.size(), expected.size());
  EXPECT_THAT(std::vector<std::string>(trace.begin(), trace.begin() + expected.size()),
              ElementsAreArray(expected));
  // Then the cursor, saved from under its place and drawn on top.
  EXPECT_THAT(std::vector<std::string>(trace.begin() + expected.size(), trace.end()),
              ::testing::Contains("getimage 51 93 63 105"));
  EXPECT_EQ(s.KeyLoopFlag, 1);
  EXPECT_EQ(s.KeyCode, 0);
  EXPECT_EQ(p.Gfx().BkColor(), 1);
  EXPECT_EQ(p.Gfx().Color(), 63);
}

TEST_F(DrawingTest, LaterPassesDrawInColour63) {
  Draw();
  const std::vector<std::string> trace = Draw();
  EXPECT_EQ(trace.front(), "line 50 45 634 45 63");
  EXPECT_THAT(trace, ::testing::Contains("line 80 461 80 469 63"));
}

TEST_F(DrawingTest, DiscsStandWhereTheMappingPutsThem) {
  s.InWindow[2] = 0;  // outside the window or deleted: not drawn
  Draw();
  EXPECT_EQ(Pixel(80, 60), 15);
  EXPECT_EQ(Pixel(619, 253), 15);
  EXPECT_EQ(Pixel(621, 253), 15);  // radius 2
  EXPECT_EQ(Pixel(350, 446), 0);
  EXPECT_EQ(Pixel(349, 446), 0);
  EXPECT_EQ(s.PlotX[2], 350);
  EXPECT_EQ(s.PlotY[2], 446);
  EXPECT_EQ(s.WindowCount, 2);
  EXPECT_EQ(s.CountBefore, 0);
  EXPECT_EQ(s.CountAfter, 0);
}

TEST_F(DrawingTest, TitleAndSideLabels) {
  struct Case {
    const char* title;
    int leftMark;
    int rightMark;
    int titles;
    int sideLabels;
  };
  for (const Case c : {Case{"", 0, 0, 0, 0}, Case{"RZ Cas", 0, 0, 1, 0}, Case{"", 1, 0, 0, 1},
                       Case{"", 0, 1, 0, 1}, Case{"RZ Cas", 1, 1, 1, 2}}) {
    s.Title = c.title;
    s.LeftMarkOn = c.leftMark;
    s.RightMarkOn = c.rightMark;
    const std::vector<std::string> trace = Draw();
    int titles = 0;
    int atTitlePlace = 0;
    for (const std::string& line : trace) {
      if (line.rfind("text 259 30 ", 0) == 0) ++atTitlePlace;
      if (line == "text 259 30 \"RZ Cas\"") ++titles;
    }
    EXPECT_EQ(atTitlePlace, c.titles) << c.title;
    EXPECT_EQ(titles, c.titles) << c.title;
    int sideLabels = 0;
    for (const std::string& line : trace) sideLabels += line == "text 479 30 \"Left,Right-side \"";
    EXPECT_EQ(sideLabels, c.sideLabels) << c.leftMark << c.rightMark;
  }
}

TEST_F(DrawingTest, EdgeImageIsTheBareLeftEdge) {
  const std::vector<std::string> trace = Draw();
  ASSERT_EQ(s.EdgeImage.width, 1);
  ASSERT_EQ(s.EdgeImage.height, 417);
  for (std::uint8_t v : s.EdgeImage.pixels) EXPECT_EQ(v, 15);
  const auto capture = std::find(trace.begin(), trace.end(), "getimage 50 45 50 461");
  const auto firstTick = std::find(trace.begin(), trace.end(), "line 80 461 80 469 15");
  const auto firstMagTick = std::find(trace.begin(), trace.end(), "line 50 60 58 60 15");
  EXPECT_LT(capture, firstTick);
  EXPECT_LT(capture, firstMagTick);
}

TEST_F(DrawingTest, PlainDiagramHasNoMinimumNorMirroredPoints) {
  s.MirrorShown.Fill(1, 3);
  s.MirrorTime[1] = 1.0;
  s.MinimumAccepted = 1;  // left from elsewhere: drawn only with the symmetric diagram
  const std::vector<std::string> trace = Draw();
  for (const std::string& line : trace) EXPECT_EQ(line.find("MINIMUM"), std::string::npos);
  // Only the three solid discs of the observations.
  EXPECT_THAT(p.log.Starting("disc"), ElementsAreArray({"disc 80 60 2 63 1", "disc 350 446 2 63 1",
                                                        "disc 619 253 2 63 1"}));
  EXPECT_EQ(s.CountBefore, 0);
  EXPECT_EQ(s.CountAfter, 0);
  for (int y = 0; y <= s.MaxY; ++y) {
    for (int x = 0; x <= s.MaxX; ++x) ASSERT_NE(Pixel(x, y), 14) << x << "," << y;
  }
}

// The symmetric diagram of the three observations reflected about t = 3.
class SymmetricDrawingTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    s.SymmetricOn = 1;
    s.AxisTime = 3.0;
    for (int j = 1; j <= 3; ++j) {
      const int i = 4 - j;
      s.MirrorTime[j] = 2 * s.AxisTime - s.ObsTime[i];
      s.MirrorMag[j] = s.ObsMag[i];
      s.MirrorShown[j] = 1;
      s.MirrorDeleted[j] = 0;
    }
    s.MirrorFaintIndex = 2;  // the image of observation 2, the faintest
  }
  void Shift(double dt) {
    for (int j = 1; j <= 3; ++j) s.MirrorTime[j] += dt;
  }
};

TEST_F(SymmetricDrawingTest, TrialMinimumIsTheAxisOfReflection) {
  Shift(1.2);
  Draw();
  EXPECT_DOUBLE_EQ(s.TrialMinimum, 3.6);
  const int x = TimeToX(s, 3.6);
  EXPECT_THAT(p.log.lines, ::testing::Contains("line " + std::to_string(x) + " 471 " +
                                               std::to_string(x) + " 456 15"));
  EXPECT_TRUE(p.log.Has("text " + std::to_string(x - 70) + " 451 \"      3.60000\""));
  EXPECT_TRUE(p.log.Starting("text 80 37").empty());
}

TEST_F(SymmetricDrawingTest, AcceptedMinimumIsMarkedInYellow) {
  s.MinimumAccepted = 1;
  s.TimeOfMinimum = 3.0;
  s.TrialMinimum = 3.0;
  Shift(-0.6);
  // Both sides closed: the trial minimum stays where F4 left it.
  Draw();
  EXPECT_DOUBLE_EQ(s.TrialMinimum, 3.0);
  EXPECT_TRUE(p.log.Has("text 80 37 \"MINIMUM\""));
  EXPECT_TRUE(p.log.Has("text 140 37 \"      3.00000\""));
  EXPECT_TRUE(p.log.Has("line 350 473 350 451 14"));
  EXPECT_TRUE(p.log.Has("line 350 471 350 456 63"));
  EXPECT_EQ(Pixel(350, 473), 14);
  EXPECT_EQ(Pixel(350, 451), 14);
  EXPECT_EQ(Pixel(350, 460), 15);  // the trial marker drawn over it

  // A side open: the trial minimum follows the moved diagram.
  s.LeftSideOpen = 1;
  Draw();
  EXPECT_DOUBLE_EQ(s.TrialMinimum, 2.7);
  const int x = TimeToX(s, 2.7);
  EXPECT_TRUE(p.log.Has("line " + std::to_string(x) + " 471 " + std::to_string(x) + " 456 63"));
  EXPECT_EQ(Pixel(350, 473), 14);
}

TEST_F(SymmetricDrawingTest, MirroredPointsInsideTheTimeRange) {
  Shift(1.0);  // mirrored times 1, 4, 7: the last one is outside the window
  s.MirrorShown[2] = 0;
  s.InWindow[1] = 0;  // the source's own state does not matter
  s.Deleted[1] = 1;
  Draw();
  const std::vector<std::string> hatched = [&] {
    std::vector<std::string> found;
    for (const std::string& l : p.log.Starting("disc")) {
      if (l.size() > 2 && l.substr(l.size() - 2) == " 7") found.push_back(l);
    }
    return found;
  }();
  EXPECT_THAT(hatched,
              ElementsAreArray({"disc " + std::to_string(TimeToX(s, 1.0)) + " 253 2 14 7"}));
  bool yellow = false;
  for (int dx = -2; dx <= 2; ++dx) {
    for (int dy = -2; dy <= 2; ++dy) yellow = yellow || Pixel(TimeToX(s, 1.0) + dx, 253 + dy) == 14;
  }
  EXPECT_TRUE(yellow);
}

TEST_F(SymmetricDrawingTest, CountsAroundTheMinimum) {
  s.TimeOfMinimum = 3.0;
  Draw();
  EXPECT_EQ(s.WindowCount, 3);
  EXPECT_EQ(s.CountBefore, 2);  // times 0 and 3: not later than the minimum
  EXPECT_EQ(s.CountAfter, 1);
}

TEST_F(SymmetricDrawingTest, MirrorColourFollowsF9) {
  s.MirrorColour = 63;
  Draw();
  EXPECT_TRUE(p.log.Has("disc 350 446 2 63 7"));
}

class ModeMarkTest : public DrawingTest {
 protected:
  // The corner the mark lives in: x 0..22, y MaxY-11..MaxY.
  int LitCornerPixels() {
    int lit = 0;
    for (int y = s.MaxY - 11; y <= s.MaxY; ++y) {
      for (int x = 0; x <= 22; ++x) lit += Pixel(x, y) != 0;
    }
    return lit;
  }
};

TEST_F(ModeMarkTest, ShowsTheToolOfTheArrows) {
  Draw();
  p.log.lines.clear();
  ShowModeMark(s, p);
  EXPECT_TRUE(p.log.Has("text 1 469 \"F7\""));
  EXPECT_EQ(p.log.Starting("putimage 0 468").size(), 1u);
  EXPECT_EQ(p.log.Starting("putimage 11 468").size(), 1u);

  s.F7Mode = 0;
  s.F8Mode = 1;
  p.log.lines.clear();
  ShowModeMark(s, p);
  EXPECT_TRUE(p.log.Has("text 1 469 \"F8\""));

  s.F8Mode = 0;
  p.log.lines.clear();
  ShowModeMark(s, p);
  EXPECT_TRUE(p.log.Starting("text").empty());
  EXPECT_EQ(p.log.Starting("putimage 0 468").size(), 2u);  // blank, then the square
  for (int k = 0; k <= 11; ++k) {
    EXPECT_EQ(Pixel(k, 468), 15);
    EXPECT_EQ(Pixel(k, 479), 15);
    EXPECT_EQ(Pixel(0, 468 + k), 15);
    EXPECT_EQ(Pixel(11, 468 + k), 15);
  }
  EXPECT_EQ(Pixel(5, 473), 0);
  EXPECT_EQ(LitCornerPixels(), 44);
}

TEST_F(ModeMarkTest, BlankWhileADeterminationIsUnderWay) {
  struct Case {
    int symmetric, minimum, results;
  };
  for (const Case c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}, Case{1, 1, 1}}) {
    s.SymmetricOn = 0;
    s.MinimumAccepted = 0;
    s.ResultsShown = 0;
    ShowModeMark(s, p);
    ASSERT_GT(LitCornerPixels(), 0);
    s.SymmetricOn = c.symmetric;
    s.MinimumAccepted = c.minimum;
    s.ResultsShown = c.results;
    ShowModeMark(s, p);
    EXPECT_EQ(LitCornerPixels(), 0) << c.symmetric << c.minimum << c.results;
  }
}

// A dense light curve leaves out the discs a later disc of the same style
// covers; the screen must be exactly the one every disc drawn in order
// gives (what the trace shows). Cases: plain, symmetric with the mirrored
// curve shifted over the observed one, both mirror colours, deleted points,
// a zoomed window with points beyond it, and mirrored points mapped off the
// screen.
TEST(DrawingDenseCurve, LeavingOutCoveredDiscsKeepsEveryPixel) {
  struct Case {
    const char* name;
    bool symmetric;
    int mirrorColour;
    double shift;          // of the mirrored times, in days
    double zoom;           // the time window as a part of the data's span
    double magnitudeZoom;  // the magnitude window likewise
  };
  const Case cases[] = {
      {"plain", false, 14, 0, 1.0, 1.0},
      {"symmetric", true, 14, 0.003, 1.0, 1.0},
      {"symmetric white", true, 63, -0.01, 1.0, 1.0},
      {"zoomed", true, 14, 0.002, 0.3, 0.5},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::uint8_t>> screens;
    for (const bool trace : {true, false}) {
      test::TestPlatform p;
      DiagramState s;
      test::OpenScreen(s, p);
      p.SetTrace(trace);
      std::vector<test::Observation> obs;
      std::uint32_t seed = 99;
      for (int i = 0; i < 6000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double t = 2451000.3 + 0.2 * i / 5999.0;
        const double phase = (t - 2451000.4) / 0.04;
        obs.push_back(
            {t, 10.2 + 1.4 * std::exp(-phase * phase) + (seed >> 8) / double(1u << 24) * 0.05});
      }
      test::LoadObservations(s, obs);
      for (int i = 1; i <= s.ObsCount; i += 7) s.Deleted[i] = 1;
      const double span = s.ViewTimeEnd - s.ViewTimeStart;
      s.ViewTimeStart += span * (1 - c.zoom) / 2;
      s.ViewTimeEnd -= span * (1 - c.zoom) / 2;
      s.ViewMagMax -= (s.ViewMagMax - s.ViewMagMin) * (1 - c.magnitudeZoom);
      ComputeVisibility(s);
      if (c.symmetric) {
        AddSymmetricDiagram(s);
        for (int j = 1; j <= s.ObsCount; ++j) s.MirrorTime[j] += c.shift;
        s.MirrorColour = c.mirrorColour;
        s.MirrorMag[5] = 1e6;  // mapped far below the screen
        s.MirrorMag[9] = -1e6;
      }
      DrawDiagram(s, p);
      screens.push_back(p.Gfx().Screen().Pixels());
    }
    EXPECT_TRUE(screens[0] == screens[1]) << c.name;
  }
}

// A long curve, with more discs than the marks of each centre take: the
// last disc at each centre is recorded instead, and the screen is again the
// one of every disc drawn in order. Mirrored points shifted partly off the
// plot area, some of them mapped off the screen, a few observations and
// mirrored points shown although they stand outside the magnitude window.
TEST(DrawingDenseCurve, RecordingTheLastDiscAtEachCentreKeepsEveryPixel) {
  for (const bool symmetric : {false, true}) {
    std::vector<std::vector<std::uint8_t>> screens;
    for (const bool trace : {true, false}) {
      test::TestPlatform p;
      DiagramState s;
      test::OpenScreen(s, p);
      p.SetTrace(trace);
      std::vector<test::Observation> obs;
      std::uint32_t seed = 7;
      const int count = 120000;
      for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double t = 2451000.3 + 0.2 * i / (count - 1.0);
        const double phase = (t - 2451000.4) / 0.04;
        obs.push_back(
            {t, 10.2 + 1.4 * std::exp(-phase * phase) + (seed >> 8) / double(1u << 24) * 0.05});
      }
      test::LoadObservations(s, obs);
      for (int i = 1; i <= s.ObsCount; i += 5) s.Deleted[i] = 1;
      s.ViewMagMax -= 0.2;
      ComputeVisibility(s);
      if (symmetric) {
        AddSymmetricDiagram(s);
        for (int j = 1; j <= s.ObsCount; ++j) s.MirrorTime[j] += 0.03;
        s.MirrorMag[11] = 1e6;                  // mapped far below the screen
        s.MirrorMag[12] = s.ViewMagMax + 0.03;  // below the plot area, on the screen
      }
      // Visible although below the plot area (as after a change of scale).
      s.InWindow[3] = 1;
      s.ObsMag[3] = s.ViewMagMax + 0.05;
      DrawDiagram(s, p);
      screens.push_back(p.Gfx().Screen().Pixels());
    }
    EXPECT_TRUE(screens[0] == screens[1]) << (symmetric ? "symmetric" : "plain");
  }
}

}  // namespace
}  // namespace symdiag
