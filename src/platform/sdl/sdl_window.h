// The graphics window: an SDL window showing the framebuffer at the largest
// integer scale that fits, centred on black, every pixel a sharp square
// block. The picture is enlarged straight into the window's own software
// surface (no renderer, no texture in between), and a picture that differs
// from the last one in some rows only sends those rows to the display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/sdl/sdl_failure.h"

struct SDL_Window;
struct SDL_Surface;

namespace symdiag::sdl {

// Where the picture goes in a window's drawable area.
struct PictureFit {
  int scale;
  int x;
  int y;
  int width;
  int height;
};

// The largest integer scale (at least 1) at which a picture fits the output,
// and the rectangle that centres it there.
PictureFit FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// The integer scale a new window opens at: 2 where the display has room,
// less on a small display.
int OpeningScale(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight);

class SdlWindow {
 public:
  // Opens the window; throws GraphicsUnavailable with SDL's reason when it
  // cannot. SDL's video must be initialised. Later failures (a frame that
  // could not be drawn or sent) go to `report`.
  SdlWindow(int width, int height, const std::string& title, FailureReport report);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Shows the framebuffer: pixel value 0 in `backgroundColour`, the others
  // in their palette colours. A framebuffer of another size than the
  // window's picture is not shown.
  void Present(const Framebuffer& screen, int backgroundColour);
  // Draws the last picture again (after the window was resized or exposed).
  void Redraw();
  std::uint32_t Id() const { return id_; }
  // The file descriptor of the display connection the window's events come
  // in on (X11), to wait on it; -1 for other video drivers.
  int EventConnection() const;

 private:
  // The window's surface, enlarged into from the picture, or null.
  SDL_Surface* Surface();
  // Picture rows first..last into the surface, enlarged and placed as
  // FitPicture places the picture in it; false (reported) when they could
  // not be drawn.
  bool DrawRows(SDL_Surface* surface, int first, int last);
  // The whole window: black around the picture, the picture, all sent.
  void DrawAll();

  struct WindowDestroyer {
    void operator()(SDL_Window* window) const;
  };
  std::unique_ptr<SDL_Window, WindowDestroyer> window_;
  FailureReport report_;
  int width_;
  int height_;
  std::uint32_t id_ = 0;
  // The picture last shown and the colour its value 0 showed in.
  std::vector<std::uint8_t> shown_;
  int shownBackground_ = -1;
  bool hasPicture_ = false;
  // A picture that did not reach the surface: the next one is drawn whole.
  bool missed_ = false;
  // The 16 colours in the surface's pixel format, for shownBackground_.
  std::uint32_t colours_[16] = {};
  // Each colour twice, for the scale 2 the window opens at.
  std::uint64_t pairs_[16] = {};
  // The surface the last picture went to; another one (after a resize) is
  // drawn whole.
  SDL_Surface* lastSurface_ = nullptr;
  int lastSurfaceWidth_ = 0;
  int lastSurfaceHeight_ = 0;
};

}  // namespace symdiag::sdl
