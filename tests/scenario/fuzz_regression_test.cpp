// The inputs of the fuzz targets replayed through the targets' own
// harnesses in every build of the tests, the sanitizer build included: the
// seeds the fuzzers start from, and the inputs that once broke a promise,
// kept as fixtures in tests/data/fuzz_<target>/. Each harness raises
// InvariantBroken, or lets the table's out_of_range through, when the
// program breaks one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../../fuzz/diagram_input.h"
#include "../../fuzz/monkey_input.h"
#include "../../fuzz/numbers_input.h"
#include "../../fuzz/reader_input.h"
#include "hardening_support.h"

// A FITS input claiming an absurd size makes CFITSIO ask for more memory
// than any system gives; outside the sanitizer the allocation fails and the
// file is refused. The sanitizer must answer the same way (as in the
// fuzz_fits target) instead of stopping.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}

namespace symdiag::hardening {
namespace {

const fs::path kSeeds = fs::path(SYMDIAG_TEST_DATA) / "../../fuzz/seeds";

// The inputs of one target: its seeds, then the inputs found by fuzzing.
std::vector<fs::path> InputsOf(const std::string& target) {
  std::vector<fs::path> inputs;
  for (const fs::path& dir :
       {kSeeds / ("fuzz_" + target), fs::path(SYMDIAG_TEST_DATA) / ("fuzz_" + target)}) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// Replays every input of `target`; each one that breaks a promise fails
// with the input's name and what broke.
void ReplayAll(const std::string& target,
               const std::function<void(std::span<const std::uint8_t>)>& replay) {
  const std::vector<fs::path> inputs = InputsOf(target);
  ASSERT_FALSE(inputs.empty()) << "no inputs for " << target;
  for (const fs::path& input : inputs) {
    const std::string bytes = ReadAll(input);
    try {
      replay(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                           bytes.size()));
    } catch (const std::exception& e) {
      ADD_FAILURE() << input.filename() << ": " << e.what();
    }
  }
}

TEST(FuzzRegression, NumberInputs) {
  ReplayAll("numbers", [](std::span<const std::uint8_t> bytes) { fuzzing::RunNumberInput(bytes); });
}

TEST(FuzzRegression, ReaderInputs) {
  ScratchCwd cwd;
  ReplayAll("reader", [&](std::span<const std::uint8_t> bytes) {
    fuzzing::RunReaderInput(bytes, (cwd.Path() / "input.dat").string());
  });
}

TEST(FuzzRegression, FitsInputs) {
  ScratchCwd cwd;
  ReplayAll("fits", [&](std::span<const std::uint8_t> bytes) {
    fuzzing::RunDataFileInput(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 0,
        (cwd.Path() / "input.fits").string());
  });
}

TEST(FuzzRegression, KeyInputs) {
  ScratchCwd cwd;
  fuzzing::Monkey monkey(cwd.Path(), fuzzing::MonkeyFixtures(SYMDIAG_EXAMPLES, SYMDIAG_TEST_DATA));
  ReplayAll("keys", [&](std::span<const std::uint8_t> bytes) { monkey.Run(bytes); });
}

TEST(FuzzRegression, DiagramInputs) {
  ScratchCwd cwd;
  ReplayAll("diagram", [&](std::span<const std::uint8_t> bytes) {
    fuzzing::RunDiagramInput(bytes, cwd.Path());
  });
}

}  // namespace
}  // namespace symdiag::hardening
