// The text data files: the classic format (skipped lines, an optional title
// line, one observation a line: time, value, the rest ignored), the same
// read from ".lc" files, and CSV, whose items are also separated by commas
// and semicolons. A line beginning with "#" between observations is a
// comment.
#pragma once

#include "observations/diagram_state.h"
#include "observations/observation_list.h"
#include "observations/reader.h"

namespace symdiag {

enum class TextLayout { Classic, Csv };

// Reads s.FileName into `out`, in file order. Sets Title and raises
// SkipCount when a title line is found, as the classic reader does. When
// the header (all before the first observation) names the values as flux,
// `flux` is set and the values are left as fluxes, the unusable ones (not
// above 0, "nan", "inf", an empty CSV field) already left out. Outcomes:
// Accepted (possibly with no observation), Rejected, CannotOpen, Refused
// (more than kObservationLimit observations).
ReadResult ReadTextFile(DiagramState& s, TextLayout layout, ObservationList& out, bool& flux);

}  // namespace symdiag
