#include "diagram/run_diagram.h"

#include "base/errors.h"
#include "diagram/drawing.h"
#include "diagram/geometry.h"
#include "diagram/key_loop.h"
#include "observations/reader.h"
#include "observations/visibility.h"
#include "platform/names.h"
#include "results/report.h"

namespace symdiag {
namespace {

// What every run starts from; the minimum and the results of an earlier
// run must not reach this file's reports.
void ResetRunState(DiagramState& s) {
  s.F7Mode = 1;
  s.F8Mode = 0;
  s.SymmetricOn = 0;
  // The reader sizes the tables to the file; the last file's go now.
  SizeTables(s, 0);
  s.MinimumAccepted = 0;
  s.ResultsShown = 0;
  s.ResultsComplete = 0;
  s.OpenFailure.clear();
  s.MagnitudesReversed = 0;
  s.AutoFitCurrent = 0;
  s.FineTrialShown = 0;
  s.MinimumFromAutoFit = 0;
  s.MinimumAutoError = 0;
}

void ReadObservations(DiagramState& s) {
  const ReadResult result = ReadDataFile(s);
  if (!result.reason.empty()) s.OpenFailure = s.FileName + ": " + result.reason;
  if (result.outcome != ReadOutcome::Accepted) s.DiagramActive = 0;
}

void ResetSides(DiagramState& s) {
  s.MirrorColour = 14;
  s.LeftMarkOn = 0;
  s.RightMarkOn = 0;
  s.LeftSideOpen = 0;
  s.RightSideOpen = 0;
  s.LeftErrorConfirmed = 0;
  s.RightErrorConfirmed = 0;
  s.RunResult = 100;
}

// One pass: the window computed anew, the no-data screen when fewer than
// two observations are visible, then the drawing and its key loop.
void MakePass(DiagramState& s, Platform& p) {
  DrawPass(s, p);
  if (s.DiagramActive != 1) return;
  RunKeyLoop(s, p);
}

}  // namespace

// The blank patch, and the white square of the cursor and of the
// rectangle-mode mark, are captured before anything is drawn.
void StartGraphics(DiagramState& s, Platform& p) {
  p.InitGraph(PrintableName(s.FileName));
  Graphics& g = p.Gfx();
  s.MaxX = g.GetMaxX();
  s.MaxY = g.GetMaxY();
  s.RectSize = RectSizeFor(s.MaxX);
  s.UnderBoxImage = g.GetImage(0, 0, 11, 11);
  s.BlankImage = g.GetImage(0, 0, 11, 11);
  g.Rectangle(0, 0, 11, 11);
  s.BoxImage = g.GetImage(0, 0, 11, 11);
  g.ClearDevice();
}

void DrawPass(DiagramState& s, Platform& p) {
  p.Gfx().ClearDevice();
  SetPlotSize(s);
  ComputeVisibility(s, [&s](int first, int last) { MapObservations(s, first, last); });
  bool mapped = true;
  if (s.VisibleCount < 2) {
    // The screen shows every observation over the whole data after it.
    ShowNoDataScreen(s, p);
    mapped = false;
  }
  if (s.DiagramActive != 1) return;
  DrawDiagram(s, p, mapped);
}

int RunDiagram(DiagramState& s, Platform& p) {
  s.DiagramActive = 1;
  s.RectX = 51;
  s.RectY = 93;
  StartGraphics(s, p);
  ResetRunState(s);
  ReadObservations(s);
  ResetSides(s);
  try {
    while (s.DiagramActive == 1) MakePass(s, p);
  } catch (const WindowClosed&) {
    // Closing the window leaves the run from any state, as End does.
    EndRun(s, p, false);
    return s.RunResult;
  }
  // Every end of a run closes the printer channel, the no-data screen's Esc
  // too; End has closed it already (ClosePrinter does nothing then).
  ClosePrinter(s, true);
  return s.RunResult;
}

}  // namespace symdiag
