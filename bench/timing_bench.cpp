// The automatic timing: its accuracy on synthetic eclipses (printed once as
// a table: RMS error over the Cramer-Rao bound and the coverage of the
// stated 1-sigma error, 2000 trials each), the symmetric fit of 1,000
// observations (budget 1 ms median), and symdiag-time's run over every
// eclipse of an 18,000-observation sector with an ephemeris, file reading
// included, in one thread (budget 30 ms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "batch/time_command.h"
#include "scratch_dir.h"
#include "synthetic_eclipse.h"
#include "timing/kwee_van_woerden.h"
#include "timing/symmetric_fit.h"

namespace symdiag {
namespace {

using testing::EclipseModel;
using testing::Sampling;
using testing::SyntheticEclipse;

// With 2000 trials a coverage near 68% is itself uncertain by about 1 percentage point, so smaller
// differences between rows mean nothing.
constexpr int kTrials = 2000;

void PrintAccuracyTable() {
  std::printf(
      "\nAccuracy on synthetic eclipses (Gaussian dip, depth 1 mag, w = 0.02 d, "
      "window +-4 w; %d trials each)\n",
      kTrials);
  std::printf("%-10s %-9s %6s %6s  %12s %9s\n", "method", "sampling", "points", "noise",
              "RMS/bound", "coverage");
  struct Row {
    Sampling sampling;
    int count;
    double noise;
  };
  // The first four rows change only the sampling; the others vary the count and the noise.
  const Row symmetricRows[] = {
      {Sampling::Regular, 200, 0.02}, {Sampling::Jittered, 200, 0.02},
      {Sampling::Gapped, 200, 0.02},  {Sampling::OneSided, 200, 0.02},
      {Sampling::Jittered, 80, 0.02}, {Sampling::Jittered, 1000, 0.05},
      {Sampling::Regular, 200, 0.08},
  };
  for (const Row& r : symmetricRows) {
    EclipseModel m;
    m.count = r.count;
    m.noise = r.noise;
    // The seed depends on the sampling alone, so a row gives the same figures on each run, and
    // rows with the same sampling start from the same seed.
    const testing::Accuracy a = testing::MeasureAccuracy(
        r.sampling, m, kTrials, 20260101 + static_cast<std::uint64_t>(r.sampling),
        [](const SyntheticEclipse& e, double& time, double& error) {
          const timing::TimingResult f = timing::FitSymmetric(e.t, e.y);
          // A fit that finds nothing leaves time and error as MeasureAccuracy passed them in.
          if (f.Found()) {
            time = f.time;
            error = f.error;
          }
        });
    std::printf("%-10s %-9s %6d %6.3f  %12.3f %8.1f%%\n", "symmetric",
                testing::SamplingName(r.sampling), r.count, r.noise, a.rmsOverBound,
                100 * a.coverage);
  }
  // This method is measured on regular sampling only.
  const Row kvwRows[] = {{Sampling::Regular, 80, 0.01},
                         {Sampling::Regular, 100, 0.01},
                         {Sampling::Regular, 150, 0.01},
                         {Sampling::Regular, 150, 0.02},
                         {Sampling::Regular, 100, 0.05}};
  // The same rows run twice, first with the true noise passed in, then with 0.0, which makes the
  // fit take the noise from its best folding.
  for (const bool noiseGiven : {true, false}) {
    for (const Row& r : kvwRows) {
      EclipseModel m;
      m.count = r.count;
      m.noise = r.noise;
      // The seed doesn't depend on noiseGiven, so both runs of a row start from the same seed and
      // their difference comes from the noise setting.
      const testing::Accuracy a = testing::MeasureAccuracy(
          r.sampling, m, kTrials, 77 + r.count,
          [&](const SyntheticEclipse& e, double& time, double& error) {
            const timing::TimingResult f = timing::FitKweeVanWoerden(
                e.t, e.y, timing::KweeVanWoerdenOptions{noiseGiven ? r.noise : 0.0});
            if (f.Found()) {
              time = f.time;
              error = f.error;
            }
          });
      std::printf("%-10s %-9s %6d %6.3f  %12.3f %8.1f%%\n", noiseGiven ? "kvw" : "kvw (own)",
                  testing::SamplingName(r.sampling), r.count, r.noise, a.rmsOverBound,
                  100 * a.coverage);
    }
  }
  std::printf("kvw: noise given; kvw (own): noise from its best folding\n\n");
}

void BM_AccuracyTable(benchmark::State& state) {
  // Static, so the table is printed once even if the library calls this function again, as it does
  // for repetitions.
  static bool printed = false;
  for (auto _ : state) {
    if (!printed) PrintAccuracyTable();
    printed = true;
  }
}
// One fixed iteration: the time shown is that of the whole table, not of a single fit.
BENCHMARK(BM_AccuracyTable)->Iterations(1);

void BM_SymmetricFit1000(benchmark::State& state) {
  EclipseModel m;
  m.count = 1000;
  // A fixed seed, so each run fits the same eclipse; it is made outside the timed loop.
  std::mt19937_64 random(1);
  const SyntheticEclipse e = testing::MakeEclipse(Sampling::Jittered, m, random);
  for (auto _ : state) {
    const timing::TimingResult r = timing::FitSymmetric(e.t, e.y);
    benchmark::DoNotOptimize(r.time);
  }
}
BENCHMARK(BM_SymmetricFit1000)->Unit(benchmark::kMicrosecond);

// Uses regular sampling where BM_SymmetricFit1000 uses jittered, so the two times are not for the
// same data. The fit runs with its default options.
void BM_KweeVanWoerden1000(benchmark::State& state) {
  EclipseModel m;
  m.count = 1000;
  std::mt19937_64 random(1);
  const SyntheticEclipse e = testing::MakeEclipse(Sampling::Regular, m, random);
  for (auto _ : state) {
    const timing::TimingResult r = timing::FitKweeVanWoerden(e.t, e.y);
    benchmark::DoNotOptimize(r.time);
  }
}
BENCHMARK(BM_KweeVanWoerden1000)->Unit(benchmark::kMicrosecond);

// A TESS-like sector: 18,000 observations at a 2-minute cadence over 25
// days, a detached binary of period 1.268 d with eclipses 0.05 d long.
std::string WriteSector(const testing::ScratchDir& dir) {
  const std::string path = dir.PathOf("sector.dat");
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 random(3);
  std::normal_distribution<double> noise(0.0, 0.002);
  // Period and epoch must match the options in BM_SectorAllEclipses, or the ephemeris would point
  // away from the dips. They put 20 mid-eclipses in the file, from 58738.66 to 58762.752.
  const double period = 1.268;
  const double epoch = 58738.66;
  for (int i = 0; i < 18000; ++i) {
    const double t = 58738.0 + i * (2.0 / 1440.0);
    // The signed distance in days to the nearest mid-eclipse, within half a period, not a fraction
    // of the period. The first time, 58738.0, is 0.66 d before the epoch and so gives +0.608,
    // measured from the eclipse before it.
    const double phase = std::remainder(t - epoch, period);
    // Magnitudes grow as the star fades, so the dip is added. At 0.025 d from the middle it has
    // fallen to about 0.004 mag, twice the noise, which gives the eclipse its length of 0.05 d.
    const double m = 10.0 + 0.5 * std::exp(-phase * phase / (2 * 0.008 * 0.008)) + noise(random);
    char line[64];
    std::snprintf(line, sizeof line, "%.8f %.6f\r\n", t, m);
    out << line;
  }
  // The stream closes when the function returns, so the file is complete before the caller uses
  // the path.
  return path;
}

// The sector is written before the loop; TimeFile gets only the path, so reading the file is part
// of each timed iteration.
void BM_SectorAllEclipses(benchmark::State& state) {
  const testing::ScratchDir dir("timing-bench");
  const std::string path = WriteSector(dir);
  batch::TimeOptions options;
  options.period = 1.268;
  options.epoch = 58738.66;
  options.width = 0.12;
  std::size_t rows = 0;
  for (auto _ : state) {
    const batch::FileOutput out = batch::TimeFile(path, options, 1);
    rows = out.rows.size();
    benchmark::DoNotOptimize(out.rows.data());
  }
  // The size from the last iteration; a change in it shows that the output changed, not just the
  // speed.
  state.counters["row_bytes"] = static_cast<double>(rows);
}
BENCHMARK(BM_SectorAllEclipses)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace symdiag
