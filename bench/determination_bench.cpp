// A Left or Right press during a determination: the mirrored curve moved
// and the full pass that follows (visibility, whole diagram drawn), for 500
// and 32767 observations, before F4 and with the minimum accepted and both
// error steps open. Budget: 100 us (500) and 2 ms (32767) median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/drawing.h"
#include "diagram/geometry.h"
#include "diagram/symmetric.h"
#include "observations/diagram_state.h"
#include "observations/visibility.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "results/minimum.h"

namespace symdiag {
namespace {

// The screen in memory; the pass reads no key.
class ScreenOnly : public Platform {
 public:
  void TextColor(int) override {}
  void TextBackground(int) override {}
  void ClrScr() override {}
  void GotoXY(int, int) override {}
  void Write(std::string_view) override {}
  std::optional<std::string> ReadLine() override { return std::nullopt; }
  DateTime Now() override { return {}; }

 protected:
  void OpenGraphicsScreen(int, int, std::string_view) override {}
  void CloseGraphicsScreen() override {}
  void EnterTextMode() override {}
  int ReadKeyCode() override { return keys::kEndOfInput; }
  void SoundTone(int, int) override {}
  void Wait(int) override {}
};

// A symmetric primary minimum with scatter, the whole data in view.
void LoadMinimum(DiagramState& s, int count) {
  std::uint32_t seed = 2024;
  auto scatter = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * 0.015;
  };
  s.ObsCount = count;
  for (int i = 1; i <= count; ++i) {
    const double t = 2452000.10 + 0.3 * (i - 1) / (count - 1);
    const double phase = (t - 2452000.25) / 0.05;
    s.ObsTime[i] = t;
    s.ObsMag[i] = 9.8 + 1.1 * std::exp(-phase * phase) + scatter();
  }
  s.ViewTimeStart = s.ObsTime[1];
  s.ViewTimeEnd = s.ObsTime[count];
  s.ViewMagMin = *std::min_element(&s.ObsMag[1], &s.ObsMag[count] + 1);
  s.ViewMagMax = *std::max_element(&s.ObsMag[1], &s.ObsMag[count] + 1);
}

void OpenScreen(DiagramState& s, Platform& p) {
  p.InitGraph("bench");
  Graphics& g = p.Gfx();
  s.MaxX = g.GetMaxX();
  s.MaxY = g.GetMaxY();
  s.RectSize = RectSizeFor(s.MaxX);
  s.UnderBoxImage = g.GetImage(0, 0, 11, 11);
  s.BlankImage = g.GetImage(0, 0, 11, 11);
  g.Rectangle(0, 0, 11, 11);
  s.BoxImage = g.GetImage(0, 0, 11, 11);
  g.ClearDevice();
  s.DiagramActive = 1;
}

void Pass(DiagramState& s, Platform& p) {
  p.Gfx().ClearDevice();
  ComputeVisibility(s);
  DrawDiagram(s, p);
}

// range(0): observations; range(1): 1 when the minimum is accepted.
void BM_ArrowPress(benchmark::State& state) {
  ScreenOnly p;
  auto s = std::make_unique<DiagramState>();
  OpenScreen(*s, p);
  LoadMinimum(*s, static_cast<int>(state.range(0)));
  Pass(*s, p);
  AddSymmetricDiagram(*s);
  Pass(*s, p);
  if (state.range(1) == 1) {
    AcceptMinimum(*s);
    Pass(*s, p);
  }
  int direction = keys::kRight;
  int presses = 0;
  for (auto _ : state) {
    MoveSymmetricDiagram(*s, direction);
    Pass(*s, p);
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
    ->Args({kMaxObservations, 0})
    ->Args({kMaxObservations, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace symdiag
