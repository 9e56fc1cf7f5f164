// libFuzzer target: arbitrary bytes as a FITS light curve, through the
// reader (and CFITSIO) and the first pass of a diagram run
// (fuzz/reader_input.h): refused with a reason, or read into a sorted table
// of finite values and drawn inside the plot.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_target.h"
#include "reader_input.h"

// A header claiming an absurd size makes CFITSIO ask for more memory than
// any system gives; outside the sanitizer the allocation fails, the library
// reports it and the file is refused. The sanitizer must answer the same
// way instead of stopping.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}

using Input = symdiag::fuzzing::ProcessKept<symdiag::fuzzing::ScratchInput>;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Input::Make("fuzz-fits", "input.fits");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  symdiag::fuzzing::RunDataFileInput(std::string_view(reinterpret_cast<const char*>(data), size), 0,
                                     Input::Get().path);
  return 0;
}
