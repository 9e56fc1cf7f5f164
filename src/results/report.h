// The reports of a determination: Alt+p prints thirteen lines on the
// printer spool "lpt1", Alt+f appends a record to Kestrova/kestrova.dat;
// the printer channel is closed when the run ends.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

inline constexpr const char* kPrinterPath = "lpt1";
inline constexpr const char* kResultsDirectory = "Kestrova";
inline constexpr const char* kResultsPath = "Kestrova/kestrova.dat";

// The reports go out only for a determination whose last F10 passed its
// test: never the texts of an earlier one as this file's result. The
// condition of Alt+p and Alt+f.
inline bool ResultsReportable(const DiagramState& s) {
  return s.ResultsShown == 1 && s.ResultsComplete == 1;
}

// The printer channel of this run is open: reports go to it, and the end
// of the run closes it.
inline bool PrinterChannelOpen(const DiagramState& s) {
  return s.PrinterOpen == 1 && s.Printer.has_value() && s.Printer->IsOpen();
}

void PrintResults(DiagramState& s, Platform& p);   // Alt+p
void AppendResults(DiagramState& s, Platform& p);  // Alt+f
// At the end of a run: when the printer is open, the bytes 26 and 12 and
// the close. `checked` raises the run-time error on a failure (Esc);
// unchecked ignores failures (End, a closed window).
void ClosePrinter(DiagramState& s, bool checked);

}  // namespace symdiag
