/*
 * Checks the CSV table of filed minima and the plain-text record that is written with it. File
 * sets a fixed clock and calls AppendResults, which adds to both files; the tests then compare
 * whole file contents, so line ends and digits count. MinimaRow, CsvField, RoundTripText and
 * IsoDateTime are also called directly, without a file, to pin down one row or field. kHeader and
 * kRow are the shared expected text, so a change to the sample determination or to kFiledAt has to
 * be carried into kRow.
 */
#include "results/minima_file.h"
#include "observations/shown_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "recording_platform.h"
#include "results/report.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::RecordingPlatform;
using testing::ScratchWorkDir;
using testing::WriteAll;

const std::string kHeader =
    "file,title,t_min,err_left,err_right,err_limit,n_file,n_window,n_before,n_after,t_first,"
    "t_last,method,filed_at,auto_err\r\n";

// A TESS-like determination: full Julian dates with more digits than the
// screen's five decimals, 50 observations of which 3 are deleted.
std::unique_ptr<DiagramState> Determination() {
  testing::Determination d;
  d.fileName = "CM_Dra.dat";
  d.title = "CM Dra  primary";
  constexpr double kFirst = 2458739.8138889;
  constexpr double kLast = 2458740.0451389;
  d.times.clear();
  for (int i = 0; i < 49; ++i) d.times.push_back(kFirst + (kLast - kFirst) * i / 49.0);
  // Pushed as it stands instead of taking i = 49 in the formula, so rounding cannot move the last
  // time.
  d.times.push_back(kLast);
  d.mags.clear();
  d.deleted = {4, 17, 50};
  d.timeOfMinimum = 2458739.9291041;
  // The limit below is the mean of the two sides: (1.2345678e-05 + 2e-05) / 2 = 1.6172839e-05.
  // Change the three values together.
  d.leftSideError = 1.2345678e-05;
  d.rightSideError = 0.00002;
  d.errorLimit = 1.6172839e-05;
  return testing::CompletedDetermination(d);
}

constexpr DateTime kFiledAt{2026, 12, 23, 17, 20, 5};

// n_file is 47 because 3 of the 50 observations are deleted; n_window 45 splits into 22 before and
// 23 after. The right error, set as 0.00002, comes out in its shortest form, 2e-05. The closing
// comma is the empty auto_err of a manual minimum.
const std::string kRow =
    "CM_Dra.dat,CM Dra  primary,2458739.9291041,1.2345678e-05,2e-05,1.6172839e-05,47,45,22,23,"
    "2458739.8138889,2458740.0451389,manual,2026-12-23T17:20:05,\r\n";

// Alt+f as the key loop runs it.
void File(DiagramState& s, RecordingPlatform& p) {
  p.SetNow(kFiledAt);
  AppendResults(s, p);
}

TEST(MinimaFile, ANewFileStartsWithTheHeaderAndHoldsEveryDigit) {
  ScratchWorkDir cwd;
  auto s = Determination();
  RecordingPlatform p;
  File(*s, p);
  EXPECT_EQ(ReadAll(kMinimaPath), kHeader + kRow);
  // The record beside it keeps the screen's digits.
  EXPECT_EQ(ReadAll(kResultsPath),
            "\r\nCM_Dra.dat  2458739.92910     0.000016 45  22 23 2458739.8139 2458740.0451"
            " 23.12.2026 17.20.5");
}

TEST(MinimaFile, RowsFollowEarlierOnesAndTheNameIsNeverPadded) {
  ScratchWorkDir cwd;
  fs::create_directory(kResultsDirectory);
  const std::string earlier = kHeader +
                              "ALGOL.PRI,,2450123.4567,0.002,0.004,0.003,45,45,22,23,"
                              "2450100.1234,2450150.5678,manual,1998-03-05T14:05:09,\r\n";
  WriteAll(kMinimaPath, earlier);
  auto s = Determination();
  RecordingPlatform p;
  File(*s, p);
  // The second Alt+f of the run: the record's name is padded by now.
  File(*s, p);
  // The 10 characters of the name are padded to 12 for the record, yet both CSV rows below still
  // start with the bare name.
  EXPECT_EQ(ShownFileName(*s), "CM_Dra.dat  ");
  EXPECT_EQ(ReadAll(kMinimaPath), earlier + kRow + kRow);
}

TEST(MinimaFile, AnEmptyFileGetsTheHeaderAndAnOpenLastLineIsEndedFirst) {
  struct Case {
    std::string before;
    std::string after;
  };
  // A file without a line end gets CR LF before the new row, while a bare LF counts as an ended
  // line and is left alone. An empty file is treated like a new one and gets the header.
  for (const Case& c : {Case{"", kHeader + kRow}, Case{kHeader + "x,y", kHeader + "x,y\r\n" + kRow},
                        Case{kHeader + "x,y\n", kHeader + "x,y\n" + kRow}}) {
    ScratchWorkDir cwd;
    fs::create_directory(kResultsDirectory);
    WriteAll(kMinimaPath, c.before);
    auto s = Determination();
    RecordingPlatform p;
    File(*s, p);
    EXPECT_EQ(ReadAll(kMinimaPath), c.after) << c.before;
  }
}

TEST(MinimaFile, AnAutomaticFitNamesItsMethodAndError) {
  auto s = Determination();
  s->MinimumFromAutoFit = 1;
  s->MinimumAutoError = 1.2731e-05;
  const std::string row = MinimaRow(*s, kFiledAt);
  EXPECT_TRUE(row.ends_with(",auto,2026-12-23T17:20:05,1.2731e-05")) << row;
  // MinimumAutoError keeps its value here: the flag alone decides whether the last column is
  // filled.
  s->MinimumFromAutoFit = 0;
  EXPECT_TRUE(MinimaRow(*s, kFiledAt).ends_with(",manual,2026-12-23T17:20:05,"));
}

// Names and titles holding the separator, a quote or a line end stay one
// field of one row.
TEST(MinimaFile, NamesAndTitlesAreQuotedTheRfc4180Way) {
  struct Case {
    const char* text;
    const char* field;
  };
  // A comma, a quote, CR or LF puts the field in quotes, and each inner quote is doubled, so a
  // lone quote becomes four. Semicolons and outer blanks do not call for quotes.
  for (const Case& c :
       {Case{"CM_Dra.dat", "CM_Dra.dat"}, Case{"", ""},
        Case{"CM Dra, primary", "\"CM Dra, primary\""},
        Case{"the \"good\" night", "\"the \"\"good\"\" night\""}, Case{"\"", "\"\"\"\""},
        Case{"a\r\nb", "\"a\r\nb\""}, Case{"a\nb", "\"a\nb\""}, Case{"semi;colon", "semi;colon"},
        Case{" blanks ", " blanks "}}) {
    EXPECT_EQ(CsvField(c.text), c.field) << c.text;
  }
  auto s = Determination();
  s->FileName = "CM \"Dra\",7.dat";
  s->Title = "CM Dra, \"sec\"";
  const std::string row = MinimaRow(*s, kFiledAt);
  EXPECT_TRUE(row.starts_with("\"CM \"\"Dra\"\",7.dat\",\"CM Dra, \"\"sec\"\"\",2458739.9291041,"))
      << row;
}

TEST(MinimaFile, TimesAndErrorsReadBackToTheSameDouble) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c :
       {Case{2450123.5, "2450123.5"}, Case{2458739.9291041, "2458739.9291041"},
        Case{0.1 + 0.2, "0.30000000000000004"}, Case{1e-05, "1e-05"}, Case{0, "0"},
        Case{-52.25, "-52.25"}, Case{1.0 / 3.0, "0.3333333333333333"}, Case{5e-324, "5e-324"}}) {
    const std::string text = RoundTripText(c.value);
    EXPECT_EQ(text, c.text);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Compares the bits, not the values, which would also tell 0 from -0. The sum 0.1 + 0.2 needs
    // all 17 digits to come back unchanged.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << text;
  }
  EXPECT_EQ(IsoDateTime(DateTime{998, 3, 5, 4, 5, 9}), "0998-03-05T04:05:09");
}

// A row that cannot be filed ends the program and takes its record back:
// the two files never disagree.
TEST(MinimaFile, ARowThatCannotBeWrittenTakesTheRecordBack) {
  ScratchWorkDir cwd;
  fs::create_directory(kResultsDirectory);
  WriteAll(kResultsPath, "\r\nEARLIER RECORD");
  // A directory in the place of the CSV file makes opening it fail with EISDIR, while the record
  // file beside it can still be written.
  fs::create_directory(kMinimaPath);
  auto s = Determination();
  RecordingPlatform p;
  try {
    File(*s, p);
    FAIL() << "no run-time error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Code(), EISDIR);
    EXPECT_EQ(e.File(), kMinimaPath);
  }
  EXPECT_EQ(ReadAll(kResultsPath), "\r\nEARLIER RECORD");
  EXPECT_TRUE(fs::is_empty(kMinimaPath));
  EXPECT_TRUE(p.events.empty()) << "no confirmation, no tone";
}

}  // namespace
}  // namespace symdiag
