// Text read back as lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace symdiag::testing {

enum class CarriageReturn { kKept, kStripped };

// The lines of `text`, split at LF; with kStripped a CR before the LF goes
// too, so that CR LF and LF files read alike.
inline std::vector<std::string> SplitLines(const std::string& text,
                                           CarriageReturn cr = CarriageReturn::kKept) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (cr == CarriageReturn::kStripped && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace symdiag::testing
