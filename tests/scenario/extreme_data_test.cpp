// Data at the edges of what the program holds: the classic largest table
// and more than it held, every observation at one time or at one magnitude, times
// near 1e15, magnitudes near +-1e300, huge and tiny values in turn. Every
// key of the diagram's command table is pressed on each of them, the scales
// driven to their extremes, and the program must come back to the menu with
// the files it wrote intact: corrected files holding only observations of
// the data, one of them all of them, and well-formed reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "hardening_support.h"
#include "observations/diagram_state.h"
#include "observations/reader.h"
#include "results/corrected_file.h"
#include "results/report.h"
#include "script/script_runner.h"
#include "shell/shell.h"

namespace symdiag::hardening {
namespace {

struct Observation {
  double time;
  double mag;
};
using Observations = std::vector<Observation>;

constexpr DateTime kNow{1998, 3, 5, 14, 5, 9};
constexpr const char* kDataFile = "extreme.dat";

// A V-shaped light curve of n points, faintest in the middle; `descending`
// writes the latest time first.
Observations VShape(int n, bool descending) {
  Observations data;
  const int middle = n / 2;
  for (int i = 0; i < n; ++i) {
    const int k = descending ? n - 1 - i : i;
    data.push_back({2450000.0 + k * 1e-4, 11.0 - std::abs(k - middle) * 1e-4});
  }
  return data;
}

Observations OneTime() {
  Observations data;
  for (int i = 0; i < 50; ++i) data.push_back({2451000.5, 10.0 + (i % 7) * 0.1});
  return data;
}

Observations OneMagnitude() {
  Observations data;
  for (int i = 0; i < 50; ++i) data.push_back({2451000.0 + i * 0.01, 10.5});
  return data;
}

Observations TimesNear1e15() {
  Observations data;
  for (int i = 0; i < 50; ++i) data.push_back({1e15 + i * 0.125, 10.0 + std::abs(i - 25) * 0.01});
  return data;
}

Observations MagnitudesNear1e300() {
  Observations data;
  for (int i = 0; i < 50; ++i) {
    data.push_back({2451000.0 + i * 0.01, (i % 2 == 0 ? 1e300 : -1e300) * (1 + i * 1e-3)});
  }
  return data;
}

// Huge and tiny, positive and negative, one after the other.
Observations HugeAndTiny() {
  Observations data;
  for (int i = 0; i < 50; ++i) {
    const double sign = i % 4 < 2 ? 1 : -1;
    data.push_back(i % 2 == 0 ? Observation{sign * (1e15 - i), sign * 1e300 / (i + 1)}
                              : Observation{sign * 1e-300 * i, sign * 1e-300 * i});
  }
  return data;
}

// Every value written so that it reads back exactly.
std::string DataFileText(const Observations& data) {
  std::string text;
  char line[128];
  for (const Observation& o : data) {
    std::snprintf(line, sizeof line, "%.17g  %.17g\r\n", o.time, o.mag);
    text += line;
  }
  return text;
}

// What the table holds: every line, stably sorted by time.
Observations TableOf(Observations data) {
  std::stable_sort(data.begin(), data.end(),
                   [](const Observation& a, const Observation& b) { return a.time < b.time; });
  return data;
}

// Every key of the command table. The first run drives the scales, the
// rectangle and the cut, writes corrected files before and after deleting
// and after F6, and makes a determination on what is left; Home makes sure
// End finds the key loop, whatever the keys before left on the screen. The
// second run makes a fresh determination and walks back out with Esc, one
// press per stage, the last one at the menu.
std::string EveryKey(const std::string& zoomToExtremes) {
  return "\"1\" Enter "
         "F1 Space Alt+F1 Alt+F2 F9 F2 Ins "
         "Left*3 Right*3 Up*3 Down*3 " +
         zoomToExtremes +
         " Home "
         "F8 Left*3 Right*2 Up*3 Down*2 F7 Right Up F7 "
         "Right*5 Down*5 Del Alt+n Space Up*2 Left Del "
         "Ctrl+k Right*40 Del Ctrl+k Left*10 Del Ctrl+k Right*3 Esc Ctrl+f "
         "F6 F6 F6 Ctrl+f Alt+F5 Home Ctrl+f "
         "F5 F3 F9 Right*4 Left*2 Ctrl+k Space F6 Del "
         "F4 PgUp Right*3 PgDn F10 Alt+f Alt+p Alt+p Ctrl+f F5 Alt+F5 Home End "
         "\"1\" Enter F3 F4 PgUp Right*3 PgDn F10 Alt+f Alt+p Esc*7";
}

struct ExtremeData {
  const char* name;
  Observations (*make)();
  const char* zoomToExtremes;  // F7 mode: the arrows widen and narrow the window
  // The time of the faintest observation, where the second run's
  // determination puts the minimum; NaN where no shift of the mirrored
  // curve can pass it, so that no right-side limit is ever accepted.
  double minimum;
};

void PrintTo(const ExtremeData& data, std::ostream* out) {
  *out << data.name;
}

constexpr double kNoMinimum = std::numeric_limits<double>::quiet_NaN();

const ExtremeData kCases[] = {
    {"TheClassicLargestTable", [] { return VShape(32767, false); }, "", 2450001.6383},
    // Past the classic limit every line is kept.
    {"MoreThanTheClassicTableHeld", [] { return VShape(40000, true); }, "", 2450002.0},
    // No time span to shift over.
    {"AllAtOneTime", OneTime, "Left*100 Right*100", kNoMinimum},
    // Of equal faintest the last is taken.
    {"AllAtOneMagnitude", OneMagnitude, "Up*100 Down*100", 2451000.49},
    // A shift of a 509th of the span is below the resolution of times there.
    {"TimesNear1e15", TimesNear1e15, "Left*800 Right*20", kNoMinimum},
    {"MagnitudesNear1e300", MagnitudesNear1e300, "Down*400 Up*5 Down*2", 2451000.48},
    {"HugeAndTinyInTurn", HugeAndTiny, "Down*400 Right*400 Up*3 Left*3", 1e15},
};

// The observations of a corrected file as the reader reads them back.
Observations ReadBack(const std::string& path) {
  auto s = std::make_unique<DiagramState>();
  s->FileName = path;
  if (ReadDataFile(*s).outcome != ReadOutcome::Accepted) return {};
  Observations back;
  for (int i = 1; i <= s->ObsCount; ++i) back.push_back({s->ObsTime[i], s->ObsMag[i]});
  return back;
}

// The file keeps 5 decimals: equal within half their last unit and the
// reading's own rounding.
bool SameRounded(const Observation& read, const Observation& kept) {
  const auto close = [](double a, double b) {
    return std::fabs(a - b) <= 0.5e-5 + 1e-15 * std::fabs(b);
  };
  return close(read.time, kept.time) && close(read.mag, kept.mag);
}

// `part` is `whole` less some observations, in the same order.
bool IsPartOf(const Observations& part, const Observations& whole) {
  std::size_t at = 0;
  for (const Observation& o : part) {
    while (at < whole.size() && !SameRounded(o, whole[at])) ++at;
    if (at == whole.size()) return false;
    ++at;
  }
  return true;
}

bool SameObservations(const Observations& a, const Observations& b) {
  return a.size() == b.size() && IsPartOf(a, b);
}

// A corrected file runs a magnitude of ten or more characters into the
// time before it, as the file format has always done; only files of
// smaller magnitudes can be read back.
bool ReadableBack(const Observations& table) {
  return std::all_of(table.begin(), table.end(),
                     [](const Observation& o) { return o.mag > -99.999995 && o.mag < 999.999995; });
}

std::size_t LinesOf(const std::string& text) {
  std::size_t lines = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++lines;
  }
  return lines;
}

// The records of a results file: each follows a CR LF.
std::vector<std::string> RecordsOf(const std::string& text) {
  std::vector<std::string> records;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;) {
    const std::size_t next = text.find("\r\n", at + 2);
    records.push_back(
        text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
    at = next;
  }
  return records;
}

class ExtremeDataTest : public ::testing::TestWithParam<ExtremeData> {};

TEST_P(ExtremeDataTest, EveryKeyWorksAndTheFilesWrittenHoldTheData) {
  const ExtremeData& data = GetParam();
  ScratchCwd cwd;
  const Observations written = data.make();
  WriteAll(kDataFile, DataFileText(written));
  const Observations table = TableOf(written);

  ScriptOptions options;
  options.keys = EveryKey(data.zoomToExtremes);
  options.now = kNow;
  const ScriptRun run = RunScript(options, RunProgram);

  // Both runs went through to the menu, which the last Esc left.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.platform->KeysLeft(), 0);
  EXPECT_FALSE(run.platform->GraphicsMode());
  EXPECT_EQ(std::count(run.events.begin(), run.events.end(), "graph open 640 480"), 2);
  EXPECT_NE(run.platform->TextLine(1).find(" 1.extreme.dat*"), std::string::npos)
      << run.platform->TextScreenDump();

  // Corrected files hold only observations of the data, in its order, and
  // the one written after Alt+F5 and Home holds every one.
  const bool readable = ReadableBack(table);
  int files = 0;
  int whole = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kCorrectedDirectory)) {
    ++files;
    if (readable) {
      const Observations back = ReadBack(e.path().string());
      EXPECT_TRUE(IsPartOf(back, table)) << e.path();
      if (SameObservations(back, table)) ++whole;
    } else {
      const std::size_t lines = LinesOf(ReadAll(e.path()));
      EXPECT_LE(lines, table.size()) << e.path();
      if (lines == table.size()) ++whole;
    }
  }
  EXPECT_GE(files, 3);
  EXPECT_GE(whole, 1);

  // Every record of the results file is this file's, closed by the date
  // and time of writing; the last is the second run's determination.
  const std::vector<std::string> records = RecordsOf(ReadAll(kResultsPath));
  for (const std::string& record : records) {
    EXPECT_TRUE(record.starts_with("extreme.dat ") && record.ends_with(" 5.3.1998 14.5.9"))
        << record;
  }
  const std::string spool = ReadAll(kPrinterPath);
  if (!spool.empty()) {
    EXPECT_TRUE(spool.ends_with("==============================\r\n\x1a\x0c"));
  }
  if (!std::isnan(data.minimum)) {
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().substr(12, 25).rfind(CutTo(FormatWithKind(data.minimum, 1), 25), 0),
              0u)
        << records.back();
    EXPECT_NE(
        spool.find("TIME OF MINIMUM  :" + CutTo(FormatWithKind(data.minimum, 1), 25) + "\r\n"),
        std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Extremes, ExtremeDataTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExtremeData>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace symdiag::hardening
