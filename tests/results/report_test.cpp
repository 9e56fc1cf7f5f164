/*
 * Checks the results record that Alt+f appends to a file and the report that Alt+p sends to the
 * printer spool. AppendResults and PrintResults act only on a state whose results screen was shown
 * and complete, and they use the texts kept from that screen. Filing also changes the name shown
 * afterwards, so the order of the two calls matters: a report printed after a record carries the
 * padded name. The printer channel lives in the state, is opened by the first report and stays
 * open until ClosePrinter ends it. File errors are expected as RuntimeError with the system's
 * code.
 */
#include "results/report.h"
#include "observations/shown_name.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/files.h"
#include "recording_platform.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;
using testing::CompletedDetermination;
using testing::ReadAll;
using testing::RecordingPlatform;
using testing::ScratchWorkDir;
using testing::TextAt;
using testing::WriteAll;

// The worked example, filed on 5 March 1998 at 14:05:09.
std::unique_ptr<DiagramState> WorkedExample() {
  auto s = CompletedDetermination();
  // The texts of its results screen.
  EXPECT_EQ(s->MinimumText, "2450123.45670");
  // The record and the report copy this text, blanks included: 13 characters with the number at
  // the right.
  EXPECT_EQ(s->ErrorText, "      0.00300");
  return s;
}

// Day, month, minute and second have one digit here, so the record shows that they are written
// without leading zeros: 5.3.1998 14.5.9.
DateTime WorkedExampleNow() {
  return DateTime{1998, 3, 5, 14, 5, 9};
}

// Full Julian dates fill their 10-character fields: a blank keeps the last
// count, the first and the last observation apart.
constexpr const char* kWorkedRecord =
    "ALGOL.PRI   2450123.45670      0.00300 45  22 23 2450100.1234 2450150.5678 5.3.1998 14.5.9";

// Takes the name as it is shown, so a caller that filed a record first has to pass it with its
// blanks.
std::string ReportOf(const std::string& fileName) {
  return "\r\n"
         "File: " +
         fileName +
         "\r\n"
         "\r\n"
         "TIME OF MINIMUM  :2450123.45670\r\n"
         "\r\n"
         "LIMITS OF ERROR  :      0.00300\r\n"
         "\r\n"
         "NUMBER OF OBSERVATIONS:     45    22    23\r\n"
         "\r\n"
         "First observation: 2450100.12340\r\n"
         "\r\n"
         "Last observation: 2450150.56780\r\n"
         "==============================\r\n";
}

// --- Alt+f ---

TEST(AppendResults, TheWorkedExampleComesOutByteForByte) {
  // Declared before the state so that it is destroyed after it, when an open printer channel in
  // the state is already gone. The results directory is not made here: AppendResults has to create
  // it.
  ScratchWorkDir cwd;
  auto s = WorkedExample();
  RecordingPlatform p;
  p.SetNow(WorkedExampleNow());
  AppendResults(*s, p);

  const std::string written = ReadAll(kResultsPath);
  EXPECT_EQ(written, std::string("\r\n") + kWorkedRecord);
  // Two bytes for the leading CR LF and 90 for the record: 12 for the name, 13 each for minimum
  // and error, 10 for the three counts, 13 for each of the two dates with its blank, 16 for day
  // and time. No line end follows.
  EXPECT_EQ(written.size(), 2u + 90u);
  EXPECT_EQ(p.Texts(), std::vector<std::string>{TextAt(250, 300, "Data were sent to file")});
  EXPECT_EQ(p.Tones(), std::vector<std::string>{"tone 200 500"});
  // The name is shown with its blanks for the rest of the run; the real
  // name stays for the corrected file.
  EXPECT_EQ(ShownFileName(*s), "ALGOL.PRI   ");
  EXPECT_EQ(s->FileName, "ALGOL.PRI");
}

TEST(AppendResults, EachRecordEndsTheLineBeforeIt) {
  ScratchWorkDir cwd;
  fs::create_directory(kResultsDirectory);
  WriteAll(kResultsPath, "\r\nEARLIER RECORD");
  auto s = WorkedExample();
  RecordingPlatform p;
  p.SetNow(WorkedExampleNow());
  AppendResults(*s, p);
  DateTime later = WorkedExampleNow();
  later.second = 10;
  p.SetNow(later);
  AppendResults(*s, p);

  // Index 89 is the last character of the 90, the 9 of the seconds, which grows to two digits.
  const std::string second = std::string(kWorkedRecord).replace(89, 1, "10");
  EXPECT_EQ(ReadAll(kResultsPath),
            std::string("\r\nEARLIER RECORD\r\n") + kWorkedRecord + "\r\n" + second);
}

struct EndMarkCase {
  const char* name;
  std::string before;  // the results file as found
  // Does not include the CR LF that the new record itself brings, so it can be empty.
  std::string kept;    // what stays of it before the new record
};

class EndMarkTest : public ::testing::TestWithParam<EndMarkCase> {};

TEST_P(EndMarkTest, ACtrlZNearTheEndIsCutAndNothingElse) {
  const EndMarkCase& c = GetParam();
  ScratchWorkDir cwd;
  fs::create_directory(kResultsDirectory);
  WriteAll(kResultsPath, c.before);
  auto s = WorkedExample();
  RecordingPlatform p;
  p.SetNow(WorkedExampleNow());
  AppendResults(*s, p);
  EXPECT_EQ(ReadAll(kResultsPath), c.kept + "\r\n" + kWorkedRecord);
}

// With 200 bytes the last 128 start at index 72. A Ctrl-Z there is found and cuts the file to 72
// bytes; one at index 71 is out of reach and stays as data.
const std::string kLong(200, 'a');

// FirstOfSeveral shows that the cut is made at the earliest mark within reach, so the line end and
// the second mark behind it go too.
INSTANTIATE_TEST_SUITE_P(
    Files, EndMarkTest,
    ::testing::Values(EndMarkCase{"None", "\r\nREC", "\r\nREC"}, EndMarkCase{"Empty", "", ""},
                      EndMarkCase{"Trailing", "\r\nREC\x1a", "\r\nREC"},
                      EndMarkCase{"FirstOfSeveral", "\r\nREC\x1a\r\n\x1a", "\r\nREC"},
                      EndMarkCase{"FirstByteOfTheLast128",
                                  std::string(kLong).replace(72, 1, "\x1a"), kLong.substr(0, 72)},
                      EndMarkCase{"JustBeyondTheLast128", std::string(kLong).replace(71, 1, "\x1a"),
                                  std::string(kLong).replace(71, 1, "\x1a")}),
    [](const ::testing::TestParamInfo<EndMarkCase>& info) { return info.param.name; });

struct NameCase {
  const char* name;
  std::string fileName;
  // The name as it should be written, padding included and unprintable bytes replaced by question
  // marks.
  std::string field;
  const char* separator;  // before the minimum: a blank after a name that ends in none
};

class NameFieldTest : public ::testing::TestWithParam<NameCase> {};

// The record's first field and the report's "File:" line: short names
// padded to 12, a "*" of the name's own kept, and no byte of a name that
// could act on a terminal or split a line of the results file.
TEST_P(NameFieldTest, NamesAreFiledPrintableAndShortOnesPadded) {
  const NameCase& c = GetParam();
  ScratchWorkDir cwd;
  auto s = WorkedExample();
  s->FileName = c.fileName;
  RecordingPlatform p;
  p.SetNow(WorkedExampleNow());
  AppendResults(*s, p);
  // Printed after the record on purpose: by then the report shows the same padded field, so one
  // expected text serves both files.
  PrintResults(*s, p);
  EXPECT_EQ(s->FileName, c.fileName) << "the real name stays for the corrected file";
  // Dropping 12 characters removes the padded ALGOL.PRI from the worked record and leaves the
  // rest, from the minimum on, to follow the name under test.
  EXPECT_EQ(ReadAll(kResultsPath),
            "\r\n" + c.field + c.separator + std::string(kWorkedRecord).substr(12));
  // The CR LF and the label with its blank take 8 bytes; the field and its line end follow.
  EXPECT_EQ(ReadAll(kPrinterPath).substr(0, 8 + c.field.size() + 2),
            "\r\nFile: " + c.field + "\r\n");
}

// Padding counts characters, not bytes: the ValidUtf8 name has 11 bytes but 10 characters and gets
// two blanks. A C1 control takes two bytes in UTF-8 and becomes a single question mark. Its
// literal is split because the 2 after \x9b would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Names, NameFieldTest,
    ::testing::Values(NameCase{"Short", "ALGOL.PRI", "ALGOL.PRI   ", ""},
                      NameCase{"OwnStars", "**x.p", "**x.p       ", ""},
                      NameCase{"StarInside", "ab*c.dat", "ab*c.dat    ", ""},
                      NameCase{"Eleven", "ABCDEFG.DAT", "ABCDEFG.DAT ", ""},
                      NameCase{"Twelve", "ABCDEFGH.DAT", "ABCDEFGH.DAT", " "},
                      NameCase{"LongKeptWhole", "an_eclipsing_binary_2024.dat",
                               "an_eclipsing_binary_2024.dat", " "},
                      NameCase{"EscapeSequences", "\x1b[2J\x1b]0;x\x07.dat", "?[2J?]0;x?.dat", " "},
                      NameCase{"LineEnds", "a\r\nb.dat", "a??b.dat    ", ""},
                      NameCase{"EndOfFileByte", "a\x1a.dat", "a?.dat      ", ""},
                      NameCase{"Delete", "a\x7f.dat", "a?.dat      ", ""},
                      NameCase{"ValidUtf8", "\xc3\xa9toile.dat", "\xc3\xa9toile.dat  ", ""},
                      NameCase{"InvalidUtf8", "\xc3(\xff.dat", "?(?.dat     ", ""},
                      NameCase{"C1Control",
                               "\xc2\x9b"
                               "2J.dat",
                               "?2J.dat     ", ""}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

// Fields that would touch get a blank between them; fields a blank keeps
// apart already come out exactly in the classic layout.
struct SeparationCase {
  const char* name;
  std::string minimumText;
  std::string errorText;
  // Normally three characters wide with its leading blank; 1234 fills the field and needs an extra
  // one.
  int windowCount;
  double firstObsTime;
  double lastObsTime;
  std::string record;
};

class RecordSeparationTest : public ::testing::TestWithParam<SeparationCase> {};

TEST_P(RecordSeparationTest, FieldsNeverRunTogether) {
  const SeparationCase& c = GetParam();
  ScratchWorkDir cwd;
  auto s = WorkedExample();
  s->MinimumText = c.minimumText;
  s->ErrorText = c.errorText;
  s->WindowCount = c.windowCount;
  s->FirstObsTime = c.firstObsTime;
  s->LastObsTime = c.lastObsTime;
  RecordingPlatform p;
  p.SetNow(WorkedExampleNow());
  AppendResults(*s, p);
  EXPECT_EQ(ReadAll(kResultsPath), "\r\n" + c.record);
}

// The two dates have fields of 10. 100.1234 leaves two blanks and needs no more, 50100.1234 fills
// its field exactly, and -12345.6789 overflows it with 11 characters; the last two get one blank
// in front. The error 1234567.00300 fills its 13 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordSeparationTest,
    ::testing::Values(
        // Four digits before the point: every field has its blank, 88 bytes
        // as ever.
        SeparationCase{"ClassicLayoutKept", "    123.45670", "      0.00300", 45, 100.1234,
                       150.5678,
                       "ALGOL.PRI       123.45670      0.00300 45  22 23  100.1234  150.5678"
                       " 5.3.1998 14.5.9"},
        SeparationCase{"FullJulianDates", "2450123.45670", "      0.00300", 45, 2450100.1234,
                       2450150.5678, kWorkedRecord},
        SeparationCase{"FiveDigitDates", "  50123.45670", "      0.00300", 45, 50100.1234,
                       50150.5678,
                       "ALGOL.PRI     50123.45670      0.00300 45  22 23 50100.1234 50150.5678"
                       " 5.3.1998 14.5.9"},
        SeparationCase{"FourDigitCount", "    123.45670", "      0.00300", 1234, 100.1234, 150.5678,
                       "ALGOL.PRI       123.45670      0.00300 1234  22 23  100.1234  150.5678"
                       " 5.3.1998 14.5.9"},
        SeparationCase{"ErrorFillingItsField", "2450123.45670", "1234567.00300", 45, 100.1234,
                       150.5678,
                       "ALGOL.PRI   2450123.45670 1234567.00300 45  22 23  100.1234  150.5678"
                       " 5.3.1998 14.5.9"},
        SeparationCase{"NegativeTimes", "  -123.45670", "      0.00300", 45, -12345.6789, -100.1234,
                       "ALGOL.PRI     -123.45670      0.00300 45  22 23 -12345.6789 -100.1234"
                       " 5.3.1998 14.5.9"}),
    [](const ::testing::TestParamInfo<SeparationCase>& info) { return info.param.name; });

TEST(AppendResults, AWrittenRecordNeedsAResultsScreenThatPassedItsTest) {
  // Both flags are needed. The pair (1, 0) is the state after an F10 pressed before both sides
  // were confirmed.
  for (auto [shown, complete] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{0, 0}}) {
    ScratchWorkDir cwd;
    auto s = WorkedExample();
    s->ResultsShown = shown;
    s->ResultsComplete = complete;
    RecordingPlatform p;
    AppendResults(*s, p);
    PrintResults(*s, p);
    ClosePrinter(*s, true);
    // Neither the results directory nor the spool may be created before the flags are checked.
    EXPECT_TRUE(fs::is_empty(cwd.Path())) << shown << complete;
    EXPECT_TRUE(p.events.empty());
    EXPECT_EQ(s->FileName, "ALGOL.PRI");
  }
}

TEST(AppendResults, AResultsDirectoryThatCannotBeMadeIsARunTimeError) {
  ScratchWorkDir cwd;
  // A plain file with the directory's name makes the path below it invalid, hence ENOTDIR. It must
  // survive the failed attempt unchanged.
  WriteAll(kResultsDirectory, "not a directory");
  auto s = WorkedExample();
  RecordingPlatform p;
  try {
    AppendResults(*s, p);
    FAIL() << "no run-time error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.Code(), ENOTDIR);
    EXPECT_NE(e.File().find("kestrova.dat"), std::string::npos);
  }
  EXPECT_EQ(ReadAll(kResultsDirectory), "not a directory");
  EXPECT_TRUE(p.events.empty());
}

TEST(AppendResults, AResultsFileThatIsADirectoryIsARunTimeError) {
  ScratchWorkDir cwd;
  // Creates the parent as well and makes the results path itself a directory, so here the failure
  // comes from the file and not from its parent.
  fs::create_directories(kResultsPath);
  auto s = WorkedExample();
  RecordingPlatform p;
  EXPECT_THROW(AppendResults(*s, p), RuntimeError);
  EXPECT_TRUE(p.events.empty());
}

// --- Alt+p and the end of the run ---

TEST(PrintResults, PrintsTheReportOnceForEachPressAndClosesItOnceAtTheEnd) {
  ScratchWorkDir cwd;
  // An existing spool is added to, not replaced.
  WriteAll(kPrinterPath, "EARLIER RUN");
  auto s = WorkedExample();
  RecordingPlatform p;
  PrintResults(*s, p);
  EXPECT_EQ(s->PrinterOpen, 1);
  // Each write reaches the spool at once.
  EXPECT_EQ(ReadAll(kPrinterPath), "EARLIER RUN" + ReportOf("ALGOL.PRI"));
  EXPECT_EQ(p.Texts(), std::vector<std::string>{TextAt(250, 280, "Data were printed")});
  EXPECT_TRUE(p.Tones().empty());

  PrintResults(*s, p);
  ClosePrinter(*s, true);
  // The end bytes, Ctrl-Z and a form feed, must appear once however many reports were printed and
  // however often the channel is closed.
  ClosePrinter(*s, true);  // the channel is gone: nothing more
  EXPECT_EQ(ReadAll(kPrinterPath),
            "EARLIER RUN" + ReportOf("ALGOL.PRI") + ReportOf("ALGOL.PRI") + "\x1a\x0c");
  // The flag still says that a report was printed in this run; whether the channel is open has to
  // be asked of Printer.
  EXPECT_EQ(s->PrinterOpen, 1);
  EXPECT_FALSE(s->Printer.has_value() && s->Printer->IsOpen());
}

TEST(PrintResults, AfterTheRecordTheNameShowsItsBlanks) {
  ScratchWorkDir cwd;
  auto s = WorkedExample();
  RecordingPlatform p;
  p.SetNow(WorkedExampleNow());
  AppendResults(*s, p);
  PrintResults(*s, p);
  ClosePrinter(*s, false);
  EXPECT_EQ(ReadAll(kPrinterPath), ReportOf("ALGOL.PRI   ") + "\x1a\x0c");
}

TEST(PrintResults, ASpoolThatCannotBeOpenedIsARunTimeError) {
  ScratchWorkDir cwd;
  fs::create_directory(kPrinterPath);
  auto s = WorkedExample();
  RecordingPlatform p;
  try {
    PrintResults(*s, p);
    FAIL() << "no run-time error";
  } catch (const RuntimeError& e) {
    // A directory in the place of the spool cannot be opened for writing. The message on the
    // screen comes only after a successful print, so there is none.
    EXPECT_EQ(e.Code(), EISDIR);
  }
  EXPECT_TRUE(p.events.empty());
}

TEST(ClosePrinter, WithoutAReportNothingReachesThePrinter) {
  ScratchWorkDir cwd;
  auto s = WorkedExample();
  s->PrinterOpen = 0;
  ClosePrinter(*s, true);
  ClosePrinter(*s, false);
  EXPECT_FALSE(fs::exists(kPrinterPath));
}

// A spool whose writes fail: the check after Esc raises, End ignores it.
TEST(ClosePrinter, AFailingSpoolRaisesOnlyWhenChecked) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ScratchWorkDir cwd;
  // On Linux each write to /dev/full fails with ENOSPC, while opening it succeeds. The link lets
  // the spool path lead there.
  fs::create_symlink("/dev/full", kPrinterPath);
  auto s = WorkedExample();
  RecordingPlatform p;
  EXPECT_THROW(PrintResults(*s, p), RuntimeError);

  for (bool checked : {false, true}) {
    // Opened by hand, because PrintResults throws on this spool. ClosePrinter then has an open
    // channel whose end bytes cannot be written.
    s->Printer = OutputFile::Open(kPrinterPath, OutputFile::Mode::Printer);
    s->PrinterOpen = 1;
    if (checked) {
      try {
        ClosePrinter(*s, true);
        FAIL() << "no run-time error";
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Code(), ENOSPC);
      }
    } else {
      EXPECT_NO_THROW(ClosePrinter(*s, false));
    }
    // Both ways must give up the channel, even when the error is raised.
    EXPECT_FALSE(s->Printer.has_value() && s->Printer->IsOpen()) << checked;
  }
}

}  // namespace
}  // namespace symdiag
