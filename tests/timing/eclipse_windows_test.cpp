// The predicted minima of an ephemeris within a time range, and the
// observations of a window.
#include "timing/eclipse_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace symdiag::timing {
namespace {

// A minimum counts when its predicted time lies in the range, both ends included. For "epoch
// inside" the times are 1, 3.5, 6 and 8.5; cycle -1 at -1.5 and cycle 4 at 11 fall outside.
// Unusable input gives an empty list, and so does a range of about 1e12 cycles, which is not cut
// short.
TEST(PredictedWindows, EveryMinimumWithinTheRangeWithItsCycle) {
  struct Case {
    const char* name;
    double first, last, period, epoch, width;
    std::vector<long long> cycles;
  } cases[] = {
      {"epoch inside", 0, 10, 2.5, 1, 1, {0, 1, 2, 3}},
      {"epoch before", 100, 105, 2, 0, 1, {50, 51, 52}},  // 100 and 104 are the ends
      {"epoch after", 0, 3, 1, 10, 0.2, {-10, -9, -8, -7}},
      {"none in range", 0.1, 0.9, 1, 0, 0.2, {}},
      {"period not positive", 0, 10, 0, 0, 1, {}},
      {"width not positive", 0, 10, 1, 0, -1, {}},
      {"not finite", 0, NAN, 1, 0, 1, {}},
      {"too many cycles", 0, 1e9, 1e-3, 0, 1e-4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<EclipseWindow> w =
        PredictedWindows(c.first, c.last, c.period, c.epoch, c.width);
    // Must stop the test on a mismatch, because the loop indexes c.cycles by the size of w.
    ASSERT_EQ(w.size(), c.cycles.size());
    for (std::size_t k = 0; k < w.size(); ++k) {
      EXPECT_EQ(w[k].cycle, c.cycles[k]);
      EXPECT_DOUBLE_EQ(w[k].predicted, c.epoch + c.cycles[k] * c.period);
      EXPECT_NEAR(w[k].to - w[k].from, c.width, 1e-12);
    }
  }
}

TEST(ObservationsWithin, BoundsIncluded) {
  const std::vector<double> t{1, 2, 2, 3, 5, 8};
  // The result is a half-open index range: times 2 to 5 sit at indices 1 to 4, both 2s included,
  // so end is 5.
  EXPECT_EQ(ObservationsWithin(t, 2, 5).begin, 1);
  EXPECT_EQ(ObservationsWithin(t, 2, 5).end, 5);
  EXPECT_EQ(ObservationsWithin(t, 5.5, 7.5).Count(), 0);
  EXPECT_EQ(ObservationsWithin(t, 0, 100).Count(), 6);
  // Bounds in reverse order give an empty range.
  EXPECT_EQ(ObservationsWithin(t, 4, 3).Count(), 0);
}

}  // namespace
}  // namespace symdiag::timing
