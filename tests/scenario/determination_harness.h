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

#include "../results/recording_platform.h"
#include "platform/scripted/script_runner.h"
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
  ScratchCwd cwd_;
};

// What happened after one key was read, up to the next key read: the key's
// code (the scan code of an extended key) and the events in between.
struct Screen {
  int key = -1;
  std::vector<std::string> events;

  bool Has(std::string_view event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  int Count(std::string_view prefix) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind(prefix, 0) == 0;
    }));
  }
  // A new pass: the screen was cleared and drawn again.
  bool Redrawn() const { return Has("clear"); }
  int SolidDiscs() const { return CountEndingWith("disc", " 1"); }
  int HatchedDiscs() const { return CountEndingWith("disc", " 7"); }
  std::vector<std::string> HatchedDiscLines() const {
    std::vector<std::string> found;
    for (const std::string& e : events) {
      if (e.rfind("disc ", 0) == 0 && e.ends_with(" 7")) found.push_back(e);
    }
    return found;
  }
  bool ShowsText(std::string_view text) const {
    const std::string quoted = "\"" + std::string(text) + "\"";
    return std::any_of(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind("text ", 0) == 0 && e.ends_with(quoted);
    });
  }

 private:
  int CountEndingWith(std::string_view prefix, std::string_view suffix) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
      return e.rfind(prefix, 0) == 0 && e.ends_with(suffix);
    }));
  }
};

// The log cut at every key read; screens[0] is what came before the first
// key. The 0 that announces an extended key starts no screen of its own.
inline std::vector<Screen> ScreensOf(const std::vector<std::string>& events) {
  std::vector<Screen> screens(1);
  bool extendedPending = false;
  for (const std::string& e : events) {
    if (e.rfind("key ", 0) == 0) {
      const int code = std::stoi(e.substr(4));
      if (extendedPending || code != 0) {
        screens.push_back(Screen{code, {}});
        extendedPending = false;
      } else {
        extendedPending = true;
      }
      continue;
    }
    screens.back().events.push_back(e);
  }
  return screens;
}

inline std::vector<std::string> TonesOf(const std::vector<std::string>& events) {
  std::vector<std::string> tones;
  for (const std::string& e : events) {
    if (e.rfind("tone ", 0) == 0) tones.push_back(e);
  }
  return tones;
}

}  // namespace symdiag::testing
