// Which observations the view window shows, the faintest of them, and the
// screen shown when fewer than two are visible.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

// Sets InWindow, ViewTimeSpan, FaintestIndex, FaintestMag and VisibleCount
// from the view window and the Deleted flags.
void ComputeVisibility(DiagramState& s);

// "THERE ARE NO DATA FOR THIS OPTION": waits for a key. Esc ends the run
// (DiagramActive := 0, KeyLoopFlag := 0); any other key shows every
// observation over the whole data.
void ShowNoDataScreen(DiagramState& s, Platform& p);

}  // namespace symdiag
