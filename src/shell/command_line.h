// The command line: the information options --help and --version, and the
// parameters of a run (data file name, lines to skip).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell_state.h"

namespace symdiag {

inline constexpr std::string_view kVersionText = "symdiag 1.0.0";

// "--help" or "--version" as the first parameter: prints the usage or the
// version on `out` and returns the exit code 0. Anything else (also
// "./--help", a file name) gives nullopt and the program runs.
std::optional<int> HandleInformationOption(const std::vector<std::string>& args, std::ostream& out);

// The lines to skip as the second parameter gives them: a whole number
// clamped to the 16-bit range; empty text or text that is no number gives 0.
int SkipCountFrom(std::string_view parameter);

// CommandLineMode and the start-up skip count from the parameters.
void TakeParameters(ShellState& sh, const std::vector<std::string>& args);

}  // namespace symdiag
