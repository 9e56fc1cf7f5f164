// Light curves as observers have them today, through the whole program:
// real TESS eclipses of CM Dra (normalised flux, "#" header lines) chosen
// from the menu and timed, a light curve longer than the classic table
// read whole and written back whole, the new masks in the menu, and the
// reason a FITS file without a light curve gives on row 25.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "fits_file.h"
#include "scratch_dir.h"
#include "script/script_runner.h"
#include "shell/shell.h"
#include "text_lines.h"

namespace symdiag::testing {
namespace {

namespace fs = std::filesystem;

// Handed to each run as its clock, so what a run sees as the time does not depend on when the
// tests are executed.
constexpr DateTime kNow{2026, 12, 23, 20, 0, 0};

// Runs the program inside the test process, not as a child. RunMenu names no data directory, so
// input files have to lie in cwd_, and the results, the spool and the corrected files are read
// back from there.
class LightCurveScenario : public ::testing::Test {
 protected:
  void Copy(const fs::path& from, const std::string& name) {
    fs::copy_file(from, cwd_.Path() / name, fs::copy_options::overwrite_existing);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    return cwd_.Write(name, bytes);
  }
  // The program with the menu (no file named), as a user starts it.
  ScriptRun RunMenu(const std::string& keys) {
    ScriptOptions options;
    options.keys = keys;
    options.now = kNow;
    options.shotsDirectory = (cwd_.Path() / "shots").string();
    // The events of the run are searched for drawn text, as in the flux conversion test.
    options.trace = true;
    return RunScript(options, RunProgram);
  }
  std::string Contents(const std::string& name) const { return ReadAll(cwd_.Path() / name); }
  std::vector<std::string> Lines(const std::string& name) const {
    // Outputs end their lines with CR LF or LF; without the CR, whole lines can be compared with
    // plain literals.
    return SplitLines(Contents(name), CarriageReturn::kStripped);
  }
  const fs::path& Dir() const { return cwd_.Path(); }

 private:
  // GoogleTest builds a new fixture for each test, so the menu numbers typed in the key scripts
  // depend only on the files that the test itself put here.
  ScratchWorkDir cwd_;
};

// The numbers of each line.
std::vector<std::vector<double>> NumbersOf(const std::vector<std::string>& lines) {
  // Reading a line stops at the first thing that is no number. A line without numbers still gives
  // an empty row, so the row count equals the line count.
  std::vector<std::vector<double>> rows;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::vector<double> row;
    for (double v = 0; in >> v;) row.push_back(v);
    rows.push_back(row);
  }
  return rows;
}

// The time of minimum as the printed report gives it.
double ReportedMinimum(const std::vector<std::string>& report) {
  const std::string label = "TIME OF MINIMUM  :";
  for (const std::string& line : report) {
    if (line.rfind(label, 0) == 0) return std::stod(line.substr(label.size()));
  }
  // NAN compares false with everything, so a report without the label fails the caller's
  // EXPECT_NEAR.
  return NAN;
}

struct RealCurve {
  const char* file;
  double knownMinimum;  // BJD - 2400000 (Deeg 2021, and the period for 7023)
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class RealCurves : public LightCurveScenario, public ::testing::WithParamInterface<RealCurve> {};

TEST_P(RealCurves, AreChosenFromTheMenuAndTimedNearTheKnownMinimum) {
  const RealCurve& c = GetParam();
  Copy(fs::path(SYMDIAG_TEST_DATA) / "realcurves" / c.file, c.file);
  const ScriptRun run = RunMenu(
      "shot:menu \"1\" Enter shot:diagram F3 Right*2 Left*2 F4 Left*2 PgUp Right*4 PgDn F10 "
      "Alt+f Alt+p End Esc");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Lines("shots/menu.txt")[0], std::string("    1.") + c.file);

  const double minimum = ReportedMinimum(Lines("lpt1"));
  // The tolerance is in days: 0.002 is just under three minutes.
  EXPECT_NEAR(minimum, c.knownMinimum, 0.002);
  EXPECT_NE(Contents("Kestrova/kestrova.dat").find(c.file), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CMDra, RealCurves,
                         ::testing::Values(RealCurve{"CMDra7024.lc", 58739.9291},
                                           RealCurve{"CMDra7023.lc", 58738.6607}),
                         [](const ::testing::TestParamInfo<RealCurve>& info) {
                           // Test names may not contain a dot, so "CMDra7024.lc" becomes
                           // "CMDra7024".
                           return std::string(info.param.file).substr(0, 9);
                         });

TEST_F(LightCurveScenario, FortyThousandLinesAreReadWholeAndCorrectedWhole) {
  std::string text;
  char line[64];
  // A V-shaped eclipse: 10.80000 at i = 0, 11.00000 at i = 20000, where the time is 2450002.00000,
  // then back up. The step of 1e-4 day survives the five decimals, so no two lines share a time.
  for (int i = 0; i < 40000; ++i) {
    std::snprintf(line, sizeof line, "%.5f %.5f\r\n", 2450000.0 + i * 1e-4,
                  11.0 - std::abs(i - 20000) * 1e-5);
    text += line;
  }
  Write("long.dat", text);
  const ScriptRun run = RunMenu("\"1\" Enter Ctrl+f End Esc");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Every observation, in time order.
  const std::vector<std::vector<double>> rows = NumbersOf(Lines("DATA_COR/long1.dat"));
  ASSERT_EQ(rows.size(), 40000u);
  // Samples rows 0, 9999, 19998, 29997 and 39996; the last row, 39999, is checked after the loop.
  // A lost or misplaced row before a sample would shift its time by at least 1e-4, far beyond the
  // tolerance of 1e-6.
  for (std::size_t i = 0; i < rows.size(); i += 9999) {
    ASSERT_EQ(rows[i].size(), 2u);
    EXPECT_NEAR(rows[i][0], 2450000.0 + static_cast<double>(i) * 1e-4, 1e-6) << i;
  }
  EXPECT_NEAR(rows.back()[0], 2450003.9999, 1e-6);
}

TEST_F(LightCurveScenario, MenuListsTheNewMasksAfterTheClassicOnes) {
  // The first letters run against the expected order, and the files are created in reverse of it.
  // A menu sorted by name would start with a.sec, so only grouping by mask gives this list.
  for (const char* name : {"f.fts", "e.FIT", "d.fits", "c.CSV", "b.lc", "a.sec", "z.dat"}) {
    Write(name, "1 10\n2 11\n");
  }
  const ScriptRun run = RunMenu("shot:menu Esc");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> menu = Lines("shots/menu.txt");
  const std::vector<std::string> expected = {"    1.z.dat", "    2.a.sec",  "    3.b.lc",
                                             "    4.c.CSV", "    5.d.fits", "    6.e.FIT",
                                             "    7.f.fts"};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(menu[k], expected[k]);
}

TEST_F(LightCurveScenario, FluxFileShowsTheConversionAndCorrectsToDat) {
  Write("algol.csv", "time,flux\n1,1.0\n2,0.5\n3,1.0\n");
  const ScriptRun run = RunMenu("\"1\" Enter Ctrl+f End Esc");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Magnitudes as converted, under the classic name with ".dat".
  const std::vector<std::vector<double>> rows = NumbersOf(Lines("DATA_COR/algol1.dat"));
  ASSERT_EQ(rows.size(), 3u);
  // A flux of 1.0 becomes magnitude 0, and 0.5 becomes about 0.75257: a fainter point has the
  // larger magnitude.
  const double expected[][2] = {{1, 0}, {2, -2.5 * std::log10(0.5)}, {3, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(rows[i].size(), 2u);
    EXPECT_NEAR(rows[i][0], expected[i][0], 1e-5);
    EXPECT_NEAR(rows[i][1], expected[i][1], 1e-5);
  }
  // The diagram said the values were converted.
  bool marked = false;
  for (const std::string& e : run.events) marked = marked || e == R"(text 489 15 "flux->mag")";
  EXPECT_TRUE(marked);
}

TEST_F(LightCurveScenario, ConvertedFilesAreCorrectedUnderTheClassicNameWithDat) {
  Write("ALGOL.CSV", "1,10\n2,11\n");            // CSV magnitudes
  Write("flux.lc", "# norm. flux\n1 1\n2 2\n");  // text fluxes
  Write("mags.lc", "1 10\n2 11\n");              // text magnitudes: the classic rule
  FitsContents contents;
  FitsTable table;
  table.columns = {FitsColumn{"TIME", "1D", {1, 2}, {}}, FitsColumn{"FLUX", "1D", {1, 2}, {}}};
  contents.tables = {table};
  WriteFitsFile(Dir() / "tess_lc.fits", contents);
  // The menu: ALGOL.CSV, flux.lc, mags.lc, tess_lc.fits.
  const ScriptRun run = RunMenu(
      "\"1\" Enter Ctrl+f End \"2\" Enter Ctrl+f End \"3\" Enter Ctrl+f End "
      "\"4\" Enter Ctrl+f Ctrl+f End Esc");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // A CSV file gets .dat even when it holds magnitudes, while an .lc file gets it only when its
  // values were fluxes.
  for (const char* name : {"ALGOL1.dat", "flux1.dat", "mags1.lc", "tess_lc1.dat", "tess_lc2.dat"}) {
    EXPECT_TRUE(fs::is_regular_file(Dir() / "DATA_COR" / name)) << name;
  }
  EXPECT_EQ(NumbersOf(Lines("DATA_COR/tess_lc1.dat")).size(), 2u);
}

TEST_F(LightCurveScenario, FitsFileWithoutALightCurveSaysWhatIsMissingOnRow25) {
  FitsContents contents;
  FitsTable table;
  // TIME is present and BKG is no accepted flux name, so the flux column is the only thing
  // lacking.
  table.columns = {FitsColumn{"TIME", "1D", {1, 2}, {}}, FitsColumn{"BKG", "1D", {1, 2}, {}}};
  contents.tables = {table};
  WriteFitsFile(Dir() / "sky.fits", contents);
  // The refused file leads back to the menu, where the shot catches the reason; Esc then still
  // ends the program with code 0.
  const ScriptRun run = RunMenu("\"1\" Enter shot:menu Esc");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Index 24 is row 25; at() throws if the shot has fewer lines.
  EXPECT_EQ(Lines("shots/menu.txt").at(24),
            "sky.fits: no flux column (PDCSAP_FLUX, SAP_FLUX, KSPSAP_FLUX, FLUX)");
}

}  // namespace
}  // namespace symdiag::testing
