/*
 * Checks that StoreSortedByTime fills the 1-based state tables in ascending time, with equal times
 * in the order they were added. Each test sends its rows through SortedTable and hands the result
 * to ExpectSameRows, which needs the same rows in the same places. The expected rows are written
 * out, derived from the input, or taken from std::stable_sort as the reference.
 */
#include "observations/time_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "observations/diagram_state.h"
#include "observations/observation_list.h"

namespace symdiag {
namespace {

using Rows = std::vector<std::pair<double, double>>;

// What a bubble sort on "strictly smaller" leaves: a stable sort by time.
Rows StableByTime(Rows rows) {
  // Only the time is compared, so rows of equal time tie and keep their order; -0.0 and 0 tie as
  // well, since neither is smaller.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

Rows SortedTable(const Rows& rows) {
  ObservationList list;
  for (const auto& [time, mag] : rows) list.Add(time, mag);
  DiagramState s;
  const int count = static_cast<int>(rows.size());
  SizeTables(s, count);
  StoreSortedByTime(list, s);
  Rows out;
  for (int i = 1; i <= count; ++i) out.emplace_back(s.ObsTime[i], s.ObsMag[i]);
  return out;
}

// Compares bit for bit, so that -0 and 0 are told apart.
void ExpectSameRows(const Rows& actual, const Rows& expected) {
  // Stops here on a length mismatch, because the loop indexes both lists by the length of the
  // first.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < actual.size(); ++k) {
    // The pair comparison below treats -0.0 and 0 as equal, so the sign needs a check of its own.
    EXPECT_EQ(std::signbit(actual[k].first), std::signbit(expected[k].first)) << "row " << k;
    EXPECT_EQ(actual[k], expected[k]) << "row " << k;
  }
}

TEST(StoreSortedByTime, EqualTimesKeepTheirOrderAndMagnitudesMoveAlong) {
  const Rows rows = {{3, 13},    {2, 12}, {2, 22},    {1, 11}, {2, 32},
                     {-0.0, 41}, {0, 42}, {-0.0, 43}, {-1, 5}};
  ExpectSameRows(
      SortedTable(rows),
      {{-1, 5}, {-0.0, 41}, {0, 42}, {-0.0, 43}, {1, 11}, {2, 12}, {2, 22}, {2, 32}, {3, 13}});
}

TEST(StoreSortedByTime, ExtremeTimesSortByValue) {
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double huge = std::numeric_limits<double>::max();
  const Rows rows = {{huge, 1}, {-tiny, 2},   {tiny, 3},  {-huge, 4},
                     {0, 5},    {-1e-300, 6}, {1e-300, 7}};
  ExpectSameRows(SortedTable(rows), StableByTime(rows));
}

TEST(StoreSortedByTime, RandomNightsMatchAStableSort) {
  // A fixed seed repeats the same generator sequence. The magnitude is the row's input position,
  // so two equal times that were swapped show up.
  std::mt19937 random(7);
  for (int size : {2, 3, 17, 256, 1000, 40000}) {
    Rows rows;
    std::uniform_int_distribution<int> step(0, 400);
    for (int i = 0; i < size; ++i) {
      // Few distinct times, so that many are equal; some negative.
      rows.emplace_back(2459000.0 + (step(random) - 100) * 1e-3, i);
    }
    SCOPED_TRACE(size);
    ExpectSameRows(SortedTable(rows), StableByTime(rows));
  }
}

// Not strictly smaller counts as in order: equal times, -0 after 0 among
// them, stay as they came.
TEST(StoreSortedByTime, NightInTimeOrderIsKeptAsItCame) {
  const Rows rows = {{-1, 1}, {0, 2}, {-0.0, 3}, {0, 4}, {2, 5}, {2, 6}, {3, 7}};
  ExpectSameRows(SortedTable(rows), rows);
}

TEST(StoreSortedByTime, DescendingNightComesOutAscending) {
  Rows rows;
  for (int i = 0; i < 500; ++i) rows.emplace_back(2459000.6 - i * 1e-3, 11.0 + i * 1e-3);
  // The times are all distinct, so plain reversal is the sorted order.
  Rows expected(rows.rbegin(), rows.rend());
  ExpectSameRows(SortedTable(rows), expected);
}

TEST(StoreSortedByTime, DescendingNightWithEqualTimesKeepsTheirOrder) {
  const Rows rows = {{4, 1}, {3, 2}, {2, 3}, {2, 4}, {1, 5}};
  ExpectSameRows(SortedTable(rows), {{1, 5}, {2, 3}, {2, 4}, {3, 2}, {4, 1}});
}

}  // namespace
}  // namespace symdiag
