// One pass of the diagram without its key read: the window computed anew
// and the whole screen drawn into the framebuffer, for a light curve of 500
// and of 32767 observations, plain and with the symmetric diagram shown.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

namespace symdiag {
namespace {

// A screen in memory and nothing else: a pass reads no key.
class BenchPlatform : public Platform {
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

// An Algol-type primary minimum with a little scatter, as a run would read it.
void LoadLightCurve(DiagramState& s, int count) {
  std::uint32_t seed = 12345;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * 0.02;
  };
  s.ObsCount = count;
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

void BM_Pass(benchmark::State& state) {
  BenchPlatform p;
  DiagramState s;
  OpenScreen(s, p);
  LoadLightCurve(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Pass(s, p);
    benchmark::DoNotOptimize(p.Gfx().Screen().Pixels().data());
  }
}
BENCHMARK(BM_Pass)->Arg(500)->Arg(kMaxObservations)->Unit(benchmark::kMicrosecond);

// A Left or Right press with the symmetric diagram shown: the move and the
// pass that follows it.
void BM_SymmetricPass(benchmark::State& state) {
  BenchPlatform p;
  DiagramState s;
  OpenScreen(s, p);
  LoadLightCurve(s, static_cast<int>(state.range(0)));
  Pass(s, p);
  AddSymmetricDiagram(s);
  int direction = keys::kRight;
  int moves = 0;
  for (auto _ : state) {
    MoveSymmetricDiagram(s, direction);
    // Back and forth, so that the mirrored curve stays on the screen.
    if (++moves == 50) {
      moves = 0;
      direction = direction == keys::kRight ? keys::kLeft : keys::kRight;
    }
    Pass(s, p);
    benchmark::DoNotOptimize(p.Gfx().Screen().Pixels().data());
  }
}
BENCHMARK(BM_SymmetricPass)->Arg(500)->Arg(kMaxObservations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace symdiag
