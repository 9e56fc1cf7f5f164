#include "results/results_screen.h"

#include <array>
#include <string>

#include "base/numbers.h"
#include "observations/screen_layout.h"
#include "observations/shown_name.h"

namespace symdiag {
namespace {

constexpr std::array<const char*, 6> kKeyLines = {
    "Ctrl+f - send to file after correction",
    "Alt+f - send to file",
    "ALT-p Print Data",
    "F5 - from begining",
    "Esc - Return",
    "End - end of diagram",
};

bool DeterminationComplete(const DiagramState& s) {
  return s.LeftSideOpen == 1 && s.RightSideOpen == 1 && s.RightErrorConfirmed == 1 &&
         s.LeftErrorConfirmed == 1;
}

// Every number is cut as the diagram's are just before it is drawn.
void DrawNumber(Graphics& g, int x, int y, const std::string& text) {
  g.OutTextXY(x, y, CutTo(text, kNumberTextLength));
}

// A result drawn with its kind; the reports keep the longer text so that
// screen, paper and file agree as far as each can hold.
std::string DrawResult(const ScreenLayout& l, Graphics& g, int y, double v, int kind) {
  const std::string text = FormatWithKind(v, kind);
  DrawNumber(g, l.resultsValueX, y, text);
  return CutTo(text, kResultTextLength);
}

// The earliest and latest shown observation; with none shown the former
// values stay.
void FindObservationSpan(DiagramState& s) {
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.InWindow[i] == 1) s.LastObsTime = s.ObsTime[i];
  }
  for (int i = s.ObsCount; i >= 1; --i) {
    if (s.InWindow[i] == 1) s.FirstObsTime = s.ObsTime[i];
  }
}

void DrawResultsScreen(DiagramState& s, Graphics& g) {
  const ScreenLayout l = ScreenLayoutOf(s);
  const int labelX = l.resultsLabelX;
  const int valueX = l.resultsValueX;
  g.OutTextXY(l.fileName.x, l.fileName.y, ShownFileName(s));
  g.OutTextXY(labelX, l.resultsCountsY, "NUMBER OF POINTS");
  const int countStep = l.resultsCountStep;
  DrawNumber(g, valueX, l.resultsCountsY, FormatInteger(s.WindowCount, 8));
  DrawNumber(g, valueX + countStep, l.resultsCountsY, FormatInteger(s.CountBefore, 8));
  DrawNumber(g, valueX + 2 * countStep, l.resultsCountsY, FormatInteger(s.CountAfter, 8));
  g.OutTextXY(labelX, l.resultsMinimumY, "TIME OF MINIMUM");
  s.MinimumText = DrawResult(l, g, l.resultsMinimumY, s.TimeOfMinimum, 1);
  g.OutTextXY(labelX, l.resultsErrorY, "Limits of error");
  s.ErrorText = DrawResult(l, g, l.resultsErrorY, s.ErrorLimit, 0);
  FindObservationSpan(s);
  g.OutTextXY(labelX, l.resultsFirstY, "First observation");
  DrawNumber(g, valueX, l.resultsFirstY, FormatFixed(s.FirstObsTime, 11, 5));
  g.OutTextXY(labelX, l.resultsLastY, "Last observation");
  DrawNumber(g, valueX, l.resultsLastY, FormatFixed(s.LastObsTime, 11, 5));
  int y = l.resultsKeys.y;
  for (const char* line : kKeyLines) {
    g.OutTextXY(l.resultsKeys.x, y, line);
    y += l.resultsKeyStep;
  }
}

}  // namespace

void ShowResults(DiagramState& s, Platform& p) {
  // Set before the test: even a premature F10 closes the error steps
  // until Esc.
  s.ResultsShown = 1;
  if (!DeterminationComplete(s)) {
    s.ResultsComplete = 0;
    p.Tone(kToneHz, kToneMs);
    return;
  }
  s.ResultsComplete = 1;
  s.ErrorLimit = (s.RightSideError + s.LeftSideError) / 2.0;
  Graphics& g = p.Gfx();
  g.ClearDevice();
  DrawResultsScreen(s, g);
  p.Pause(500);
}

}  // namespace symdiag
