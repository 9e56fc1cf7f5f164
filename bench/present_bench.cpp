// Presenting a frame in the window as the user gets it: the 640x480
// framebuffer enlarged into the window at the real scales 1, 2 and 3 and
// sent to the X server (DISPLAY; bench/run.sh starts Xvfb when there is
// none, and SDL_VIDEODRIVER=dummy measures without a display). Two kinds of
// frame: a whole new picture (every row differs, as after a pass that moved
// the symmetric diagram) and a cursor move (13 rows differ).
// No budget of its own: it is part of the 3 ms from key to pixels at
// scale 2 (latency_bench).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "observations/diagram_state.h"
#include "observations/screen_layout.h"
#include "platform/framebuffer.h"
#include "platform/sdl/sdl_window.h"

namespace {

symdiag::Framebuffer DiagramLikeScreen(int phase) {
  symdiag::Framebuffer screen(640, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if ((x * 7 + y * 13 + phase) % 29 == 0) screen.Set(x, y, 15);
    }
  }
  return screen;
}

// SDL's video for the benchmark, on the display when there is one.
class Video {
 public:
  Video() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ok_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  ~Video() { SDL_Quit(); }
  bool Ok() const { return ok_; }

 private:
  bool ok_;
};

// range(0): the scale; range(1): 1 for a whole new picture, 0 for a cursor move.
void BM_PresentFrame(benchmark::State& state) {
  Video video;
  if (!video.Ok()) return state.SkipWithError(SDL_GetError());
  const int scale = static_cast<int>(state.range(0));
  const bool whole = state.range(1) == 1;
  {
    symdiag::sdl::SdlWindow window(640, 480, "symdiag bench", {});
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window.Id());
    SDL_SetWindowSize(sdlWindow, 640 * scale, 480 * scale);
    SDL_PumpEvents();
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    if (width / 640 != scale || height / 480 != scale) {
      state.SkipWithError(
          ("the display holds no window at scale " + std::to_string(scale)).c_str());
      return;
    }
    symdiag::Framebuffer frames[2] = {DiagramLikeScreen(0), DiagramLikeScreen(1)};
    // The rectangle cursor of a run on this screen: its first column and rows.
    const auto diagram = std::make_unique<symdiag::DiagramState>();
    const symdiag::ScreenPoint cursor = symdiag::ScreenLayout::cursorStart;
    const int cursorRows = diagram->RectSize + 1;
    window.Present(frames[1], 1);
    int frame = 0;
    for (auto _ : state) {
      ++frame;
      if (whole) {
        window.Present(frames[frame & 1], 1);
      } else {
        // The rectangle cursor a step further: its rows only.
        symdiag::Framebuffer& screen = frames[0];
        for (int y = cursor.y; y < cursor.y + cursorRows; ++y) {
          screen.Set(cursor.x + frame % 400, y, frame & 15);
        }
        window.Present(screen, 1);
      }
    }
    state.counters["scale"] = scale;
  }
}
BENCHMARK(BM_PresentFrame)
    ->ArgNames({"scale", "whole"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
