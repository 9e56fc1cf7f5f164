// libFuzzer target: arbitrary data and arbitrary keys for one diagram run
// (fuzz/diagram_input.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "diagram_input.h"
#include "fuzz_target.h"

namespace {

// libFuzzer's entry points carry no context: the scratch directory is made
// once per process, at the first call.
const symdiag::testing::ScratchDir& Scratch() {
  static const symdiag::testing::ScratchDir scratch("fuzz-diagram");
  return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Scratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  symdiag::fuzzing::RunDiagramInput(std::span<const std::uint8_t>(data, size), Scratch().Path());
  return 0;
}
