// The minimum and its error limits: F4 accepts the trial time as the time
// of minimum, PgUp and PgDn confirm the earliest and latest acceptable
// positions, Alt+N reads out the observation under the rectangle cursor.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

// F4, bound only with the symmetric diagram shown and both sides closed.
void AcceptMinimum(DiagramState& s);
// PgUp and PgDn, bound only while their side is open with its mark shown
// and no results are on the screen: the trial minimum becomes the side's
// limit, or a tone when it lies on the wrong side of the minimum.
void ConfirmLeftSide(DiagramState& s, Platform& p);
void ConfirmRightSide(DiagramState& s, Platform& p);
// Alt+N: true when it read out an observation and waited for a key; then a
// pass follows.
bool ShowObservationValues(DiagramState& s, Platform& p);

}  // namespace symdiag
