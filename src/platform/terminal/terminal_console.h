// The 80x25 text screen in the user's terminal: colours, clearing and cursor
// positioning through ECMA-48 escape sequences, keys and lines through
// termios. Owns the terminal's modes and gives them back on every way out
// (Restore, destruction, SIGINT/SIGTERM/SIGHUP).
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct termios;

namespace symdiag {

class TerminalConsole {
 public:
  // Works on the given descriptors: the keyboard (or a file or pipe) and the
  // screen. The terminal's modes are saved here when `inputFd` is one.
  explicit TerminalConsole(int inputFd = 0, int outputFd = 1);
  ~TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // PC colour numbers 0..15 (1 blue, 14 yellow, 15 white).
  void TextColor(int colour);
  void TextBackground(int colour);
  // Clears the whole screen to the text background, cursor to (1, 1).
  void ClrScr();
  // Column and row from 1; a position outside 80x25 is ignored.
  void GotoXY(int column, int row);
  void Write(std::string_view text);

  // One key without echo: its PC code (Enter 13, Backspace 8, Esc 27,
  // Ctrl+letter 1..26). Escape sequences of cursor and function keys are
  // swallowed: the terminal's keys are only needed for typing numbers.
  // keys::kEndOfInput when the input has ended.
  int ReadKey();
  // The rest of a line, with echo and the terminal's own line editing;
  // the line end is not part of it. nullopt when the input has ended.
  std::optional<std::string> ReadLine();

  // Sends what was written so far to the screen.
  void Flush();
  // Gives the terminal back as it was found: colours reset, a line end
  // after the last screen (which stays visible), the saved modes. Safe to
  // call more than once.
  void Restore();

  bool InputIsTerminal() const { return inputIsTerminal_; }

 private:
  // The next input byte, reading more when needed; -1 at the end of input
  // or when `timeoutMs` (>= 0) passes without one.
  int NextByte(int timeoutMs);
  bool FillPending(int timeoutMs);
  // After an Esc byte: true when an escape sequence followed (and was
  // taken), false for a lone Esc.
  bool SwallowEscapeSequence();
  int ReadTerminalKey();
  std::optional<std::string> ReadPlainLine();
  std::optional<std::string> ReadTerminalLine();
  bool TakeBufferedLine(std::string& line);
  void SetKeyMode();
  void SetLineMode();
  void SetSavedMode();
  void Emit(std::string_view bytes);

  int input_;
  int output_;
  bool inputIsTerminal_ = false;
  bool restored_ = false;
  std::unique_ptr<termios> saved_;
  std::deque<unsigned char> pending_;
  std::string outBuffer_;
};

}  // namespace symdiag
