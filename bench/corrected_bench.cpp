// Ctrl+f with 32767 observations: the corrected data file formatted (two
// numbers of width 10 with 5 decimals a line) and written to DATA_COR, in a
// scratch directory. Budget: 5 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "diagram/run_diagram.h"
#include "observations/diagram_state.h"
#include "platform/scripted/scripted_platform.h"
#include "results/corrected_file.h"
#include "scratch_dir.h"

namespace symdiag {
namespace {

namespace fs = std::filesystem;

void BM_WriteCorrectedData(benchmark::State& state) {
  const testing::ScratchWorkDir dir("corrected-bench");
  ScriptedPlatform p;
  DiagramState s;
  StartGraphics(s, p);
  s.FileName = "ALGOL.DAT";
  const int count = static_cast<int>(state.range(0));
  s.ObsCount = count;
  SizeTables(s, count);
  std::uint32_t seed = 7;
  for (int i = 1; i <= count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    s.ObsTime[i] = 2451000.30 + 0.2 * (i - 1) / (count - 1);
    s.ObsMag[i] = 10.2 + static_cast<double>(seed >> 8) / (1u << 24);
  }
  for (auto _ : state) {
    WriteCorrectedData(s, p);
    state.PauseTiming();
    fs::remove(fs::path(kCorrectedDirectory) / s.CorrectedName);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WriteCorrectedData)->Arg(32767)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace symdiag
