// The real symdiag on a pseudo-terminal, started as a shell with job
// control starts it: in a process group of its own, in the foreground, with
// no display (the menu is all it shows). Signals at the menu, Ctrl+Z and
// fg, and an endless prompt line. Every wait has a deadline and every
// process is killed at the end, so a program that misbehaves fails the
// test instead of hanging it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "scratch_dir.h"

namespace symdiag {
namespace {

using testing::ScratchDir;

constexpr int kDeadlineMs = 10000;
constexpr std::string_view kPrompt = "Enter file number ( Esc - end of program): ";
constexpr std::string_view kGivenBack = "\x1b[0m\x1b[?25h";

// What the little shell reports about the program.
struct Report {
  char kind = 0;  // 'P' its pid, 'S' stopped, 'E' ended (value: the wait status)
  int value = 0;
};

bool Modes(int fd, termios& modes) {
  return tcgetattr(fd, &modes) == 0;
}

// The text a user reads: escape sequences left out.
std::string VisibleText(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\x1b') {
      text.push_back(bytes[i]);
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && (bytes[i] < 0x40 || bytes[i] > 0x7e)) ++i;
    } else {
      ++i;
    }
  }
  return text;
}

// The program on the slave side of a pseudo-terminal; the test types on
// the master side and reads there what the program and the terminal show.
class ProgramOnTerminal {
 public:
  // Starts symdiag in `directory`; `ignored` (when not 0) is a signal the
  // program is given ignored, as nohup gives SIGHUP.
  explicit ProgramOnTerminal(const std::string& directory, int ignored = 0) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    const std::string slaveName = ptsname(master_);
    // The test's own view of the terminal's modes.
    slave_ = open(slaveName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(slave_, 0);
    termios modes{};
    Modes(slave_, modes);
    // As a login shell leaves it: line editing, echo, signals, CR to LF.
    modes.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    modes.c_iflag |= ICRNL;
    modes.c_oflag |= OPOST | ONLCR;
    tcsetattr(slave_, TCSANOW, &modes);
    Modes(slave_, original_);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    int reports[2];
    int commands[2];
    EXPECT_EQ(pipe2(reports, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(commands, O_CLOEXEC), 0);
    shell_ = fork();
    if (shell_ == 0) {
      close(reports[0]);
      close(commands[1]);
      RunShell(slaveName, directory, ignored, reports[1], commands[0]);
    }
    close(reports[1]);
    close(commands[0]);
    reports_ = reports[0];
    commands_ = commands[1];
    const std::optional<Report> pid = NextReport();
    EXPECT_TRUE(pid && pid->kind == 'P') << "the shell did not start the program";
    if (pid && pid->kind == 'P') program_ = pid->value;
  }

  ~ProgramOnTerminal() {
    if (program_ > 0 && !ended_) kill(program_, SIGKILL);
    close(commands_);  // a shell waiting for "fg" kills the program and ends
    if (shell_ > 0) {
      kill(shell_, SIGKILL);
      waitpid(shell_, nullptr, 0);
    }
    close(reports_);
    close(slave_);
    close(master_);
  }

  ProgramOnTerminal(const ProgramOnTerminal&) = delete;
  ProgramOnTerminal& operator=(const ProgramOnTerminal&) = delete;

  pid_t Pid() const { return program_; }
  const std::string& Screen() const { return screen_; }
  std::size_t Mark() const { return screen_.size(); }
  std::string ScreenSince(std::size_t mark) const { return screen_.substr(mark); }

  bool ModesAreOriginal() const {
    termios now{};
    Modes(slave_, now);
    return now.c_lflag == original_.c_lflag && now.c_iflag == original_.c_iflag &&
           now.c_oflag == original_.c_oflag;
  }
  // The program waits for a key: no echo, no line editing.
  bool InKeyMode() const {
    termios now{};
    return Modes(slave_, now) && (now.c_lflag & (ICANON | ECHO)) == 0;
  }

  // Reads what the terminal shows until `done` holds; false after the
  // deadline.
  bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = Deadline();
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ReadScreen(10);
    }
    return true;
  }
  bool WaitForText(std::string_view text, std::size_t mark = 0) {
    return WaitUntil([&] { return screen_.find(text, mark) != std::string::npos; });
  }
  bool WaitForKeyMode() {
    return WaitUntil([&] { return InKeyMode(); });
  }

  // Types `bytes`, reading the screen meanwhile so that neither side waits
  // for the other.
  bool Type(std::string_view bytes) {
    const auto deadline = Deadline();
    while (!bytes.empty()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      const ssize_t n = write(master_, bytes.data(), bytes.size());
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
      ReadScreen(n > 0 ? 0 : 10);
    }
    return true;
  }

  // The wait status once the program has ended; nullopt after the deadline.
  std::optional<int> WaitForEnd() {
    const std::optional<Report> report = NextReport();
    if (!report || report->kind != 'E') return std::nullopt;
    ended_ = true;
    return report->value;
  }
  bool WaitForStop() {
    const std::optional<Report> report = NextReport();
    if (report && report->kind == 'E') ended_ = true;
    return report && report->kind == 'S';
  }
  // The shell's fg: the terminal to the program, then SIGCONT.
  void Continue() { [[maybe_unused]] const ssize_t n = write(commands_, "f", 1); }

 private:
  static std::chrono::steady_clock::time_point Deadline() {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  }

  void ReadScreen(int waitMs) {
    pollfd request{master_, POLLIN, 0};
    if (poll(&request, 1, waitMs) <= 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(master_, buffer, sizeof buffer)) > 0)
      screen_.append(buffer, static_cast<std::size_t>(n));
  }

  std::optional<Report> NextReport() {
    const auto deadline = Deadline();
    for (;;) {
      pollfd request{reports_, POLLIN, 0};
      if (poll(&request, 1, 10) > 0) {
        Report report;
        if (read(reports_, &report, sizeof report) != sizeof report) return std::nullopt;
        return report;
      }
      ReadScreen(0);
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    }
  }

  // The child: a session on the terminal, as a login shell has, and the
  // program in a foreground process group of its own beneath it.
  [[noreturn]] static void RunShell(const std::string& slaveName, const std::string& directory,
                                    int ignored, int reports, int commands) {
    setsid();
    const int tty = open(slaveName.c_str(), O_RDWR);  // the session's controlling terminal
    if (tty < 0) _exit(126);
    ioctl(tty, TIOCSCTTY, 0);
    // A shell hands the terminal around without being stopped for it.
    signal(SIGTTOU, SIG_IGN);
    int go[2];
    if (pipe(go) != 0) _exit(126);
    const pid_t program = fork();
    if (program == 0) {
      setpgid(0, 0);
      char byte;
      close(go[1]);
      if (read(go[0], &byte, 1) != 1) _exit(126);
      StartProgram(tty, directory, ignored);
    }
    close(go[0]);
    setpgid(program, program);
    tcsetpgrp(tty, program);
    [[maybe_unused]] ssize_t n = write(go[1], "g", 1);
    const Report started{'P', program};
    n = write(reports, &started, sizeof started);
    for (;;) {
      int status = 0;
      if (waitpid(program, &status, WUNTRACED) < 0) {
        if (errno == EINTR) continue;
        _exit(125);
      }
      if (WIFSTOPPED(status)) {
        tcsetpgrp(tty, getpgrp());
        const Report stopped{'S', status};
        n = write(reports, &stopped, sizeof stopped);
        char command;
        if (read(commands, &command, 1) != 1) {
          kill(program, SIGKILL);
          waitpid(program, nullptr, 0);
          _exit(0);
        }
        tcsetpgrp(tty, program);
        kill(-program, SIGCONT);
        continue;
      }
      const Report ended{'E', status};
      n = write(reports, &ended, sizeof ended);
      _exit(0);
    }
  }

  [[noreturn]] static void StartProgram(int tty, const std::string& directory, int ignored) {
    dup2(tty, 0);
    dup2(tty, 1);
    const std::string errors = directory + "/symdiag.err";
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) dup2(err, 2);
    if (tty > 2) close(tty);
    // Everything at its default as a shell leaves it, but for `ignored`.
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) signal(signalNumber, SIG_DFL);
    if (ignored != 0) signal(ignored, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (chdir(directory.c_str()) != 0) _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    execl(SYMDIAG_BIN, "symdiag", static_cast<char*>(nullptr));
    _exit(127);
  }

  int master_ = -1;
  int slave_ = -1;
  int reports_ = -1;
  int commands_ = -1;
  pid_t shell_ = -1;
  pid_t program_ = -1;
  bool ended_ = false;
  termios original_{};
  std::string screen_;
};

// Two data files: a menu of two entries, no digit 9 in it.
class SymdiagOnTerminal : public ::testing::Test {
 protected:
  SymdiagOnTerminal() {
    dir_.Write("a.dat", "2450000.1 10.0\r\n2450000.2 10.5\r\n");
    dir_.Write("b.dat", "2450000.1 10.0\r\n2450000.2 10.5\r\n");
  }
  std::string Dir() const { return dir_.Path().string(); }

  // Started, its menu shown and a key awaited.
  static void AwaitMenu(ProgramOnTerminal& program) {
    ASSERT_GT(program.Pid(), 0);
    ASSERT_TRUE(program.WaitForText(kPrompt)) << program.Screen();
    ASSERT_TRUE(program.WaitForKeyMode()) << "the program never waited for a key";
  }

 private:
  ScratchDir dir_;
};

TEST_F(SymdiagOnTerminal, EveryEndingSignalGivesTheTerminalBackAndEndsWithIt) {
  for (const int signalNumber :
       {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU}) {
    SCOPED_TRACE(strsignal(signalNumber));
    ProgramOnTerminal program(Dir());
    AwaitMenu(program);
    const std::size_t mark = program.Mark();
    kill(program.Pid(), signalNumber);
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signalNumber) << "status " << *status;
    EXPECT_TRUE(program.ModesAreOriginal());
    EXPECT_TRUE(program.WaitForText(kGivenBack, mark)) << "colours and cursor not given back";
  }
}

TEST_F(SymdiagOnTerminal, ASignalIgnoredAtTheStartStaysIgnored) {
  for (const int signalNumber : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    ProgramOnTerminal program(Dir(), signalNumber);
    AwaitMenu(program);
    kill(program.Pid(), signalNumber);
    ASSERT_TRUE(program.Type("\x1b"));
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
    EXPECT_TRUE(program.ModesAreOriginal());
  }
}

// Ctrl+Z gives the terminal back before the program stops; after fg the
// menu and the prompt are there again and the keys work as before: a digit
// is echoed once (by the program, not also by the terminal) and Esc ends.
TEST_F(SymdiagOnTerminal, StopAndContinue) {
  ProgramOnTerminal program(Dir());
  AwaitMenu(program);
  const std::size_t beforeStop = program.Mark();
  ASSERT_TRUE(program.Type("\x1a"));
  ASSERT_TRUE(program.WaitForStop()) << "Ctrl+Z did not stop the program";
  EXPECT_TRUE(program.ModesAreOriginal()) << "stopped without giving the terminal back";
  EXPECT_TRUE(program.WaitForText(kGivenBack, beforeStop)) << "colours and cursor not given back";

  const std::size_t resumed = program.Mark();
  program.Continue();
  ASSERT_TRUE(program.WaitForText(kPrompt, resumed)) << "no prompt after fg";
  EXPECT_NE(program.ScreenSince(resumed).find("1.a.dat"), std::string::npos) << "no menu after fg";
  ASSERT_TRUE(program.WaitForKeyMode()) << "the program's own mode did not come back";

  const std::size_t typed = program.Mark();
  ASSERT_TRUE(program.Type("9"));
  ASSERT_TRUE(program.WaitForText("9", typed));
  ASSERT_TRUE(program.Type("\r"));
  // A wrong number: the prompt is blanked and written again.
  ASSERT_TRUE(
      program.WaitForText(std::string(56, ' ') + "\x1b[24;15H" + std::string(kPrompt), typed));
  const std::string shown = VisibleText(program.ScreenSince(resumed));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '9'), 1) << shown;

  ASSERT_TRUE(program.WaitForKeyMode());
  ASSERT_TRUE(program.Type("\x1b"));
  const std::optional<int> status = program.WaitForEnd();
  ASSERT_TRUE(status.has_value()) << "Esc did not end the program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  EXPECT_TRUE(program.ModesAreOriginal());
}

// Lines that are no number: the tone, the prompt blanked and written again,
// and the program still at the menu. An extended key first is the
// character 0, as on a PC; a line far longer than the prompt keeps is wrong
// although its first 255 bytes (all zeros) would end the program.
TEST_F(SymdiagOnTerminal, WrongNumbers) {
  const struct {
    const char* name;
    std::string typed;
  } cases[] = {
      {"Left first", "\x1b[D\r"},
      {"F1 first", "\x1bOP\r"},
      {"Tab in the entry", "1\t\r"},
      {"an arrow in the entry", "1\x1b[D\r"},
      {"10,000 bytes", std::string(9999, '0') + "1\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramOnTerminal program(Dir());
    AwaitMenu(program);
    const std::size_t typed = program.Mark();
    ASSERT_TRUE(program.Type(c.typed));
    ASSERT_TRUE(
        program.WaitForText(std::string(56, ' ') + "\x1b[24;15H" + std::string(kPrompt), typed))
        << "not taken as a wrong number";
    ASSERT_TRUE(program.WaitForKeyMode());
    ASSERT_TRUE(program.Type("\x1b"));
    const std::optional<int> status = program.WaitForEnd();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  }
}

// The peak memory of a process in KiB, from the kernel's record; -1 when
// it cannot be read.
long PeakMemoryKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// With its keys from a pipe the program reads lines plainly: a line without
// end (here 64 MiB of it) must not fill the memory.
TEST_F(SymdiagOnTerminal, AnEndlessLineFromAPipeKeepsTheMemoryBounded) {
  int keys[2];
  int screen[2];
  ASSERT_EQ(pipe2(keys, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(screen, O_CLOEXEC), 0);
  const pid_t program = fork();
  if (program == 0) {
    dup2(keys[0], 0);
    dup2(screen[1], 1);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, 2);
    if (chdir(Dir().c_str()) != 0) _exit(126);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execl(SYMDIAG_BIN, "symdiag", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(keys[0]);
  close(screen[1]);
  fcntl(keys[1], F_SETFL, O_NONBLOCK);
  fcntl(screen[0], F_SETFL, O_NONBLOCK);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  const auto beforeDeadline = [&] { return std::chrono::steady_clock::now() < deadline; };
  std::string shown;
  // Reads the program's output; true once it has more than `size` bytes.
  const auto readScreen = [&](std::size_t size) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(screen[0], buffer, sizeof buffer)) > 0)
      shown.append(buffer, static_cast<std::size_t>(n));
    return shown.size() > size;
  };
  while (shown.find(kPrompt) == std::string::npos && beforeDeadline()) {
    readScreen(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(write(keys[1], "0", 1), 1);  // the first key: the rest is the line
  // Its echo: the line is being read.
  const std::size_t prompted = shown.size();
  while (!readScreen(prompted) && beforeDeadline())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const long before = PeakMemoryKib(program);
  const std::string chunk(1 << 16, '0');
  for (std::size_t sent = 0; sent < (64u << 20) && beforeDeadline();) {
    readScreen(0);
    pollfd request{keys[1], POLLOUT, 0};
    if (poll(&request, 1, 10) <= 0) continue;
    const ssize_t n = write(keys[1], chunk.data(), chunk.size());
    if (n > 0) sent += static_cast<std::size_t>(n);
  }
  const long after = PeakMemoryKib(program);
  [[maybe_unused]] const ssize_t n = write(keys[1], "\n", 1);
  close(keys[1]);  // then the end of input ends the program as Esc does
  int status = -1;
  while (waitpid(program, &status, WNOHANG) == 0 && beforeDeadline()) {
    readScreen(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!beforeDeadline()) {
    kill(program, SIGKILL);
    waitpid(program, &status, 0);
  }
  close(screen[0]);
  ASSERT_TRUE(beforeDeadline()) << "the program did not end";
  ASSERT_GT(before, 0);
  EXPECT_LT(after - before, 16 * 1024) << "peak " << before << " KiB before, " << after << " after";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

}  // namespace
}  // namespace symdiag
