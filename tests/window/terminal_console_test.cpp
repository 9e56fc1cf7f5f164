// The terminal console: the bytes it sends to the screen, keys and lines
// from a pipe, and from a real (pseudo) terminal: keys without echo, escape
// sequences as PC extended keys, lines with echo, and the terminal's modes
// given back, also when a signal ends the program.
#include "platform/terminal/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/keys.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

// Everything readable on `fd` within a short time.
std::string Drain(int fd, int waitMs = 50) {
  std::string bytes;
  pollfd request{fd, POLLIN, 0};
  while (poll(&request, 1, waitMs) > 0) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    waitMs = 20;
  }
  return bytes;
}

void WriteAll(int fd, std::string_view bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

class Pipe {
 public:
  Pipe() { EXPECT_EQ(pipe(fds_), 0); }
  ~Pipe() {
    CloseWriteEnd();
    close(fds_[0]);
  }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }
  void CloseWriteEnd() {
    if (fds_[1] >= 0) close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

// A pseudo-terminal: the console works on the slave side, the test types
// on the master side and sees there what the terminal echoes.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    // A terminal as a login shell leaves it: line editing, echo, CR to LF.
    termios modes{};
    tcgetattr(slave_, &modes);
    modes.c_lflag |= ICANON | ECHO | ISIG;
    modes.c_iflag |= ICRNL;
    modes.c_oflag |= OPOST | ONLCR;
    tcsetattr(slave_, TCSANOW, &modes);
    tcgetattr(slave_, &original_);
  }
  ~PseudoTerminal() {
    close(slave_);
    close(master_);
  }
  int Master() const { return master_; }
  int Slave() const { return slave_; }
  termios Modes() const {
    termios modes{};
    tcgetattr(slave_, &modes);
    return modes;
  }
  bool ModesAreOriginal() const {
    const termios now = Modes();
    return now.c_lflag == original_.c_lflag && now.c_iflag == original_.c_iflag &&
           now.c_oflag == original_.c_oflag && now.c_cc[VMIN] == original_.c_cc[VMIN];
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  termios original_{};
};

// The console's modes while a key is awaited, as seen from outside.
bool InKeyMode(const PseudoTerminal& tty) {
  const termios modes = tty.Modes();
  return (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// True once the console waits for a key (at most five seconds).
bool AwaitKeyMode(const PseudoTerminal& tty) {
  for (int i = 0; i < 500; ++i) {
    if (InKeyMode(tty)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Types `bytes` on the keyboard once the console waits for a key, as a user
// at the prompt does. `pauseMs` > 0 splits them after `splitAt` bytes.
std::thread TypeAtThePrompt(const PseudoTerminal& tty, std::string bytes, std::size_t splitAt = 0,
                            int pauseMs = 0) {
  return std::thread([&tty, bytes, splitAt, pauseMs] {
    if (!AwaitKeyMode(tty)) return;
    if (pauseMs > 0) {
      WriteAll(tty.Master(), bytes.substr(0, splitAt));
      std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      WriteAll(tty.Master(), bytes.substr(splitAt));
    } else {
      WriteAll(tty.Master(), bytes);
    }
  });
}

// ---------------------------------------------------------------- output

struct OutputCase {
  const char* name;
  void (*act)(TerminalConsole&);
  const char* bytes;
};

TEST(TerminalOutputTest, SendsEcma48Sequences) {
  const OutputCase cases[] = {
      {"white text", [](TerminalConsole& c) { c.TextColor(15); }, "\x1b[97m"},
      {"blue background", [](TerminalConsole& c) { c.TextBackground(1); }, "\x1b[44m"},
      {"yellow text", [](TerminalConsole& c) { c.TextColor(14); }, "\x1b[93m"},
      {"clear", [](TerminalConsole& c) { c.ClrScr(); }, "\x1b[2J\x1b[H"},
      {"prompt position", [](TerminalConsole& c) { c.GotoXY(15, 24); }, "\x1b[24;15H"},
      {"top left", [](TerminalConsole& c) { c.GotoXY(1, 1); }, "\x1b[1;1H"},
      {"bottom right", [](TerminalConsole& c) { c.GotoXY(80, 25); }, "\x1b[25;80H"},
      {"column 0", [](TerminalConsole& c) { c.GotoXY(0, 5); }, ""},
      {"column 81", [](TerminalConsole& c) { c.GotoXY(81, 5); }, ""},
      {"row 0", [](TerminalConsole& c) { c.GotoXY(5, 0); }, ""},
      {"row 26", [](TerminalConsole& c) { c.GotoXY(5, 26); }, ""},
      {"text", [](TerminalConsole& c) { c.Write("   1.ALGOL.DAT*"); }, "   1.ALGOL.DAT*"},
  };
  for (const OutputCase& c : cases) {
    Pipe screen;
    TerminalConsole console(-1, screen.WriteEnd());
    c.act(console);
    console.Flush();
    EXPECT_EQ(Drain(screen.ReadEnd()), c.bytes) << c.name;
  }
}

TEST(TerminalOutputTest, MapsAllSixteenPcColours) {
  // PC order: black blue green cyan red magenta brown light-grey, then the
  // bright ones; ECMA-48 counts red before blue.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  for (int colour = 0; colour < 16; ++colour) {
    Pipe screen;
    TerminalConsole console(-1, screen.WriteEnd());
    console.TextColor(colour);
    console.TextBackground(colour);
    console.Flush();
    EXPECT_EQ(Drain(screen.ReadEnd()), "\x1b[" + std::to_string(foreground[colour]) + "m\x1b[" +
                                           std::to_string(foreground[colour] + 10) + "m")
        << "colour " << colour;
  }
}

TEST(TerminalOutputTest, NothingReachesTheScreenBeforeAFlush) {
  Pipe screen;
  TerminalConsole console(-1, screen.WriteEnd());
  console.Write("menu");
  EXPECT_EQ(Drain(screen.ReadEnd(), 10), "");
  console.Flush();
  EXPECT_EQ(Drain(screen.ReadEnd()), "menu");
}

TEST(TerminalOutputTest, RestoreResetsColoursOnceAndKeepsTheScreen) {
  Pipe screen;
  {
    TerminalConsole console(-1, screen.WriteEnd());
    console.TextColor(15);
    console.TextBackground(1);
    console.Write("last menu");
    console.Restore();
    console.Restore();
  }  // and not again at destruction
  const std::string bytes = Drain(screen.ReadEnd());
  EXPECT_EQ(bytes, "\x1b[97m\x1b[44mlast menu\x1b[0m\x1b[?25h\n");
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
}

// What is drawn again after a stop: the screen since its clearing, bounded
// however often the prompt is written again (a wrong number after another).
TEST(ScreenReplayTest, KeepsTheMenuAndTheLatestPromptWithinItsBound) {
  ScreenReplay replay;
  replay.Append("before the clearing");
  replay.Restart("\x1b[2J");
  replay.Append("   1.a.dat");
  const std::string prompt = "\x1b[24;15H" + std::string(56, ' ') + "\x1b[24;15HEnter: ";
  for (int wrong = 0; wrong < 20000; ++wrong) replay.Append(prompt + std::to_string(wrong % 10));
  const std::string text = replay.Text();
  EXPECT_TRUE(text.starts_with("\x1b[2J   1.a.dat\x1b[24;15H")) << text.substr(0, 40);
  EXPECT_TRUE(text.ends_with(prompt + "9")) << text.substr(text.size() - 40);
  EXPECT_LE(text.size(), ScreenReplay::kHeadBytes + 2 * ScreenReplay::kTailBytes);
  // Where the middle was left out no escape sequence was cut.
  const auto count = [&text](std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  };
  EXPECT_EQ(count("[24;15H"), count("\x1b[24;15H"));
}

// ------------------------------------------------------ input from a pipe

TEST(PipedInputTest, KeysAreBytesAndLinesEndAtLineFeed) {
  Pipe keyboard;
  WriteAll(keyboard.WriteEnd(), "7\r\n 12\n\x1b[Ax\nlast");
  keyboard.CloseWriteEnd();
  TerminalConsole console(keyboard.ReadEnd(), -1);
  EXPECT_FALSE(console.InputIsTerminal());
  EXPECT_EQ(console.ReadKey(), '7');
  EXPECT_EQ(console.ReadLine(), std::optional<std::string>(""));  // "\r\n" stripped
  EXPECT_EQ(console.ReadKey(), ' ');
  EXPECT_EQ(console.ReadLine(), std::optional<std::string>("12"));
  // No escape sequences in a file: Esc is Esc at once.
  EXPECT_EQ(console.ReadKey(), keys::kEsc);
  EXPECT_EQ(console.ReadKey(), '[');
  EXPECT_EQ(console.ReadLine(), std::optional<std::string>("Ax"));
  EXPECT_EQ(console.ReadLine(), std::optional<std::string>("last"));  // no line end at the end
  EXPECT_EQ(console.ReadLine(), std::nullopt);
  EXPECT_EQ(console.ReadKey(), keys::kEndOfInput);
  EXPECT_EQ(console.ReadKey(), keys::kEndOfInput);
}

TEST(PipedInputTest, EmptyInputEndsAtOnce) {
  Pipe keyboard;
  keyboard.CloseWriteEnd();
  TerminalConsole console(keyboard.ReadEnd(), -1);
  EXPECT_EQ(console.ReadKey(), keys::kEndOfInput);
  EXPECT_EQ(console.ReadLine(), std::nullopt);
}

TEST(PipedInputTest, OutputIsOnScreenBeforeTheReadWaits) {
  Pipe keyboard;
  Pipe screen;
  WriteAll(keyboard.WriteEnd(), "1");
  TerminalConsole console(keyboard.ReadEnd(), screen.WriteEnd());
  console.Write("Enter file number ( Esc - end of program): ");
  EXPECT_EQ(console.ReadKey(), '1');
  EXPECT_EQ(Drain(screen.ReadEnd()), "Enter file number ( Esc - end of program): ");
}

// --------------------------------------------------- input from a terminal

struct TerminalKeyCase {
  const char* name;
  const char* typed;
  std::vector<int> codes;
};

TEST(TerminalKeyTest, KeysWithoutEscapeSequences) {
  const TerminalKeyCase cases[] = {
      {"digit", "5", {'5'}},
      {"Enter", "\r", {keys::kEnter}},
      {"Backspace sends DEL", "\x7f", {keys::kBackspace}},
      {"Ctrl+F", "\x06", {keys::kCtrlF}},
      {"lone Esc", "\x1b", {keys::kEsc}},
      {"Esc twice", "\x1b\x1b", {keys::kEsc, keys::kEsc}},
      // Cursor and function keys as a PC gives them: 0, then the scan code.
      {"Up", "\x1b[A3", {0, keys::kUp, '3'}},
      {"Left in application mode", "\x1bOD", {0, keys::kLeft}},
      {"Ctrl+Right", "\x1b[1;5C4", {0, keys::kRight, '4'}},
      {"Home", "\x1b[H", {0, keys::kHome}},
      {"End (VT220)", "\x1b[4~", {0, keys::kEnd}},
      {"PgDn", "\x1b[6~9", {0, keys::kPgDn, '9'}},
      {"Del", "\x1b[3~", {0, keys::kDel}},
      {"F1 (SS3)", "\x1bOP2", {0, keys::kF1, '2'}},
      {"F1 (Linux console)", "\x1b[[A", {0, keys::kF1}},
      {"F5", "\x1b[15~", {0, keys::kF5}},
      {"F10", "\x1b[21~", {0, keys::kF10}},
      {"Alt+x", "\x1bx8", {0, keys::AltLetterScanCode('x'), '8'}},
      {"a sequence of no PC key passed over", "\x1b[I5", {'5'}},
      {"Ctrl+D ends the input", "\x04", {keys::kEndOfInput}},
  };
  for (const TerminalKeyCase& c : cases) {
    PseudoTerminal tty;
    Pipe screen;
    TerminalConsole console(tty.Slave(), screen.WriteEnd());
    ASSERT_TRUE(console.InputIsTerminal());
    std::thread typist = TypeAtThePrompt(tty, c.typed);
    for (const int code : c.codes) EXPECT_EQ(console.ReadKey(), code) << c.name;
    typist.join();
    EXPECT_TRUE(tty.ModesAreOriginal()) << c.name;
    EXPECT_EQ(Drain(tty.Master(), 10), "") << c.name << ": a key read must not echo";
  }
}

TEST(TerminalKeyTest, AnEscapeSequenceSplitAcrossReadsIsStillOneKey) {
  PseudoTerminal tty;
  TerminalConsole console(tty.Slave(), -1);
  std::thread typist = TypeAtThePrompt(tty, "\x1b[B7", 2, 15);
  EXPECT_EQ(console.ReadKey(), keys::kExtended);
  EXPECT_EQ(console.ReadKey(), keys::kDown);
  EXPECT_EQ(console.ReadKey(), '7');
  typist.join();
}

TEST(TerminalLineTest, RestOfTheLineWithTheTerminalsEchoAndEditing) {
  PseudoTerminal tty;
  Pipe screen;
  TerminalConsole console(tty.Slave(), screen.WriteEnd());
  std::thread first = TypeAtThePrompt(tty, "1");
  EXPECT_EQ(console.ReadKey(), '1');
  first.join();
  // Typed while the program waits for the line: the terminal edits it
  // (Backspace takes the 9 back) and echoes it.
  std::thread typist([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    WriteAll(tty.Master(),
             "29\x7f"
             "3\r");
  });
  EXPECT_EQ(console.ReadLine(), std::optional<std::string>("23"));
  typist.join();
  const std::string echo = Drain(tty.Master());
  EXPECT_NE(echo.find("29"), std::string::npos) << echo;
  EXPECT_NE(echo.find("3\r\n"), std::string::npos) << echo;
  EXPECT_TRUE(tty.ModesAreOriginal());
}

TEST(TerminalLineTest, KeysTypedAheadOfTheLineBelongToIt) {
  PseudoTerminal tty;
  Pipe screen;
  TerminalConsole console(tty.Slave(), screen.WriteEnd());
  WriteAll(tty.Master(), "145\r2\r");  // all typed before the first read
  EXPECT_EQ(console.ReadKey(), '1');
  EXPECT_EQ(console.ReadLine(), std::optional<std::string>("45"));
  EXPECT_EQ(Drain(screen.ReadEnd()), "45\r\n");  // shown although the terminal never echoed them
  EXPECT_EQ(console.ReadKey(), '2');
  EXPECT_EQ(console.ReadLine(), std::optional<std::string>(""));
  EXPECT_TRUE(tty.ModesAreOriginal());
}

TEST(TerminalLineTest, EndOfFileOnAnEmptyLineEndsTheInput) {
  PseudoTerminal tty;
  TerminalConsole console(tty.Slave(), -1);
  WriteAll(tty.Master(), "\x04");
  EXPECT_EQ(console.ReadLine(), std::nullopt);
}

// A child waits for a key on the terminal (so its modes are changed) and
// is killed with `signalNumber`: the terminal must have its modes back and
// the colours reset, and the child must die of that signal.
void ExpectSignalRestoresTheTerminal(int signalNumber) {
  PseudoTerminal tty;
  Pipe screen;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As a program started from a shell's prompt: the signal's default
    // action (a test runner in the background may have it ignored).
    signal(signalNumber, SIG_DFL);
    TerminalConsole console(tty.Slave(), screen.WriteEnd());
    console.TextColor(15);
    console.TextBackground(1);
    console.ReadKey();
    _exit(3);  // a key came: not what this test sends
  }
  const bool changed = AwaitKeyMode(tty);
  kill(child, changed ? signalNumber : SIGKILL);
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 500 && ended == 0; ++i) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the signal did not end the program";
  }
  ASSERT_TRUE(changed) << "the child never waited for a key";
  EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : -1, signalNumber) << "status " << status;
  EXPECT_TRUE(tty.ModesAreOriginal());
  EXPECT_EQ(Drain(screen.ReadEnd()), "\x1b[97m\x1b[44m\x1b[0m\x1b[?25h\n");
}

TEST(TerminalSignalTest, InterruptRestoresTheTerminal) {
  ExpectSignalRestoresTheTerminal(SIGINT);
}

TEST(TerminalSignalTest, TerminationRestoresTheTerminal) {
  ExpectSignalRestoresTheTerminal(SIGTERM);
}

TEST(TerminalSignalTest, HangupRestoresTheTerminal) {
  ExpectSignalRestoresTheTerminal(SIGHUP);
}

// A write over the file-size limit fails with EFBIG instead of killing the
// program, so that symdiag reports it and removes what it half wrote.
TEST(TerminalSignalTest, AWriteOverTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
  const testing::ScratchDir dir("file-size");
  const std::string path = dir.PathOf("limited");
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it
    TerminalConsole console(-1, -1);
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string bytes(64, 'x');
    const ssize_t first = write(file, bytes.data(), bytes.size());
    const ssize_t second = write(file, bytes.data(), bytes.size());
    _exit(first == 16 && second < 0 && errno == EFBIG ? 0 : 1);
  }
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 500 && ended == 0; ++i) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  close(file);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << (WIFSIGNALED(status) ? strsignal(WTERMSIG(status)) : "a short or failed write");
}

}  // namespace
}  // namespace symdiag
