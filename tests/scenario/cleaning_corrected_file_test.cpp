// Ctrl+f run as the user runs it: the corrected file in DATA_COR, read back
// by the program like any data file, and nothing left behind when the
// writing fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <string>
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

// A file that cannot be written to the end is removed before the program
// ends: the program runs with a limit on the size of the files it writes.
TEST_F(CorrectedFileScenario, AFailedWriteLeavesNoHalfFile) {
  {
    std::ofstream big(Dir() / "big.dat", std::ios::binary);
    big << std::fixed << std::setprecision(3);
    for (int i = 0; i < 3000; ++i)
      big << 2450000 + i * 0.001 << "  " << 10 + (i % 7) * 0.1 << "\r\n";
  }
  // ulimit -f counts blocks of 512 or 1024 bytes: well below the 66000
  // bytes the corrected file needs. The signal is ignored so that the write
  // fails with EFBIG instead of killing the program.
  const std::string command =
      std::string("cd '") + Dir().string() +
      "' && sh -c 'trap \"\" XFSZ; ulimit -f 16; exec \"$0\" --keys \"Ctrl+f End\" big.dat'"
      " '" SYMDIAG_SCRIPT_BIN "' 2>err.txt; echo $? >rc.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadAll(Dir() / "rc.txt"), std::to_string(EFBIG) + "\n");
  EXPECT_NE(ReadAll(Dir() / "err.txt").find("Runtime error " + std::to_string(EFBIG)),
            std::string::npos)
      << ReadAll(Dir() / "err.txt");
  EXPECT_TRUE(std::filesystem::is_directory(Dir() / "DATA_COR"));
  EXPECT_EQ(CorrectedFiles(), std::vector<std::string>{});
}

}  // namespace
}  // namespace symdiag::cleaning
