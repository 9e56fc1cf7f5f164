// Reading and sorting a data file of 32767 observations (the classic
// program's largest) and of 1,000,000 (a long space-telescope light curve),
// and the visibility pass that runs before every redraw. Budgets: 2 ms and
// 100 ms for the reading and sorting.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "observations/diagram_state.h"
#include "observations/reader.h"
#include "observations/visibility.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

// Ascending writes rows 0 to count-1 and Shuffled a permutation of them; Descending writes count
// down to 1, so its times lie one step of 1e-5 day later.
enum class Order { Ascending, Descending, Shuffled };
enum class Columns { TimeAndMagnitude, WithErrorAndComment };

// A light curve file of `count` observations in a fresh temporary
// directory, removed afterwards.
class BenchFile {
 public:
  // The whole file is built in memory and written once. dir_ must stay declared before path_, as
  // it is constructed first and the path is made from it.
  BenchFile(int count, Order order, bool titleLine, Columns columns) {
    path_ = dir_.PathOf("bench.dat");

    std::vector<int> rows(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) rows[i] = order == Order::Descending ? count - i : i;
    // The fixed seed gives the same shuffle on each run, so timings can be compared between runs.
    if (order == Order::Shuffled) std::shuffle(rows.begin(), rows.end(), std::mt19937(42));

    std::string text;
    if (titleLine) text += "RZ Cas  V  2019-03-14  observer K.\r\n";
    char line[96];
    for (int row : rows) {
      // Six decimals keep the step of 1e-5 day, so no two rows share a time; 1,000,000 rows span
      // 10 days.
      const double time = 2459000.3 + row * 1.0e-5;
      // Magnitudes run from 11.200 to 12.196 and repeat after 997 rows.
      const double mag = 11.2 + 0.001 * (row % 997);
      if (columns == Columns::TimeAndMagnitude) {
        std::snprintf(line, sizeof line, "%.6f  %.4f\r\n", time, mag);
      } else {
        std::snprintf(line, sizeof line, "%.6f  %.4f  0.0042  comp C1\r\n", time, mag);
      }
      text += line;
    }
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before anyone reads it. Binary mode keeps the \r\n as written.
    std::ofstream(path_, std::ios::binary) << text;
  }
  const std::string& Path() const { return path_; }

 private:
  testing::ScratchDir dir_{"reader-bench"};
  std::string path_;
};

// The file is made before the loop, so only the reading is timed. One DiagramState serves all
// iterations.
void ReadFullFile(benchmark::State& state, Order order, bool titleLine,
                  Columns columns = Columns::WithErrorAndComment) {
  const int count = static_cast<int>(state.range(0));
  const BenchFile file(count, order, titleLine, columns);
  DiagramState s;
  for (auto _ : state) {
    // The inputs are set again before each read, so an iteration doesn't depend on what the last
    // one left in them.
    s.FileName = file.Path();
    s.SkipCount = 0;
    const ReadResult result = ReadDataFile(s);
    benchmark::DoNotOptimize(result);
    // A short read would look fast, so it is reported as an error instead of a time.
    if (s.ObsCount != count) state.SkipWithError("the file was not read whole");
  }
}

// Differs from BM_ReadSortedFile only in the columns, so the gap between the two is the cost of
// the error and comment text.
void BM_ReadTwoColumnFile(benchmark::State& state) {
  ReadFullFile(state, Order::Ascending, false, Columns::TimeAndMagnitude);
}
// The baseline: the titled, descending and shuffled runs each change one thing from it.
void BM_ReadSortedFile(benchmark::State& state) {
  ReadFullFile(state, Order::Ascending, false);
}
void BM_ReadTitledFile(benchmark::State& state) {
  ReadFullFile(state, Order::Ascending, true);
}
void BM_ReadDescendingFile(benchmark::State& state) {
  ReadFullFile(state, Order::Descending, false);
}
void BM_ReadShuffledFile(benchmark::State& state) {
  ReadFullFile(state, Order::Shuffled, false);
}

constexpr int kClassicTableSize = 32767;
constexpr int kLongLightCurve = 1000000;

BENCHMARK(BM_ReadTwoColumnFile)
    ->Arg(kClassicTableSize)
    ->Arg(kLongLightCurve)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSortedFile)
    ->Arg(kClassicTableSize)
    ->Arg(kLongLightCurve)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTitledFile)
    ->Arg(kClassicTableSize)
    ->Arg(kLongLightCurve)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDescendingFile)
    ->Arg(kClassicTableSize)
    ->Arg(kLongLightCurve)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadShuffledFile)
    ->Arg(kClassicTableSize)
    ->Arg(kLongLightCurve)
    ->Unit(benchmark::kMillisecond);

void BM_ComputeVisibility(benchmark::State& state) {
  DiagramState s;
  s.ObsCount = kClassicTableSize;
  SizeTables(s, s.ObsCount);
  for (int i = 1; i <= s.ObsCount; ++i) {
    // Time equals the index, so the time limits below select by position: 8191.75 to 24575.25
    // keeps observations 8192 to 24575, 16384 of them.
    s.ObsTime[i] = i;
    // Magnitudes cycle from 11.00 to 12.00, so the limits 11.1 and 11.9 also cut some points
    // inside the time window.
    s.ObsMag[i] = 11.0 + (i % 101) * 0.01;
    s.Deleted[i] = i % 17 == 0 ? 1 : 0;
  }
  // A zoom onto the middle half of the data.
  s.ViewTimeStart = kClassicTableSize / 4.0;
  s.ViewTimeEnd = 3 * kClassicTableSize / 4.0;
  s.ViewMagMin = 11.1;
  s.ViewMagMax = 11.9;
  for (auto _ : state) {
    ComputeVisibility(s);
    benchmark::DoNotOptimize(s.VisibleCount);
  }
}
BENCHMARK(BM_ComputeVisibility)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace symdiag
