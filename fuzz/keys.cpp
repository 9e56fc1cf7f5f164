// libFuzzer target ("monkey"): arbitrary bytes as key presses for the whole
// program on a directory of data files (fuzz/monkey_input.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_target.h"
#include "monkey_input.h"

namespace {

struct KeysTarget {
  symdiag::testing::ScratchDir scratch{"fuzz-keys"};
  symdiag::fuzzing::Monkey monkey{
      scratch.Path(), symdiag::fuzzing::MonkeyFixtures(SYMDIAG_EXAMPLES, SYMDIAG_TEST_DATA)};
};

// libFuzzer's entry points carry no context: the target is made once per
// process, at the first call.
KeysTarget& Target() {
  static KeysTarget target;
  return target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Target();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Target().monkey.Run(std::span<const std::uint8_t>(data, size));
  return 0;
}
