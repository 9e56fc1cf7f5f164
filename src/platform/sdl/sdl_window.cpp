#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <clocale>

#include "platform/errors.h"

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
class Utf8CharacterType {
 public:
  Utf8CharacterType() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    saved_ = current != nullptr ? current : "C";
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
      if (std::setlocale(LC_CTYPE, name) != nullptr) return;
  }
  ~Utf8CharacterType() { std::setlocale(LC_CTYPE, saved_.c_str()); }
  Utf8CharacterType(const Utf8CharacterType&) = delete;
  Utf8CharacterType& operator=(const Utf8CharacterType&) = delete;

 private:
  std::string saved_;
};

int DisplayScale(int width, int height) {
  SDL_Rect usable{0, 0, 2 * width, 2 * height};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
  return OpeningScale(width, height, usable.w, usable.h);
}

}  // namespace

SdlWindow::SdlWindow(int width, int height, const std::string& title)
    : width_(width), height_(height) {
  const int scale = DisplayScale(width, height);
  {
    Utf8CharacterType utf8Title;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width * scale, height * scale, SDL_WINDOW_RESIZABLE);
  }
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ != nullptr)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
  if (texture_ == nullptr) {
    const std::string reason = SDL_GetError();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    throw GraphicsUnavailable(reason);
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // Smaller than one screen pixel per picture pixel would cut the picture.
  SDL_SetWindowMinimumSize(window_, width, height);
  id_ = SDL_GetWindowID(window_);
  SDL_RaiseWindow(window_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

SdlWindow::~SdlWindow() {
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::Present(const Framebuffer& screen, int backgroundColour) {
  if (screen.Width() != width_ || screen.Height() != height_) return;
  Upload(screen, backgroundColour);
  uploaded_ = true;
  Redraw();
}

void SdlWindow::Upload(const Framebuffer& screen, int backgroundColour) {
  std::array<Uint32, 16> argb;
  for (int value = 0; value < 16; ++value) {
    const Rgb c = ShownColour(static_cast<std::uint8_t>(value), backgroundColour);
    argb[value] = 0xff000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | Uint32{c.b};
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  const std::uint8_t* source = screen.Pixels().data();
  auto* row = static_cast<std::uint8_t*>(pixels);
  for (int y = 0; y < height_; ++y, row += pitch, source += width_) {
    auto* target = reinterpret_cast<Uint32*>(row);
    for (int x = 0; x < width_; ++x) target[x] = argb[source[x] & 15];
  }
  SDL_UnlockTexture(texture_);
}

void SdlWindow::Redraw() {
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (uploaded_) {
    const PictureFit fit = FitPicture(outputWidth, outputHeight, width_, height_);
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace symdiag::sdl
