#include "diagram/run_diagram.h"

#include "base/errors.h"
#include "diagram/drawing.h"
#include "diagram/geometry.h"
#include "diagram/key_loop.h"
#include "diagram/symmetric.h"
#include "observations/reader.h"
#include "observations/screen_layout.h"
#include "observations/visibility.h"
#include "platform/names.h"
#include "results/report.h"

namespace symdiag {
namespace {

// What every run starts from: every member the state marks "reset per run"
// but those the shell hands over (the file, its lines to skip, no title, no
// printer channel) and those the reader sets for every file it reads (the
// tables, ObsCount, FluxConverted, the view window). The minimum and the
// results of an earlier run must not reach this file's reports.
void ResetRunState(DiagramState& s) {
  s.DiagramActive = 1;
  s.RunResult = 100;
  s.RectX = ScreenLayout::cursorStart.x;
  s.RectY = ScreenLayout::cursorStart.y;
  s.F7Mode = 1;
  s.F8Mode = 0;
  s.MirrorColour = 14;
  s.MagnitudesReversed = 0;
  DropDeterminationStages(s);
  s.ResultsComplete = 0;
  s.MinimumFromAutoFit = 0;
  s.MinimumAutoError = 0;
  s.FileNamePadded = 0;
  s.OpenFailure.clear();
}

void ReadObservations(DiagramState& s) {
  const ReadResult result = ReadDataFile(s);
  if (!result.reason.empty()) s.OpenFailure = s.FileName + ": " + result.reason;
  if (result.outcome != ReadOutcome::Accepted) s.DiagramActive = 0;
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
  ResetRunState(s);
  StartGraphics(s, p);
  ReadObservations(s);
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
