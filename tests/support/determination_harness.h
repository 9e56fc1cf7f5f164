// Whole determinations through the scripted runner: a fixture copied into a
// fresh working directory, a key script run on it with the drawing traced,
// and the log cut into the screens that followed each key.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "key_screens.h"
#include "recording_platform.h"
#include "script/script_runner.h"
#include "shell/shell.h"

namespace symdiag::testing {

inline constexpr DateTime kScenarioNow{1998, 3, 5, 14, 5, 9};

class DeterminationScenario : public ::testing::Test {
 protected:
  // Runs symdiag on `fixture` (copied from the test data) with `keys`.
  ScriptRun Run(const std::string& fixture, const std::string& keys) {
    std::filesystem::copy_file(std::filesystem::path(SYMDIAG_TEST_DATA) / fixture,
                               cwd_.Path() / fixture,
                               std::filesystem::copy_options::overwrite_existing);
    ScriptOptions options;
    options.keys = keys;
    options.args = {fixture};
    options.trace = true;
    options.now = kScenarioNow;
    return RunScript(options, RunProgram);
  }

  std::filesystem::path PathOf(const std::string& name) const { return cwd_.Path() / name; }
  std::string Contents(const std::string& name) const { return ReadAll(PathOf(name)); }

 private:
  ScratchWorkDir cwd_;
};

inline std::vector<std::string> TonesOf(const std::vector<std::string>& events) {
  std::vector<std::string> tones;
  for (const std::string& e : events) {
    if (e.rfind("tone ", 0) == 0) tones.push_back(e);
  }
  return tones;
}

}  // namespace symdiag::testing
