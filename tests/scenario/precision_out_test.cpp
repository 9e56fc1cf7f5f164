// What Alt+f files for a full Julian date, through the real symdiag-script
// with its clock set by --now: the record with its fields apart, and the
// row of Kestrova/minima.csv with every digit, for a data file whose name
// and title hold a comma and double quotes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "hardening_support.h"

namespace symdiag::hardening {
namespace {

// The V-shaped light curve of the determination scenarios (minimum at
// 2450123.5, 41 observations) under a title line.
constexpr const char* kDataFile = "CM \"Dra\",7.dat";
constexpr const char* kTitleLine = "CM Dra, \"sec\" eclipse\r\n";
// Left 5 and then Right 15: the left limit 2.5 steps before the minimum,
// the right one 5 steps after it.
constexpr const char* kDetermination = "F3 F4 Left*5 PgUp Right*15 PgDn F10 ";
constexpr const char* kNow = "--now 2026-12-23T17:20:05";

constexpr const char* kHeader =
    "file,title,t_min,err_left,err_right,err_limit,n_file,n_window,n_before,n_after,t_first,"
    "t_last,method,filed_at,auto_err\r\n";
// The screen's 0.00098 and 0.00196 are 2.5 and 5 steps of 0.2 / 509 days.
constexpr const char* kRow =
    "\"CM \"\"Dra\"\",7.dat\",\"CM Dra, \"\"sec\"\" eclipse\",2450123.5,0.0009823180735111237,"
    "0.0019646366126835346,0.0014734773430973291,41,41,21,20,2450123.4,2450123.6,manual,"
    "2026-12-23T17:20:05,\r\n";
constexpr const char* kRecord =
    "\r\nCM \"Dra\",7.dat 2450123.50000      0.00147 41  21 20 2450123.4000 2450123.6000"
    " 23.12.2026 17.20.5";

class PrecisionOut : public ::testing::Test {
 protected:
  PrecisionOut() {
    WriteAll(cwd_.Path() / kDataFile,
             kTitleLine + ReadAll(fs::path(SYMDIAG_TEST_DATA) / "determination_v.dat"));
  }
  BinaryRun Run(const std::string& keys, int fileSizeLimitKiB = 0) {
    return RunBinary(cwd_.Path(), kDetermination + keys, kDataFile, fileSizeLimitKiB, kNow);
  }
  std::string Contents(const char* name) const { return ReadAll(cwd_.Path() / name); }
  fs::path PathOf(const char* name) const { return cwd_.Path() / name; }

 private:
  ScratchCwd cwd_;
};

TEST_F(PrecisionOut, TheRecordAndTheRowOfAFullJulianDateByteForByte) {
  const BinaryRun run = Run("Alt+f Alt+f End");
  ASSERT_EQ(run.exitCode, 0) << (run.err.empty() ? "" : run.err[0]);
  EXPECT_EQ(Contents("Kestrova/kestrova.dat"), std::string(kRecord) + kRecord);
  EXPECT_EQ(Contents("Kestrova/minima.csv"), std::string(kHeader) + kRow + kRow);
}

// A row that would cross the limit on the size of files: the run-time
// error names minima.csv, which keeps its rows whole, and the record of
// the same Alt+f is taken back.
TEST_F(PrecisionOut, ARowThatCannotBeWrittenLeavesBothFilesAsTheyWere) {
  fs::create_directory(PathOf("Kestrova"));
  std::string rows = kHeader;
  while (rows.size() + std::string(kRow).size() <= 1010) rows += kRow;
  WriteAll(PathOf("Kestrova/minima.csv"), rows);
  WriteAll(PathOf("Kestrova/kestrova.dat"), kRecord);

  const BinaryRun run = Run("Alt+f End", 1);
  EXPECT_EQ(run.exitCode, EFBIG);
  ASSERT_EQ(run.err.size(), 2u);
  EXPECT_EQ(run.err[0], "Runtime error " + std::to_string(EFBIG));
  EXPECT_TRUE(run.err[1].starts_with("Kestrova/minima.csv: ")) << run.err[1];
  EXPECT_EQ(Contents("Kestrova/minima.csv"), rows);
  EXPECT_EQ(Contents("Kestrova/kestrova.dat"), kRecord);
}

}  // namespace
}  // namespace symdiag::hardening
