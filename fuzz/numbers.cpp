// libFuzzer target: arbitrary bytes as a number of a data file, read by
// ParseReal and held against the correctly rounded conversion
// (fuzz/numbers_input.h).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_target.h"
#include "numbers_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  symdiag::fuzzing::RunNumberInput(std::span<const std::uint8_t>(data, size));
  return 0;
}
