/*
 * Turns a TimingRow into one CSV line: numbers go through ShortestText, the file name through
 * NameField, and the order of the fields has to match kCsvHeader.
 */
#include "batch/csv_row.h"

#include <cmath>

#include "platform/names.h"
#include "results/minima_file.h"

namespace symdiag::batch {

std::string ShortestText(double v) {
  return std::isfinite(v) ? RoundTripText(v) : std::string();
}

std::string NameField(std::string_view name) {
  return CsvField(PrintableName(name));
}

std::string FormatRow(const TimingRow& row) {
  std::string line = NameField(row.file);
  // Method and flag go in unquoted, so neither may hold a comma, quote or line break.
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
