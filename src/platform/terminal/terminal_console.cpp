#include "platform/terminal/terminal_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/keys.h"
#include "platform/platform.h"

namespace symdiag {
namespace {

// How long the bytes of one escape sequence may lag behind its Esc; a lone
// Esc key is taken as such after this.
constexpr int kEscapeSequenceTimeoutMs = 50;

constexpr char kResetAttributes[] = "\x1b[0m\n";

// A signal handler gets no arguments, yet it must give the terminal its
// modes back before the program dies. So this file keeps the one copy the
// handler reads: written before the handlers are installed, read only by
// them. No other code uses it.
struct SignalRestore {
  termios modes;
  int inputFd;
  int outputFd;
  volatile sig_atomic_t haveModes;
};
SignalRestore signalRestore{};

constexpr int kRestoredSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void RestoreTerminalAndDie(int signalNumber) {
  if (signalRestore.haveModes) tcsetattr(signalRestore.inputFd, TCSANOW, &signalRestore.modes);
  [[maybe_unused]] const ssize_t written =
      write(signalRestore.outputFd, kResetAttributes, sizeof kResetAttributes - 1);
  // SA_RESETHAND has put the default action back; the signal is blocked
  // while this handler runs, so it ends the program as soon as we return.
  raise(signalNumber);
}

void InstallSignalHandlers() {
  for (const int signalNumber : kRestoredSignals) {
    struct sigaction previous {};
    sigaction(signalNumber, nullptr, &previous);
    // An ignored signal stays ignored (SIGHUP under nohup, SIGINT in a
    // background job); ours is in place already for a second console.
    if (previous.sa_handler == SIG_IGN || previous.sa_handler == RestoreTerminalAndDie) continue;
    struct sigaction action {};
    action.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signalNumber, &action, nullptr);
  }
}

// SGR colour digit of a PC colour: the PC counts blue before red, ECMA-48
// red before blue.
int SgrColourIndex(int pcColour) {
  constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pcColour & 7];
}

std::string Sgr(int pcColour, int normalBase, int brightBase) {
  const int colour = pcColour & 15;
  const int code = (colour < 8 ? normalBase : brightBase) + SgrColourIndex(colour);
  return "\x1b[" + std::to_string(code) + "m";
}

bool IsLineEnd(int byte) {
  return byte == '\n' || byte == '\r';
}

template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F f) : f_(f) {}
  ~ScopeExit() { f_(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F f_;
};

}  // namespace

TerminalConsole::TerminalConsole(int inputFd, int outputFd) : input_(inputFd), output_(outputFd) {
  termios modes{};
  if (isatty(input_) && tcgetattr(input_, &modes) == 0) {
    inputIsTerminal_ = true;
    saved_ = std::make_unique<termios>(modes);
    signalRestore.modes = modes;
    signalRestore.inputFd = input_;
    signalRestore.haveModes = 1;
  }
  signalRestore.outputFd = output_;
  InstallSignalHandlers();
}

TerminalConsole::~TerminalConsole() {
  Restore();
}

void TerminalConsole::TextColor(int colour) {
  Emit(Sgr(colour, 30, 90));
}

void TerminalConsole::TextBackground(int colour) {
  Emit(Sgr(colour, 40, 100));
}

void TerminalConsole::ClrScr() {
  Emit("\x1b[2J\x1b[H");
}

void TerminalConsole::GotoXY(int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  Emit("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
}

void TerminalConsole::Write(std::string_view text) {
  Emit(text);
}

void TerminalConsole::Emit(std::string_view bytes) {
  outBuffer_.append(bytes);
  if (outBuffer_.size() >= 16384) Flush();
}

void TerminalConsole::Flush() {
  std::size_t done = 0;
  while (done < outBuffer_.size()) {
    const ssize_t n = write(output_, outBuffer_.data() + done, outBuffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the screen is gone; nothing sensible is left to do
    done += static_cast<std::size_t>(n);
  }
  outBuffer_.clear();
}

void TerminalConsole::Restore() {
  if (restored_) return;
  restored_ = true;
  Emit(kResetAttributes);
  Flush();
  SetSavedMode();
}

bool TerminalConsole::FillPending(int timeoutMs) {
  if (timeoutMs >= 0) {
    pollfd request{input_, POLLIN, 0};
    int ready;
    do {
      ready = poll(&request, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
  }
  unsigned char buffer[512];
  ssize_t n;
  do {
    n = read(input_, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  pending_.insert(pending_.end(), buffer, buffer + n);
  return true;
}

int TerminalConsole::NextByte(int timeoutMs) {
  if (pending_.empty() && !FillPending(timeoutMs)) return -1;
  const int byte = pending_.front();
  pending_.pop_front();
  return byte;
}

void TerminalConsole::SetKeyMode() {
  termios raw = *saved_;
  // Signals stay on so that Ctrl+C still interrupts; CR is kept as CR so
  // that Enter reads as 13.
  raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW, not TCSAFLUSH: keys typed ahead must not be lost.
  tcsetattr(input_, TCSANOW, &raw);
}

void TerminalConsole::SetLineMode() {
  termios line = *saved_;
  line.c_lflag |= ICANON | ECHO;
  tcsetattr(input_, TCSANOW, &line);
}

void TerminalConsole::SetSavedMode() {
  if (saved_) tcsetattr(input_, TCSANOW, saved_.get());
}

int TerminalConsole::ReadKey() {
  Flush();
  if (!inputIsTerminal_) {
    const int byte = NextByte(-1);
    return byte < 0 ? keys::kEndOfInput : byte;
  }
  SetKeyMode();
  ScopeExit restoreModes([this] { SetSavedMode(); });
  return ReadTerminalKey();
}

int TerminalConsole::ReadTerminalKey() {
  const cc_t endOfFile = saved_->c_cc[VEOF];
  for (;;) {
    const int byte = NextByte(-1);
    if (byte < 0) return keys::kEndOfInput;
    if (byte == keys::kEsc) {
      if (SwallowEscapeSequence()) continue;
      return keys::kEsc;
    }
    // The terminal's end-of-file key (Ctrl+D) ends the input here, as it
    // would at the start of a line.
    if (endOfFile != _POSIX_VDISABLE && byte == endOfFile) return keys::kEndOfInput;
    if (byte == 127) return keys::kBackspace;  // terminals send DEL for Backspace
    return byte;
  }
}

bool TerminalConsole::SwallowEscapeSequence() {
  const int next = NextByte(kEscapeSequenceTimeoutMs);
  if (next < 0) return false;
  if (next == keys::kEsc) {  // Esc pressed twice: the second one is a key of its own
    pending_.push_front(keys::kEsc);
    return false;
  }
  if (next == '[') {
    // Control sequence: parameter and intermediate bytes, then a final byte.
    for (;;) {
      const int byte = NextByte(kEscapeSequenceTimeoutMs);
      if (byte < 0x20 || byte > 0x3f) {
        if (byte >= 0 && byte < 0x20) pending_.push_front(static_cast<unsigned char>(byte));
        break;
      }
    }
    return true;
  }
  if (next == 'O') {  // SS3: F1-F4 and the keypad in application mode
    NextByte(kEscapeSequenceTimeoutMs);
    return true;
  }
  return true;  // Alt+key arrives as Esc followed by the key
}

std::optional<std::string> TerminalConsole::ReadLine() {
  Flush();
  return inputIsTerminal_ ? ReadTerminalLine() : ReadPlainLine();
}

std::optional<std::string> TerminalConsole::ReadPlainLine() {
  std::string line;
  bool any = false;
  for (;;) {
    const int byte = NextByte(-1);
    if (byte < 0) {
      if (!any) return std::nullopt;
      return line;
    }
    any = true;
    if (byte == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    line.push_back(static_cast<char>(byte));
  }
}

bool TerminalConsole::TakeBufferedLine(std::string& line) {
  while (!pending_.empty()) {
    const int byte = pending_.front();
    pending_.pop_front();
    if (IsLineEnd(byte)) return true;
    line.push_back(static_cast<char>(byte));
  }
  return false;
}

std::optional<std::string> TerminalConsole::ReadTerminalLine() {
  // Keys typed ahead while the first key was read came in without echo;
  // they belong to this line, so they are shown now.
  std::string line;
  const bool complete = TakeBufferedLine(line);
  Emit(line);
  if (complete) {
    Emit("\r\n");
    Flush();
    return line;
  }
  Flush();
  SetLineMode();
  ScopeExit restoreModes([this] { SetSavedMode(); });
  bool any = !line.empty();
  for (;;) {
    if (!FillPending(-1)) {
      if (!any) return std::nullopt;
      return line;
    }
    any = true;
    // A raw CR typed ahead before the switch to line mode ends the line too.
    if (TakeBufferedLine(line)) return line;
  }
}

}  // namespace symdiag
