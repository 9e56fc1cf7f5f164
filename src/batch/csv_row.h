// The rows symdiag-time prints: RFC 4180 CSV, one determination a row,
// numbers in the shortest form that reads back to the same double.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace symdiag::batch {

inline constexpr std::string_view kCsvHeader =
    "file,method,cycle,t_min,t_err,noise,pairs,from,to,o_c,flag";

// The shortest decimal text that reads back to exactly v; empty for NaN
// and infinities (an empty field: no value).
std::string ShortestText(double v);

// A file name as one field: printable (control bytes as '?', so a name
// never splits a row or acts on a terminal), quoted as RFC 4180 has it.
std::string NameField(std::string_view name);

struct TimingRow {
  std::string file;
  std::string method;              // "symmetric" or "kvw"
  std::optional<long long> cycle;  // with --period
  double tMin = NAN;
  double tErr = NAN;
  double noise = NAN;
  std::optional<int> pairs;
  double from = NAN;
  double to = NAN;
  double oMinusC = NAN;  // with --period
  std::string flag;      // ok, one-sided, few-pairs, no-data, unreadable
};

// One row with its line end (CR LF, as RFC 4180 has it).
std::string FormatRow(const TimingRow& row);

}  // namespace symdiag::batch
