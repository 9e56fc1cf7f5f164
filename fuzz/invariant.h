// What the fuzz harnesses raise when the program breaks one of its
// promises. It is thrown, not aborted on, so that libFuzzer reports it as a
// crash (an uncaught exception) while a regression test sees a failure
// with the message.
#pragma once

#include <stdexcept>
#include <string>

namespace symdiag::fuzzing {

class InvariantBroken : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Raises InvariantBroken with `what` unless `holds`.
inline void Expect(bool holds, const std::string& what) {
  if (!holds) throw InvariantBroken(what);
}

}  // namespace symdiag::fuzzing
