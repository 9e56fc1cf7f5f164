// Cleaning the data through the whole program: the light curve
// cleaning_band.dat copied into a fresh working directory as band.dat, a
// key script run on it with the drawing traced, the log cut at every key,
// and the corrected files read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "key_screens.h"
#include "scratch_dir.h"
#include "script/script_runner.h"
#include "shell/shell.h"

namespace symdiag::cleaning {

// The lines of the corrected file of band.dat with nothing deleted, one per
// observation of the fixture, 0-based in file order. On the 640x480 screen
// the fixture maps time 2450000 + k to x = 80 + k and magnitude m to
// y = 60 + 100 (m - 10).
inline const std::vector<std::string> kBandLines = {
    "2450000.00000  10.00000\r\n",  // 0  (80, 60)
    "2450001.00000  10.45000\r\n",  // 1  (81, 105)
    "2450005.00000  10.44000\r\n",  // 2  (85, 104)
    "2450007.00000  10.57000\r\n",  // 3  (87, 117)
    "2450010.00000  10.58000\r\n",  // 4  (90, 118)
    "2450013.00000  10.57000\r\n",  // 5  (93, 117)
    "2450013.00000  10.50000\r\n",  // 6  (93, 110)
    "2450014.00000  10.50000\r\n",  // 7  (94, 110)
    "2450025.90000  12.00000\r\n",  // 8
    "2450026.00000  12.10000\r\n",  // 9
    "2450026.50000  12.20000\r\n",  // 10
    "2450030.00000  12.30000\r\n",  // 11
    "2450031.00000  12.40000\r\n",  // 12
    "2450031.50000  12.50000\r\n",  // 13
    "2450035.00000  12.60000\r\n",  // 14
    "2450040.50000  12.70000\r\n",  // 15
    "2450041.00000  12.80000\r\n",  // 16
    "2450042.00000  12.90000\r\n",  // 17
    "2450100.00000  13.00000\r\n",  // 18
    "2450539.00000  13.86000\r\n",  // 19
};

// The corrected file expected when the observations `deleted` are gone.
inline std::string BandWithout(const std::set<int>& deleted) {
  std::string content;
  for (int i = 0; i < static_cast<int>(kBandLines.size()); ++i) {
    if (deleted.count(i) == 0) content += kBandLines[static_cast<std::size_t>(i)];
  }
  return content;
}

using symdiag::testing::ReadAll;

using KeyScreen = symdiag::testing::Screen;
using symdiag::testing::ScreensOf;

class CleaningScenario : public ::testing::Test {
 protected:
  CleaningScenario() {
    std::filesystem::copy_file(std::filesystem::path(SYMDIAG_TEST_DATA) / "cleaning_band.dat",
                               Dir() / "band.dat");
  }

  // symdiag band.dat (or `args`) with `keys`, the drawing traced.
  ScriptRun Run(const std::string& keys, std::vector<std::string> args = {"band.dat"}) {
    ScriptOptions options;
    options.keys = keys;
    options.args = std::move(args);
    options.trace = true;
    return RunScript(options, RunProgram);
  }

  // The names in DATA_COR, sorted.
  std::vector<std::string> CorrectedFiles() const {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(Dir() / "DATA_COR")) return names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir() / "DATA_COR")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Corrected(const std::string& name) const {
    return ReadAll(Dir() / "DATA_COR" / name);
  }
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  symdiag::testing::ScratchWorkDir dir_;
};

}  // namespace symdiag::cleaning
