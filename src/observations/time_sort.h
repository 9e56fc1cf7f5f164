// The stable sort of the observation table by time: ascending, equal times
// (0 and -0 among them) kept in their order from the file, each magnitude
// moving with its time.
#pragma once

#include "observations/diagram_state.h"

namespace symdiag {

// Sorts entries 1..ObsCount of ObsTime and ObsMag together. The times hold
// no NaN (the reader never yields one).
void SortByTime(DiagramState& s);

}  // namespace symdiag
