// Test helpers of the program shell: the scripted platform with what it
// does not show (the order of the console calls, the end of input, a
// graphics screen that fails, Shutdown), a diagram run that only records
// what it was given, and files written into a scratch directory.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "key_queue_platform.h"
#include "observations/diagram_state.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "scratch_dir.h"

namespace symdiag::shelltest {

// The scripted platform (its text screen, tones and clock) with what the
// shell's tests look at besides: the order of the console calls, the texts
// written, row 25 at every key read, a graphics screen that fails, the end
// of input or a script run out, and Shutdown counted. Keys come from a
// queue the test fills (the end of input when it is used up); a line is
// read from it with its echo.
class ConsolePlatform : public testing::KeyQueuePlatform {
 public:
  ConsolePlatform() : KeyQueuePlatform(WhenEmpty::EndOfInput) {}

  void TextColor(int colour) override {
    calls.push_back("color " + std::to_string(colour));
    KeyQueuePlatform::TextColor(colour);
  }
  void TextBackground(int colour) override {
    calls.push_back("background " + std::to_string(colour));
    KeyQueuePlatform::TextBackground(colour);
  }
  void ClrScr() override {
    calls.push_back("clrscr");
    KeyQueuePlatform::ClrScr();
  }
  void Write(std::string_view text) override {
    writes.emplace_back(text);
    KeyQueuePlatform::Write(text);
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
  void Shutdown() override {
    ++shutdowns;
    KeyQueuePlatform::Shutdown();
  }

  std::string graphicsFailure;  // non-empty: InitGraph fails with it
  // The console calls in order: "textmode", "color N", "background N",
  // "clrscr", "graph open".
  std::vector<std::string> calls;
  std::vector<std::string> writes;
  // Row 25 as it was each time a key was read.
  std::vector<std::string> row25AtKey;
  int shutdowns = 0;

 protected:
  void OpenGraphicsScreen(int width, int height, std::string_view caption) override {
    if (!graphicsFailure.empty()) throw GraphicsUnavailable(graphicsFailure);
    calls.push_back("graph open");
    KeyQueuePlatform::OpenGraphicsScreen(width, height, caption);
  }
  void EnterTextMode() override {
    calls.push_back("textmode");
    KeyQueuePlatform::EnterTextMode();
  }
  int ReadKeyCode() override {
    row25AtKey.push_back(TextLine(kTextRows));
    return KeyQueuePlatform::ReadKeyCode();
  }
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
