// Presenting a frame in the window: the palette conversion of the 640x480
// framebuffer and its texture upload, and the whole present with the
// renderer's enlargement to the window's scale. Runs on SDL's "dummy" video
// driver (no display needed), or on the display when SDL_VIDEODRIVER says so.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/framebuffer.h"
#include "platform/sdl/sdl_window.h"

namespace {

symdiag::Framebuffer DiagramLikeScreen() {
  symdiag::Framebuffer screen(640, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if ((x * 7 + y * 13) % 29 == 0) screen.Set(x, y, 15);
    }
  }
  return screen;
}

void BM_PresentFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  {
    symdiag::sdl::SdlWindow window(640, 480, "symdiag bench");
    symdiag::Framebuffer screen = DiagramLikeScreen();
    int frame = 0;
    for (auto _ : state) {
      // A changed pixel each frame, so that nothing can be skipped as unchanged.
      screen.Set(frame % 640, 0, frame & 15);
      ++frame;
      window.Present(screen, 1);
    }
  }
  SDL_Quit();
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
