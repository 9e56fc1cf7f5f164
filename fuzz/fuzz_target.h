// What every fuzz target shares: sanitizer findings that stop the run
// (UndefinedBehaviorSanitizer only reports by default, which libFuzzer
// would not count), and a scratch directory of its own per process.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// Read by the sanitizer runtime before main; UBSAN_OPTIONS still wins.
extern "C" const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

namespace symdiag::fuzzing {

// A fresh directory under the system's temporary directory, named after
// the target, removed with its contents when the process ends normally.
class ScratchDirectory {
 public:
  explicit ScratchDirectory(const std::string& target) {
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
      path_ = base / ("symdiag-fuzz-" + target + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace symdiag::fuzzing
