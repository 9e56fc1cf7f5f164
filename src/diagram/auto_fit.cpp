/*
 * Fits a time of minimum to the visible observations and keeps the text line that reports it. A
 * successful fit moves the reflection and records its result in the diagram state, from which the
 * line's text is later derived. A refusal leaves those fields alone and paints over the line
 * directly.
 */
#include "diagram/auto_fit.h"

#include <vector>

#include "base/numbers.h"
#include "diagram/symmetric.h"
#include "observations/screen_layout.h"
#include "timing/symmetric_fit.h"

namespace symdiag {
namespace {

// The refusal takes the line's place without a new pass. Text paints only
// its letters, so the trial time the line may show is painted over in the
// background colour first.
void ShowRefusalOnTheLine(const DiagramState& s, Graphics& g) {
  const ScreenPoint at = ScreenLayoutOf(s).fineTrial;
  // Erasing works only while the state still yields exactly the text that was drawn, so this must
  // run before anything changes it.
  const std::string shown = FineTrialText(s);
  if (!shown.empty()) {
    const int colour = g.Color();
    g.SetColor(0);
    g.OutTextXY(at.x, at.y, shown);
    g.SetColor(colour);
  }
  g.OutTextXY(at.x, at.y, kAutoFitRefused);
}

}  // namespace

bool FitMinimumInWindow(DiagramState& s, Platform& p) {
  std::vector<double> t;
  std::vector<double> y;
  // The observation tables are read from index 1, while the vectors for the fit start at 0.
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.InWindow[i] != 1) continue;
    t.push_back(s.ObsTime[i]);
    y.push_back(s.ObsMag[i]);
  }
  const timing::TimingResult fit = timing::FitSymmetric(t, y);
  if (!fit.Found()) {
    p.Tone(kToneHz, kToneMs);
    ShowRefusalOnTheLine(s, p.Gfx());
    return false;
  }
  MoveSymmetricTo(s, fit.time);
  s.AutoFitTime = fit.time;
  s.AutoFitError = fit.error;
  s.AutoFitCurrent = 1;
  s.FineTrialShown = 1;
  return true;
}

std::string FineTrialText(const DiagramState& s) {
  if (s.SymmetricOn != 1) return {};
  // The automatic result takes precedence over the plain trial time, since a fit sets both flags.
  // A time of 0.5 with error 0.001 reads "auto 0.5000000+-0.0010000".
  if (s.AutoFitCurrent == 1) {
    return "auto " + FormatFixed(s.AutoFitTime, 0, kFineTrialDecimals) + "+-" +
           FormatFixed(s.AutoFitError, 0, kFineTrialDecimals);
  }
  if (s.FineTrialShown == 1) return "trial " + FormatFixed(s.TrialMinimum, 0, kFineTrialDecimals);
  return {};
}

void DrawFineTrialLine(const DiagramState& s, Graphics& g) {
  const std::string text = FineTrialText(s);
  if (text.empty()) return;
  const ScreenPoint at = ScreenLayoutOf(s).fineTrial;
  g.OutTextXY(at.x, at.y, text);
}

}  // namespace symdiag
