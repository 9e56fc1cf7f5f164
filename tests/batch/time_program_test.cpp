// symdiag-time as a user runs it: the real program binary on files in a
// scratch directory, its rows, messages, pictures and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch/csv_row.h"
#include "scratch_dir.h"
#include "shell_command.h"
#include "timing/symmetric_fit.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ScratchDir;
using testing::ShellQuoted;

using ProgramRun = testing::CommandRun;

// Runs `command` (a shell command line) in `dir`, capturing its output.
ProgramRun RunIn(const ScratchDir& dir, const std::string& command) {
  const ProgramRun r = testing::RunCommandIn(dir.Path(), command);
  // Fatal assertions need a function returning void, so this one only records the failure and the
  // caller still gets the result.
  EXPECT_TRUE(r.ran) << command;
  return r;
}

ProgramRun Time(const ScratchDir& dir, const std::string& arguments) {
  // Only the program's path is quoted. The arguments reach the shell as they stand, which lets one
  // string carry several options and files, but a name with special characters must be quoted by
  // the test itself.
  return RunIn(dir, ShellQuoted(SYMDIAG_TIME_BIN) + " " + arguments);
}

// Rows split at CR LF, fields at commas (no field of these tests is quoted
// unless the test says so).
std::vector<std::vector<std::string>> Rows(const std::string& out) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "row without CR LF";
    // EXPECT does not stop the function, so the loop has to. Adding 2 to npos would wrap round to
    // 1 and the scan would start again without end.
    if (end == std::string::npos) break;
    std::vector<std::string> fields;
    std::stringstream line(out.substr(start, end - start));
    std::string field;
    while (std::getline(line, field, ',')) fields.push_back(field);
    // getline gives nothing for an empty field after the last comma: "a,b," yields two fields, not
    // three. The missing one is added here so that the column indices hold; the test on end keeps
    // an empty row from looking at the character before it.
    if (end > start && out[end - 1] == ',') fields.push_back("");
    rows.push_back(fields);
    start = end + 2;
  }
  return rows;
}

// An unscoped enum, so that its names index a row directly. Their order must be that of the
// program's columns, and their number, eleven, is the row size the first test asserts.
enum Column { kFile, kMethod, kCycle, kTMin, kTErr, kNoise, kPairs, kFrom, kTo, kOC, kFlag };

// The first test finds the expected name by position, so this order must match the order of the
// files on its command line.
const std::vector<std::string> kExamples = {"algol_primary.pri", "algol_secondary.p", "rz_cas.dat",
                                            "v_ecl.sec"};

void CopyExamples(const ScratchDir& dir) {
  for (const std::string& name : kExamples) {
    // Without an error code argument copy_file throws when the source is missing or the target
    // exists, so a scratch directory can take the examples only once.
    fs::copy_file(fs::path(SYMDIAG_EXAMPLES) / name, dir.Path() / name);
  }
}

// Gaussian dips of 0.5 mag, width 0.015 d, every `period` from `epoch`,
// observed every 0.002 d within 0.1 d of each minimum, except the cycles
// left out.
std::string EclipsesFile(double period, double epoch, int cycles, std::vector<int> leftOut) {
  // The seed is fixed, so equal arguments give the same file. Cycles are numbered from 0, and one
  // left out draws no noise, which changes the noise of the cycles after it.
  std::mt19937_64 random(8);
  std::normal_distribution<double> noise(0.0, 0.005);
  std::string text = "Synthetic EB\r\n";
  for (int n = 0; n < cycles; ++n) {
    if (std::find(leftOut.begin(), leftOut.end(), n) != leftOut.end()) continue;
    const double minimum = epoch + n * period + 0.001 * n;  // O - C grows by 0.001 d a cycle
    for (double u = -0.1; u <= 0.1; u += 0.002) {
      char line[64];
      // Magnitudes grow as the light fades, so the dip is added: about 11.0 outside the eclipse
      // and 11.5 at its centre.
      const double m = 11.0 + 0.5 * std::exp(-u * u / (2 * 0.015 * 0.015)) + noise(random);
      std::snprintf(line, sizeof line, "%.6f %.5f\r\n", minimum + u, m);
      text += line;
    }
  }
  return text;
}

TEST(SymdiagTime, TimesEachExampleWithBothMethods) {
  ScratchDir dir;
  CopyExamples(dir);
  const ProgramRun r = Time(dir,
                            "--header --method both algol_primary.pri algol_secondary.p "
                            "rz_cas.dat v_ecl.sec");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto rows = Rows(r.out);
  // One header and two rows for each of the four files. The size is asserted because the code
  // below indexes the rows.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), batch::kCsvHeader);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(r.out);
    ASSERT_EQ(rows[i].size(), 11u);
    // Row 0 is the header, so rows 1 and 2 belong to file 0 and rows 7 and 8 to file 3; within a
    // pair the odd row is the symmetric method.
    EXPECT_EQ(rows[i][kFile], kExamples[(i - 1) / 2]);
    EXPECT_EQ(rows[i][kMethod], i % 2 == 1 ? "symmetric" : "kvw");
    // Cycle and O - C refer to an ephemeris; without one on the command line both stay empty.
    EXPECT_EQ(rows[i][kCycle], "");
    EXPECT_EQ(rows[i][kOC], "");
    EXPECT_EQ(rows[i][kFlag], "ok");
    const double tMin = std::stod(rows[i][kTMin]);
    EXPECT_GT(tMin, std::stod(rows[i][kFrom]));
    EXPECT_LT(tMin, std::stod(rows[i][kTo]));
    EXPECT_GT(std::stod(rows[i][kTErr]), 0);
  }
}

TEST(SymdiagTime, PrintsTimesThatReadBackToTheSameDouble) {
  // rz_cas.dat's first observations fitted in the program itself.
  ScratchDir dir;
  CopyExamples(dir);
  std::vector<double> t;
  std::vector<double> y;
  std::istringstream in(ReadAll(dir.Path() / "rz_cas.dat"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    double a = 0;
    double b = 0;
    if (!(fields >> a >> b)) continue;  // the title line
    t.push_back(a);
    y.push_back(b);
  }
  // Guards the reading loop above: if it skipped more than the title, the fit would be compared on
  // the wrong data.
  ASSERT_GT(t.size(), 100u);
  // Default options mean estimated noise and no bootstrap, which must agree with a command line
  // that names only the file.
  const timing::TimingResult expected = timing::FitSymmetric(t, y);
  ASSERT_TRUE(expected.Found());
  const ProgramRun r = Time(dir, "rz_cas.dat");
  const auto rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 1u);
  // Exact equality is intended. Near 2458557 neighbouring doubles are about 4.7e-10 d apart, so a
  // time printed with too few digits would read back as another double.
  EXPECT_EQ(std::strtod(rows[0][kTMin].c_str(), nullptr), expected.time);
  EXPECT_EQ(std::strtod(rows[0][kTErr].c_str(), nullptr), expected.error);
  EXPECT_EQ(rows[0][kPairs], std::to_string(expected.pairs));
  // The text itself is compared as well, since a longer one could read back to the same double.
  EXPECT_EQ(rows[0][kTMin], batch::ShortestText(expected.time));
}

TEST(SymdiagTime, UnreadableFileGivesItsRowAndTheOthersGoOn) {
  ScratchDir dir;
  CopyExamples(dir);
  dir.Write("words.dat", "not a light curve\r\nat all here\r\n");
  const ProgramRun r = Time(dir, "--method both missing.dat rz_cas.dat words.dat");
  EXPECT_EQ(r.exitCode, 1);
  const auto rows = Rows(r.out);
  // An unreadable file still gets one row for each method, so three files with both methods make
  // six rows and output can be matched to input by position.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0][kFile], "missing.dat");
  EXPECT_EQ(rows[0][kFlag], "unreadable");
  EXPECT_EQ(rows[1][kFlag], "unreadable");
  EXPECT_EQ(rows[2][kFile], "rz_cas.dat");
  EXPECT_EQ(rows[2][kFlag], "ok");
  EXPECT_EQ(rows[3][kFlag], "ok");
  EXPECT_EQ(rows[4][kFile], "words.dat");
  EXPECT_EQ(rows[4][kFlag], "unreadable");
  // The text after the last colon is the system's own reason and is left out of the comparison.
  EXPECT_NE(r.err.find("symdiag-time: missing.dat: cannot open: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("symdiag-time: words.dat: not a data file"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("rz_cas.dat"), std::string::npos);
}

TEST(SymdiagTime, TwoRealEclipsesOneCycleApart) {
  // CM Dra from TESS sector 16 (2-minute cadence, normalised flux): a
  // complete primary eclipse (epoch 7024) and an incomplete one (7023), as
  // published with Deeg (2021) in github.com/hdeeg/KvW, example_data/.
  ScratchDir dir;
  for (const char* name : {"CMDra7023.lc", "CMDra7024.lc"}) {
    fs::copy_file(fs::path(SYMDIAG_TEST_DATA) / "realcurves" / name, dir.Path() / name);
  }
  const ProgramRun r = Time(dir, "CMDra7023.lc CMDra7024.lc");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const auto rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 2u);
  // One-sided is a remark on a time that was found, not a failure: the row still has its time and
  // error, and the exit code stays 0.
  EXPECT_EQ(rows[0][kFlag], "one-sided");
  EXPECT_EQ(rows[1][kFlag], "ok");
  // The two minima lie one period of CM Dra (1.2683897 d) apart, within
  // their errors.
  const double apart = std::stod(rows[1][kTMin]) - std::stod(rows[0][kTMin]);
  const double error = std::hypot(std::stod(rows[0][kTErr]), std::stod(rows[1][kTErr]));
  // Bounds the errors before they serve as a tolerance; without this, very large errors would let
  // the next check pass for any pair of times.
  EXPECT_LT(error, 1e-4);
  // The errors of two separate fits add in quadrature, and three times that sum is allowed, which
  // is less than 3e-4 d by the check above.
  EXPECT_NEAR(apart, 1.2683897, 3 * error);
}

TEST(SymdiagTime, ANamedPipeIsUnreadableAndNeverWaitedFor) {
  ScratchDir dir;
  CopyExamples(dir);
  // The skip covers systems without mkfifo, where there would be no pipe to test.
  if (std::system(("mkfifo " + ShellQuoted(dir.PathOf("pipe.dat"))).c_str()) != 0) {
    GTEST_SKIP() << "no mkfifo";
  }
  // Without a writer, opening the pipe would wait for ever.
  const ProgramRun r =
      RunIn(dir, "timeout 20 " + ShellQuoted(SYMDIAG_TIME_BIN) + " pipe.dat rz_cas.dat");
  // The timeout command ends with 124 when it has to stop the program, so waiting on the pipe
  // fails this check after 20 seconds instead of hanging the whole suite.
  EXPECT_EQ(r.exitCode, 1);
  const auto rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][kFlag], "unreadable");
  EXPECT_EQ(rows[1][kFlag], "ok");
  EXPECT_EQ(r.err, "symdiag-time: pipe.dat: not a regular file\n");
}

TEST(SymdiagTime, TimesEveryEclipseOfAnEphemeris) {
  ScratchDir dir;
  const double period = 1.2345;
  const double epoch = 2459000.3;
  dir.Write("eb.dat", EclipsesFile(period, epoch, 6, {3}));
  const ProgramRun r =
      Time(dir, "--period 1.2345 --epoch 2459000.3 --width 0.2 --method both eb.dat");
  // Cycle 3 has no observations: its rows say so, the others are timed.
  EXPECT_EQ(r.exitCode, 1);
  const auto rows = Rows(r.out);
  // Six cycles by two methods. Cycle 3 keeps its rows, so the row of cycle n and method m is at 2n
  // + m.
  ASSERT_EQ(rows.size(), 12u) << r.out;
  for (int n = 0; n < 6; ++n) {
    for (int m = 0; m < 2; ++m) {
      const auto& row = rows[2 * n + m];
      SCOPED_TRACE(n);
      EXPECT_EQ(row[kCycle], std::to_string(n));
      EXPECT_EQ(row[kMethod], m == 0 ? "symmetric" : "kvw");
      // The window is centred on the predicted minimum and reaches half the width to each side:
      // for cycle 2, 2459000.3 + 2.469 - 0.1 = 2459002.669.
      EXPECT_DOUBLE_EQ(std::stod(row[kFrom]), epoch + n * period - 0.1);
      if (n == 3) {
        EXPECT_EQ(row[kFlag], "no-data");
        EXPECT_EQ(row[kTMin], "");
        // The remaining fields are empty for this cycle, and std::stod throws on an empty string.
        continue;
      }
      EXPECT_EQ(row[kFlag], "ok");
      // The file shifts the minimum of cycle n by 0.001 n days, so cycle 4 should show 0.004. The
      // tolerance is five times the row's own error, plus 1e-5 d.
      EXPECT_NEAR(std::stod(row[kOC]), 0.001 * n, 5 * std::stod(row[kTErr]) + 1e-5);
      // Taking O - C from the observed time must give back the predicted one. 1e-9 d is about two
      // steps of a double at this size, so only rounding is allowed for.
      EXPECT_NEAR(std::stod(row[kTMin]) - std::stod(row[kOC]), epoch + n * period, 1e-9);
    }
  }
  EXPECT_NE(r.err.find("symdiag-time: eb.dat: cycle 3: symmetric: no observations in the window"),
            std::string::npos)
      << r.err;
}

TEST(SymdiagTime, WindowOptionsAndTooFewPairs) {
  ScratchDir dir;
  CopyExamples(dir);
  // rz_cas.dat: a window of its own, and one of five observations.
  ProgramRun r = Time(dir, "--from 2458557.35 --to 2458557.50 rz_cas.dat");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  auto rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][kFrom], "2458557.35");
  // The bound was given as 2458557.50; the column holds the shortest text of the number, not the
  // argument as typed.
  EXPECT_EQ(rows[0][kTo], "2458557.5");
  EXPECT_EQ(rows[0][kFlag], "ok");

  r = Time(dir, "--from 2458557.281 --to 2458557.286 rz_cas.dat");
  EXPECT_EQ(r.exitCode, 1);
  rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 1u);
  // Five observations cannot give the eight pairs of kMinimumPairs, so the row has a flag but no
  // time, and the exit code is 1.
  EXPECT_EQ(rows[0][kFlag], "few-pairs");
  EXPECT_EQ(rows[0][kTMin], "");
  EXPECT_NE(r.err.find("fewer than 8 pairs"), std::string::npos) << r.err;
}

TEST(SymdiagTime, GivenNoiseIsUsedForTheError) {
  ScratchDir dir;
  CopyExamples(dir);
  const auto plain = Rows(Time(dir, "rz_cas.dat").out);
  const auto given = Rows(Time(dir, "--noise 0.02 rz_cas.dat").out);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(given[0][kNoise], "0.02");
  // The noise enters the error only, so the time must match to the last character.
  EXPECT_EQ(given[0][kTMin], plain[0][kTMin]);
  // sigma_T grows with the noise: the ratio of the errors is that of the noises.
  EXPECT_NEAR(std::stod(given[0][kTErr]) / std::stod(plain[0][kTErr]),
              0.02 / std::stod(plain[0][kNoise]), 1e-9);
}

TEST(SymdiagTime, BootstrapGivesAnErrorOfTheSameSize) {
  ScratchDir dir;
  CopyExamples(dir);
  const auto plain = Rows(Time(dir, "algol_primary.pri rz_cas.dat").out);
  const auto boot = Rows(Time(dir, "--bootstrap 100 algol_primary.pri rz_cas.dat").out);
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(boot.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // The resampled fits supply only the error; the time still comes from the observations as they
    // are.
    EXPECT_EQ(boot[i][kTMin], plain[i][kTMin]);
    const double ratio = std::stod(boot[i][kTErr]) / std::stod(plain[i][kTErr]);
    // The two errors are separate estimates and only need to be of like size. A standard deviation
    // from 100 samples is itself uncertain by about 7 percent for normally distributed times.
    EXPECT_GT(ratio, 0.6);
    EXPECT_LT(ratio, 1.6);
  }
}

TEST(SymdiagTime, JobsKeepTheOrderOfTheInput) {
  ScratchDir dir;
  CopyExamples(dir);
  dir.Write("eb.dat", EclipsesFile(1.2345, 2459000.3, 8, {}));
  // The list mixes a file with many eclipses, a missing one and files to which the ephemeris does
  // not belong, so jobs differ in length and in outcome.
  const std::string files = "eb.dat rz_cas.dat missing.dat algol_primary.pri v_ecl.sec";
  const std::string options = "--period 1.2345 --epoch 2459000.3 --width 0.2 --method both ";
  const ProgramRun one = Time(dir, options + files);
  const ProgramRun four = Time(dir, "--jobs 4 " + options + files);
  // Rows and messages must both come out in input order, whichever job ends first, and the exit
  // code must not depend on the number of jobs.
  EXPECT_EQ(one.out, four.out);
  EXPECT_EQ(one.err, four.err);
  EXPECT_EQ(one.exitCode, four.exitCode);
  const ProgramRun plain = Time(dir, "--jobs 3 " + files);
  EXPECT_EQ(plain.out, Time(dir, files).out);
  // Without the ephemeris each file gives one row for the default method, the missing one
  // included.
  EXPECT_EQ(Rows(plain.out).size(), 5u);
}

TEST(SymdiagTime, PlotsOnePicturePerDetermination) {
  ScratchDir dir;
  CopyExamples(dir);
  dir.Write("eb.dat", EclipsesFile(1.2345, 2459000.3, 2, {}));
  const ProgramRun r = Time(dir,
                            "--plot pictures --method both rz_cas.dat "
                            "--period 1.2345 --epoch 2459000.3 --width 0.2 eb.dat");
  // The ephemeris options stand after rz_cas.dat and still apply to it, so options hold for the
  // whole command line and not just for the files that follow them.
  EXPECT_EQ(r.exitCode, 1);  // rz_cas.dat holds no minimum of that ephemeris
  for (const char* name :
       {"eb_0_symmetric.png", "eb_0_kvw.png", "eb_1_symmetric.png", "eb_1_kvw.png"}) {
    SCOPED_TRACE(name);
    const std::string png = ReadAll(dir.Path() / "pictures" / name);
    // The reads below go up to byte 23, so a shorter file must stop the test here.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the PNG signature is not a letter; the name follows it.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // IHDR: width and height, big-endian, at bytes 16 and 20.
    auto word = [&png](int at) {
      // The casts matter where char is signed: 640 is 0x0280, and its last byte, 0x80, would
      // otherwise extend to a negative int and set all the higher bits.
      return (static_cast<unsigned char>(png[at]) << 24) |
             (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) |
             static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(word(16), 640u);
    EXPECT_EQ(word(20), 480u);
  }
  EXPECT_NE(r.err.find("rz_cas.dat: no predicted minimum within the data"), std::string::npos);
}

TEST(SymdiagTime, APictureThatCannotBeWrittenIsNamedOnceAndFails) {
  ScratchDir dir;
  CopyExamples(dir);
  // A directory under the picture's own name makes the write fail even for root, whom file
  // permissions would not stop.
  std::filesystem::create_directories(dir.Path() / "pictures" / "rz_cas_symmetric.png");
  const ProgramRun r = Time(dir, "--plot pictures rz_cas.dat");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Rows(r.out).size(), 1u);  // the time is still reported
  // Comparing the whole of the error output, instead of searching in it, is what shows that the
  // message comes once.
  EXPECT_EQ(
      r.err,
      "symdiag-time: rz_cas.dat: cannot write pictures/rz_cas_symmetric.png: Is a directory\n");
}

TEST(SymdiagTime, QuotesNamesAsCsvDoes) {
  ScratchDir dir;
  CopyExamples(dir);
  fs::copy_file(dir.Path() / "rz_cas.dat", dir.Path() / "rz,\"cas\".dat");
  // Quoted here because Time passes its arguments to the shell unchanged, and the shell would
  // strip the quotation marks from the name.
  const ProgramRun r = Time(dir, ShellQuoted("rz,\"cas\".dat"));
  EXPECT_EQ(r.exitCode, 0);
  // CSV encloses the field in quotes and doubles those inside it. Rows would split at the comma in
  // the name, so the raw output is compared; rfind with position 0 succeeds only at the very
  // start.
  EXPECT_EQ(r.out.rfind("\"rz,\"\"cas\"\".dat\",symmetric,", 0), 0u) << r.out;
}

TEST(SymdiagTime, RefusesWrongCommandLines) {
  ScratchDir dir;
  CopyExamples(dir);
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "symdiag-time: no file to time\n"},
      {"--frobnicate rz_cas.dat", "symdiag-time: unknown option --frobnicate\n"},
      {"--method linear rz_cas.dat",
       "symdiag-time: --method is symmetric, kvw or both, not linear\n"},
      {"--period 1.5 rz_cas.dat", "symdiag-time: --period, --epoch and --width go together\n"},
      {"--period -1 --epoch 0 --width 0.1 rz_cas.dat",
       "symdiag-time: --period needs a positive number, not -1\n"},
      {"--jobs 0 rz_cas.dat", "symdiag-time: --jobs needs a whole number of at least 1, not 0\n"},
      {"--from 5 --to 4 rz_cas.dat", "symdiag-time: --from is later than --to\n"},
      {"--noise abc rz_cas.dat", "symdiag-time: --noise needs a number, not abc\n"},
      {"rz_cas.dat --to", "symdiag-time: --to needs a value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun r = Time(dir, c.arguments);
    // 2 stands for a command line that is refused, apart from the 1 for files that could not be
    // timed. The empty output shows that nothing was timed before the refusal, though most cases
    // name a readable file.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string(c.message) + "Try 'symdiag-time --help'.\n");
  }
}

TEST(SymdiagTime, HelpDocumentsEveryOption) {
  ScratchDir dir;
  const ProgramRun r = Time(dir, "--help");
  EXPECT_EQ(r.exitCode, 0);
  // Besides the options, the help must explain the words a user meets in the flag column, such as
  // one-sided and few-pairs.
  for (const char* word : {"--from", "--to", "--method", "--period", "--epoch", "--width",
                           "--noise", "--plot", "--jobs", "--header", "--bootstrap", "one-sided",
                           "few-pairs", "no-data", "unreadable", "well-sampled", "parallel"}) {
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  }
}

TEST(SymdiagTime, RunsUnderGnuParallelOverTheExamples) {
  if (std::system("command -v parallel >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU parallel is not installed";
  }
  ScratchDir dir;
  CopyExamples(dir);
  const ProgramRun shared =
      RunIn(dir, "parallel -k -j 4 " + ShellQuoted(SYMDIAG_TIME_BIN) +
                     " ::: " + "algol_primary.pri algol_secondary.p rz_cas.dat v_ecl.sec");
  // -k makes parallel print the results in the order of its arguments, without which the
  // comparison below would depend on which job ends first. Its exit code is 0 only when every job
  // succeeded.
  EXPECT_EQ(shared.exitCode, 0) << shared.err;
  // The rows of separate runs concatenate into those of one run.
  const ProgramRun whole = Time(dir, "algol_primary.pri algol_secondary.p rz_cas.dat v_ecl.sec");
  // Holds because the header is printed only on request; otherwise each separate run would add its
  // own.
  EXPECT_EQ(shared.out, whole.out);
  EXPECT_EQ(Rows(shared.out).size(), 4u);
}

TEST(SymdiagTime, AFileTheReaderRefusesGivesTheReadersReason) {
  ScratchDir dir;
  CopyExamples(dir);
  // A full header block whose first card runs into control bytes.
  std::string header = "SIMPLE  = garbage";
  // FITS headers come in blocks of 2880 bytes. Filling one completely means that the file is not
  // refused merely for being too short.
  header.resize(2880, '\x01');
  dir.Write("bad.fits", header);
  const ProgramRun r = Time(dir, "--method both bad.fits rz_cas.dat");
  EXPECT_EQ(r.exitCode, 1);
  // The file is read once for both methods, or at least reported once: there is a single message
  // but a row for each method.
  EXPECT_EQ(r.err, "symdiag-time: bad.fits: not a FITS file: unreadable header\n");
  const auto rows = Rows(r.out);
  ASSERT_EQ(rows.size(), 4u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(rows[k][kFile], "bad.fits");
    EXPECT_EQ(rows[k][kFlag], "unreadable");
  }
  EXPECT_EQ(rows[2][kFlag], "ok");  // the next file is still timed
}

TEST(SymdiagTime, FilesWithTheSameStemWriteTheirOwnPictures) {
  ScratchDir dir;
  CopyExamples(dir);
  fs::create_directories(dir.Path() / "a");
  fs::create_directories(dir.Path() / "b");
  fs::copy_file(dir.Path() / "rz_cas.dat", dir.Path() / "a" / "x.dat");
  fs::copy_file(dir.Path() / "algol_primary.pri", dir.Path() / "b" / "x.dat");
  fs::copy_file(dir.Path() / "v_ecl.sec", dir.Path() / "x_2.dat");
  const std::string files = " a/x.dat b/x.dat x_2.dat";
  // x_2 is a file's own stem, so the second x takes x_3.
  const std::vector<std::pair<std::string, std::string>> pictureOf = {
      {"a/x.dat", "x_symmetric.png"},
      {"b/x.dat", "x_3_symmetric.png"},
      {"x_2.dat", "x_2_symmetric.png"},
  };
  // Names must be settled from the input list and not by whichever job writes first, so one job
  // and three must give the same pictures.
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    const std::string plotDir = std::string("pictures") + jobs;
    const ProgramRun r = Time(dir, "--jobs " + std::string(jobs) + " --plot " + plotDir + files);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir.Path() / plotDir)) {
      written.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order, so the names are sorted before the comparison, which
    // also rules out any extra file.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"x_2_symmetric.png", "x_3_symmetric.png",
                                                 "x_symmetric.png"}));
    // Each is the picture its file draws when timed alone.
    for (const auto& [file, picture] : pictureOf) {
      SCOPED_TRACE(file);
      // Despite its ending this is a directory, a new one for each run, so that no picture of an
      // earlier run can be mistaken for this one.
      const std::string alone = "alone" + std::string(jobs) + "_" + picture;
      ASSERT_EQ(Time(dir, "--plot " + alone + " " + file).exitCode, 0);
      // Timed alone, b/x.dat has no rival for its stem and writes x_symmetric.png, where the
      // shared run wrote x_3_symmetric.png.
      const std::string own = fs::path(file).stem().string() + "_symmetric.png";
      // The comparison sits inside EXPECT_TRUE because EXPECT_EQ would print both pictures' bytes
      // on a failure.
      EXPECT_TRUE(ReadAll(dir.Path() / plotDir / picture) == ReadAll(dir.Path() / alone / own))
          << picture << " is not the picture of " << file;
    }
  }
}

}  // namespace
}  // namespace symdiag
