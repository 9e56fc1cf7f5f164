#include "diagram/drawing.h"

#include <algorithm>

#include "diagram/auto_fit.h"
#include "diagram/geometry.h"
#include "diagram/tools.h"
#include "observations/shown_name.h"
#include "observations/trial_minimum.h"

namespace symdiag {
namespace {

constexpr int kDiscRadius = 2;

// Title, side labels, frame, file name and the key hints (steps 3 to 8).
void DrawFrameAndTexts(DiagramState& s, Graphics& g) {
  if (!s.Title.empty()) g.OutTextXY(s.MaxX / 2 - 60, 30, s.Title);
  if (s.FluxConverted == 1) g.OutTextXY(s.MaxX / 2 - 140, 30, "flux->mag");
  if (s.RightMarkOn == 1) g.OutTextXY(s.MaxX - 160, 30, kRightSideLabel);
  if (s.LeftMarkOn == 1) g.OutTextXY(s.MaxX - 160, 30, kLeftSideLabel);
  g.Line(50, 45, s.MaxX - 5, 45);
  g.OutTextXY(s.MaxX - 100, 50, ShownFileName(s));
  g.Line(s.MaxX - 5, 45, s.MaxX - 5, s.MaxY - 18);
  g.Line(50, s.MaxY - 18, s.MaxX - 5, s.MaxY - 18);
  g.Line(50, 45, 50, s.MaxY - 18);
  g.OutTextXY(0, 0, kKeyHintTop);
  g.OutTextXY(0, 15, kKeyHintBottom);
}

void DrawTimeScale(DiagramState& s, Graphics& g) {
  const ScaleTicks ticks = TimeScaleTicks(s);
  for (int k = 0; k < ticks.count; ++k) {
    const int x = ticks.position[k];
    g.Line(x, s.MaxY - 18, x, s.MaxY - 10);
    g.OutTextXY(x - 30, s.MaxY - 8, TimeLabelText(s, ticks.value[k]));
  }
}

// The accepted minimum with its yellow marker, and the trial minimum with
// its own marker and time, both below the frame.
void DrawMinimumMarkers(DiagramState& s, Graphics& g) {
  if (s.MinimumAccepted == 1) {
    FormatNumberText(s, s.TimeOfMinimum, 13, 5);
    g.OutTextXY(80, 37, kMinimumLabel);
    g.OutTextXY(140, 37, s.NumberText);
    const int x = TimeToX(s, s.TimeOfMinimum);
    g.SetColor(kMinimumMarkerColour);
    g.Line(x, s.MaxY - 6, x, s.MaxY - 28);
    g.SetColor(kDrawColour);
  }
  // While a side is open the trial minimum follows the moved diagram with
  // the index frozen at acceptance.
  if (s.LeftSideOpen == 1) s.TrialMinimum = CurrentTrialMinimum(s);
  if (s.RightSideOpen == 1) s.TrialMinimum = CurrentTrialMinimum(s);
  const int x = TimeToX(s, s.TrialMinimum);
  FormatNumberText(s, s.TrialMinimum, 13, 5);
  g.Line(x, s.MaxY - 8, x, s.MaxY - 23);
  g.OutTextXY(x - 70, s.MaxY - 28, s.NumberText);
}

void DrawMagnitudeScale(DiagramState& s, Graphics& g) {
  const ScaleTicks ticks = MagnitudeScaleTicks(s);
  for (int k = 0; k < ticks.count; ++k) {
    const int y = ticks.position[k];
    g.Line(50, y, 58, y);
    g.OutTextXY(0, y, MagnitudeLabelText(s, ticks.value[k]));
  }
}

// The drawing colour and fill style last set, so that a style already in
// force is not set again for each of thousands of discs.
class Pen {
 public:
  explicit Pen(Graphics& g) : g_(g) {}
  void Colour(int colour) {
    if (colour != colour_) g_.SetColor(colour);
    colour_ = colour;
  }
  void Fill(int pattern, int colour) {
    if (pattern != pattern_ || colour != fillColour_) g_.SetFillStyle(pattern, colour);
    pattern_ = pattern;
    fillColour_ = colour;
  }

 private:
  Graphics& g_;
  int colour_ = -1;
  int pattern_ = -1;
  int fillColour_ = -1;
};

// Observations as solid discs, the symmetric diagram's points as hatched
// ones, in index order so that a later point covers an earlier one.
void DrawPoints(DiagramState& s, Graphics& g) {
  Pen pen(g);
  pen.Colour(s.MirrorColour);
  const bool symmetric = s.SymmetricOn == 1;
  const int mirrorColour = s.MirrorColour;
  const double timeOfMinimum = s.TimeOfMinimum;
  const double start = s.ViewTimeStart;
  const double end = s.ViewTimeEnd;
  int windowCount = 0;
  int countBefore = 0;
  int countAfter = 0;
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.InWindow[i] == 1) {
      ++windowCount;
      if (symmetric) {
        if (s.ObsTime[i] > timeOfMinimum) {
          ++countAfter;
        } else {
          ++countBefore;
        }
      }
      pen.Colour(kDrawColour);
      pen.Fill(kSolidFill, kDrawColour);
      g.PieSlice(s.PlotX[i], s.PlotY[i], 0, 360, kDiscRadius);
    }
    if (symmetric && s.MirrorShown[i] == 1 && start <= s.MirrorTime[i] && s.MirrorTime[i] <= end) {
      pen.Colour(mirrorColour);
      pen.Fill(kHatchFill, mirrorColour);
      g.PieSlice(s.MirrorPlotX[i], s.MirrorPlotY[i], 0, 360, kDiscRadius);
    }
  }
  s.WindowCount = windowCount;
  s.CountBefore = countBefore;
  s.CountAfter = countAfter;
}

}  // namespace

void DrawDiagram(DiagramState& s, Platform& p) {
  Graphics& g = p.Gfx();
  SetPlotSize(s);
  MapObservations(s);
  if (s.SymmetricOn == 1) MapMirrorPoints(s);
  g.SetBkColor(1);
  DrawFrameAndTexts(s, g);
  // The cut line of the time-band tool is this edge, taken before the ticks.
  s.EdgeImage = g.GetImage(50, 45, 50, s.MaxY - 18);
  DrawTimeScale(s, g);
  // Until F4 the trial minimum is the current axis of reflection.
  if (s.SymmetricOn == 1 && s.MinimumAccepted == 0) s.TrialMinimum = CurrentTrialMinimum(s);
  if (s.SymmetricOn == 1) DrawMinimumMarkers(s, g);
  DrawFineTrialLine(s, g);
  DrawMagnitudeScale(s, g);
  DrawPoints(s, g);
  g.SetColor(kDrawColour);
  s.KeyCode = 0;
  s.KeyLoopFlag = 1;
  PlaceRectangleCursor(s, p);
}

void ShowModeMark(DiagramState& s, Platform& p) {
  Graphics& g = p.Gfx();
  g.PutImage(0, s.MaxY - 11, s.BlankImage, PutMode::NormalPut);
  g.PutImage(11, s.MaxY - 11, s.BlankImage, PutMode::NormalPut);
  if (s.MinimumAccepted != 0 || s.ResultsShown != 0 || s.SymmetricOn != 0) return;
  if (s.F7Mode == 1) g.OutTextXY(1, s.MaxY - 10, "F7");
  if (s.F8Mode == 1) g.OutTextXY(1, s.MaxY - 10, "F8");
  if (s.F7Mode == 0 && s.F8Mode == 0) g.PutImage(0, s.MaxY - 11, s.BoxImage, PutMode::NormalPut);
}

}  // namespace symdiag
