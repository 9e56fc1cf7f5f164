/*
 * Checks how the kept observations of a diagram are written to a new numbered file in DATA_COR.
 * CorrectionRun sets up the state and an open screen; WriteCorrectedData then picks the first free
 * name, writes the lines, stores name and path in the state and puts a message on the screen. The
 * file names are relative, so each test first makes a ScratchWorkDir to work in. Failures come out
 * as RuntimeError with the system's error code. The observation arrays in the state are counted
 * from 1.
 */
#include "results/corrected_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "diagram/key_loop.h"
#include "diagram_test_support.h"
#include "observations/diagram_state.h"
#include "observations/reader.h"
#include "platform/keys.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;
using test::Observation;
using test::TestPlatform;
using testing::ReadAll;
using testing::ScratchWorkDir;

constexpr const char* kSentLine = "text 250 320 \"Data were sent to file after correction\"";

// Names in DATA_COR, sorted.
std::vector<std::string> CorrectedFiles() {
  std::vector<std::string> names;
  // A missing directory, or a plain file in its place, counts as holding no files; the iterator
  // below would throw on either.
  if (!fs::is_directory(kCorrectedDirectory)) return names;
  for (const auto& entry : fs::directory_iterator(kCorrectedDirectory)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives the entries in no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

// A run's state with a few observations on an open graphics screen.
struct CorrectionRun {
  TestPlatform platform;
  DiagramState s;
  explicit CorrectionRun(const std::string& fileName,
                         const std::vector<Observation>& obs = {{2450100.1234, 8.1234},
                                                                {2450100.2, 8.5}}) {
    test::OpenScreen(s, platform);
    test::LoadObservations(s, obs);
    s.FileName = fileName;
    s.KeyLoopFlag = 1;
  }
  void Write() { WriteCorrectedData(s, platform); }
};

// --- the name of the corrected file ---

struct NameCase {
  // Becomes part of the test's name, where dots and slashes are not allowed, so it is separate
  // from fileName.
  const char* name;
  std::string fileName;
  std::vector<std::string> taken;  // names already in DATA_COR
  std::string expected;
};

// Both ends count, so 1 to 9 gives nine names. With an empty before, the number leads, as it does
// for data files without a dot.
std::vector<std::string> Numbered(const std::string& before, const std::string& after, int from,
                                  int to) {
  std::vector<std::string> names;
  for (int n = from; n <= to; ++n) names.push_back(before + std::to_string(n) + after);
  return names;
}

class CorrectedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CorrectedName, IsTheFirstFreeNumberedName) {
  const NameCase& c = GetParam();
  ScratchWorkDir dir;
  fs::create_directory(kCorrectedDirectory);
  for (const std::string& taken : c.taken) {
    // The content repeats the name, so that the check below can tell an overwritten file from an
    // untouched one.
    std::ofstream(fs::path(kCorrectedDirectory) / taken, std::ios::binary) << "taken " << taken;
  }
  CorrectionRun run(c.fileName);
  run.Write();
  EXPECT_EQ(run.s.CorrectedName, c.expected);
  EXPECT_EQ(run.s.CorrectedPath, std::string("DATA_COR/") + c.expected);
  ASSERT_TRUE(fs::is_regular_file(fs::path(kCorrectedDirectory) / c.expected));
  // Time and magnitude are right-aligned in ten characters with five decimals. A wider number is
  // kept whole, so the time here takes 13. Lines end in CR and LF.
  EXPECT_EQ(ReadAll(fs::path(kCorrectedDirectory) / c.expected),
            "2450100.12340   8.12340\r\n2450100.20000   8.50000\r\n");
  for (const std::string& taken : c.taken) {
    EXPECT_EQ(ReadAll(fs::path(kCorrectedDirectory) / taken), "taken " + taken) << "overwritten";
  }
  EXPECT_EQ(CorrectedFiles().size(), c.taken.size() + 1);
}

// The number goes in before the first dot, or in front when there is none. With exactly eight
// characters before the dot the last one gives way, so ABCDEFGH.PRI becomes ABCDEFG1.PRI, but the
// tenth file is ABCDEFG10.PRI with nothing more cut. The search starts at 1, so a gap is filled.
// The last case needs a file system that tells algol1.pri from ALGOL1.PRI.
INSTANTIATE_TEST_SUITE_P(
    Names, CorrectedName,
    ::testing::Values(
        NameCase{"First", "ALGOL.PRI", {}, "ALGOL1.PRI"},
        NameCase{"ThirdAfterTwo", "ALGOL.PRI", {"ALGOL1.PRI", "ALGOL2.PRI"}, "ALGOL3.PRI"},
        NameCase{"Ninth", "ALGOL.PRI", Numbered("ALGOL", ".PRI", 1, 8), "ALGOL9.PRI"},
        NameCase{"Tenth", "ALGOL.PRI", Numbered("ALGOL", ".PRI", 1, 9), "ALGOL10.PRI"},
        NameCase{"Eleventh", "ALGOL.PRI", Numbered("ALGOL", ".PRI", 1, 10), "ALGOL11.PRI"},
        NameCase{"AfterNinetyNine", "ALGOL.PRI", Numbered("ALGOL", ".PRI", 1, 99), "ALGOL100.PRI"},
        NameCase{"AfterAHundred", "ALGOL.PRI", Numbered("ALGOL", ".PRI", 1, 100), "ALGOL101.PRI"},
        NameCase{"GapIsFilled", "ALGOL.PRI", {"ALGOL1.PRI", "ALGOL3.PRI"}, "ALGOL2.PRI"},
        NameCase{"EightBeforeTheDot", "ABCDEFGH.PRI", {}, "ABCDEFG1.PRI"},
        NameCase{"EightBeforeTheDotSecond", "ABCDEFGH.PRI", {"ABCDEFG1.PRI"}, "ABCDEFG2.PRI"},
        NameCase{"EightBeforeTheDotTenth", "ABCDEFGH.PRI", Numbered("ABCDEFG", ".PRI", 1, 9),
                 "ABCDEFG10.PRI"},
        NameCase{"SevenBeforeTheDot", "ABCDEFG.dat", {}, "ABCDEFG1.dat"},
        NameCase{"NineBeforeTheDot", "ABCDEFGHI.dat", {}, "ABCDEFGHI1.dat"},
        NameCase{"FirstDotCounts", "v1.2008.p", {}, "v11.2008.p"},
        NameCase{"NoDot", "ALGOLDATA", {}, "1ALGOLDATA"},
        NameCase{"NoDotSecond", "ALGOLDATA", {"1ALGOLDATA"}, "2ALGOLDATA"},
        NameCase{"NoDotTenth", "ALGOLDATA", Numbered("", "ALGOLDATA", 1, 9), "10ALGOLDATA"},
        NameCase{"LongNameIsNotCut",
                 "a_rather_long_data_file_name_of_algol.dat",
                 {},
                 "a_rather_long_data_file_name_of_algol1.dat"},
        NameCase{"DirectoryPartIsDropped", "../x.dat", {}, "x1.dat"},
        NameCase{"DeeperDirectoryPart", "curves/2008/algol.pri", {}, "algol1.pri"},
        NameCase{"LetterCaseIsKept", "algol.pri", {"ALGOL1.PRI"}, "algol1.pri"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectedNameTaken, ByADirectoryIsSkipped) {
  ScratchWorkDir dir;
  fs::create_directories(fs::path(kCorrectedDirectory) / "ALGOL1.PRI");
  CorrectionRun run("ALGOL.PRI");
  run.Write();
  EXPECT_EQ(run.s.CorrectedName, "ALGOL2.PRI");
  EXPECT_TRUE(fs::is_directory(fs::path(kCorrectedDirectory) / "ALGOL1.PRI"));
}

TEST(CorrectedNameTaken, ByALinkIsSkippedAndTheLinkLeftAlone) {
  ScratchWorkDir dir;
  fs::create_directory(kCorrectedDirectory);
  std::ofstream("elsewhere.dat", std::ios::binary) << "keep";
  // A link's relative target counts from the directory the link is in, so ../elsewhere.dat is the
  // file made above. The second link leads nowhere: a check that follows links would report its
  // name as free, and opening it for writing would create nothing.dat outside DATA_COR.
  fs::create_symlink("../elsewhere.dat", fs::path(kCorrectedDirectory) / "ALGOL1.PRI");
  fs::create_symlink("../nothing.dat", fs::path(kCorrectedDirectory) / "ALGOL2.PRI");
  CorrectionRun run("ALGOL.PRI");
  run.Write();
  EXPECT_EQ(run.s.CorrectedName, "ALGOL3.PRI");
  EXPECT_EQ(ReadAll("elsewhere.dat"), "keep");
  EXPECT_FALSE(fs::exists("nothing.dat")) << "a dangling link was written through";
}

TEST(CorrectedNameTaken, ADirectoryPartNeverLeavesDataCor) {
  ScratchWorkDir dir;
  CorrectionRun run("../x.dat");
  run.Write();
  EXPECT_EQ(CorrectedFiles(), (std::vector<std::string>{"x1.dat"}));
  EXPECT_FALSE(fs::exists("x1.dat"));
  EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "x1.dat"));
}

TEST(CorrectedData, TwoInARowGiveTwoFiles) {
  ScratchWorkDir dir;
  CorrectionRun run("ALGOL.PRI");
  run.Write();
  // The state can be written again after a change; the first file must keep both lines while the
  // second lacks the deleted one.
  run.s.Deleted[1] = 1;
  run.Write();
  EXPECT_EQ(CorrectedFiles(), (std::vector<std::string>{"ALGOL1.PRI", "ALGOL2.PRI"}));
  EXPECT_EQ(ReadAll("DATA_COR/ALGOL1.PRI"),
            "2450100.12340   8.12340\r\n2450100.20000   8.50000\r\n");
  EXPECT_EQ(ReadAll("DATA_COR/ALGOL2.PRI"), "2450100.20000   8.50000\r\n");
  EXPECT_EQ(run.s.CorrectedName, "ALGOL2.PRI");
}

// --- what the file holds ---

TEST(CorrectedData, HoldsEveryKeptObservationInTableOrder) {
  ScratchWorkDir dir;
  CorrectionRun run("MIX.dat", {{0.5, -1.25},
                                {12.345678, 10.000004},
                                {99.999996, 999.999996},
                                {1234.5, 1000.5},
                                {2450100.1234, 8.1234},
                                {12345678.9, -100},
                                {12345679, 7}});
  // Counted from 1, the observations at 99.999996 and 12345679 are the ones left out.
  run.s.Deleted[3] = 1;
  run.s.InWindow[4] = 0;  // outside the view window: written all the same
  run.s.Deleted[7] = 1;
  run.Write();
  // 1234.50000 and 1000.50000 fill their ten characters exactly and so meet without a space.
  // Rounding shows in the second line, where 12.345678 becomes 12.34568.
  EXPECT_EQ(ReadAll("DATA_COR/MIX1.dat"),
            "   0.50000  -1.25000\r\n"
            "  12.34568  10.00000\r\n"
            "1234.500001000.50000\r\n"
            "2450100.12340   8.12340\r\n"
            "12345678.90000-100.00000\r\n");
}

TEST(CorrectedData, EveryObservationDeletedGivesAnEmptyFile) {
  ScratchWorkDir dir;
  CorrectionRun run("ALGOL.PRI");
  run.s.Deleted[1] = 1;
  run.s.Deleted[2] = 1;
  run.Write();
  // With nothing kept, a file is still made and the message still shown.
  ASSERT_TRUE(fs::is_regular_file("DATA_COR/ALGOL1.PRI"));
  EXPECT_EQ(fs::file_size("DATA_COR/ALGOL1.PRI"), 0u);
  EXPECT_TRUE(run.platform.log.Has(kSentLine));
}

TEST(CorrectedData, AfterF6HoldsTheMagnitudesOfTheDataFile) {
  ScratchWorkDir dir;
  CorrectionRun run("ALGOL.PRI", {{1.0, 8.25}, {2.0, -0.5}, {3.0, 9.0}});
  // F6 has turned the diagram upside down.
  for (int i = 1; i <= run.s.ObsCount; ++i) run.s.ObsMag[i] = -run.s.ObsMag[i];
  run.s.MagnitudesReversed = 1;
  run.Write();
  EXPECT_EQ(ReadAll("DATA_COR/ALGOL1.PRI"),
            "   1.00000   8.25000\r\n   2.00000  -0.50000\r\n   3.00000   9.00000\r\n");
  EXPECT_DOUBLE_EQ(run.s.ObsMag[1], -8.25) << "the diagram itself stays reversed";
}

TEST(CorrectedData, SaysSoOnTheScreenAndTheRunGoesOn) {
  ScratchWorkDir dir;
  CorrectionRun run("ALGOL.PRI");
  run.s.SymmetricOn = 1;
  run.s.MinimumAccepted = 1;
  run.s.ResultsShown = 1;
  // Goes through the key dispatcher instead of calling the writer, so the key's binding is checked
  // as well.
  DispatchKey(run.s, run.platform, KeyKind::Plain, keys::kCtrlF);
  EXPECT_TRUE(run.platform.log.Has(kSentLine));
  EXPECT_TRUE(run.platform.log.Starting("tone").empty());
  EXPECT_EQ(run.s.KeyLoopFlag, 1);
  EXPECT_TRUE(run.platform.Gfx().IsOpen());
  EXPECT_TRUE(run.platform.log.Starting("graph close").empty());
  // The text is on the screen, in the drawing colour.
  int lit = 0;
  // The message has 39 characters of 8 by 8 pixels, so it covers x from 250 to 561 and y from 320
  // to 327.
  for (int y = 320; y < 328; ++y) {
    for (int x = 250; x < 250 + 8 * 39; ++x) lit += run.platform.Gfx().Screen().At(x, y) == 15;
  }
  EXPECT_GT(lit, 100);
}

// The file read back: the kept observations, rounded to 5 decimals, in order.
TEST(CorrectedData, IsReadBackLikeAnyDataFile) {
  ScratchWorkDir dir;
  const std::vector<Observation> obs = {{2450100.123456, 8.123456},  {2450100.2, 8.4},
                                        {2450100.234567, 8.65432},   {2450100.3, 8.7},
                                        {2450100.300001, -0.000004}, {2450100.4, 8.1}};
  CorrectionRun run("ALGOL.PRI", obs);
  run.s.Deleted[2] = 1;
  run.s.Deleted[4] = 1;
  run.Write();

  DiagramState back;
  back.FileName = run.s.CorrectedPath;
  ASSERT_EQ(ReadDataFile(back).outcome, ReadOutcome::Accepted);
  EXPECT_EQ(back.Title, "");
  const std::vector<int> kept = {1, 3, 5, 6};
  ASSERT_EQ(back.ObsCount, static_cast<int>(kept.size()));
  for (int k = 1; k <= back.ObsCount; ++k) {
    // Both k and the entries of kept count from 1, hence the two subtractions: k = 2 takes
    // kept[1], which is 3, and so obs[2].
    const Observation& o = obs[static_cast<std::size_t>(kept[static_cast<std::size_t>(k - 1)] - 1)];
    // The expected number goes through the same five-decimal text as the file's, so both sides are
    // parsed from equal digits.
    EXPECT_DOUBLE_EQ(back.ObsTime[k], std::stod(FormatFixed(o.time, 0, 5))) << "line " << k;
    EXPECT_DOUBLE_EQ(back.ObsMag[k], std::stod(FormatFixed(o.mag, 0, 5))) << "line " << k;
  }
}

// --- failures ---

TEST(CorrectedDataFailure, DataCorAsAFileIsTheRunTimeError) {
  ScratchWorkDir dir;
  std::ofstream(kCorrectedDirectory, std::ios::binary) << "not a directory";
  CorrectionRun run("ALGOL.PRI");
  try {
    run.Write();
    FAIL() << "no run-time error";
  } catch (const RuntimeError& e) {
    // DATA_COR exists but is no directory, so opening a file under it fails with ENOTDIR. The
    // error names the path of the file that was to be written.
    EXPECT_EQ(e.Code(), ENOTDIR);
    EXPECT_EQ(e.File(), "DATA_COR/ALGOL1.PRI");
  }
  EXPECT_EQ(ReadAll(kCorrectedDirectory), "not a directory");
  EXPECT_FALSE(run.platform.log.Has(kSentLine));
}

TEST(CorrectedDataFailure, ANameTooLongIsTheRunTimeErrorAndLeavesNothing) {
  ScratchWorkDir dir;
  CorrectionRun run(std::string(251, 'a') + ".dat");  // 255 characters; the "1" makes 256
  try {
    run.Write();
    FAIL() << "no run-time error";
  } catch (const RuntimeError& e) {
    // This error has to end the search for a name: taken for a name in use, it would lead on to
    // further names that are just as long or longer.
    EXPECT_EQ(e.Code(), ENAMETOOLONG);
  }
  // Holds whether or not DATA_COR was created before the failure, as CorrectedFiles gives an empty
  // list in both cases.
  EXPECT_TRUE(CorrectedFiles().empty());
}

}  // namespace
}  // namespace symdiag
