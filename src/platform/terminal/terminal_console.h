// The 80x25 text screen in the user's terminal: colours, clearing and cursor
// positioning through ECMA-48 escape sequences, keys and lines through
// termios. Owns the terminal's modes and gives them back on every way out
// (Restore, destruction, every signal that ends the program) and while the
// program is stopped (Ctrl+Z); after it is continued it puts its own mode
// back and draws the screen again.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct termios;

namespace symdiag {

// What was drawn since the screen was last cleared, to draw it again when
// the program is continued after a stop. Bounded: the first kHeadBytes (the
// menu) and the latest output, from an escape sequence on (the prompt).
class ScreenReplay {
 public:
  static constexpr std::size_t kHeadBytes = 64 * 1024;
  static constexpr std::size_t kTailBytes = 64 * 1024;

  // A new screen, drawn from `start` (colours and the clearing).
  void Restart(std::string_view start);
  void Append(std::string_view bytes);
  std::string Text() const { return head_ + tail_; }

 private:
  std::string head_;
  std::string tail_;
};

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
  // Ctrl+letter 1..26). On a terminal the escape sequences of cursor and
  // function keys (and Esc before a letter: Alt+letter) give 0 and then
  // the key's PC scan code on the next call, as a PC keyboard does;
  // modifiers are not told apart, and a sequence of no PC key is passed
  // over. keys::kEndOfInput when the input has ended.
  int ReadKey();
  // The rest of a line, with echo and the terminal's own line editing;
  // the line end is not part of it. At most kMaxLineBytes + 1 bytes are
  // kept (platform.h); nullopt when the input has ended.
  std::optional<std::string> ReadLine();

  // Sends what was written so far to the screen.
  void Flush();
  // Gives the terminal back as it was found: colours reset, cursor shown,
  // a line end after the last screen (which stays visible), the saved
  // modes. Safe to call more than once.
  void Restore();

  bool InputIsTerminal() const { return inputIsTerminal_; }

 private:
  enum class Mode { Saved, Key, Line };

  // The next input byte, reading more when needed; -1 at the end of input
  // or when `timeoutMs` (>= 0) passes without one.
  int NextByte(int timeoutMs);
  bool FillPending(int timeoutMs);
  // Waits until the terminal has input; a stop and continue meanwhile is
  // answered with Resume. False when `timeoutMs` passed.
  bool AwaitTerminalInput(int timeoutMs);
  // After a stop: the mode of the read under way and the screen again.
  void Resume();
  // After an Esc byte: the scan code of the key whose escape sequence
  // followed (taken from the input), 0 for a sequence of no PC key, -1 for
  // a lone Esc.
  int TakeEscapeSequence();
  int ReadTerminalKey();
  std::optional<std::string> ReadPlainLine();
  std::optional<std::string> ReadTerminalLine();
  bool TakeBufferedLine(std::string& line);
  void SetKeyMode();
  void SetLineMode();
  void SetSavedMode();
  void ApplyMode(Mode mode);
  void Emit(std::string_view bytes);

  int input_;
  int output_;
  bool inputIsTerminal_ = false;
  bool restored_ = false;
  Mode mode_ = Mode::Saved;
  int pendingScanCode_ = 0;  // the second half of an extended key
  std::unique_ptr<termios> saved_;
  std::deque<unsigned char> pending_;
  std::string outBuffer_;
  std::string textColour_;
  std::string textBackground_;
  ScreenReplay replay_;
};

}  // namespace symdiag
