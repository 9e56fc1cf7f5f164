// The minimum and its error limits: F4 accepts the trial time as the time
// of minimum, PgUp and PgDn confirm the earliest and latest acceptable
// positions, Alt+N reads out the observation under the rectangle cursor.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

void AcceptMinimum(DiagramState& s);                       // F4
void ConfirmLeftSide(DiagramState& s, Platform& p);        // PgUp
void ConfirmRightSide(DiagramState& s, Platform& p);       // PgDn
void ShowObservationValues(DiagramState& s, Platform& p);  // Alt+N

}  // namespace symdiag
