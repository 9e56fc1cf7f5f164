#include "shell/file_menu.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/names.h"
#include "shell/shell.h"

namespace symdiag {
namespace {

// The failure line stops short of the last column: writing the bottom-right
// cell would scroll a terminal.
constexpr std::size_t kFailureWidth = kTextColumns - 1;

int PromptEndColumn() {
  return kPromptColumn + static_cast<int>(kFilePrompt.size());
}

void WritePrompt(Platform& p) {
  p.GotoXY(kPromptColumn, kPromptRow);
  p.Write(kFilePrompt);
}

void ShowFailureLine(ShellState& sh, const DiagramState& s, Platform& p) {
  if (s.OpenFailure.empty()) return;
  p.GotoXY(1, kFailureRow);
  p.Write(CutShown(PrintableName(s.OpenFailure), kFailureWidth));
  sh.FailureLineShown = 1;
}

// Once a key has been read the reason has been seen: blank it and put the
// cursor back where the prompt's echo goes.
void ClearFailureLine(ShellState& sh, Platform& p) {
  if (sh.FailureLineShown == 0) return;
  p.GotoXY(1, kFailureRow);
  p.Write(std::string(kFailureWidth, ' '));
  p.GotoXY(PromptEndColumn(), kPromptRow);
  sh.FailureLineShown = 0;
}

// The first key of an entry. An extended key gives the character 0, as on
// a PC (no number starts with it); its scan code goes with it.
int ReadFirstKey(ShellState& sh, Platform& p) {
  const int key = p.ReadKey();
  ClearFailureLine(sh, p);
  if (key != keys::kExtended) return key;
  if (p.ReadKey() == keys::kEndOfInput) return keys::kEndOfInput;
  return keys::kExtended;
}

// Control keys are kept in the entry but not written: they would move the
// cursor away from the prompt.
void EchoKey(Platform& p, char key) {
  const auto code = static_cast<unsigned char>(key);
  if (code >= 32 && code != 127) p.Write(std::string(1, key));
}

void RefuseNumber(Platform& p) {
  p.Tone(kToneHz, kToneMs);
  p.GotoXY(kPromptColumn, kPromptRow);
  p.Write(std::string(kPromptBlanks, ' '));
}

}  // namespace

void AddMatches(ShellState& sh, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (sh.FileCount >= kMaxMenuFiles) return;
    sh.DataFileList.push_back(name);
    sh.FileCount = static_cast<int>(sh.DataFileList.size());
  }
}

void GatherDataFiles(ShellState& sh) {
  sh.DataFileList.clear();
  sh.FileCount = 0;
  // One look at the directory for all masks, the names added mask by mask.
  const std::vector<std::string_view> masks(std::begin(kDataFileMasks), std::end(kDataFileMasks));
  for (const std::vector<std::string>& names : FindFilesByMask(masks)) AddMatches(sh, names);
}

std::string MenuText(int k, const std::string& entry, std::size_t width) {
  // The chosen mark is the menu's own; it stays visible when the name is cut.
  const bool marked = !entry.empty() && entry.back() == '*';
  const std::string_view name(entry.data(), entry.size() - (marked ? 1 : 0));
  const std::string number = FormatInteger(k, 4) + ".";
  const std::size_t used = number.size() + (marked ? 1 : 0);
  const std::size_t room = width > used ? width - used : 0;
  return number + CutWithMark(PrintableName(name), room) + (marked ? "*" : "");
}

int MenuColumn(int k) {
  return 2 + ((k - 1) / kMenuRows) * kMenuColumnWidth;
}

int MenuRow(int k) {
  return 1 + (k - 1) % kMenuRows;
}

void ShowFileMenu(ShellState& sh, const DiagramState& s, Platform& p) {
  p.ClrScr();
  for (int k = 1; k <= sh.FileCount; ++k) {
    const int column = MenuColumn(k);
    p.GotoXY(column, MenuRow(k));
    // A long name ends at its column, or at the screen's edge, with a mark
    // that shows the cut, rather than running under the next column.
    const int width = std::min(kMenuColumnWidth, kTextColumns - column + 1);
    p.Write(MenuText(k, sh.DataFile(k), static_cast<std::size_t>(width)));
  }
  ShowFailureLine(sh, s, p);
}

std::optional<int> FileNumberFrom(std::string_view entry, int fileCount) {
  // Only blanks may stand around the digits: a Tab or another control key
  // typed into the entry makes it a wrong number, wherever it stands.
  const bool control = std::any_of(entry.begin(), entry.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
  if (control) return std::nullopt;
  const std::optional<long long> number = ParseWholeNumber(entry);
  if (!number.has_value() || *number < 0 || *number > fileCount) return std::nullopt;
  return static_cast<int>(*number);
}

int ReadFileNumber(ShellState& sh, Platform& p) {
  for (;;) {
    sh.ChosenNumber = 0;
    sh.NumberEntry.clear();
    WritePrompt(p);
    const int first = ReadFirstKey(sh, p);
    if (first == keys::kEsc || first == keys::kEndOfInput) return 0;
    const char firstChar = static_cast<char>(first);
    EchoKey(p, firstChar);
    const std::optional<std::string> rest = p.ReadLine();
    if (!rest.has_value()) return 0;
    const std::string entry = std::string(1, firstChar) + *rest;
    sh.NumberEntry = CutTo(entry, kMaxNumberEntry);
    // An entry longer than the prompt keeps is a wrong number, whatever its
    // first bytes say.
    const std::optional<int> number = entry.size() <= kMaxNumberEntry
                                          ? FileNumberFrom(sh.NumberEntry, sh.FileCount)
                                          : std::nullopt;
    if (number.has_value()) {
      sh.ChosenNumber = *number;
      return sh.ChosenNumber;
    }
    RefuseNumber(p);
  }
}

std::string TakeEntry(ShellState& sh, int number) {
  // Every name ends in a mask's extension, so only the mark can end in "*";
  // a "*" inside a name (legal here) is part of the name.
  std::string& entry = sh.DataFile(number);
  std::string name = entry;
  if (!name.empty() && name.back() == '*') {
    name.pop_back();
  } else {
    entry += '*';
  }
  return name;
}

void RestoreTextScreen(Platform& p) {
  p.TextMode();
  p.TextColor(15);
  p.TextBackground(1);
  p.ClrScr();
}

void StartRun(const ShellState& sh, DiagramState& s, Platform& p, const DiagramRunner& run,
              const std::string& fileName) {
  // What the run is handed; the run resets the rest itself.
  s.FileName = fileName;
  s.PrinterOpen = 0;
  s.Title.clear();
  s.SkipCount = sh.StartSkipCount;
  run(s, p);
  RestoreTextScreen(p);
}

void FileMenu(ShellState& sh, DiagramState& s, Platform& p, const DiagramRunner& run) {
  for (;;) {
    ShowFileMenu(sh, s, p);
    if (ReadFileNumber(sh, p) == 0) return;
    StartRun(sh, s, p, run, TakeEntry(sh, sh.ChosenNumber));
  }
}

}  // namespace symdiag
