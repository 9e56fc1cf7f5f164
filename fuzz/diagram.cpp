// libFuzzer target: arbitrary data and arbitrary keys for one diagram run
// (fuzz/diagram_input.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "diagram_input.h"
#include "fuzz_target.h"

using Scratch = symdiag::fuzzing::ProcessKept<symdiag::testing::ScratchDir>;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Scratch::Make("fuzz-diagram");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  symdiag::fuzzing::RunDiagramInput(std::span<const std::uint8_t>(data, size),
                                    Scratch::Get().Path());
  return 0;
}
