// A data directory someone else made, through the real symdiag-script: file
// names built to act on a terminal or to split the lines of the results
// file, and inputs that are no files. Nothing of a name reaches the screen,
// the results file or the printer spool raw; nothing blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "hardening_support.h"

namespace symdiag::hardening {
namespace {

constexpr const char* kFixture = "determination_v.dat";
// A complete determination on the fixture, up to its results screen.
constexpr const char* kDetermination = "F3 F4 Left*5 PgUp Right*15 PgDn F10";

// Runs symdiag-script in `dir` with `keys` and `params`; the text shots go
// to dir/shots, its output to dir/stdout.txt and dir/stderr.txt. Bounded in
// time: a program that blocks fails the test.
int RunScript(const fs::path& dir, const std::string& keys,
              const std::vector<std::string>& params = {}) {
  WriteAll(dir / "keys.txt", keys + "\n");
  std::string command = "timeout -k 5 60 " + ShellQuoted(SYMDIAG_SCRIPT_BIN) +
                        " --keys-file keys.txt --shots shots --now 2026-12-23T17:20:05 --";
  for (const std::string& param : params) command += " " + ShellQuoted(param);
  command += " > stdout.txt 2> stderr.txt";
  return testing::RunCommandIn(dir, command).exitCode;
}

bool HasControlByte(const std::string& text, bool lineEndsAllowed) {
  return std::any_of(text.begin(), text.end(), [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (lineEndsAllowed && (byte == '\r' || byte == '\n')) return false;
    return byte < 32 || byte == 127;
  });
}

struct NameCase {
  const char* label;
  std::string name;   // the file's real name
  std::string shown;  // as the menu, the record and the report show it
};

class HostileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(HostileName, IsShownAndFiledPrintableAndTheFileStillOpens) {
  const NameCase& c = GetParam();
  ScratchCwd cwd;
  fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / kFixture, cwd.Path() / c.name);

  const int code = RunScript(cwd.Path(), std::string("shot:menu \"1\" Enter ") + kDetermination +
                                             " Alt+f Alt+p Ctrl+f End shot:back Esc");
  ASSERT_EQ(code, 0) << ReadAll(cwd.Path() / "stderr.txt");

  // Nothing the program wrote to its screen carries a byte of the name raw.
  EXPECT_FALSE(HasControlByte(ReadAll(cwd.Path() / "stdout.txt"), true));
  const std::vector<std::string> menu = SplitLines(ReadAll(cwd.Path() / "shots/menu.txt"));
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0], "    1." + c.shown);
  EXPECT_EQ(SplitLines(ReadAll(cwd.Path() / "shots/back.txt"))[0], "    1." + c.shown + "*");

  // One record, on one line, starting with the printable name.
  const std::string results = ReadAll(cwd.Path() / "Kestrova/kestrova.dat");
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(results.substr(0, 2), "\r\n");
  EXPECT_FALSE(HasControlByte(results.substr(2), false)) << results;
  EXPECT_EQ(results.substr(2, c.shown.size()), c.shown);

  // The report's file line likewise; the spool keeps only its own bytes.
  const std::string spool = ReadAll(cwd.Path() / "lpt1");
  EXPECT_EQ(spool.substr(0, 8 + c.shown.size()), "\r\nFile: " + c.shown);
  std::string withoutOwnBytes = spool;
  std::erase_if(withoutOwnBytes,
                [](char ch) { return ch == '\r' || ch == '\n' || ch == '\x1a' || ch == '\x0c'; });
  EXPECT_FALSE(HasControlByte(withoutOwnBytes, false));

  // The corrected file is named after the real name.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(cwd.Path() / "DATA_COR"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileName,
    ::testing::Values(NameCase{"ClearScreen", "\x1b[2J.dat", "?[2J.dat"},
                      NameCase{"Retitle", "\x1b]0;owned\x07.dat", "?]0;owned?.dat"},
                      NameCase{"HideCursor", "\x1b[?25l.dat", "?[?25l.dat"},
                      NameCase{"LineFeed", "a\nb.dat", "a?b.dat"},
                      NameCase{"CarriageReturn", "a\rb.dat", "a?b.dat"},
                      NameCase{"EndOfFileByte", "a\x1a.dat", "a?.dat"},
                      NameCase{"InvalidUtf8", "\xff\xfe.dat", "??.dat"},
                      NameCase{"OwnStar", "a*b.dat", "a*b.dat"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.label); });

// A byte 26 in a name used to cut the results file at the next Alt+f,
// destroying the records filed before it.
TEST(HostileNames, EarlierRecordsSurviveANameWithAnEndOfFileByte) {
  ScratchCwd cwd;
  fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / kFixture, cwd.Path() / "a\x1a.dat");
  const std::string keys = std::string("\"1\" Enter ") + kDetermination + " Alt+f End ";
  ASSERT_EQ(RunScript(cwd.Path(), keys + keys + "Esc"), 0);
  const std::vector<std::string> records =
      SplitLines(ReadAll(cwd.Path() / "Kestrova/kestrova.dat"));
  // "\r\n" before each record: an empty first line, then two records.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].substr(0, 12), "a?.dat      ");
  EXPECT_EQ(records[2].substr(0, 12), "a?.dat      ");
}

TEST(HostileNames, ALongNameIsCutInItsColumnWithAMarkAndOpenedWhole) {
  ScratchCwd cwd;
  const std::string name = std::string(40, 'n') + ".dat";
  fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / kFixture, cwd.Path() / name);
  fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / kFixture, cwd.Path() / "z.p");
  ASSERT_EQ(RunScript(cwd.Path(),
                      std::string("shot:menu \"1\" Enter ") + kDetermination + " Alt+f End Esc"),
            0);
  EXPECT_EQ(SplitLines(ReadAll(cwd.Path() / "shots/menu.txt"))[0],
            "    1." + std::string(14, 'n') + "~");
  EXPECT_EQ(ReadAll(cwd.Path() / "Kestrova/kestrova.dat").substr(2, name.size()), name);
}

// After Alt+f the name is shown padded to the record's 12 characters; the
// corrected file is still named after the real name, without blanks.
TEST(HostileNames, CorrectedFileAfterAltFHasNoTrailingBlanks) {
  ScratchCwd cwd;
  fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / kFixture, cwd.Path() / "ALGOL.PRI");
  ASSERT_EQ(
      RunScript(cwd.Path(), std::string("\"1\" Enter ") + kDetermination + " Alt+f Ctrl+f End Esc"),
      0);
  EXPECT_TRUE(fs::is_regular_file(cwd.Path() / "DATA_COR/ALGOL1.PRI"));
  EXPECT_EQ(
      std::distance(fs::directory_iterator(cwd.Path() / "DATA_COR"), fs::directory_iterator()), 1);
}

// Only regular files are data files: a FIFO or a link to an endless device
// named on the command line is neither waited for nor read forever. The
// menu follows with the reason on row 25.
TEST(HostileInputs, NoRegularFileOnTheCommandLineLeadsToTheMenuWithTheReason) {
  ScratchCwd cwd;
  ASSERT_EQ(mkfifo((cwd.Path() / "pipe.dat").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", cwd.Path() / "zero.dat");
  fs::create_symlink("/dev/urandom", cwd.Path() / "random.dat");
  fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / kFixture, cwd.Path() / "real.dat");
  for (const char* name : {"pipe.dat", "zero.dat", "random.dat"}) {
    ASSERT_EQ(RunScript(cwd.Path(), "shot:menu Esc", {name}), 0) << name;
    const std::vector<std::string> menu = SplitLines(ReadAll(cwd.Path() / "shots/menu.txt"));
    ASSERT_EQ(menu.size(), 25u) << name;
    EXPECT_EQ(menu[0], "    1.real.dat") << "only the regular file is listed";
    EXPECT_EQ(menu[24], std::string(name) + ": not a regular file");
  }
}

}  // namespace
}  // namespace symdiag::hardening
