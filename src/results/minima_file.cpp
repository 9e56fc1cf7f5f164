#include "results/minima_file.h"

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "platform/names.h"
#include "results/whole_write.h"

namespace symdiag {
namespace {

constexpr const char* kLineEnd = "\r\n";

// Observations still in the data: every one read less the deleted ones.
int ObservationsNotDeleted(const DiagramState& s) {
  int count = 0;
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.Deleted[i] == 0) ++count;
  }
  return count;
}

// A file whose last line was left open (edited by hand, say) gets its line
// ended first, so the new row never runs on from the last one.
bool EndsOpenLine(const OutputFile& file) {
  const std::optional<std::string> last = file.ReadTail(1);
  return last.has_value() && !last->empty() && last->back() != '\n';
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string RoundTripText(double v) {
  char buffer[64];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

std::string IsoDateTime(const DateTime& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                t.hour, t.minute, t.second);
  return buffer;
}

std::string MinimaRow(const DiagramState& s, const DateTime& now) {
  const bool automatic = s.MinimumFromAutoFit == 1;
  const std::string fields[] = {
      CsvField(PrintableName(s.FileName)),
      CsvField(PrintableName(s.Title)),
      RoundTripText(s.TimeOfMinimum),
      RoundTripText(s.LeftSideError),
      RoundTripText(s.RightSideError),
      RoundTripText(s.ErrorLimit),
      std::to_string(ObservationsNotDeleted(s)),
      std::to_string(s.WindowCount),
      std::to_string(s.CountBefore),
      std::to_string(s.CountAfter),
      RoundTripText(s.FirstObsTime),
      RoundTripText(s.LastObsTime),
      automatic ? "auto" : "manual",
      IsoDateTime(now),
      automatic ? RoundTripText(s.MinimumAutoError) : "",
  };
  std::string row = fields[0];
  for (std::size_t k = 1; k < std::size(fields); ++k) row += "," + fields[k];
  return row;
}

void AppendMinimaRow(const DiagramState& s, const DateTime& now) {
  OutputFile minima = OutputFile::Open(kMinimaPath, OutputFile::Mode::Append);
  std::string text;
  if (minima.Size().value_or(0) == 0) {
    text = std::string(kMinimaHeader) + kLineEnd;
  } else if (EndsOpenLine(minima)) {
    text = kLineEnd;
  }
  text += MinimaRow(s, now) + kLineEnd;
  // Header and row in one write: a failure leaves neither half behind.
  WriteWhole(minima, [&] {
    minima.Write(text);
    minima.Close();
  });
}

}  // namespace symdiag
