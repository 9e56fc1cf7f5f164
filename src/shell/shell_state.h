// The program shell's own state: the data file names of the menu, the
// command-line mode, the start-up skip count and the prompt's entry. One
// ShellState lives for the whole program run, next to the DiagramState.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace symdiag {

// Four columns of 23 names fill the menu.
inline constexpr int kMenuRows = 23;
inline constexpr int kMenuColumnWidth = 20;

struct ShellState {
  // The names found at start-up, in the order of the masks; a name chosen
  // once carries a trailing "*". Read and write through DataFile(k).
  std::vector<std::string> DataFileList;
  int FileCount = 0;
  int CommandLineMode = 0;
  // The lines to skip as given on the command line (0 without one): every
  // run starts from it.
  int StartSkipCount = 0;
  int ChosenNumber = 0;
  std::string NumberEntry;
  // The reason of the last failed opening is on row 25 until the next key.
  int FailureLineShown = 0;

  // Entry k, 1-based; refuses any k outside 1..FileCount.
  std::string& DataFile(int k) { return DataFileList.at(Index(k)); }
  const std::string& DataFile(int k) const { return DataFileList.at(Index(k)); }

 private:
  std::size_t Index(int k) const {
    if (k < 1 || k > FileCount) throw std::out_of_range("data file number out of range");
    return static_cast<std::size_t>(k - 1);
  }
};

}  // namespace symdiag
