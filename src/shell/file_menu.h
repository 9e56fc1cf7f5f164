// The file menu: the data file names gathered with the masks, the numbered
// list in up to four columns, the prompt for a file number, and the loop
// that runs the diagram for each file chosen until Esc or 0.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observations/diagram_state.h"
#include "platform/platform.h"
#include "shell/shell_state.h"

namespace symdiag {

// What runs one diagram (RunDiagram in the program; tests put their own).
using DiagramRunner = std::function<int(DiagramState&, Platform&)>;

inline constexpr std::string_view kFilePrompt = "Enter file number ( Esc - end of program): ";
inline constexpr int kPromptColumn = 15;
inline constexpr int kPromptRow = 24;
inline constexpr int kPromptBlanks = 56;
// Row 25 carries the reason why the last data file did not open.
inline constexpr int kFailureRow = 25;
// The longest text the prompt keeps.
inline constexpr std::size_t kMaxNumberEntry = 255;

// Appends the names that matched one mask, in their order, while fewer
// than kMaxMenuFiles are held.
void AddMatches(ShellState& sh, const std::vector<std::string>& names);
// FileCount := 0, then the matches of every mask in its order (the
// directory is read once for all masks).
void GatherDataFiles(ShellState& sh);

// Entry k as the menu shows it in a column `width` characters wide: its
// name printable and, when too long, cut with a "~" as its last character;
// the chosen mark "*" kept.
std::string MenuText(int k, const std::string& entry, std::size_t width);
// Text column and row of entry k (1-based): 23 rows, columns 2, 22, 42, 62.
int MenuColumn(int k);
int MenuRow(int k);
// Clears the screen and writes the list, and the reason of a failed
// opening on row 25 when the last run had one.
void ShowFileMenu(ShellState& sh, const DiagramState& s, Platform& p);

// The number a prompt entry selects: a whole number from 0 to fileCount;
// nullopt for a wrong number.
std::optional<int> FileNumberFrom(std::string_view entry, int fileCount);
// The prompt loop: returns the number chosen, 0 for Esc, 0 typed, or the
// end of input. Wrong numbers sound the tone and prompt again.
int ReadFileNumber(ShellState& sh, Platform& p);

// The name entry `number` opens (without the mark); marks the entry as
// chosen.
std::string TakeEntry(ShellState& sh, int number);

// The 80x25 colour text mode, white on blue, cleared.
void RestoreTextScreen(Platform& p);
// One diagram run for `fileName`, from the start-up skip count and an
// empty title, then the text screen restored.
void StartRun(const ShellState& sh, DiagramState& s, Platform& p, const DiagramRunner& run,
              const std::string& fileName);

// Menu, prompt, run, until the user ends the program.
void FileMenu(ShellState& sh, DiagramState& s, Platform& p, const DiagramRunner& run);

}  // namespace symdiag
