// The minimum and its error limits: F4 accepts the trial time as the time
// of minimum, PgUp and PgDn confirm the earliest and latest acceptable
// positions, Alt+N reads out the observation under the rectangle cursor.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

// F4, bound only with the symmetric diagram shown and both sides closed.
void AcceptMinimum(DiagramState& s);
void ConfirmLeftSide(DiagramState& s, Platform& p);   // PgUp
void ConfirmRightSide(DiagramState& s, Platform& p);  // PgDn
// Alt+N: true when it read out an observation and waited for a key; then a
// pass follows.
bool ShowObservationValues(DiagramState& s, Platform& p);

}  // namespace symdiag
