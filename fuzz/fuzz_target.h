// What every fuzz target shares: sanitizer findings that stop the run
// (UndefinedBehaviorSanitizer only reports by default, which libFuzzer
// would not count), and what a target keeps from one input to the next,
// such as a scratch directory of its own (the tests' ScratchDir, removed
// with its contents when the process ends normally).
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "scratch_dir.h"

// Read by the sanitizer runtime before main; UBSAN_OPTIONS still wins.
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

namespace symdiag::fuzzing {

// libFuzzer's entry points carry no context, so what a target keeps lives
// for the process: Make() builds it in the target's LLVMFuzzerInitialize,
// which libFuzzer calls once before the first input, and every input then
// reaches it through Get().
template <typename Kept>
class ProcessKept {
 public:
  template <typename... Args>
  static void Make(Args&&... args) {
    Slot().emplace(std::forward<Args>(args)...);
  }
  static Kept& Get() {
    if (!Slot()) throw std::logic_error("the fuzz target ran an input before LLVMFuzzerInitialize");
    return *Slot();
  }

 private:
  static std::optional<Kept>& Slot() {
    static std::optional<Kept> kept;
    return kept;
  }
};

// A target's scratch directory ("symdiag-<purpose>-<number>") and the file
// in it that each input is written to.
struct ScratchInput {
  ScratchInput(std::string_view purpose, const std::string& fileName)
      : scratch(purpose), path(scratch.PathOf(fileName)) {}
  testing::ScratchDir scratch;
  const std::string path;
};

}  // namespace symdiag::fuzzing
