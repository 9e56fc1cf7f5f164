// A sink for one-line platform events (the scripted runner's --log).
#pragma once

#include <string_view>

namespace symdiag {

class EventLog {
 public:
  virtual ~EventLog() = default;
  virtual void Event(std::string_view line) = 0;
};

}  // namespace symdiag
