#include "platform/terminal/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "base/scope_exit.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace symdiag {
namespace {

// How long the bytes of one escape sequence may lag behind its Esc; a lone
// Esc key is taken as such after this.
constexpr int kEscapeSequenceTimeoutMs = 50;

// Colours reset and the cursor shown, on a line of its own: what the
// terminal gets back with its modes.
constexpr char kGiveBackScreen[] = "\x1b[0m\x1b[?25h\n";
constexpr char kClearScreen[] = "\x1b[2J\x1b[H";

// A signal handler gets no arguments, yet it must give the terminal its
// modes back before the program dies or stops. So this file keeps the one
// copy the handlers read: written before the handlers are installed, read
// only by them. No other code uses it. `wakeRead` and `wakeWrite` are the
// two ends of a pipe through which the handlers tell the key reading that
// the program was stopped and continued.
struct SignalRestore {
  termios modes;
  int inputFd;
  int outputFd;
  volatile sig_atomic_t haveModes;
  int wakeRead;
  int wakeWrite;
};
SignalRestore signalRestore{{}, -1, -1, 0, -1, -1};

// Every signal whose default action ends the program.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT,   SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL,
                                  SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,    SIGILL};
// The signals that stop it: Ctrl+Z, and reading or setting the terminal
// from the background.
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Whether the program may touch the terminal: it is in the foreground, or
// the terminal is not its controlling one (no job control applies).
// Async-signal-safe.
bool OwnsTerminal(int fd) {
  const pid_t foreground = tcgetpgrp(fd);
  return foreground < 0 || foreground == getpgrp();
}

// Async-signal-safe.
void GiveTerminalBack() {
  const int fd = signalRestore.haveModes ? signalRestore.inputFd : signalRestore.outputFd;
  if (!OwnsTerminal(fd)) return;
  if (signalRestore.haveModes) tcsetattr(signalRestore.inputFd, TCSANOW, &signalRestore.modes);
  [[maybe_unused]] const ssize_t written =
      write(signalRestore.outputFd, kGiveBackScreen, sizeof kGiveBackScreen - 1);
}

// Async-signal-safe.
void WakeTheReader() {
  if (signalRestore.wakeWrite < 0) return;
  const int savedErrno = errno;
  [[maybe_unused]] const ssize_t written = write(signalRestore.wakeWrite, "c", 1);
  errno = savedErrno;
}

extern "C" void GiveBackAndEnd(int signalNumber) {
  GiveTerminalBack();
  // SA_RESETHAND has put the default action back; the signal is blocked
  // while this handler runs, so it ends the program as soon as we return.
  raise(signalNumber);
}

extern "C" void GiveBackAndStop(int signalNumber) {
  const int savedErrno = errno;
  GiveTerminalBack();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction ours {};
  sigaction(signalNumber, &byDefault, &ours);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  raise(signalNumber);
  // The stop takes effect here and lasts until the program is continued
  // (in an orphaned process group the kernel drops it instead).
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  sigprocmask(SIG_BLOCK, &only, nullptr);
  sigaction(signalNumber, &ours, nullptr);
  WakeTheReader();
  errno = savedErrno;
}

// Continued after a stop that was not ours to see (SIGSTOP).
extern "C" void NoteContinue(int) {
  WakeTheReader();
}

// Installs `handler` for a signal left at its default action: one ignored
// at the start stays ignored (SIGHUP under nohup, SIGINT in a background
// job), and ours stays once it is there (a second console).
void InstallHandler(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction previous {};
  sigaction(signalNumber, nullptr, &previous);
  if (previous.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = handler;
  // No stop in the middle of giving the terminal back.
  sigemptyset(&action.sa_mask);
  for (const int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = flags;
  sigaction(signalNumber, &action, nullptr);
}

void InstallEndingHandlers() {
  for (const int signalNumber : kEndingSignals)
    InstallHandler(signalNumber, GiveBackAndEnd, SA_RESETHAND);
}

void InstallStopHandlers() {
  if (signalRestore.wakeRead < 0) {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
      signalRestore.wakeRead = ends[0];
      signalRestore.wakeWrite = ends[1];
    }
  }
  for (const int signalNumber : kStopSignals) InstallHandler(signalNumber, GiveBackAndStop, 0);
  InstallHandler(SIGCONT, NoteContinue, 0);
}

// True when the handlers had news; the pipe is emptied.
bool TakeWakeUp() {
  bool any = false;
  char bytes[64];
  while (read(signalRestore.wakeRead, bytes, sizeof bytes) > 0) any = true;
  return any;
}

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the screen is gone; nothing sensible is left to do
    done += static_cast<std::size_t>(n);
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

// PC scan codes of the keys without a name in keys.h.
constexpr int kF11 = 133;
constexpr int kF12 = 134;

// The key of "ESC [ number ~" (VT220 and xterm), by its number.
int TildeScanCode(int number) {
  switch (number) {
    case 1:
    case 7:
      return keys::kHome;
    case 2:
      return keys::kIns;
    case 3:
      return keys::kDel;
    case 4:
    case 8:
      return keys::kEnd;
    case 5:
      return keys::kPgUp;
    case 6:
      return keys::kPgDn;
    case 11:
      return keys::kF1;
    case 12:
      return keys::kF2;
    case 13:
      return keys::kF3;
    case 14:
      return keys::kF4;
    case 15:
      return keys::kF5;
    case 17:
      return keys::kF6;
    case 18:
      return keys::kF7;
    case 19:
      return keys::kF8;
    case 20:
      return keys::kF9;
    case 21:
      return keys::kF10;
    case 23:
      return kF11;
    case 24:
      return kF12;
    default:
      return 0;
  }
}

// The key of a sequence ending in a letter: "ESC [ A" or, in the
// application mode of the cursor keys, "ESC O A"; F1..F4 as "ESC O P".
int LetterScanCode(int final) {
  switch (final) {
    case 'A':
      return keys::kUp;
    case 'B':
      return keys::kDown;
    case 'C':
      return keys::kRight;
    case 'D':
      return keys::kLeft;
    case 'H':
      return keys::kHome;
    case 'F':
      return keys::kEnd;
    case 'P':
      return keys::kF1;
    case 'Q':
      return keys::kF2;
    case 'R':
      return keys::kF3;
    case 'S':
      return keys::kF4;
    default:
      return 0;
  }
}

// The first number of a control sequence's parameters ("15;2" gives 15).
int FirstParameter(const std::string& parameters) {
  int number = 0;
  for (const char c : parameters) {
    if (c < '0' || c > '9') break;
    if (number < 1000) number = number * 10 + (c - '0');
  }
  return number;
}

// What an echo shows of `text`: control bytes would move the cursor away.
std::string PrintableBytes(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) shown.push_back(c);
  }
  return shown;
}

}  // namespace

void ScreenReplay::Restart(std::string_view start) {
  head_.assign(start);
  tail_.clear();
}

void ScreenReplay::Append(std::string_view bytes) {
  if (tail_.empty() && head_.size() + bytes.size() <= kHeadBytes) {
    head_.append(bytes);
    return;
  }
  tail_.append(bytes);
  if (tail_.size() <= 2 * kTailBytes) return;
  // Keep the latest output from the start of an escape sequence, so that
  // neither a sequence nor a character is cut.
  const std::size_t from = tail_.find('\x1b', tail_.size() - kTailBytes);
  tail_.erase(0, from == std::string::npos ? tail_.size() : from);
}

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
  IgnoreFileSizeSignal();
  InstallEndingHandlers();
  if (inputIsTerminal_) InstallStopHandlers();
}

TerminalConsole::~TerminalConsole() {
  Restore();
}

void TerminalConsole::TextColor(int colour) {
  textColour_ = Sgr(colour, 30, 90);
  Emit(textColour_);
}

void TerminalConsole::TextBackground(int colour) {
  textBackground_ = Sgr(colour, 40, 100);
  Emit(textBackground_);
}

void TerminalConsole::ClrScr() {
  Emit(kClearScreen);
  replay_.Restart(textColour_ + textBackground_ + kClearScreen);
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
  replay_.Append(bytes);
  if (outBuffer_.size() >= 16384) Flush();
}

void TerminalConsole::Flush() {
  WriteAll(output_, outBuffer_);
  outBuffer_.clear();
}

void TerminalConsole::Restore() {
  if (restored_) return;
  restored_ = true;
  Emit(kGiveBackScreen);
  Flush();
  SetSavedMode();
}

bool TerminalConsole::AwaitTerminalInput(int timeoutMs) {
  for (;;) {
    pollfd requests[2] = {{input_, POLLIN, 0}, {signalRestore.wakeRead, POLLIN, 0}};
    const nfds_t count = signalRestore.wakeRead >= 0 ? 2 : 1;
    const int ready = poll(requests, count, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;  // the pipe tells what happened
    if (ready <= 0) return false;
    if (count == 2 && (requests[1].revents & POLLIN) != 0 && TakeWakeUp()) {
      Resume();
      continue;
    }
    return true;  // input, or its end: the read tells
  }
}

void TerminalConsole::Resume() {
  // In the background the terminal is not ours; the next read stops the
  // program again until it is brought to the foreground.
  if (!OwnsTerminal(input_)) return;
  ApplyMode(mode_);
  Flush();
  WriteAll(output_, replay_.Text());
}

bool TerminalConsole::FillPending(int timeoutMs) {
  for (;;) {
    if (inputIsTerminal_) {
      if (!AwaitTerminalInput(timeoutMs)) return false;
    } else if (timeoutMs >= 0) {
      pollfd request{input_, POLLIN, 0};
      const int ready = poll(&request, 1, timeoutMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
    }
    unsigned char buffer[512];
    const ssize_t n = read(input_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pending_.insert(pending_.end(), buffer, buffer + n);
    return true;
  }
}

int TerminalConsole::NextByte(int timeoutMs) {
  if (pending_.empty() && !FillPending(timeoutMs)) return -1;
  const int byte = pending_.front();
  pending_.pop_front();
  return byte;
}

void TerminalConsole::SetKeyMode() {
  mode_ = Mode::Key;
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
  mode_ = Mode::Line;
  termios line = *saved_;
  line.c_lflag |= ICANON | ECHO;
  tcsetattr(input_, TCSANOW, &line);
}

void TerminalConsole::SetSavedMode() {
  mode_ = Mode::Saved;
  if (saved_) tcsetattr(input_, TCSANOW, saved_.get());
}

void TerminalConsole::ApplyMode(Mode mode) {
  switch (mode) {
    case Mode::Key:
      SetKeyMode();
      break;
    case Mode::Line:
      SetLineMode();
      break;
    case Mode::Saved:
      SetSavedMode();
      break;
  }
}

int TerminalConsole::ReadKey() {
  Flush();
  if (pendingScanCode_ != 0) {
    const int scanCode = pendingScanCode_;
    pendingScanCode_ = 0;
    return scanCode;
  }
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
      const int scanCode = TakeEscapeSequence();
      if (scanCode < 0) return keys::kEsc;
      if (scanCode == 0) continue;
      pendingScanCode_ = scanCode;
      return keys::kExtended;
    }
    // The terminal's end-of-file key (Ctrl+D) ends the input here, as it
    // would at the start of a line.
    if (endOfFile != _POSIX_VDISABLE && byte == endOfFile) return keys::kEndOfInput;
    if (byte == 127) return keys::kBackspace;  // terminals send DEL for Backspace
    return byte;
  }
}

int TerminalConsole::TakeEscapeSequence() {
  const int next = NextByte(kEscapeSequenceTimeoutMs);
  if (next < 0) return -1;
  if (next == keys::kEsc) {  // Esc pressed twice: the second one is a key of its own
    pending_.push_front(keys::kEsc);
    return -1;
  }
  if (next == 'O') {  // SS3: cursor keys in application mode, F1..F4
    const int final = NextByte(kEscapeSequenceTimeoutMs);
    return final < 0 ? keys::AltLetterScanCode('O') : LetterScanCode(final);
  }
  if (next != '[') return keys::AltLetterScanCode(static_cast<char>(next));
  // Control sequence: parameter and intermediate bytes, then a final byte.
  int byte = NextByte(kEscapeSequenceTimeoutMs);
  if (byte == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    const int letter = NextByte(kEscapeSequenceTimeoutMs);
    return letter >= 'A' && letter <= 'E' ? keys::kF1 + (letter - 'A') : 0;
  }
  std::string parameters;
  while (byte >= 0x20 && byte <= 0x3f) {
    if (parameters.size() < 16) parameters.push_back(static_cast<char>(byte));
    byte = NextByte(kEscapeSequenceTimeoutMs);
  }
  if (byte < 0x20) {  // cut off: a control key typed after it is a key of its own
    if (byte >= 0) pending_.push_front(static_cast<unsigned char>(byte));
    return 0;
  }
  return byte == '~' ? TildeScanCode(FirstParameter(parameters)) : LetterScanCode(byte);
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
    if (line.size() <= kMaxLineBytes) line.push_back(static_cast<char>(byte));
  }
}

bool TerminalConsole::TakeBufferedLine(std::string& line) {
  while (!pending_.empty()) {
    const int byte = pending_.front();
    pending_.pop_front();
    if (IsLineEnd(byte)) return true;
    if (line.size() <= kMaxLineBytes) line.push_back(static_cast<char>(byte));
  }
  return false;
}

std::optional<std::string> TerminalConsole::ReadTerminalLine() {
  // Keys typed ahead while the first key was read came in without echo;
  // they belong to this line, so they are shown now.
  std::string line;
  const bool complete = TakeBufferedLine(line);
  Emit(PrintableBytes(line));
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
