#include "results/results_screen.h"

#include <array>
#include <string>

#include "base/numbers.h"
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

// Every number passes through NumberText just before it is drawn.
void DrawNumber(DiagramState& s, Graphics& g, int x, int y, const std::string& text) {
  s.NumberText = CutTo(text, kNumberTextLength);
  g.OutTextXY(x, y, s.NumberText);
}

// A result drawn with its kind; the reports keep the longer text so that
// screen, paper and file agree as far as each can hold.
std::string DrawResult(DiagramState& s, Graphics& g, int y, double v, int kind) {
  const std::string text = FormatWithKind(v, kind);
  DrawNumber(s, g, 250, y, text);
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
  g.OutTextXY(s.MaxX - 100, 50, ShownFileName(s));
  g.OutTextXY(100, 50, "NUMBER OF POINTS");
  DrawNumber(s, g, 250, 50, FormatInteger(s.WindowCount, 8));
  DrawNumber(s, g, 300, 50, FormatInteger(s.CountBefore, 8));
  DrawNumber(s, g, 350, 50, FormatInteger(s.CountAfter, 8));
  g.OutTextXY(100, 100, "TIME OF MINIMUM");
  s.MinimumText = DrawResult(s, g, 100, s.TimeOfMinimum, 1);
  g.OutTextXY(100, 120, "Limits of error");
  s.ErrorText = DrawResult(s, g, 120, s.ErrorLimit, 0);
  FindObservationSpan(s);
  g.OutTextXY(100, 140, "First observation");
  DrawNumber(s, g, 250, 140, FormatFixed(s.FirstObsTime, 11, 5));
  g.OutTextXY(100, 160, "Last observation");
  DrawNumber(s, g, 250, 160, FormatFixed(s.LastObsTime, 11, 5));
  int y = 360;
  for (const char* line : kKeyLines) {
    g.OutTextXY(250, y, line);
    y += 20;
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
