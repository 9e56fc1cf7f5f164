// An event log kept as lines, for tests that look at what a platform or a
// program logged.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event_log.h"

namespace symdiag::test {

class LineLog : public EventLog {
 public:
  void Event(std::string_view line) override { lines.emplace_back(line); }
  bool Has(std::string_view line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int Count(std::string_view line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  // Lines beginning with `prefix`.
  std::vector<std::string> Starting(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& l : lines) {
      if (l.rfind(prefix, 0) == 0) found.push_back(l);
    }
    return found;
  }
  // Index of the first line equal to `line` at or after `from`; -1 if none.
  int IndexOf(std::string_view line, int from = 0) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
      if (lines[i] == line) return i;
    }
    return -1;
  }
  std::vector<std::string> lines;
};

}  // namespace symdiag::test
