// Where the symmetric diagram stands: the time of the mirrored point that
// marks the trial minimum, and the trial minimum itself, halfway between
// the axis of reflection and that point.
#pragma once

#include "observations/diagram_state.h"

namespace symdiag {

// MirrorTime of the marking point (MirrorFaintIndex, kept inside the table).
double MirrorMarkTime(const DiagramState& s);

// (AxisTime + MirrorMarkTime) / 2: the axis of reflection moved by half the
// shift since F3.
double CurrentTrialMinimum(const DiagramState& s);

}  // namespace symdiag
