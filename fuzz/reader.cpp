// libFuzzer target: arbitrary bytes as a data file, through the reader and
// the first pass of a diagram run (fuzz/reader_input.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_target.h"
#include "reader_input.h"

namespace {

struct ReaderTarget {
  symdiag::testing::ScratchDir scratch{"fuzz-reader"};
  const std::string inputPath = (scratch.Path() / "input.dat").string();
};

// libFuzzer's entry points carry no context: the target is made once per
// process, at the first call.
const ReaderTarget& Target() {
  static const ReaderTarget target;
  return target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Target();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  symdiag::fuzzing::RunReaderInput(std::span<const std::uint8_t>(data, size), Target().inputPath);
  return 0;
}
