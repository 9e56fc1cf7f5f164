// One pass of the diagram without its key read: the window computed anew
// and the whole screen drawn into the framebuffer, for a light curve of 500,
// 32767 and 1,000,000 observations; and a Left or Right press during a
// determination (the mirrored curve moved and the pass that follows), before
// F4 and with the minimum accepted.
// Budgets: a pass 25 us (500), 0.3 ms (32767), 5 ms (1,000,000); a Left or
// Right press 0.6 ms (32767), 10 ms (1,000,000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "diagram/drawing.h"
#include "diagram/run_diagram.h"
#include "diagram/symmetric.h"
#include "observations/diagram_state.h"
#include "observations/visibility.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"
#include "results/minimum.h"

namespace symdiag {
namespace {

// The largest table of the classic program.
constexpr int kClassicTableSize = 32767;
// A long light curve of today (a space telescope's sector at 2 minutes is
// some 20,000; at 20 seconds some 120,000; several sectors together more).
constexpr int kMillion = 1000000;

// An Algol-type primary minimum with a little scatter, as a run would read it.
void LoadLightCurve(DiagramState& s, int count) {
  std::uint32_t seed = 12345;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * 0.02;
  };
  s.ObsCount = count;
  SizeTables(s, count);
  for (int i = 1; i <= count; ++i) {
    const double t = 2451000.30 + 0.2 * (i - 1) / (count - 1);
    const double phase = (t - 2451000.40) / 0.04;
    s.ObsTime[i] = t;
    s.ObsMag[i] = 10.2 + 1.4 * std::exp(-phase * phase) + noise();
  }
  s.ViewTimeStart = s.ObsTime[1];
  s.ViewTimeEnd = s.ObsTime[count];
  s.ViewMagMin = s.ObsMag[1];
  s.ViewMagMax = s.ObsMag[1];
  for (int i = 1; i <= count; ++i) {
    s.ViewMagMin = std::min(s.ViewMagMin, s.ObsMag[i]);
    s.ViewMagMax = std::max(s.ViewMagMax, s.ObsMag[i]);
  }
}

// The start of a run: the screen and the stored images.
void OpenScreen(DiagramState& s, Platform& p) {
  StartGraphics(s, p);
  s.DiagramActive = 1;
}

// The program's pass without its key loop.
void Pass(DiagramState& s, Platform& p) {
  DrawPass(s, p);
}

void BM_Pass(benchmark::State& state) {
  ScriptedPlatform p;  // a pass reads no key
  DiagramState s;
  OpenScreen(s, p);
  LoadLightCurve(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Pass(s, p);
    benchmark::DoNotOptimize(p.Gfx().Screen().Pixels().data());
  }
}
BENCHMARK(BM_Pass)->Arg(500)->Arg(kClassicTableSize)->Arg(kMillion)->Unit(benchmark::kMicrosecond);

// range(0): observations; range(1): 1 when the minimum is accepted.
void BM_ArrowPress(benchmark::State& state) {
  ScriptedPlatform p;  // a pass reads no key
  DiagramState s;
  OpenScreen(s, p);
  LoadLightCurve(s, static_cast<int>(state.range(0)));
  Pass(s, p);
  AddSymmetricDiagram(s);
  Pass(s, p);
  if (state.range(1) == 1) {
    AcceptMinimum(s);
    Pass(s, p);
  }
  int direction = keys::kRight;
  int presses = 0;
  for (auto _ : state) {
    MoveSymmetricDiagram(s, direction);
    Pass(s, p);
    // Back and forth over a fifth of the window, as a user slides it.
    if (++presses == 100) {
      presses = 0;
      direction = direction == keys::kRight ? keys::kLeft : keys::kRight;
    }
    benchmark::DoNotOptimize(p.Gfx().Screen().Pixels().data());
  }
}
BENCHMARK(BM_ArrowPress)
    ->ArgNames({"obs", "accepted"})
    ->Args({500, 0})
    ->Args({500, 1})
    ->Args({kClassicTableSize, 0})
    ->Args({kClassicTableSize, 1})
    ->Args({kMillion, 0})
    ->Args({kMillion, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace symdiag
