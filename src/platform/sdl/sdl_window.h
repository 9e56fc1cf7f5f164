// The graphics window: an SDL window with the software renderer showing the
// framebuffer at the largest integer scale that fits, centred on black,
// nearest-neighbour so that every pixel stays a sharp square block.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framebuffer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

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
  // cannot. SDL's video must be initialised.
  SdlWindow(int width, int height, const std::string& title);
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

 private:
  void Upload(const Framebuffer& screen, int backgroundColour);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int width_;
  int height_;
  std::uint32_t id_ = 0;
  bool uploaded_ = false;
};

}  // namespace symdiag::sdl
