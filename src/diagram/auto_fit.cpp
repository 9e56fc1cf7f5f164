#include "diagram/auto_fit.h"

#include <vector>

#include "base/numbers.h"
#include "diagram/symmetric.h"
#include "observations/screen_layout.h"
#include "timing/symmetric_fit.h"

namespace symdiag {

bool FitMinimumInWindow(DiagramState& s, Platform& p) {
  std::vector<double> t;
  std::vector<double> y;
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.InWindow[i] != 1) continue;
    t.push_back(s.ObsTime[i]);
    y.push_back(s.ObsMag[i]);
  }
  const timing::TimingResult fit = timing::FitSymmetric(t, y);
  if (!fit.Found()) {
    p.Tone(kToneHz, kToneMs);
    const ScreenPoint at = ScreenLayoutOf(s).fineTrial;
    p.Gfx().OutTextXY(at.x, at.y, kAutoFitRefused);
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
