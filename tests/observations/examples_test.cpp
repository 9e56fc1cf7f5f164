// The sample light curves that `make run` opens: each reads whole and holds
// a minimum well inside its time range.
#include <gtest/gtest.h>

#include <string>

#include "observations/diagram_state.h"
#include "observations/reader.h"

namespace symdiag {
namespace {

struct ExampleFile {
  const char* label;
  const char* name;
  int observations;
  const char* title;  // empty: no title line
  int skipCount;
};

class ExampleTest : public ::testing::TestWithParam<ExampleFile> {};

TEST_P(ExampleTest, ReadsWholeWithTheMinimumInside) {
  const ExampleFile& e = GetParam();
  DiagramState s;
  s.FileName = std::string(SYMDIAG_TEST_DATA) + "/../../examples/" + e.name;
  s.DiagramActive = 1;
  ASSERT_EQ(ReadDataFile(s).outcome, ReadOutcome::Accepted);
  EXPECT_EQ(s.ObsCount, e.observations);
  EXPECT_EQ(s.Title, e.title);
  EXPECT_EQ(s.SkipCount, e.skipCount);

  // The faintest point lies in the middle half of the night: both branches
  // of the minimum were observed.
  const double faintestTime = s.ObsTime[s.FaintestIndex];
  EXPECT_GT(faintestTime, s.ViewTimeStart + s.ViewTimeSpan / 4);
  EXPECT_LT(faintestTime, s.ViewTimeEnd - s.ViewTimeSpan / 4);
  EXPECT_GT(s.ViewMagMax - s.ViewMagMin, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleTest,
    ::testing::Values(ExampleFile{"AlgolPrimary", "algol_primary.pri", 271, "", 0},
                      ExampleFile{"RzCas", "rz_cas.dat", 276, "RZ Cas  V  2019-03-14", 1},
                      ExampleFile{"EclipsingSecondary", "v_ecl.sec", 292, "", 0},
                      ExampleFile{"AlgolSecondary", "algol_secondary.p", 224,
                                  "Algol-type secondary  V", 1}),
    [](const ::testing::TestParamInfo<ExampleFile>& info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace symdiag
