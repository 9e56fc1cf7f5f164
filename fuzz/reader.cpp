// libFuzzer target: arbitrary bytes as a data file, through the reader and
// the first pass of a diagram run (fuzz/reader_input.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_target.h"
#include "reader_input.h"

using Input = symdiag::fuzzing::ProcessKept<symdiag::fuzzing::ScratchInput>;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Input::Make("fuzz-reader", "input.dat");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  symdiag::fuzzing::RunReaderInput(std::span<const std::uint8_t>(data, size), Input::Get().path);
  return 0;
}
