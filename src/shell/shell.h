// The program's entry: start-up, the file menu of the data files in the
// working directory, the command-line mode, and the loop that runs the
// diagram for one file after another.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace symdiag {

// The masks of the data files, in the order the menu lists them.
inline constexpr const char* kDataFileMasks[] = {
    "*.dat", "*.p", "*.pp", "*.ss", "*.pri", "*.sec", "*.lc", "*.csv", "*.fits", "*.fit", "*.fts"};
inline constexpr int kMaxMenuFiles = 92;

// The whole program after its own options: `args` are the command-line
// parameters (data file name, lines to skip). Returns the exit code. Every
// way out, run-time errors included, closes the window and restores the
// terminal (Platform::Shutdown); a run-time error is reported on `err` and
// its code returned.
int RunProgram(Platform& p, const std::vector<std::string>& args, std::ostream& err);

}  // namespace symdiag
