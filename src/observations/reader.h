// The observation data file: skipped lines, an optional title line, then one
// observation per line (time, magnitude, the rest of the line ignored).
// ReadDataFile fills the observation table, sorts it by time and sets the
// initial view window.
#pragma once

#include <string>

#include "observations/diagram_state.h"

namespace symdiag {

enum class ReadOutcome {
  Accepted,    // the table holds at least one observation, sorted, view set
  Rejected,    // not a usable data file (DiagramActive := 0)
  CannotOpen,  // the file could not be opened (DiagramActive := 0)
};

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Rejected;
  std::string reason;  // for CannotOpen: the system's message
};

// Reads s.FileName, skipping s.SkipCount lines (raised by one when a title
// line is found, which also sets s.Title). Sets ObsCount, ObsTime, ObsMag,
// the initial view window and FaintestIndex/FaintestMag; on rejection sets
// DiagramActive to 0.
ReadResult ReadDataFile(DiagramState& s);

// The view window over the whole data: first and last time, smallest and
// largest magnitude (deleted observations included), and the first
// observation holding the largest magnitude as the faintest.
void SetWholeDataView(DiagramState& s);

// The magnitude range of the view over every observation, deleted ones
// included, with the magnitudes' current sign; the time range stays.
void SetWholeMagnitudeRange(DiagramState& s);

}  // namespace symdiag
