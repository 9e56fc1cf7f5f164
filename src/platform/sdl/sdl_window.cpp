#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstddef>
#include <cstring>
#include <utility>

#include "base/errors.h"
#include "base/scope_exit.h"

namespace symdiag::sdl {

PictureFit FitPicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  int scale = 1;
  if (pictureWidth > 0 && pictureHeight > 0)
    scale = std::max(1, std::min(outputWidth / pictureWidth, outputHeight / pictureHeight));
  const int width = pictureWidth * scale;
  const int height = pictureHeight * scale;
  return {scale, (outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

int OpeningScale(int pictureWidth, int pictureHeight, int displayWidth, int displayHeight) {
  int scale = 2;
  while (scale > 1 &&
         (pictureWidth * scale > displayWidth || pictureHeight * scale > displayHeight))
    --scale;
  return scale;
}

namespace {

// SDL's X11 driver converts the title with the C library's character type:
// under the "C" locale a program starts in, the em dash of the title would
// come out as three Latin-1 characters and the UTF-8 title (_NET_WM_NAME)
// that window managers show would be missing. So the window is made under
// a UTF-8 character type, and the program's own locale is put back after.
SDL_Window* CreateWindowWithUtf8Title(const std::string& title, int width, int height) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current != nullptr ? current : "C";
  const ScopeExit restore([&saved] { std::setlocale(LC_CTYPE, saved.c_str()); });
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) != nullptr) break;
  return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                          height, SDL_WINDOW_RESIZABLE);
}

int DisplayScale(int width, int height, const FailureReport& report) {
  SDL_Rect usable{0, 0, 2 * width, 2 * height};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    ReportSdlFailure(report, "SDL_GetDisplayUsableBounds");
    return 2;
  }
  return OpeningScale(width, height, usable.w, usable.h);
}

}  // namespace

void SdlWindow::WindowDestroyer::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

SdlWindow::SdlWindow(int width, int height, const std::string& title, FailureReport report)
    : report_(std::move(report)), width_(width), height_(height) {
  const int scale = DisplayScale(width, height, report_);
  window_.reset(CreateWindowWithUtf8Title(title, width * scale, height * scale));
  // The window's software surface (framebuffer acceleration is off): the
  // picture is enlarged into it directly.
  if (window_ == nullptr || SDL_GetWindowSurface(window_.get()) == nullptr) {
    throw GraphicsUnavailable(SDL_GetError());
  }
  // Smaller than one screen pixel per picture pixel would cut the picture.
  SDL_SetWindowMinimumSize(window_.get(), width, height);
  id_ = SDL_GetWindowID(window_.get());
  if (id_ == 0) ReportSdlFailure(report_, "SDL_GetWindowID");
  SDL_RaiseWindow(window_.get());
  Redraw();
}

SdlWindow::~SdlWindow() = default;

int SdlWindow::EventConnection() const {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Drivers without a window-system connection (dummy, offscreen) refuse
  // the question: nothing has failed, the waits use SDL's own.
  if (SDL_GetWindowWMInfo(window_.get(), &info) != SDL_TRUE) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr)
    return ConnectionNumber(info.info.x11.display);
#endif
  return -1;
}

SDL_Surface* SdlWindow::Surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr || surface->format == nullptr) {
    ReportSdlFailure(report_, "SDL_GetWindowSurface");
    missed_ = true;
    return nullptr;
  }
  return surface;
}

void SdlWindow::Present(const Framebuffer& screen, int backgroundColour) {
  if (screen.Width() != width_ || screen.Height() != height_) return;
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  const std::vector<std::uint8_t>& pixels = screen.Pixels();
  const bool whole = !hasPicture_ || missed_ || backgroundColour != shownBackground_ ||
                     surface != lastSurface_ || surface->w != lastSurfaceWidth_ ||
                     surface->h != lastSurfaceHeight_;
  if (whole) {
    shown_ = pixels;
    shownBackground_ = backgroundColour;
    hasPicture_ = true;
    DrawAll();
    return;
  }
  // Only the bands of rows that differ from the picture shown go out.
  const PictureFit fit = FitPicture(surface->w, surface->h, width_, height_);
  std::vector<SDL_Rect> bands;
  const auto rowBytes = static_cast<std::size_t>(width_);
  int bandStart = -1;
  bool drawn = true;
  auto closeBand = [&](int end) {
    // After a band that failed the frame is drawn whole next time anyway.
    if (drawn) drawn = DrawRows(surface, bandStart, end - 1);
    bands.push_back(
        {fit.x, fit.y + bandStart * fit.scale, fit.width, (end - bandStart) * fit.scale});
    bandStart = -1;
  };
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
    std::uint8_t* kept = shown_.data() + static_cast<std::size_t>(y) * rowBytes;
    if (std::memcmp(source, kept, rowBytes) != 0) {
      std::memcpy(kept, source, rowBytes);
      if (bandStart < 0) bandStart = y;
    } else if (bandStart >= 0) {
      closeBand(y);
    }
  }
  if (bandStart >= 0) closeBand(height_);
  if (!drawn) missed_ = true;
  if (!bands.empty() && SDL_UpdateWindowSurfaceRects(window_.get(), bands.data(),
                                                     static_cast<int>(bands.size())) != 0) {
    ReportSdlFailure(report_, "SDL_UpdateWindowSurfaceRects");
    missed_ = true;
  }
}

bool SdlWindow::DrawRows(SDL_Surface* surface, int first, int last) {
  const PictureFit fit = FitPicture(surface->w, surface->h, width_, height_);
  // The minimum window size keeps the picture whole; should the window
  // still be smaller, the blocks below are clipped to it.
  const bool whole = fit.x >= 0 && fit.y >= 0 && fit.x + fit.width <= surface->w &&
                     fit.y + fit.height <= surface->h;
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  if (SDL_MUSTLOCK(surface) && !locked) {
    ReportSdlFailure(report_, "SDL_LockSurface");
    return false;
  }
  bool filled = true;
  const int k = fit.scale;
  const int bytesPerPixel = surface->format->BytesPerPixel;
  for (int y = first; y <= last; ++y) {
    const std::uint8_t* source = shown_.data() + static_cast<std::size_t>(y) * width_;
    if (bytesPerPixel != 4 || !whole) {
      // Displays of other depths, and a picture larger than its window, are
      // rare: a filled (and clipped) block per pixel.
      for (int x = 0; x < width_; ++x) {
        SDL_Rect block{fit.x + x * k, fit.y + y * k, k, k};
        if (SDL_FillRect(surface, &block, colours_[source[x] & 15]) != 0) filled = false;
      }
      continue;
    }
    auto* top = static_cast<std::uint8_t*>(surface->pixels) +
                static_cast<std::ptrdiff_t>(fit.y + y * k) * surface->pitch +
                static_cast<std::ptrdiff_t>(fit.x) * 4;
    auto* target = reinterpret_cast<std::uint32_t*>(top);
    if (k == 1) {
      for (int x = 0; x < width_; ++x) target[x] = colours_[source[x] & 15];
    } else if (k == 2) {
      // Two screen pixels of one colour at once.
      for (int x = 0; x < width_; ++x) {
        const std::uint64_t pair = pairs_[source[x] & 15];
        std::memcpy(target + 2 * x, &pair, sizeof pair);
      }
    } else {
      for (int x = 0; x < width_; ++x) {
        const std::uint32_t c = colours_[source[x] & 15];
        for (int j = 0; j < k; ++j) target[x * k + j] = c;
      }
    }
    // The other rows of the block are copies of the first.
    const auto bytes = static_cast<std::size_t>(fit.width) * 4;
    for (int j = 1; j < k; ++j)
      std::memcpy(top + static_cast<std::ptrdiff_t>(j) * surface->pitch, top, bytes);
  }
  if (locked) SDL_UnlockSurface(surface);
  // Once for the whole band, not once for every block.
  if (!filled) ReportSdlFailure(report_, "SDL_FillRect");
  return filled;
}

void SdlWindow::DrawAll() {
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  for (int value = 0; value < 16; ++value) {
    const Rgb c = ShownColour(static_cast<std::uint8_t>(value), shownBackground_);
    colours_[value] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    const std::uint32_t twice[2] = {colours_[value], colours_[value]};
    std::memcpy(&pairs_[value], twice, sizeof twice);
  }
  bool drawn = SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0)) == 0;
  if (!drawn) ReportSdlFailure(report_, "SDL_FillRect");
  if (hasPicture_) drawn = DrawRows(surface, 0, height_ - 1) && drawn;
  if (SDL_UpdateWindowSurface(window_.get()) != 0) {
    ReportSdlFailure(report_, "SDL_UpdateWindowSurface");
    drawn = false;
  }
  missed_ = !drawn;
  lastSurface_ = surface;
  lastSurfaceWidth_ = surface->w;
  lastSurfaceHeight_ = surface->h;
}

void SdlWindow::Redraw() {
  DrawAll();
}

}  // namespace symdiag::sdl
