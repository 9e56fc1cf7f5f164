// The observation data file: skipped lines, an optional title line, then one
// observation per line (time, magnitude, the rest of the line ignored); CSV
// and FITS light curves, and fluxes, beside it. ReadDataFile fills the
// observation table from whichever format, sorts it by time and sets the
// initial view window.
#pragma once

#include <string>
#include <string_view>

#include "observations/diagram_state.h"

namespace symdiag {

enum class ReadOutcome {
  Accepted,    // the table holds at least one observation, sorted, view set
  Rejected,    // not a usable data file (DiagramActive := 0)
  CannotOpen,  // the file could not be opened (DiagramActive := 0)
  Refused,     // a data file the program will not take, and why (DiagramActive := 0)
};

struct ReadResult {
  ReadOutcome outcome = ReadOutcome::Rejected;
  // For CannotOpen the system's message, for Refused what is wrong; the
  // menu shows it.
  std::string reason;
};

// The reason of a file with more than kObservationLimit observations.
inline constexpr const char* kTooManyObservations = "more than 4194304 observations";

// How a file is read, told by its extension in any letter case: ".csv" as
// CSV, ".fits", ".fit" and ".fts" as FITS, everything else as text.
enum class DataFormat { Text, Csv, Fits };
DataFormat DataFormatOf(std::string_view fileName);

// Reads s.FileName, skipping s.SkipCount lines (raised by one when a title
// line is found, which also sets s.Title; a FITS file's title is its
// OBJECT). Sizes the tables to the file and sets ObsCount, ObsTime, ObsMag,
// FluxConverted, the initial view window and FaintestIndex/FaintestMag; on
// rejection sets DiagramActive to 0.
ReadResult ReadDataFile(DiagramState& s);

// The view window over the whole data: first and last time, smallest and
// largest magnitude (deleted observations included), and the first
// observation holding the largest magnitude as the faintest.
void SetWholeDataView(DiagramState& s);

// The magnitude range of the view over every observation, deleted ones
// included, with the magnitudes' current sign; the time range stays.
void SetWholeMagnitudeRange(DiagramState& s);

}  // namespace symdiag
