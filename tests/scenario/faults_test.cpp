// Faults of the machine the program runs on, through the real binary: a
// results directory, a corrected-data directory or a printer spool that is
// something else (a file, a link, a FIFO), a full disk, a limit on the size
// of files. Each ends the
// program with the two lines of the run-time error report and the system's
// error code as exit code, after the graphics screen is closed, and leaves
// no file half-written. Every fault is one that root cannot pass either.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "hardening_support.h"

namespace symdiag::hardening {
namespace {

constexpr const char* kFixture = "determination_v.dat";
// A complete determination on the fixture, up to its results screen.
constexpr const char* kDetermination = "F3 F4 Left*5 PgUp Right*15 PgDn F10 ";

constexpr const char* kEarlierRecord =
    "algol.pri   2450123.45670      0.00300 45  22 232450100.12342450150.5678 5.3.1998 14.5.9";

// Earlier records filling the results file to just below 1 KiB, so that the
// next record crosses a limit of 1 KiB part of the way through.
std::string EarlierRecords() {
  std::string records;
  while (records.size() + 2 + std::string(kEarlierRecord).size() <= 1010) {
    records += std::string("\r\n") + kEarlierRecord;
  }
  return records;
}

// Earlier reports filling the spool to just below 1 KiB.
std::string EarlierReports() {
  std::string reports;
  while (reports.size() < 1000)
    reports += "\r\nFile: algol.pri\r\n==============================\r\n";
  return reports;
}

struct FaultCase {
  const char* name;
  void (*prepare)(const fs::path& dir);
  const char* keys;  // after the determination
  int fileSizeLimitKiB;
  int code;
  const char* file;  // the file the report names
  void (*checkLeft)(const fs::path& dir);
  const char* message = nullptr;  // the report's reason; the system's message when null
};

constexpr const char* kLinkRefused = "a symbolic link: not written through";
constexpr const char* kNotRegular = "not a regular file";
constexpr const char* kOutsideText = "someone else's file\x1a with a tail";

// A file and a directory outside the working directory that links point to.
void MakeOutside(const fs::path& dir) {
  WriteAll(dir / ".run-outside.txt", kOutsideText);
  fs::create_directory(dir / ".run-outside-dir");
}

void ExpectOutsideUntouched(const fs::path& dir) {
  EXPECT_EQ(ReadAll(dir / ".run-outside.txt"), kOutsideText);
  EXPECT_TRUE(fs::is_empty(dir / ".run-outside-dir"));
}

const FaultCase kCases[] = {
    {"ResultsDirectoryIsAFile",
     [](const fs::path& dir) { WriteAll(dir / "Kestrova", "not a directory"); }, "Alt+f End", 0,
     ENOTDIR, "Kestrova/kestrova.dat",
     [](const fs::path& dir) { EXPECT_EQ(ReadAll(dir / "Kestrova"), "not a directory"); }},
    {"CorrectedDirectoryIsAFile",
     [](const fs::path& dir) { WriteAll(dir / "DATA_COR", "in the way"); }, "Ctrl+f End", 0,
     ENOTDIR, "DATA_COR/determination_v1.dat",
     [](const fs::path& dir) { EXPECT_EQ(ReadAll(dir / "DATA_COR"), "in the way"); }},
    {"PrinterSpoolIsADirectory", [](const fs::path& dir) { fs::create_directory(dir / "lpt1"); },
     "Alt+p End", 0, EISDIR, "lpt1",
     [](const fs::path& dir) {
       EXPECT_TRUE(fs::is_directory(dir / "lpt1"));
       EXPECT_TRUE(fs::is_empty(dir / "lpt1"));
     }},
    {"PrinterOnAFullDisk",
     [](const fs::path& dir) { fs::create_symlink("/dev/full", dir / "lpt1"); }, "Alt+p End", 0,
     ENOSPC, "lpt1", [](const fs::path& dir) { EXPECT_TRUE(fs::is_symlink(dir / "lpt1")); }},
    // Outputs are never written through a link: the results file and its
    // directory, the corrected-data directory and the printer spool.
    {"ResultsFileIsALink",
     [](const fs::path& dir) {
       MakeOutside(dir);
       fs::create_directory(dir / "Kestrova");
       fs::create_symlink("../.run-outside.txt", dir / "Kestrova/kestrova.dat");
     },
     "Alt+f End", 0, ELOOP, "Kestrova/kestrova.dat", ExpectOutsideUntouched, kLinkRefused},
    {"ResultsDirectoryIsALink",
     [](const fs::path& dir) {
       MakeOutside(dir);
       fs::create_directory_symlink(".run-outside-dir", dir / "Kestrova");
     },
     "Alt+f End", 0, ELOOP, "Kestrova/kestrova.dat", ExpectOutsideUntouched, kLinkRefused},
    {"ResultsFileLinkedToADevice",
     [](const fs::path& dir) {
       MakeOutside(dir);
       fs::create_directory(dir / "Kestrova");
       fs::create_symlink("/dev/full", dir / "Kestrova/kestrova.dat");
     },
     "Alt+f End", 0, ELOOP, "Kestrova/kestrova.dat", ExpectOutsideUntouched, kLinkRefused},
    {"CorrectedDirectoryIsALink",
     [](const fs::path& dir) {
       MakeOutside(dir);
       fs::create_directory_symlink(".run-outside-dir", dir / "DATA_COR");
     },
     "Ctrl+f End", 0, ELOOP, "DATA_COR/determination_v1.dat", ExpectOutsideUntouched, kLinkRefused},
    {"PrinterIsALinkToAFile",
     [](const fs::path& dir) {
       MakeOutside(dir);
       fs::create_symlink(".run-outside.txt", dir / "lpt1");
     },
     "Alt+p End", 0, ELOOP, "lpt1", ExpectOutsideUntouched, kLinkRefused},
    // A FIFO is refused at once, never waited for.
    {"ResultsFileIsAFifo",
     [](const fs::path& dir) {
       fs::create_directory(dir / "Kestrova");
       ASSERT_EQ(mkfifo((dir / "Kestrova/kestrova.dat").c_str(), 0600), 0);
     },
     "Alt+f End", 0, ENXIO, "Kestrova/kestrova.dat",
     [](const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "Kestrova/kestrova.dat")); },
     kNotRegular},
    {"PrinterIsAFifo",
     [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "lpt1").c_str(), 0600), 0); }, "Alt+p End",
     0, ENXIO, "lpt1", [](const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "lpt1")); },
     kNotRegular},
    {"ResultsFileReachingTheSizeLimit",
     [](const fs::path& dir) {
       fs::create_directory(dir / "Kestrova");
       WriteAll(dir / "Kestrova/kestrova.dat", EarlierRecords());
     },
     "Alt+f End", 1, EFBIG, "Kestrova/kestrova.dat",
     [](const fs::path& dir) {
       // The earlier records stay, without a piece of the new one.
       EXPECT_EQ(ReadAll(dir / "Kestrova/kestrova.dat"), EarlierRecords());
     }},
    {"PrinterSpoolReachingTheSizeLimit",
     [](const fs::path& dir) { WriteAll(dir / "lpt1", EarlierReports()); }, "Alt+p End", 1, EFBIG,
     "lpt1", [](const fs::path& dir) { EXPECT_EQ(ReadAll(dir / "lpt1"), EarlierReports()); }},
    {"CorrectedFileReachingTheSizeLimit", [](const fs::path&) {}, "Ctrl+f End", 1, EFBIG,
     "DATA_COR/determination_v1.dat",
     [](const fs::path& dir) {
       // 41 lines of 25 bytes: just over 1 KiB, so the file was begun.
       EXPECT_TRUE(fs::is_directory(dir / "DATA_COR"));
       EXPECT_TRUE(fs::is_empty(dir / "DATA_COR"));
     }},
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

// The graphics screen is closed after the last key was read and not opened
// again.
bool GraphicsClosedAtTheEnd(const std::vector<std::string>& log) {
  const auto lastKey = std::find_if(
      log.rbegin(), log.rend(), [](const std::string& line) { return line.rfind("key ", 0) == 0; });
  const auto lastClose = std::find(log.rbegin(), log.rend(), "graph close");
  const auto lastOpen = std::find_if(log.rbegin(), log.rend(), [](const std::string& line) {
    return line.rfind("graph open", 0) == 0;
  });
  return lastClose != log.rend() && lastClose < lastKey && lastClose < lastOpen;
}

TEST_P(FaultTest, EndsWithTheRunTimeErrorAndLeavesNoHalfFile) {
  const FaultCase& fault = GetParam();
  ScratchCwd cwd;
  fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / kFixture, cwd.Path() / kFixture);
  fault.prepare(cwd.Path());

  const BinaryRun run = RunBinary(cwd.Path(), std::string(kDetermination) + fault.keys, kFixture,
                                  fault.fileSizeLimitKiB);

  EXPECT_EQ(run.exitCode, fault.code);
  const std::vector<std::string> report = {
      "Runtime error " + std::to_string(fault.code),
      std::string(fault.file) + ": " +
          (fault.message != nullptr ? fault.message : std::generic_category().message(fault.code))};
  EXPECT_EQ(run.err, report);
  EXPECT_TRUE(GraphicsClosedAtTheEnd(run.log));
  // The run stopped at the failing key: End was never read.
  ASSERT_GE(run.log.size(), 2u);
  EXPECT_EQ(std::count(run.log.begin(), run.log.end(), "key 79"), 0);
  fault.checkLeft(cwd.Path());
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace symdiag::hardening
