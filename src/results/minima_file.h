// Kestrova/minima.csv: the results of every Alt+f with full precision, one
// RFC 4180 row (CR LF) beside each record of Kestrova/kestrova.dat, for
// spreadsheets and O - C work. The file starts with its header row and is
// only ever appended to.
#pragma once

#include <string>
#include <string_view>

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

inline constexpr const char* kMinimaPath = "Kestrova/minima.csv";
inline constexpr const char* kMinimaHeader =
    "file,title,t_min,err_left,err_right,err_limit,n_file,n_window,n_before,n_after,t_first,"
    "t_last,method,filed_at,auto_err";

// A text as one field: in double quotes, with its quotes doubled, when it
// holds a comma, a double quote, CR or LF; otherwise as it is.
std::string CsvField(std::string_view text);

// The shortest text that reads back as the same double.
std::string RoundTripText(double v);

// "2026-12-23T17:20:05".
std::string IsoDateTime(const DateTime& t);

// The row of the determination being filed, without its line end.
std::string MinimaRow(const DiagramState& s, const DateTime& now);

// Appends the row, after the header when the file is new or empty, in one
// write. Expects the results directory to exist. A failure raises the
// run-time error with the file cut back to its size before.
void AppendMinimaRow(const DiagramState& s, const DateTime& now);

}  // namespace symdiag
