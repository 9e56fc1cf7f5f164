// F2: the minimum fitted automatically in the current window (the
// symmetric fit of src/timing) and the reflection moved there; and the line
// above the frame that shows the trial time to 7 decimals, with "auto" and
// the fit's error while the reflection stands where F2 put it.
#pragma once

#include <string>

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

// The line stands where the layout's fineTrial says: above the frame on the
// left, clear of the key hints, the title and the accepted minimum's text.
inline constexpr int kFineTrialDecimals = 7;
inline constexpr const char* kAutoFitRefused = "auto: no minimum";

// F2 with the symmetric diagram shown and no side open: fits the visible
// observations (deleted ones take no part). Found: the reflection moves to
// the fitted time, AutoFitTime, AutoFitError, AutoFitCurrent := 1,
// FineTrialShown := 1, and true: a new pass follows. Not found: the refusal
// tone and kAutoFitRefused on the line, the screen otherwise as it was
// (false).
bool FitMinimumInWindow(DiagramState& s, Platform& p);

// The text of the line for the current state; empty when none is shown.
std::string FineTrialText(const DiagramState& s);

// Draws FineTrialText (called by the pass after the minimum markers).
void DrawFineTrialLine(const DiagramState& s, Graphics& g);

}  // namespace symdiag
