/*
 * Feeds small hand-written files to the reader and checks what it leaves in the diagram state:
 * outcome, title, skip count, sorted table and first view. The rows of the case table go through
 * ReadBytes, which writes the bytes to a scratch file, presets the state and calls ReadDataFile;
 * one parameterized test then compares the result. The single tests after it cover table sizes,
 * files that cannot be opened and the view, and fill the state themselves where they need a
 * certain path or no file at all. Tables in the state count from 1, expected lists from 0.
 */
#include "observations/reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "observations/diagram_state.h"
#include "platform/files.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

using namespace std::string_literals;
using Observations = std::vector<std::pair<double, double>>;

// Put into the state before a read, so that a title left alone can be told from one that was
// overwritten, even with an empty string.
constexpr const char* kEarlierTitle = "earlier title";

// One file and what reading it must leave behind. The trailing fields have defaults, so a row ends
// at the last field that matters to it.
struct ReaderCase {
  const char* name;
  // A std::string, so that a case can contain zero bytes; such a case needs the s suffix on its
  // literal, or the text would end at the first zero.
  std::string bytes;
  // Lines to pass over before reading. A negative value skips nothing and is still found unchanged
  // afterwards.
  int skipCount;
  ReadOutcome outcome;
  Observations observations = {};         // in table order, after the sort
  std::optional<std::string> title = {};  // nullopt: Title left as it was
  std::optional<int> skipAfter = {};      // nullopt: SkipCount left as it was
};

// "t m\n" lines with times start, start+1, ... and magnitude 10 + i/1000.
std::string DataLines(int count, int start = 1) {
  // Times rise by one from start and magnitudes by 0.001 from 10, so the order and completeness of
  // a table can be checked.
  std::string text;
  for (int i = 0; i < count; ++i) {
    // std::to_string writes six decimals: with start 1, i = 7 gives "8 10.007000".
    text += std::to_string(start + i) + " " + std::to_string(10.0 + i / 1000.0) + "\n";
  }
  return text;
}

// The observations that DataLines(count, start) must give. The magnitudes take the same way
// through text and back, so they equal the values read to the last bit; the plain sum 10.0 + i /
// 1000.0 might not.
Observations Expected(int count, int start = 1) {
  Observations obs;
  for (int i = 0; i < count; ++i)
    obs.emplace_back(start + i, std::stod(std::to_string(10.0 + i / 1000.0)));
  return obs;
}

// Bytes that never form a number: no digit, sign or point.
std::string BinaryGarbage(std::size_t size) {
  // Gives the same bytes on every run, so a failure can be repeated.
  std::string bytes;
  std::uint32_t x = 12345;
  while (bytes.size() < size) {
    // Unsigned arithmetic wraps at 32 bits by definition, which the generator relies on.
    x = x * 1103515245u + 12345u;
    // Takes bits 16 to 23, because the lowest bits of such a generator repeat after a short cycle.
    auto b = static_cast<unsigned char>(x >> 16);
    // A digit, sign or point could begin a number and turn the garbage into data, so these bytes
    // are replaced by a letter.
    if ((b >= '0' && b <= '9') || b == '+' || b == '-' || b == '.') b = 'Q';
    bytes.push_back(static_cast<char>(b));
  }
  return bytes;
}

// Needs no set-up of its own; each test makes its scratch directory itself.
class ReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// The state after a read together with the result that the read returned.
struct ReadRun {
  DiagramState s;
  ReadResult result;
};

// Writes the bytes as a .dat file, so the text reader takes them, and reads them into a preset
// state. The caller owns the run and may change its state and read again, as the test with the
// shorter second file does.
std::unique_ptr<ReadRun> ReadBytes(const testing::ScratchDir& dir, const std::string& bytes,
                                   int skipCount) {
  auto run = std::make_unique<ReadRun>();
  run->s.FileName = dir.Write("case.dat", bytes);
  run->s.SkipCount = skipCount;
  // Title and active flag are given values that a read has to change, or leave alone, visibly.
  run->s.Title = kEarlierTitle;
  run->s.DiagramActive = 1;
  run->result = ReadDataFile(run->s);
  return run;
}

// Runs one row of the table. The flag, title and skip count are checked for every outcome, since a
// rejected file may already have had its title line taken; the observations are checked for
// accepted files only.
TEST_P(ReaderTest, ReadsTheFileAsTheUserWroteIt) {
  const ReaderCase& c = GetParam();
  testing::ScratchDir dir;
  const auto run = ReadBytes(dir, c.bytes, c.skipCount);
  const DiagramState& s = run->s;

  ASSERT_EQ(run->result.outcome, c.outcome);
  // The flag was 1 before the read, so a rejected file must have cleared it.
  EXPECT_EQ(s.DiagramActive, c.outcome == ReadOutcome::Accepted ? 1 : 0);
  EXPECT_EQ(s.Title, c.title.value_or(kEarlierTitle));
  // Without an expected value the count must be the one passed in. A title line adds one: skipping
  // 2 lines and then finding a title line leaves 3.
  EXPECT_EQ(s.SkipCount, c.skipAfter.value_or(c.skipCount));
  if (c.outcome != ReadOutcome::Accepted) return;

  // Fatal, because the loop below indexes the expected list by the state's count.
  ASSERT_EQ(s.ObsCount, static_cast<int>(c.observations.size()));
  for (int i = 1; i <= s.ObsCount; ++i) {
    const auto& [time, mag] = c.observations[static_cast<std::size_t>(i - 1)];
    // Exact comparison: the numbers must be converted without any rounding of their own. Since
    // -0.0 == 0.0, the sign of a zero time is not seen here and has its own test below.
    EXPECT_EQ(s.ObsTime[i], time) << "time of observation " << i;
    EXPECT_EQ(s.ObsMag[i], mag) << "magnitude of observation " << i;
  }
}

// One case a line or two, so that the table reads as a table.
// clang-format off
const ReaderCase kReaderCases[] = {
    // --- title line ---
    {"TitleLineIsSkippedAndNamesTheFile", "RZ Cas  V  2019-03-14\r\n1.5 10.5\r\n2.5 10.7\r\n", 0,
     ReadOutcome::Accepted, {{1.5, 10.5}, {2.5, 10.7}}, "RZ Cas  V  2019-03-14", 1},
    {"TitleIsCutTo25CharactersWithLeadingBlanks",
     "   V1143 Cyg primary minimum, observer K.\n1 10\n2 11\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}, "   V1143 Cyg primary mini", 1},
    {"TitleKeepsControlCharactersButNotTheLineEnd", "Algol\tB\r\n1 10\r\n2 11\r\n", 0,
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}, "Algol\tB", 1},
    {"TitleComesFromLineOneNotFromTheTitleLine", "first line text\nsecond 2\nRZ Cas\n1 10\n2 11\n",
     2, ReadOutcome::Accepted, {{1, 10}, {2, 11}}, "first line text", 3},
    {"BlankLinesBeforeTheTitleLine", "  \n\nRZ Cas\n1 10\n2 11\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}, "  ", 1},
    {"ColumnHeadersUnderTheTitleAreSkipped", "RZ Cas\nHJD MAG ERR\n-----\n1 10 0.1\n2 11 0.1\n", 0,
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}, "RZ Cas", 1},
    {"NumberThenWordIsRejected", "2019 observations of RZ Cas\n1 10\n2 11\n", 0,
     ReadOutcome::Rejected},
    {"OnlyATitleLineIsRejected", "RZ Cas  V\r\n", 0, ReadOutcome::Rejected, {}, "RZ Cas  V", 1},
    {"TitleAndHeadersWithoutDataAreRejected", "RZ Cas\nHJD MAG\n", 0, ReadOutcome::Rejected, {},
     "RZ Cas", 1},

    // --- skipped lines ---
    {"SkippedLinesMayHoldNumbers", "1 2\n3 4\n5 6\n7 8\n", 2, ReadOutcome::Accepted,
     {{5, 6}, {7, 8}}},
    {"NegativeSkipCountSkipsNothing", "1 2\n3 4\n", -3, ReadOutcome::Accepted, {{1, 2}, {3, 4}}},
    {"SkippingPastTheEndIsRejected", "1 2\n3 4\n", 5, ReadOutcome::Rejected},
    {"OnlySkippedLinesIsRejected", "1 2\n3 4\n5 6\n", 3, ReadOutcome::Rejected},
    {"SkippedLineLongerThan255Characters", std::string(1000, 'x') + " 9 9\n1 10\n2 11\n", 1,
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},

    // --- data lines ---
    {"ErrorAndCommentColumnsAreIgnored",
     "2458765.41234  11.5231  0.0042  comp C1\n2458765.41456  11.5302  0.0040  comp C1\n", 0,
     ReadOutcome::Accepted, {{2458765.41234, 11.5231}, {2458765.41456, 11.5302}}},
    {"TimeOnlyLineTakesItsMagnitudeFromTheNextLine", "1.0\n10.5 99 rest\n2.0 11.0\n", 0,
     ReadOutcome::Accepted, {{1, 10.5}, {2, 11}}},
    {"BlankLinesBetweenDataLines", "\n1 10\n\n\n \t \n2 11\n\r\n3 12\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}, {3, 12}}},
    {"WordLineAfterTenObservationsEndsTheData", DataLines(10) + "end of data\n" + DataLines(3, 20),
     0, ReadOutcome::Accepted, Expected(10)},
    {"SingleWordSecondLineEndsTheData", "1 10\nbad\n2 11\n", 0, ReadOutcome::Accepted, {{1, 10}}},
    {"TwoWordsAsTheSecondDataLineAreRejected", "1 10\nbad line\n2 11\n", 0,
     ReadOutcome::Rejected},
    {"WordThenNumberOnTheThirdLineEndsTheData", "1 10\n2 11\nbad line\n3 12\n", 0,
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"FirstMagnitudeNotANumberIsRejected", "1 bright\n2 11\n", 0, ReadOutcome::Rejected},
    {"LaterMagnitudeNotANumberEndsTheData", "1 10\n2 11\n3 n/a\n4 13\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}},
    {"SecondMagnitudeNotANumberEndsTheData", "1 10\n2 n/a\n3 12\n", 0, ReadOutcome::Accepted,
     {{1, 10}}},
    {"LaterTimeWithoutMagnitudeAtTheEndIsDropped", "1 10\n2 11\n3\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}},
    {"SingleNumberGivesOneObservationOfMagnitudeZero", "2459000.5\n", 0, ReadOutcome::Accepted,
     {{2459000.5, 0}}},
    {"SingleNumberWithoutLineEnd", "2459000.5", 0, ReadOutcome::Accepted, {{2459000.5, 0}}},
    {"LastLineWithoutLineEnd", "1 10\n2 11", 0, ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"TrailingBlankLinesMakeNoObservation", "1 10\n2 11\n\n\n   \r\n\t\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}},

    // --- sorting ---
    {"DescendingTimesComeOutAscending", "3 13\n2 12\n1 11\n", 0, ReadOutcome::Accepted,
     {{1, 11}, {2, 12}, {3, 13}}},
    {"EqualTimesKeepTheirFileOrder", "3 13\n2 12\n2 22\n1 11\n2 32\n", 0, ReadOutcome::Accepted,
     {{1, 11}, {2, 12}, {2, 22}, {2, 32}, {3, 13}}},
    {"MinusZeroAndZeroAreEqualTimes", "1 13\n0 10\n-0 11\n", 0, ReadOutcome::Accepted,
     {{0, 10}, {-0.0, 11}, {1, 13}}},

    // --- line ends ---
    {"LineFeedLineEnds", "1 10 c 99\n2 11 c 98\n3 12\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}, {3, 12}}},
    {"CarriageReturnLineEnds", "1 10 c 99\r2 11 c 98\r3 12\r", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}, {3, 12}}},
    {"CarriageReturnLineFeedLineEnds", "1 10 c 99\r\n2 11 c 98\r\n3 12\r\n", 0,
     ReadOutcome::Accepted, {{1, 10}, {2, 11}, {3, 12}}},
    {"LineFeedCarriageReturnIsTwoLineEnds", "skip me\n\r1 10\n2 11\n", 2, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}},
    {"CarriageReturnLineFeedIsOneLineEnd", "skip me\r\n1 10\n2 11\n3 12\n", 2,
     ReadOutcome::Accepted, {{2, 11}, {3, 12}}},

    // --- end of text mark ---
    {"EndOfTextMarkOnItsOwnLine", "1 10\n2 11\n\x1a\n3 12\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}},
    {"EndOfTextMarkRightAfterAMagnitude", "1 10\n2 11\x1a\n3 12\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}},
    {"EndOfTextMarkEndsTheTitle", "RZ\x1a" "Cas\n1 10\n", 0, ReadOutcome::Rejected, {}, "RZ", 1},
    {"EndOfTextMarkInASkippedLine", "head\x1a\n1 10\n2 11\n", 1, ReadOutcome::Rejected},

    // --- numbers ---
    {"LargestMagnitudesAreNumbers", "1 1e308\n2 -1.7976931348623157e308\n", 0,
     ReadOutcome::Accepted, {{1, 1e308}, {2, -1.7976931348623157e308}}},
    {"ExponentAndSignForms", "+1.5 1.2E+01\n-2.5e-1 -0.5\n", 0, ReadOutcome::Accepted,
     {{-0.25, -0.5}, {1.5, 12}}},
    {"BeyondTheRangeIsNotANumber", "1 1e999\n2 11\n", 0, ReadOutcome::Rejected},
    {"InfIsNotANumber", "1 inf\n2 11\n", 0, ReadOutcome::Rejected},
    {"NanIsNotANumber", "1 nan\n2 11\n", 0, ReadOutcome::Rejected},
    {"CommaIsNoDecimalSeparator", "1 12,34\n2 11\n", 0, ReadOutcome::Rejected},
    {"HexadecimalIsNotANumber", "1 0x1A\n2 11\n", 0, ReadOutcome::Rejected},
    {"TwoPointsAreNotANumber", "1 1.2.3\n2 11\n", 0, ReadOutcome::Rejected},
    {"NumberGluedToAWordIsNotANumber", "1 10mag\n2 11\n", 0, ReadOutcome::Rejected},
    {"InfTimeAfterATitleIsAHeader", "title\ninf 10\n1 10\n2 11\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}, "title", 1},

    // --- long lines and items ---
    {"HugeCommentAfterTheMagnitude", "1 10 " + std::string(200000, 'c') + "\n2 11\n", 0,
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"HugeTitleItem", std::string(300000, 'T') + "\n1 10\n2 11\n", 0, ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}, std::string(25, 'T'), 1},
    {"HugeRunOfDigitsIsNotANumber", "1 " + std::string(100000, '1') + "\n2 11\n", 0,
     ReadOutcome::Rejected},

    // --- files without observations ---
    {"EmptyFileIsRejected", "", 0, ReadOutcome::Rejected},
    {"BlankFileIsRejected", "\r\n \n\t\n", 0, ReadOutcome::Rejected},
    {"OnlyTheEndOfTextMarkIsRejected", "\x1a" "1 10\n", 0, ReadOutcome::Rejected},
    {"BinaryGarbageIsRejected", "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\r\n\x89PNG\r\n\x1b\0\xff"s, 0,
     ReadOutcome::Rejected, {}, "\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe"s, 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, ReaderTest, ::testing::ValuesIn(kReaderCases),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) {
                           // Test names allow only letters, digits and underscores and must be
                           // unique, which the labels in the table have to respect.
                           return std::string(info.param.name);
                         });

// An equality check cannot tell -0 from 0, so the sign bit itself is tested.
TEST(ReaderTable, MinusZeroTimeKeepsItsSign) {
  testing::ScratchDir dir;
  const auto run = ReadBytes(dir, "-0 10\n1 11\n", 0);
  ASSERT_EQ(run->result.outcome, ReadOutcome::Accepted);
  EXPECT_TRUE(std::signbit(run->s.ObsTime[1]));
}

TEST(ReaderTable, LongFileIsReadWholeAndTheTablesFitIt) {
  testing::ScratchDir dir;
  // Past the classic 32767, in descending order: every line is kept.
  std::string text;
  // Descending times make the sort reverse the whole table, so entry 1 must come from the last
  // line and entry 40000 from the first.
  for (int t = 40000; t >= 1; --t) text += std::to_string(t) + " 12.5\r\n";
  const auto run = ReadBytes(dir, text, 0);
  const DiagramState& s = run->s;
  ASSERT_EQ(run->result.outcome, ReadOutcome::Accepted);
  ASSERT_EQ(s.ObsCount, 40000);
  EXPECT_EQ(s.ObsTime[1], 1);
  EXPECT_EQ(s.ObsTime[40000], 40000);
  EXPECT_EQ(s.ViewTimeEnd, 40000);
  // Tables of each kind are sampled: observations, marks, plot positions and mirrored points. Each
  // must have room for exactly as many entries as were read.
  for (int capacity : {s.ObsTime.Capacity(), s.ObsMag.Capacity(), s.Deleted.Capacity(),
                       s.InWindow.Capacity(), s.PlotX.Capacity(), s.MirrorTime.Capacity(),
                       s.MirrorShown.Capacity(), s.MirrorPlotY.Capacity()}) {
    EXPECT_EQ(capacity, 40000);
  }
  // One past the last entry must throw and not read foreign memory. The cast only discards the
  // value.
  EXPECT_THROW(static_cast<void>(s.ObsTime[40001]), std::out_of_range);
}

// Reads twice into the same state. The second read must shrink the tables from 5000 to 3 entries,
// so nothing of the first file can remain beyond the new count.
TEST(ReaderTable, ShorterFileAfterALongOneGetsSmallerTables) {
  testing::ScratchDir dir;
  const auto run = ReadBytes(dir, DataLines(5000), 0);
  run->s.FileName = dir.Write("short.dat", DataLines(3));
  ASSERT_EQ(ReadDataFile(run->s).outcome, ReadOutcome::Accepted);
  EXPECT_EQ(run->s.ObsCount, 3);
  EXPECT_EQ(run->s.ObsTime.Capacity(), 3);
  EXPECT_EQ(run->s.Deleted.Capacity(), 3);
}

// A file one observation over the limit is refused as a whole and not cut to the limit, so the
// count is 0 afterwards.
TEST(ReaderTable, MoreThanTheLimitIsRefusedWithItsReason) {
  testing::ScratchDir dir;
  std::string text;
  // Each line "1 2\n" has 4 bytes, so the text of about 16 MB is built without reallocation.
  text.reserve(4 * (kObservationLimit + 1));
  // The loop includes the limit itself and so writes one line more than is allowed.
  for (int i = 0; i <= kObservationLimit; ++i) text += "1 2\n";
  const auto run = ReadBytes(dir, text, 0);
  EXPECT_EQ(run->result.outcome, ReadOutcome::Refused);
  EXPECT_EQ(run->result.reason, "more than 4194304 observations");
  EXPECT_EQ(run->s.DiagramActive, 0);
  EXPECT_EQ(run->s.ObsCount, 0);
}

// One MiB without a single number in it must end in a rejection, however its bytes happen to fall
// into lines.
TEST(ReaderTable, LargeBinaryFileIsRejected) {
  testing::ScratchDir dir;
  const auto run = ReadBytes(dir, BinaryGarbage(1 << 20), 0);
  EXPECT_EQ(run->result.outcome, ReadOutcome::Rejected);
  EXPECT_EQ(run->s.DiagramActive, 0);
  EXPECT_EQ(run->s.SkipCount, 1);  // its first item is no number: a title line
}

TEST(ReaderOpen, MissingFileCannotBeOpenedAndSaysWhy) {
  testing::ScratchDir dir;
  DiagramState s;
  s.DiagramActive = 1;
  // PathOf only forms the path; nothing is written there.
  s.FileName = dir.PathOf("vanished.dat");
  const ReadResult result = ReadDataFile(s);
  EXPECT_EQ(result.outcome, ReadOutcome::CannotOpen);
  // The system's own message for a missing file, passed on unchanged.
  EXPECT_EQ(result.reason, "No such file or directory");
  EXPECT_FALSE(result.reason.empty());
  EXPECT_EQ(s.DiagramActive, 0);
  // Nothing was read, so no title line may have been counted.
  EXPECT_EQ(s.SkipCount, 0);
}

// On POSIX systems a directory can often be opened for reading and fails only at the first read,
// yet it must be reported like a file that cannot be opened. The wording of the reason is left
// free.
TEST(ReaderOpen, DirectoryCannotBeOpened) {
  testing::ScratchDir dir;
  std::filesystem::create_directory(dir.PathOf("night.dat"));
  DiagramState s;
  s.DiagramActive = 1;
  s.FileName = dir.PathOf("night.dat");
  const ReadResult result = ReadDataFile(s);
  EXPECT_EQ(result.outcome, ReadOutcome::CannotOpen);
  EXPECT_FALSE(result.reason.empty());
  EXPECT_EQ(s.DiagramActive, 0);
}

TEST(ReaderOpen, LongFileNameIsOpenedWhole) {
  testing::ScratchDir dir;
  // Two names sharing their first 15 characters: the chosen one is read.
  dir.Write("algol_primary_2019.dat", "1 10\n2 11\n");
  DiagramState s;
  // Three observations against two in the other file, so the count alone tells which one was read.
  s.FileName = dir.Write("algol_primary_2020.dat", "5 15\n6 16\n7 17\n");
  ASSERT_EQ(ReadDataFile(s).outcome, ReadOutcome::Accepted);
  EXPECT_EQ(s.ObsCount, 3);
  EXPECT_EQ(s.ObsTime[1], 5);
}

// After reading, the view spans all times and magnitudes, and the faintest point is the one with
// the largest magnitude.
TEST(ReaderView, FirstViewIsTheWholeData) {
  testing::ScratchDir dir;
  // Time 3 comes before time 2 in the file and both have magnitude 11.2. Index 2 is therefore
  // right only if the faintest point is sought after sorting, with ties going to the earlier time.
  const auto run = ReadBytes(dir, "4 10.9\n1 10.5\n3 11.2\n2 11.2\n5 10.4\n", 0);
  const DiagramState& s = run->s;
  ASSERT_EQ(run->result.outcome, ReadOutcome::Accepted);
  EXPECT_EQ(s.ViewTimeStart, 1);
  EXPECT_EQ(s.ViewTimeEnd, 5);
  EXPECT_EQ(s.ViewTimeSpan, 4);
  EXPECT_EQ(s.ViewMagMin, 10.4);
  EXPECT_EQ(s.ViewMagMax, 11.2);
  // Times 2 and 3 share the faintest magnitude: the earlier is taken.
  EXPECT_EQ(s.FaintestIndex, 2);
  EXPECT_EQ(s.FaintestMag, 11.2);
}

// Here the file is already in order, so the tie is decided by the search alone: a later equal
// magnitude must not replace the first.
TEST(ReaderView, EqualFaintestMagnitudesTakeTheFirst) {
  testing::ScratchDir dir;
  const auto run = ReadBytes(dir, "1 10.5\n2 11.2\n3 11.2\n", 0);
  ASSERT_EQ(run->result.outcome, ReadOutcome::Accepted);
  EXPECT_EQ(run->s.FaintestIndex, 2);
  EXPECT_EQ(run->s.ViewMagMin, 10.5);
  EXPECT_EQ(run->s.ViewMagMax, 11.2);
}

// Start and end coincide and the span is 0, a value that code dividing by the span can therefore
// meet.
TEST(ReaderView, SingleObservationHasAZeroWideWindow) {
  testing::ScratchDir dir;
  const auto run = ReadBytes(dir, "2459000.5 11.5\n", 0);
  const DiagramState& s = run->s;
  ASSERT_EQ(run->result.outcome, ReadOutcome::Accepted);
  EXPECT_EQ(s.ObsCount, 1);
  EXPECT_EQ(s.ViewTimeStart, 2459000.5);
  EXPECT_EQ(s.ViewTimeEnd, 2459000.5);
  EXPECT_EQ(s.ViewTimeSpan, 0);
  EXPECT_EQ(s.ViewMagMin, 11.5);
  EXPECT_EQ(s.ViewMagMax, 11.5);
  EXPECT_EQ(s.FaintestIndex, 1);
}

// Writes the same five lines with each of the three line ends and expects the same table from all
// of them.
TEST(ReaderView, LineEndStylesReadAlike) {
  testing::ScratchDir dir;
  // The time 1.5 stands alone and takes its magnitude 10.5 from the next line, so the reader must
  // cross a line end inside one observation. Five lines thus give a title and three observations.
  const std::string lines[] = {"Star X\n", "2.5 11.0 0.01\n", "1.5\n", "10.5 x\n", "3.5 10.0\n"};
  std::vector<std::unique_ptr<ReadRun>> runs;
  for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
    std::string text;
    // The loop variable is a copy, so the original lines keep their "\n" for the next round.
    // Replacing the last character may lengthen the line by one for "\r\n".
    for (std::string line : lines) text += line.replace(line.size() - 1, 1, lineEnd);
    runs.push_back(ReadBytes(dir, text, 0));
  }
  for (const auto& run : runs) {
    const DiagramState& s = run->s;
    ASSERT_EQ(run->result.outcome, ReadOutcome::Accepted);
    EXPECT_EQ(s.Title, "Star X");
    ASSERT_EQ(s.ObsCount, 3);
    EXPECT_EQ(
        (Observations{
            {s.ObsTime[1], s.ObsMag[1]}, {s.ObsTime[2], s.ObsMag[2]}, {s.ObsTime[3], s.ObsMag[3]}}),
        (Observations{{1.5, 10.5}, {2.5, 11.0}, {3.5, 10.0}}));
  }
}

// Builds the state by hand, without a file, because a fresh read has no deleted observations.
TEST(ReaderView, SetWholeDataViewIncludesDeletedObservations) {
  DiagramState s;
  s.ObsCount = 4;
  // The tables need their room before the loop writes to them, since access is checked against
  // their size.
  SizeTables(s, 4);
  const double mags[] = {11.0, 13.0, 9.0, 13.0};
  for (int i = 1; i <= 4; ++i) {
    s.ObsTime[i] = 100 + i;
    s.ObsMag[i] = mags[i - 1];
  }
  // Observation 2 is the first of the two faintest and 3 the brightest. If deleted points were
  // left out, the smallest magnitude would be 11.0 and the faintest index 4, not 9.0 and 2.
  s.Deleted[2] = 1;
  s.Deleted[3] = 1;
  SetWholeDataView(s);
  EXPECT_EQ(s.ViewTimeStart, 101);
  EXPECT_EQ(s.ViewTimeEnd, 104);
  EXPECT_EQ(s.ViewTimeSpan, 3);
  EXPECT_EQ(s.ViewMagMin, 9.0);
  EXPECT_EQ(s.ViewMagMax, 13.0);
  EXPECT_EQ(s.FaintestIndex, 2);
  EXPECT_EQ(s.FaintestMag, 13.0);
}

}  // namespace
}  // namespace symdiag
