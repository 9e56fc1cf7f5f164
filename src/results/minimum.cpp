#include "results/minimum.h"

#include "observations/trial_minimum.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/numbers.h"
#include "observations/screen_layout.h"
#include "observations/visibility.h"
#include "platform/keys.h"

namespace symdiag {
namespace {

// Draws a result formatted with its kind, cut as every drawn number is.
void DrawResultValue(Graphics& g, int x, int y, double v, int kind) {
  g.OutTextXY(x, y, CutTo(FormatWithKind(v, kind), kNumberTextLength));
}

// The four texts of an accepted side; both sides use the same places.
void DrawSideTexts(const DiagramState& s, Platform& p, const char* minimumLabel, double minimum,
                   const char* errorLabel, double error) {
  Graphics& g = p.Gfx();
  const ScreenLayout l = ScreenLayoutOf(s);
  g.OutTextXY(l.sideTextLabelX, l.sideMinimumY, minimumLabel);
  DrawResultValue(g, l.sideTextValueX, l.sideMinimumY, minimum, 1);
  g.OutTextXY(l.sideTextLabelX, l.sideErrorY, errorLabel);
  DrawResultValue(g, l.sideTextValueX, l.sideErrorY, error, 0);
}

}  // namespace

void AcceptMinimum(DiagramState& s) {
  s.MinimumAccepted = 1;
  s.LeftSideOpen = 1;
  s.RightSideOpen = 1;
  s.LeftMarkOn = 1;
  s.RightMarkOn = 1;
  s.TrialMinimum = CurrentTrialMinimum(s);
  s.TimeOfMinimum = s.TrialMinimum;
  // Accepted where F2 put the reflection, unmoved since: an automatic time.
  s.MinimumFromAutoFit = s.AutoFitCurrent == 1 ? 1 : 0;
  s.MinimumAutoError = s.MinimumFromAutoFit == 1 ? s.AutoFitError : 0;
}

void ConfirmLeftSide(DiagramState& s, Platform& p) {
  const double position = CurrentTrialMinimum(s);
  // A limit later than the minimum is refused and must not feed the results.
  if (!(position <= s.TimeOfMinimum)) {
    p.Tone(kToneHz, kToneMs);
    return;
  }
  s.LeftSideMinimum = position;
  s.LeftSideError = std::fabs(s.TimeOfMinimum - position);
  s.LeftErrorConfirmed = 1;
  DrawSideTexts(s, p, "Left-side minimum", s.LeftSideMinimum, "Left-side error", s.LeftSideError);
}

void ConfirmRightSide(DiagramState& s, Platform& p) {
  const double position = CurrentTrialMinimum(s);
  // The accepted position itself is a left-side limit, never a right-side one.
  if (!(position > s.TimeOfMinimum)) {
    p.Tone(kToneHz, kToneMs);
    return;
  }
  s.RightSideMinimum = position;
  s.RightSideError = std::fabs(s.TimeOfMinimum - position);
  s.RightErrorConfirmed = 1;
  DrawSideTexts(s, p, "Right-side minimum", s.RightSideMinimum, "Right-side error",
                s.RightSideError);
}

bool ShowObservationValues(DiagramState& s, Platform& p) {
  int hits = 0;
  int hit = 0;
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.InWindow[i] == 1 && UnderRectangleCursor(s, i)) {
      ++hits;
      hit = i;
    }
  }
  // Only one observation can be read out; none or several say nothing.
  if (hits != 1) return false;

  const std::string timeText = CutTo(FormatFixed(s.ObsTime[hit], 15, 7), kNumberTextLength);
  const std::string valueText = CutTo(FormatFixed(s.ObsMag[hit], 15, 7), kNumberTextLength);
  Graphics& g = p.Gfx();
  const ScreenLayout l = ScreenLayoutOf(s);
  const int x = l.valuesFirst.x;
  const int y = l.valuesFirst.y;
  g.OutTextXY(l.valuesHeading.x, l.valuesHeading.y, "Cofficient");
  g.OutTextXY(x, y, timeText);
  g.OutTextXY(x, y + l.valuesRowStep, valueText);
  g.OutTextXY(x, y + 2 * l.valuesRowStep, "Press any key to continue");

  // The key only dismisses the texts; an extended key's scan code must not
  // reach the key loop.
  if (p.ReadKey() == keys::kExtended) p.ReadKey();
  // The pass that follows wipes the texts.
  return true;
}

}  // namespace symdiag
