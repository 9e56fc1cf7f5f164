// The light curves as observers have them today: CSV files, fluxes named in
// a header, FITS light curves, and comment lines between observations. Each
// is read into the same table as the classic text file.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fits_file.h"
#include "observations/diagram_state.h"
#include "observations/flux.h"
#include "observations/reader.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

using Observations = std::vector<std::pair<double, double>>;
using testing::FitsColumn;
using testing::FitsContents;
using testing::FitsTable;

// Stands for a missing time or flux in a numeric FITS column; a row holding it must be left out of
// the table.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// m = -2.5 log10(f / median f)
double Mag(double flux, double median) {
  // The median flux gets magnitude 0 and brighter points get negative values: Mag(4, 2) is about
  // -0.753 and Mag(1, 2) about +0.753. Callers pass the median of the usable fluxes only, so a
  // flux of 0 or NaN in the file has no part in it.
  return -2.5 * std::log10(flux / median);
}

// Keeps the state together with the returned result, because a test needs both: the result says
// how the read ended, the state what it left behind.
struct Read {
  DiagramState s;
  ReadResult result;
};

// Reads one file into a fresh state. Title keeps its initial value unless the reader sets it, so
// cases without a title line can expect an empty one.
Read ReadFile(const std::string& path, int skipCount = 0) {
  Read r;
  r.s.FileName = path;
  r.s.SkipCount = skipCount;
  // Set beforehand so that a refused file can be seen to clear it; the tests of refused FITS files
  // expect 0 afterwards.
  r.s.DiagramActive = 1;
  r.result = ReadDataFile(r.s);
  return r;
}

// Compares the table with the expected pairs in ascending time order. A fatal assertion leaves
// only this helper, not the calling test, but it does so before the loop, so a wrong count never
// indexes past the end of the expected list.
void ExpectTable(const DiagramState& s, const Observations& expected) {
  ASSERT_EQ(s.ObsCount, static_cast<int>(expected.size()));
  // The state counts observations from 1 and the vector from 0, hence the i - 1 below.
  for (int i = 1; i <= s.ObsCount; ++i) {
    EXPECT_DOUBLE_EQ(s.ObsTime[i], expected[i - 1].first) << "time " << i;
    // Converted magnitudes pass through a division and a logarithm, so they are held to a small
    // absolute tolerance. Times are compared to within a few units in the last place.
    EXPECT_NEAR(s.ObsMag[i], expected[i - 1].second, 1e-12) << "value " << i;
  }
}

// --- text and CSV files, magnitudes and fluxes ---

struct TextCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  const char* fileName;  // the extension chooses the reader
  std::string bytes;
  ReadOutcome outcome;
  // In table order, that is with ascending times, whatever the order in the file. Left empty for
  // rejected files, where it is not compared.
  Observations observations = {};
  // True where the values must come out converted from flux. It is compared for accepted files
  // only, so the rejected case with fluxes can leave it false.
  bool flux = false;
  // Compared for rejected files too. A long first line is expected cut to 25 characters, as in "#
  // mag = -2.5 log10(norm. ".
  std::string title = "";
  // 1 where the first line was taken as a title line. A CSV row of column names is passed over
  // without being counted, so such cases keep 0.
  int skipAfter = 0;
};

// Adds nothing to the base class; it only ties the case table to the test body.
class TextFormats : public ::testing::TestWithParam<TextCase> {};

// Writes the case's bytes under its own file name, reads them back and compares the state. Title
// and skip count are checked before the outcome decides whether to go on, because a rejected file
// can still have set both: "#flux" followed by unusable fluxes leaves the title "#flux" and a skip
// count of 1.
TEST_P(TextFormats, ReadAsTheObserverMeantThem) {
  const TextCase& c = GetParam();
  testing::ScratchDir dir;
  const Read r = ReadFile(dir.Write(c.fileName, c.bytes));
  ASSERT_EQ(r.result.outcome, c.outcome) << r.result.reason;
  EXPECT_EQ(r.s.Title, c.title);
  EXPECT_EQ(r.s.SkipCount, c.skipAfter);
  // After a rejection there is no table to compare.
  if (c.outcome != ReadOutcome::Accepted) return;
  EXPECT_EQ(r.s.FluxConverted, c.flux ? 1 : 0);
  ExpectTable(r.s, c.observations);
}

// clang-format off
const TextCase kTextCases[] = {
    // --- CSV ---
    {"CsvHeaderRowIsSkippedAndIsNoTitle", "a.csv", "time,mag,err\r\n1,10,0.1\r\n2,11,0.1\r\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"CsvSemicolonsWithBlanksAround", "a.CSV", "HJD ; V\n1 ; 10\n2;11\n3 ;12 ; x\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}, {3, 12}}},
    {"CsvQuotedNumbersAndNames", "a.csv", "\"time\",\"mag\"\n\"1.5\",\"10.25\"\n2.5,\"11\"\n",
     ReadOutcome::Accepted, {{1.5, 10.25}, {2.5, 11}}},
    {"CsvTitleLineWithoutSeparators", "a.csv", "RZ Cas 2024\ntime,mag\n1,10\n2,11\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}, false, "RZ Cas 2024", 1},
    {"CsvDescendingTimesComeOutAscending", "a.csv", "3,13\n1,11\n2,12\n", ReadOutcome::Accepted,
     {{1, 11}, {2, 12}, {3, 13}}},
    {"CsvEmptyMagnitudeEndsTheData", "a.csv", "1,10\n2,11\n3,,0.1\n4,13\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"CsvTrailingSeparatorThenBlankLines", "a.csv", "1,10,\n\n \n\"2\",11;\r\n\r\n3,12\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}, {3, 12}}},
    {"CsvFirstMagnitudeEmptyIsRejected", "a.csv", "1,,10\n2,11\n", ReadOutcome::Rejected},
    {"CommaIsStillNoSeparatorInATextFile", "a.dat", "1,5 10\n2 11\n", ReadOutcome::Accepted,
     {{2, 11}}, false, "1,5 10", 1},
    {"CsvEmptyLastFieldIsNoValueFromTheNextLine", "a.csv", "1,10\n2,\n3,12\n",
     ReadOutcome::Accepted, {{1, 10}}},

    // --- comment lines ---
    {"CommentLineBetweenObservationsIsSkipped", "a.dat",
     "1 10\n2 11\n# momentum dump\n3 12\n   #\tanother one\n4 13\n", ReadOutcome::Accepted,
     {{1, 10}, {2, 11}, {3, 12}, {4, 13}}},
    {"CommentLineInACsvFile", "a.csv", "1,10\n#gap\n2,11\n", ReadOutcome::Accepted,
     {{1, 10}, {2, 11}}},
    {"HashAfterTheMagnitudeIsTheRestOfTheLine", "a.dat", "1 10 # comp C1\n2 11\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"CommentLineAsTheFirstLineIsTheTitleLine", "a.lc", "#RZ Cas\n1 10\n2 11\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}, false, "#RZ Cas", 1},

    // --- fluxes ---
    {"HashLineNamingFluxConvertsToMagnitudes", "a.lc", "# BJD-TDB  norm. flux\n1 1.0\n2 0.5\n3 2.0\n",
     ReadOutcome::Accepted, {{1, 0}, {2, Mag(0.5, 1)}, {3, Mag(2, 1)}}, true, "# BJD-TDB  norm. flux", 1},
    {"CsvColumnNamesNamingFlux", "a.csv", "time,flux,flux_err\n1,4,0.1\n2,1,0.1\n3,2,0.1\n",
     ReadOutcome::Accepted, {{1, Mag(4, 2)}, {2, Mag(1, 2)}, {3, 0}}, true},
    {"FluxInAnyLetterCaseInTheTitle", "a.dat", "CM Dra PDCSAP_FLUX\n1 2\n2 8\n",
     ReadOutcome::Accepted, {{1, Mag(2, 5)}, {2, Mag(8, 5)}}, true, "CM Dra PDCSAP_FLUX", 1},
    {"EvenCountTakesTheMeanOfTheMiddleTwo", "a.lc", "#flux\n1 1\n2 4\n3 2\n4 8\n",
     ReadOutcome::Accepted, {{1, Mag(1, 3)}, {2, Mag(4, 3)}, {3, Mag(2, 3)}, {4, Mag(8, 3)}}, true,
     "#flux", 1},
    {"AWordBeginningWithMagMeansMagnitudes", "a.lc", "# mag = -2.5 log10(norm. flux)\n1 10\n2 11\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}, false, "# mag = -2.5 log10(norm. ", 1},
    {"MagnitudeColumnBesideFluxMeansMagnitudes", "a.csv", "time,flux,Magnitude\n1,10,3\n2,11,3\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"FluxesNotAboveZeroOrNotFiniteAreLeftOut", "a.lc",
     "#flux\n1 1\n2 0\n3 -1\n4 nan\n5 +Inf\n6 2\n7 NaN\n8 4\n9 -infinity\n",
     ReadOutcome::Accepted, {{1, Mag(1, 2)}, {6, 0}, {8, Mag(4, 2)}}, true, "#flux", 1},
    {"EmptyFluxFieldIsLeftOut", "a.csv", "time,flux\n1,1\n2,\n3,1\n", ReadOutcome::Accepted,
     {{1, 0}, {3, 0}}, true},
    {"CommentBetweenFluxesNamesNothing", "a.lc", "1 10\n# flux calibrated\n2 11\n",
     ReadOutcome::Accepted, {{1, 10}, {2, 11}}},
    {"AFluxWordStillEndsTheData", "a.lc", "#flux\n1 1\n2 2\n3 bad\n4 4\n",
     ReadOutcome::Accepted, {{1, Mag(1, 1.5)}, {2, Mag(2, 1.5)}}, true, "#flux", 1},
    {"NoUsableFluxIsRejected", "a.lc", "#flux\n1 0\n2 nan\n", ReadOutcome::Rejected, {}, false,
     "#flux", 1},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, TextFormats, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                           // The labels serve as test names in place of running numbers, so a
                           // failure names its case.
                           return std::string(info.param.name);
                         });

// Thirty points of a dip whose flux is 1 - 0.4 exp(-((i - 15) / 5)^2), lowest at i = 15 with 0.6.
// The comment line follows point 10, so a reader that took it for the end of the data would stop
// at 10 points and never reach the bottom.
TEST(CommentLines, MomentumDumpAfterTheTenthOfThirtyPointsLosesNothing) {
  testing::ScratchDir dir;
  // The word flux stands only in the second line. The first is the title line, so the conversion
  // depends on the reader also looking at the header line below it.
  std::string text = "#lightcurve of primary eclipse\n# BJD-TDB             norm. flux\n";
  for (int i = 1; i <= 30; ++i) {
    // std::to_string writes six decimals, which holds these times exactly as meant: point 15 is
    // written as 58739.921000. The check at the end can therefore use a tolerance of 1e-9.
    text += "  " + std::to_string(58739.9 + i * 0.0014) + "      " +
            std::to_string(1.0 - 0.4 * std::exp(-std::pow((i - 15) / 5.0, 2))) + "\n";
    // Placed between two observations, after the data has begun, where a line of words would
    // otherwise end it.
    if (i == 10) text += "# momentum dump\n";
  }
  const Read r = ReadFile(dir.Write("CMDra.lc", text));
  ASSERT_EQ(r.result.outcome, ReadOutcome::Accepted);
  EXPECT_EQ(r.s.ObsCount, 30);
  EXPECT_EQ(r.s.FluxConverted, 1);
  // The eclipse bottom is the faintest magnitude.
  EXPECT_NEAR(r.s.ObsTime[r.s.FaintestIndex], 58739.9 + 15 * 0.0014, 1e-9);
}

// Checks the header rule by itself, without a file. Letter case does not matter, and an underscore
// bounds a word, so SAP_FLUX and flux_err both contain the word flux.
TEST(FluxHeader, NamesFluxOnlyWithTheWordAndWithoutMag) {
  for (const char* header :
       {"# BJD-TDB  norm. flux", "time,flux,flux_err", "TIME;SAP_FLUX", "Relative FLUX (e/s)"}) {
    EXPECT_TRUE(HeaderNamesFlux(header)) << header;
  }
  // "fluxes" and "influx" fail because flux must stand as a whole word. In "flux MAGS" the word is
  // there, but a word beginning with mag outweighs it.
  for (const char* header : {"# mag = -2.5 log10(norm. flux)", "time,mag", "fluxes", "influx",
                             "HJD V", "flux MAGS", ""}) {
    EXPECT_FALSE(HeaderNamesFlux(header)) << header;
  }
}

// --- FITS light curves ---

FitsColumn Numbers(const std::string& name, const std::string& form, std::vector<double> v) {
  // The last list holds the cells of text columns and stays empty for a numeric one.
  return FitsColumn{name, form, std::move(v), {}};
}

// A TESS-like light curve: times from BJD 2457000, PDCSAP and SAP fluxes,
// quality flags.
FitsTable TessTable() {
  FitsTable t;
  // The two parts add up to the day from which TIME counts. A stored 1739.1 is therefore
  // 2457000.25 + 1739.1 = 2458739.35, which the table holds as 58739.35 after 2400000 is taken
  // off.
  t.bjdRefInteger = 2457000;
  t.bjdRefFraction = 0.25;
  // The columns run in parallel, seven rows each. Row 4 has no time, row 5 no PDCSAP flux and row
  // 6 a quality flag, so four rows remain. The first row is later than the second, which makes the
  // reader sort. SAP_FLUX is constant, so taking it by mistake would give magnitude 0 everywhere.
  t.columns = {
      Numbers("TIME", "1D", {1739.5, 1739.1, 1739.2, kNan, 1739.3, 1739.4, 1739.6}),
      Numbers("SAP_FLUX", "1E", {9, 9, 9, 9, 9, 9, 9}),
      Numbers("PDCSAP_FLUX", "1E", {4, 1, 2, 2, kNan, 8, 16}),
      Numbers("QUALITY", "1J", {0, 0, 0, 0, 0, 128, 0}),
  };
  return t;
}

// Follows one table through column choice, row filter, time shift, sorting and flux conversion.
TEST(FitsLightCurve, TessTableIsReadAsMagnitudesOnBjdMinus2400000) {
  testing::ScratchDir dir;
  FitsContents contents;
  // The table carries no object name of its own here, so the title has to come from the primary
  // header.
  contents.primaryObject = "TIC 199574208";
  contents.tables = {TessTable()};
  const std::string path = dir.PathOf("tess_lc.fits");
  testing::WriteFitsFile(path, contents);
  const Read r = ReadFile(path);
  ASSERT_EQ(r.result.outcome, ReadOutcome::Accepted) << r.result.reason;
  EXPECT_EQ(r.s.Title, "TIC 199574208");
  EXPECT_EQ(r.s.FluxConverted, 1);
  // Rows left out: no time, no flux, QUALITY 128. PDCSAP_FLUX before
  // SAP_FLUX; the median of 1, 2, 4, 16 is 3.
  ExpectTable(r.s, {{58739.35, Mag(1, 3)},
                    {58739.45, Mag(2, 3)},
                    {58739.75, Mag(4, 3)},
                    {58739.85, Mag(16, 3)}});
}

// The first table has neither TIME nor a flux column and must be passed over. The name in the
// chosen table wins over the one in the primary header, and the lower-case "time" shows that
// column names match in any letter case.
TEST(FitsLightCurve, FirstTableWithTimeAndFluxIsTakenAndItsObjectNamesIt) {
  testing::ScratchDir dir;
  FitsContents contents;
  contents.primaryObject = "primary name";
  FitsTable apertures;
  apertures.extensionName = "APERTURE";
  apertures.columns = {Numbers("X", "1D", {1, 2})};
  FitsTable lightCurve;
  lightCurve.object = "KIC 1234";
  // Each flux column is constant, so every point equals the median and gets magnitude 0.
  lightCurve.columns = {Numbers("time", "1D", {1, 2, 3}), Numbers("KSPSAP_FLUX", "1D", {5, 5, 5}),
                        Numbers("FLUX", "1D", {1, 1, 1})};
  contents.tables = {apertures, lightCurve};
  const std::string path = dir.PathOf("k2.FIT");
  testing::WriteFitsFile(path, contents);
  const Read r = ReadFile(path);
  ASSERT_EQ(r.result.outcome, ReadOutcome::Accepted) << r.result.reason;
  EXPECT_EQ(r.s.Title, "KIC 1234");
  // No reference day: the times as they stand.
  ExpectTable(r.s, {{1, 0}, {2, 0}, {3, 0}});
}

// A FITS file that can be written but holds no usable light curve, with the exact reason the
// reader must give.
struct HostileFits {
  const char* name;
  FitsContents contents;
  std::string reason;
};

// Carries the cases only; all checks are in the test body.
class HostileFitsFiles : public ::testing::TestWithParam<HostileFits> {};

// The reason is compared whole, so changing a message in the reader means changing the table
// below. A refusal must also clear the active flag that ReadFile set and leave no observations.
TEST_P(HostileFitsFiles, AreRefusedWithAReasonNamingWhatIsMissing) {
  const HostileFits& c = GetParam();
  testing::ScratchDir dir;
  const std::string path = dir.PathOf("bad.fts");
  testing::WriteFitsFile(path, c.contents);
  const Read r = ReadFile(path);
  EXPECT_EQ(r.result.outcome, ReadOutcome::Refused);
  EXPECT_EQ(r.result.reason, c.reason);
  EXPECT_EQ(r.s.DiagramActive, 0);
  EXPECT_EQ(r.s.ObsCount, 0);
}

// Builds a file with a single table and no reference day or object name, so that the columns alone
// decide the outcome.
FitsContents WithTable(std::vector<FitsColumn> columns) {
  FitsContents contents;
  FitsTable table;
  table.columns = std::move(columns);
  contents.tables = {table};
  return contents;
}

// The cases go from no table at all, through missing or unsuitable columns, to rows that cannot be
// used. "10A" is a text column and "2D" holds two numbers in each row, so neither gives one time
// per row. In OnlyBadRows each row has one good value beside a bad one: a time with flux -1, and a
// flux with no time.
const HostileFits kHostileFits[] = {
    {"ImageOnly", FitsContents{}, "no binary table with TIME and flux"},
    {"NoTime", WithTable({Numbers("FLUX", "1D", {1})}), "no TIME column"},
    {"TimeAsText",
     WithTable({FitsColumn{"TIME", "10A", {}, {"yesterday"}}, Numbers("FLUX", "1D", {1})}),
     "TIME column not numeric"},
    {"TimeAsVector", WithTable({Numbers("TIME", "2D", {1, 2}), Numbers("FLUX", "1D", {1})}),
     "TIME column not numeric"},
    {"NoFlux", WithTable({Numbers("TIME", "1D", {1}), Numbers("BKG", "1D", {1})}),
     "no flux column (PDCSAP_FLUX, SAP_FLUX, KSPSAP_FLUX, FLUX)"},
    {"FluxAsText", WithTable({Numbers("TIME", "1D", {1}), FitsColumn{"SAP_FLUX", "4A", {}, {"a"}}}),
     "flux column not numeric"},
    {"EmptyTable", WithTable({Numbers("TIME", "1D", {}), Numbers("FLUX", "1E", {})}),
     "no usable rows in the light curve table"},
    {"OnlyBadRows", WithTable({Numbers("TIME", "1D", {1, kNan}), Numbers("FLUX", "1E", {-1, 1})}),
     "no usable rows in the light curve table"},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileFitsFiles, ::testing::ValuesIn(kHostileFits),
                         [](const ::testing::TestParamInfo<HostileFits>& info) {
                           // Used as the test name, so the same limits on characters and
                           // uniqueness hold as for the text cases.
                           return std::string(info.param.name);
                         });

// Cuts a valid file at several lengths and expects a refusal with a reason each time, never a
// partly filled table.
TEST(FitsLightCurve, TruncatedAndForeignFilesAreRefusedNotRead) {
  testing::ScratchDir dir;
  FitsContents contents;
  FitsTable table = TessTable();
  // Fills each column up to 5000 rows by repeating its last value, so that the data part spans
  // many 2880-byte FITS blocks and losing the last one leaves the table incomplete.
  for (FitsColumn& c : table.columns) c.numbers.resize(5000, c.numbers.back());
  contents.tables = {table};
  const std::string whole = dir.PathOf("whole.fits");
  testing::WriteFitsFile(whole, contents);
  const std::string bytes = testing::ReadAll(whole);
  // The cuts remove the last block, end inside the second block, end inside the first, and leave
  // an empty file.
  for (const std::size_t size :
       {bytes.size() - 2880, std::size_t{2880 + 1000}, std::size_t{100}, std::size_t{0}}) {
    const Read r = ReadFile(dir.Write("cut.fits", bytes.substr(0, size)));
    EXPECT_EQ(r.result.outcome, ReadOutcome::Refused) << size;
    EXPECT_FALSE(r.result.reason.empty()) << size;
    EXPECT_EQ(r.s.ObsCount, 0);
  }
  // Plain observations under a FITS extension: the extension alone chooses the reader, and there
  // is no falling back to text.
  const Read text = ReadFile(dir.Write("text.fits", "1 10\n2 11\n"));
  EXPECT_EQ(text.result.outcome, ReadOutcome::Refused);
  // rfind with position 0 matches only at the start, so the reason may go on after this phrase.
  EXPECT_EQ(text.result.reason.rfind("not a FITS file", 0), 0u) << text.result.reason;
}

// Changes one header card in a valid file and expects the reader's own header check to stop it
// before the library parses it.
TEST(FitsLightCurve, HeadersTheLibraryWouldOverflowOnAreRefusedFirst) {
  testing::ScratchDir dir;
  FitsContents contents;
  contents.tables = {TessTable()};
  const std::string whole = dir.PathOf("whole.fits");
  testing::WriteFitsFile(whole, contents);
  const std::string bytes = testing::ReadAll(whole);
  const std::size_t card = bytes.find("TTYPE1  =");
  // Without a match, the replace calls below would throw std::out_of_range instead of failing with
  // a clear message.
  ASSERT_NE(card, std::string::npos);
  // A value filling its field to the last column (found by fuzzing: CFITSIO
  // copies it into a buffer one byte short and the program was ended), and
  // a byte outside printable ASCII.
  for (const std::string& replacement :
       {"TTYPE1  = " + std::string(70, 'A'), "TTYPE1  = 'TIME'  \xff" + std::string(62, ' ')}) {
    std::string hostile = bytes;
    hostile.replace(card, 80, replacement);
    const Read r = ReadFile(dir.Write("hostile.fits", hostile));
    EXPECT_EQ(r.result.outcome, ReadOutcome::Refused);
    EXPECT_EQ(r.result.reason, "not a FITS file: unreadable header");
  }
  // One column shorter is a value like any other.
  std::string fine = bytes;
  // 10 + 69 + 1 characters make a full 80-byte card, so the cards after it keep their places. The
  // header check lets it through, and the file is refused only because no column is called TIME
  // any more.
  fine.replace(card, 80, "TTYPE1  = " + std::string(69, 'A') + " ");
  EXPECT_EQ(ReadFile(dir.Write("fine.fits", fine)).result.reason, "no TIME column");
}

// The walk passes over each data part to the next header: a table of
// 160,000 bytes, more than the reader holds at once, before the light curve.
TEST(FitsLightCurve, HeadersAfterALargeDataPartAreCheckedToo) {
  testing::ScratchDir dir;
  FitsTable apertures;
  // 20,000 values of 8 bytes each make the 160,000 bytes of data.
  apertures.columns = {Numbers("X", "1D", std::vector<double>(20000, 1.5))};
  FitsContents contents;
  contents.tables = {apertures, TessTable()};
  const std::string whole = dir.PathOf("whole.fits");
  testing::WriteFitsFile(whole, contents);
  const std::string bytes = testing::ReadAll(whole);
  // The unchanged file must be accepted first, so that the refusal below can only come from the
  // changed card.
  EXPECT_EQ(ReadFile(whole).result.outcome, ReadOutcome::Accepted);
  // Both tables have a TTYPE1 card. Searching for the value as well finds the light curve's card
  // and not the one of the X column.
  const std::size_t card = bytes.find("TTYPE1  = 'TIME");
  ASSERT_NE(card, std::string::npos);
  // Makes sure that the card lies beyond the large data part; otherwise the test would not show
  // that the walk gets past it.
  ASSERT_GT(card, 160000u);
  std::string hostile = bytes;
  hostile.replace(card, 80, "TTYPE1  = " + std::string(70, 'A'));
  EXPECT_EQ(ReadFile(dir.Write("hostile.fits", hostile)).result.reason,
            "not a FITS file: unreadable header");
}

// The name must reach the file system unchanged, brackets included.
TEST(FitsLightCurve, FileNamesAreTakenAsTheyStand) {
  testing::ScratchDir dir;
  FitsContents contents;
  contents.tables = {TessTable()};
  // Brackets would be the library's extended syntax if it were asked to
  // parse the name.
  const std::string path = dir.PathOf("sector[1](a).fits");
  testing::WriteFitsFile(path, contents);
  const Read r = ReadFile(path);
  EXPECT_EQ(r.result.outcome, ReadOutcome::Accepted) << r.result.reason;
  // Four of the seven rows are usable, as in the first test of the same table.
  EXPECT_EQ(r.s.ObsCount, 4);
}

// Only the file name is looked at; none of these files exists.
TEST(DataFormat, ToldByTheExtensionInAnyCase) {
  EXPECT_EQ(DataFormatOf("a.csv"), DataFormat::Csv);
  EXPECT_EQ(DataFormatOf("A.CsV"), DataFormat::Csv);
  for (const char* name : {"x.fits", "x.FIT", "dir/x.fts"}) {
    EXPECT_EQ(DataFormatOf(name), DataFormat::Fits) << name;
  }
  // Only the last extension counts, and it must match whole: "x.csv.dat" and "x.fitsx" are text. A
  // name without a point has no extension, and in "d.csv/x" the point belongs to the directory.
  for (const char* name : {"x.dat", "x.lc", "x.fitsx", "x.csv.dat", "csv", "d.csv/x"}) {
    EXPECT_EQ(DataFormatOf(name), DataFormat::Text) << name;
  }
}

}  // namespace
}  // namespace symdiag
