// Test helpers of the program shell: a text console in memory for what the
// scripted platform does not show (the order of the console calls, the end
// of input, a graphics screen that fails, Shutdown), a diagram run that only
// records what it was given, and files written into a scratch directory.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "observations/diagram_state.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "scratch_dir.h"

namespace symdiag::shelltest {

// Key codes of typed text: each character its own code, "\r" is Enter.
inline std::vector<int> Typed(std::string_view text) {
  std::vector<int> codes;
  for (const char c : text) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

class ConsolePlatform : public Platform {
 public:
  ConsolePlatform() { ClearCells(); }

  void Press(const std::vector<int>& codes) { keys.insert(keys.end(), codes.begin(), codes.end()); }
  void Type(std::string_view text) { Press(Typed(text)); }

  void TextColor(int colour) override { calls.push_back("color " + std::to_string(colour)); }
  void TextBackground(int colour) override {
    calls.push_back("background " + std::to_string(colour));
  }
  void ClrScr() override {
    calls.push_back("clrscr");
    ClearCells();
    column_ = 1;
    row_ = 1;
  }
  void GotoXY(int column, int row) override {
    if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
    column_ = column;
    row_ = row;
  }
  void Write(std::string_view text) override {
    writes.emplace_back(text);
    for (const char c : text) {
      if (column_ > kTextColumns) return;  // no wrap: the program never needs one
      cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
      ++column_;
    }
  }
  // The rest of a line from the key queue, echoed, up to Enter; nullopt
  // when the keys end first.
  std::optional<std::string> ReadLine() override {
    std::string line;
    while (!keys.empty()) {
      const int code = keys.front();
      keys.pop_front();
      if (code == keys::kEnter) return line;
      line += static_cast<char>(code);
      Write(std::string(1, static_cast<char>(code)));
    }
    return std::nullopt;
  }
  DateTime Now() override { return {}; }
  void Shutdown() override { ++shutdowns; }

  // Row 1..25 without its trailing blanks.
  std::string TextLine(int row) const {
    const auto& cells = cells_[static_cast<std::size_t>(row - 1)];
    std::string line(cells.begin(), cells.end());
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
  }

  std::deque<int> keys;
  // Thrown instead of kEndOfInput once the keys are used up, when set.
  bool throwWhenExhausted = false;
  std::string graphicsFailure;  // non-empty: InitGraph fails with it
  std::vector<std::pair<int, int>> tones;
  // The console calls in order: "textmode", "color N", "background N",
  // "clrscr", "graph open".
  std::vector<std::string> calls;
  std::vector<std::string> writes;
  // Row 25 as it was each time a key was read.
  std::vector<std::string> row25AtKey;
  int shutdowns = 0;

 protected:
  void OpenGraphicsScreen(int, int, std::string_view) override {
    if (!graphicsFailure.empty()) throw GraphicsUnavailable(graphicsFailure);
    calls.push_back("graph open");
  }
  void CloseGraphicsScreen() override {}
  void EnterTextMode() override { calls.push_back("textmode"); }
  int ReadKeyCode() override {
    row25AtKey.push_back(TextLine(kTextRows));
    if (keys.empty()) {
      if (throwWhenExhausted) throw ScriptExhausted();
      return keys::kEndOfInput;
    }
    const int code = keys.front();
    keys.pop_front();
    return code;
  }
  void SoundTone(int hz, int ms) override { tones.emplace_back(hz, ms); }
  void Wait(int) override {}

 private:
  void ClearCells() {
    for (auto& row : cells_) row.fill(' ');
  }
  std::array<std::array<char, kTextColumns>, kTextRows> cells_{};
  int column_ = 1;
  int row_ = 1;
};

// What one diagram run was given.
struct RunRecord {
  std::string FileName;
  int SkipCount = 0;
  std::string Title;
  int PrinterOpen = -1;
};

// A diagram run that records its start and then does what `act` says (raise
// the kept values, fail to open, throw).
struct RecordingDiagram {
  std::vector<RunRecord> runs;
  std::function<void(DiagramState&, Platform&)> act;

  int operator()(DiagramState& s, Platform& p) {
    runs.push_back({s.FileName, s.SkipCount, s.Title, s.PrinterOpen});
    if (act) act(s, p);
    return 100;
  }
};

// The contents of a data file when only its name matters to a test.
inline constexpr std::string_view kOneObservation = "2450000.1 10.0\r\n";

// Row 24 of the menu up to the end of the prompt, as the user sees it.
inline const std::string kPromptLine =
    std::string(14, ' ') + "Enter file number ( Esc - end of program): ";

// "f01.dat" ... : `count` names with the extension, numbered with two digits.
inline void WriteNumberedFiles(const testing::ScratchDir& dir, int count, const std::string& prefix,
                               const std::string& extension) {
  for (int i = 1; i <= count; ++i) {
    std::string number = std::to_string(i);
    if (number.size() < 2) number = "0" + number;
    dir.Write(prefix + number + extension, kOneObservation);
  }
}

}  // namespace symdiag::shelltest
