/*
 * Sorts the parameters into an information option, answered at once with an exit code, or a run,
 * whose mode and skip count go into the shell state.
 */
#include "shell/command_line.h"

#include "base/numbers.h"

namespace symdiag {

namespace {

constexpr std::string_view kUsageText =
    "Usage: symdiag [DATAFILE [SKIP]]\n"
    "Determines the time of minimum of a light curve by the symmetric diagram.\n"
    "Without DATAFILE a numbered menu lists the data files of the working\n"
    "directory (*.dat *.p *.pp *.ss *.pri *.sec); type a number and Enter.\n"
    "SKIP is the number of lines to skip at the top of the data file.\n"
    "In the diagram F1 shows the keys; End or Esc leaves it for the menu.\n";

}  // namespace

std::optional<int> HandleInformationOption(const std::vector<std::string>& args,
                                           std::ostream& out) {
  if (args.empty()) return std::nullopt;
  // Only the first parameter is compared, so "x.dat --help" counts as a run and its second
  // parameter gives a skip count of 0.
  if (args[0] == "--help") {
    out << kUsageText;
    return 0;
  }
  if (args[0] == "--version") {
    out << kVersionText << "\n";
    return 0;
  }
  return std::nullopt;
}

int SkipCountFrom(std::string_view parameter) {
  if (parameter.empty()) return 0;
  const std::optional<long long> number = ParseWholeNumber(parameter);
  return number.has_value() ? ClampToInteger16(*number) : 0;
}

void TakeParameters(ShellState& sh, const std::vector<std::string>& args) {
  // With both fields reset first, no parameters leave mode 0 and skip 0, while "a.dat 12" gives 1
  // and 12.
  sh.CommandLineMode = 0;
  sh.StartSkipCount = 0;
  if (args.empty()) return;
  sh.CommandLineMode = 1;
  if (args.size() >= 2) sh.StartSkipCount = SkipCountFrom(args[1]);
}

}  // namespace symdiag
