// Ctrl+f run as the user runs it: the corrected file in DATA_COR, read back
// by the program like any data file, and nothing left behind when the
// writing fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cleaning_support.h"

namespace symdiag::cleaning {
namespace {

constexpr const char* kSent = "text 250 320 \"Data were sent to file after correction\"";

using CorrectedFileScenario = CleaningScenario;

TEST_F(CorrectedFileScenario, TwoInARowGiveTwoFilesAndTheRunGoesOn) {
  const ScriptRun run = Run("Ctrl+f F7 Right*10 Ctrl+k Right*10 Del Ctrl+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(CorrectedFiles(), (std::vector<std::string>{"band1.dat", "band2.dat"}));
  EXPECT_EQ(Corrected("band1.dat"), BandWithout({}));
  EXPECT_EQ(Corrected("band2.dat"), BandWithout({13, 14, 15}));
  int sent = 0;
  for (const KeyScreen& s : ScreensOf(run.events)) {
    if (s.key != 6) continue;
    ++sent;
    EXPECT_TRUE(s.Has(kSent));
    EXPECT_FALSE(s.Redrawn()) << "the message stays on the diagram";
    EXPECT_TRUE(s.Starting("tone ").empty());
  }
  EXPECT_EQ(sent, 2);
}

TEST_F(CorrectedFileScenario, AnEarlierCorrectedFileIsNeverOverwritten) {
  std::filesystem::create_directory(Dir() / "DATA_COR");
  std::ofstream(Dir() / "DATA_COR" / "band1.dat", std::ios::binary) << "an earlier correction\r\n";
  const ScriptRun run = Run("Ctrl+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Corrected("band1.dat"), "an earlier correction\r\n");
  EXPECT_EQ(Corrected("band2.dat"), BandWithout({}));
}

TEST_F(CorrectedFileScenario, AfterF6HoldsTheMagnitudesOfTheDataFile) {
  const ScriptRun run = Run("F6 Ctrl+f F6 F6 Ctrl+f End");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Corrected("band1.dat"), BandWithout({}));
  EXPECT_EQ(Corrected("band2.dat"), BandWithout({}));
}

// The corrected file is a data file: the program reads it back and, with
// nothing more deleted, writes the same observations again. Its own
// corrected file lands in DATA_COR, not in DATA_COR/DATA_COR.
TEST_F(CorrectedFileScenario, IsReadBackByTheProgram) {
  ASSERT_EQ(Run("F7 Right*5 Down*2 Del Ctrl+f End").exitCode, 0);
  const ScriptRun again = Run("Ctrl+f End", {"DATA_COR/band1.dat"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(CorrectedFiles(), (std::vector<std::string>{"band1.dat", "band11.dat"}));
  EXPECT_EQ(Corrected("band11.dat"), BandWithout({1, 3, 5, 6}));
  // All sixteen observations left are read back: none is taken for a title.
  const std::vector<KeyScreen> screens = ScreensOf(again.events);
  int discs = 0;
  for (const std::string& e : screens.front().events) discs += e.rfind("disc ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(discs, 16);
}

TEST_F(CorrectedFileScenario, DataCorAsAFileEndsWithTheRunTimeError) {
  std::ofstream(Dir() / "DATA_COR", std::ios::binary) << "in the way";
  const ScriptRun run = Run("Ctrl+f End");
  EXPECT_EQ(run.exitCode, ENOTDIR);
  EXPECT_NE(run.err.find("Runtime error " + std::to_string(ENOTDIR)), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("DATA_COR/band1.dat"), std::string::npos) << run.err;
  EXPECT_EQ(ReadAll(Dir() / "DATA_COR"), "in the way");
}

// symdiag-script run on `file` with the keys, under a limit on the size of
// the files it writes and with SIGXFSZ as the caller leaves it; the exit
// code (-1 when it did not end within ten seconds, 1000 + N for death by
// signal N) and its standard error.
std::pair<int, std::string> RunUnderFileSizeLimit(const std::filesystem::path& dir,
                                                  const std::string& file, const char* keys,
                                                  rlim_t limitBytes, bool signalIgnored) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0) _exit(126);
    dup2(err, 2);
    signal(SIGXFSZ, signalIgnored ? SIG_IGN : SIG_DFL);
    const rlimit limit{limitBytes, limitBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    execl(SYMDIAG_SCRIPT_BIN, "symdiag-script", "--keys", keys, file.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 1000 && ended == 0; ++i) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return {-1, ""};
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  return {code, ReadAll(dir / "err.txt")};
}

// A file that cannot be written to the end is removed before the program
// ends: the program runs with a limit on the size of the files it writes,
// whether the caller ignores SIGXFSZ or leaves it at its default (which
// would kill the program in the middle of the write).
TEST_F(CorrectedFileScenario, AFailedWriteLeavesNoHalfFile) {
  {
    std::ofstream big(Dir() / "big.dat", std::ios::binary);
    big << std::fixed << std::setprecision(3);
    for (int i = 0; i < 3000; ++i)
      big << 2450000 + i * 0.001 << "  " << 10 + (i % 7) * 0.1 << "\r\n";
  }
  // Well below the 66000 bytes the corrected file needs.
  for (const bool signalIgnored : {true, false}) {
    SCOPED_TRACE(signalIgnored ? "SIGXFSZ ignored by the caller" : "SIGXFSZ at its default");
    const auto [code, err] =
        RunUnderFileSizeLimit(Dir(), "big.dat", "Ctrl+f End", 8192, signalIgnored);
    EXPECT_EQ(code, EFBIG) << err;
    EXPECT_NE(err.find("Runtime error " + std::to_string(EFBIG)), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(Dir() / "DATA_COR"));
    EXPECT_EQ(CorrectedFiles(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace symdiag::cleaning
