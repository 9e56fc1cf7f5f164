// SDL for one program run: initialised at the first window (or tone), quit
// at the end. Owns the window, the tone and the keys that came from the
// window, and turns a close request into WindowClosed at the next wait.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/framebuffer.h"
#include "platform/sdl/sdl_failure.h"
#include "platform/sdl/sdl_tone.h"
#include "platform/sdl/sdl_window.h"

union SDL_Event;

namespace symdiag::sdl {

// Whether SDL's video driver `driver` is one that shows nothing (offscreen,
// dummy) and `requested` (the SDL_VIDEODRIVER list, may be null) did not
// ask for it.
bool IsUnwantedInvisibleDriver(std::string_view driver, const char* requested);

class SdlSession {
 public:
  // Every SDL call that fails and is not told otherwise (an exception) is
  // reported to `report`.
  explicit SdlSession(FailureReport report) : report_(std::move(report)) {}
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  // Opens the window titled "symdiag — <caption>" for a width x height
  // picture. Throws GraphicsUnavailable with the reason when there is no
  // display to open it on.
  void OpenWindow(int width, int height, std::string_view caption);
  void CloseWindow();
  bool HasWindow() const { return window_ != nullptr; }

  // Shows the picture in the window.
  void Show(const Framebuffer& screen, int backgroundColour);
  // Whether a key code is waiting (the second code of an extended key, or
  // keys typed during a tone or pause).
  bool HasKey() const { return !keys_.empty(); }
  // The next key code from the window, waiting for it. Throws WindowClosed
  // once the window was asked to close.
  int NextKey();
  // Lets `ms` pass; with a window, its events are handled meanwhile (keys
  // are kept for later, a close request throws WindowClosed).
  void Wait(int ms);
  // A square-wave tone of `hz` for `ms`, waiting as Wait does.
  void Tone(int hz, int ms);

  // Closes the window and ends SDL; safe to call more than once.
  void Quit();

 private:
  void Prepare();
  void InitVideo();
  // The next event, or false once `deadline` (SDL ticks) has passed.
  bool PollUntil(SDL_Event& event, std::optional<std::uint64_t> deadline);
  void HandleEvent(const SDL_Event& event);
  void ThrowIfCloseRequested() const;
  void DiscardEvents();

  FailureReport report_;
  bool prepared_ = false;
  bool videoReady_ = false;
  std::unique_ptr<SdlWindow> window_;
  // The window's display connection to wait on, -1 when there is none.
  int connection_ = -1;
  std::unique_ptr<SdlTone> tone_;
  std::deque<int> keys_;
  bool closeRequested_ = false;
  bool textTaken_ = true;
};

}  // namespace symdiag::sdl
