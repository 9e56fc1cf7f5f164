#include "batch/csv_row.h"

#include <charconv>
#include <cmath>

namespace symdiag::batch {

std::string ShortestText(double v) {
  if (!std::isfinite(v)) return {};
  char buffer[64];
  const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

std::string CsvField(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  bool quote = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      clean += '?';
      continue;
    }
    if (c == ',' || c == '"') quote = true;
    if (c == '"') clean += '"';
    clean += c;
  }
  return quote ? "\"" + clean + "\"" : clean;
}

std::string FormatRow(const TimingRow& row) {
  std::string line = CsvField(row.file);
  line += ',' + row.method;
  line += ',' + (row.cycle ? std::to_string(*row.cycle) : std::string());
  line += ',' + ShortestText(row.tMin);
  line += ',' + ShortestText(row.tErr);
  line += ',' + ShortestText(row.noise);
  line += ',' + (row.pairs ? std::to_string(*row.pairs) : std::string());
  line += ',' + ShortestText(row.from);
  line += ',' + ShortestText(row.to);
  line += ',' + ShortestText(row.oMinusC);
  line += ',' + row.flag;
  line += "\r\n";
  return line;
}

}  // namespace symdiag::batch
