// The stable sort of the observation table by time: ascending, equal times
// (0 and -0 among them) kept in their order from the file, each magnitude
// moving with its time.
#pragma once

#include "observations/diagram_state.h"
#include "observations/observation_list.h"

namespace symdiag {

// Entries 1..n of ObsTime and ObsMag, sized to the list already, become
// the observations of `list` sorted by time: the sort and the copy are one
// step, so the sort needs no table of its own to put the values back from.
// A list in time order, or in strictly reversed order, is copied without a
// sort. The times hold no NaN (the readers never yield one).
void StoreSortedByTime(const ObservationList& list, DiagramState& s);

}  // namespace symdiag
