// libFuzzer target ("monkey"): arbitrary bytes as key presses for the whole
// program on a directory of data files (fuzz/monkey_input.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_target.h"
#include "monkey_input.h"

namespace {

// The monkey's files live in the target's scratch directory.
struct KeysTarget {
  symdiag::testing::ScratchDir scratch{"fuzz-keys"};
  symdiag::fuzzing::Monkey monkey{
      scratch.Path(), symdiag::fuzzing::MonkeyFixtures(SYMDIAG_EXAMPLES, SYMDIAG_TEST_DATA)};
};
using Target = symdiag::fuzzing::ProcessKept<KeysTarget>;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Target::Make();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Target::Get().monkey.Run(std::span<const std::uint8_t>(data, size));
  return 0;
}
