#include "platform/sdl/sdl_session.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "base/ascii_case.h"
#include "base/errors.h"
#include "base/scope_exit.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/standard_error_silenced.h"

namespace symdiag::sdl {
namespace {

// The longest a wait blocks before it looks at the event queue again
// anyway; an event ends the wait at once.
constexpr Uint64 kWaitSliceMs = 20;

void DiscardLogMessage(void*, int, SDL_LogPriority, const char*) {}

void SetHint(const char* name, const char* value, const FailureReport& report) {
  if (SDL_SetHint(name, value) != SDL_TRUE) {
    ReportSdlFailure(report, std::string("SDL_SetHint(") + name + ")");
  }
}

// Settings that must be in place before SDL starts anything.
void PrepareSdl(const FailureReport& report) {
  // The window's surface is then the display's own software framebuffer
  // (shared memory on X11), not one behind a GL renderer: the picture is
  // enlarged into it pixel-exact, with a fraction of the memory.
  SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", report);
  // Ctrl+C in the terminal must end the program with the terminal restored,
  // not become a quit event of a window that may not even be open.
  SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1", report);
  SetHint(SDL_HINT_APP_NAME, "symdiag", report);
  // The terminal shows the menu: SDL's messages must not scribble on it.
  SDL_LogSetOutputFunction(DiscardLogMessage, nullptr);
}

bool SameDriverName(std::string_view a, std::string_view b) {
  return EqualIgnoringAsciiCase(a, b);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsUnwantedInvisibleDriver(std::string_view driver, const char* requested) {
  if (!SameDriverName(driver, "offscreen") && !SameDriverName(driver, "dummy")) return false;
  if (requested == nullptr) return true;
  std::string_view list(requested);
  for (;;) {
    const std::size_t comma = list.find(',');
    if (SameDriverName(Trimmed(list.substr(0, comma)), driver)) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

SdlSession::~SdlSession() {
  Quit();
}

void SdlSession::Prepare() {
  if (!prepared_) PrepareSdl(report_);
  prepared_ = true;
}

void SdlSession::InitVideo() {
  if (videoReady_) return;
  Prepare();
  bool started;
  {
    StandardErrorSilenced quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started) throw GraphicsUnavailable(SDL_GetError());
  // Without a display SDL may settle for a driver that shows nothing; a
  // window nobody can see would leave the user waiting for ever.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && IsUnwantedInvisibleDriver(driver, SDL_getenv("SDL_VIDEODRIVER"))) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw GraphicsUnavailable(std::string("no display (SDL found only its invisible \"") + driver +
                              "\" video driver)");
  }
  videoReady_ = true;
}

void SdlSession::OpenWindow(int width, int height, std::string_view caption) {
  InitVideo();
  CloseWindow();
  window_ = std::make_unique<SdlWindow>(width, height,
                                        "symdiag \xe2\x80\x94 " + std::string(caption), report_);
  connection_ = window_->EventConnection();
  SDL_StartTextInput();
}

void SdlSession::CloseWindow() {
  window_.reset();
  connection_ = -1;
  // A close request, keys or a quit event of this window must not reach
  // the next one.
  DiscardEvents();
  keys_.clear();
  closeRequested_ = false;
  textTaken_ = true;
}

void SdlSession::DiscardEvents() {
  if (!videoReady_) return;
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void SdlSession::Show(const Framebuffer& screen, int backgroundColour) {
  if (window_) window_->Present(screen, backgroundColour);
}

void SdlSession::ThrowIfCloseRequested() const {
  if (closeRequested_) throw WindowClosed();
}

// SDL's own blocking wait (SDL_WaitEvent) on X11 wakes itself up by sending
// an X event to the window over a second connection for every event that
// comes in while it waits. When the window is closed right after a key
// (End) or a close request, the X server may take that event after the
// window is gone, and Xlib's error handler ends the program. So the waits
// take the events with SDL_PollEvent, which never sends anything to a
// window, and in between block on the display connection itself until it
// has something to read (or a short slice has passed). Other video drivers
// have no such wake-up and use SDL's wait with the same slice.
bool SdlSession::PollUntil(SDL_Event& event, std::optional<Uint64> deadline) {
  for (;;) {
    // The deadline first: a stream of events (the mouse moving) must not
    // stretch a pause.
    const Uint64 now = SDL_GetTicks64();
    if (deadline && now >= *deadline) return false;
    if (SDL_PollEvent(&event) != 0) return true;
    const auto slice =
        static_cast<int>(deadline ? std::min(kWaitSliceMs, *deadline - now) : kWaitSliceMs);
    if (connection_ >= 0) {
      pollfd input{connection_, POLLIN, 0};
      poll(&input, 1, slice);
    } else if (window_) {
      if (SDL_WaitEventTimeout(&event, slice) != 0) return true;
    } else {
      SDL_Delay(static_cast<Uint32>(slice));
    }
  }
}

int SdlSession::NextKey() {
  for (;;) {
    ThrowIfCloseRequested();
    if (!keys_.empty()) {
      const int code = keys_.front();
      keys_.pop_front();
      return code;
    }
    SDL_Event event;
    if (PollUntil(event, std::nullopt)) HandleEvent(event);
  }
}

void SdlSession::Wait(int ms) {
  if (!window_) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  ThrowIfCloseRequested();
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(std::max(ms, 0));
  SDL_Event event;
  while (PollUntil(event, end)) {
    HandleEvent(event);
    ThrowIfCloseRequested();
  }
}

void SdlSession::Tone(int hz, int ms) {
  ThrowIfCloseRequested();
  Prepare();
  if (!tone_) tone_ = std::make_unique<SdlTone>(report_);
  tone_->Start(hz, ms);
  const ScopeExit silence([&tone = *tone_] { tone.Stop(); });
  Wait(ms);
}

void SdlSession::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          if (window_) window_->Redraw();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      // The text event of this key follows it; it counts only without Alt
      // and Ctrl (Alt+P also types "p").
      textTaken_ = TakesText(event.key.keysym.mod);
      for (const int code : KeyDownCodes(event.key.keysym.sym, event.key.keysym.mod))
        keys_.push_back(code);
      break;
    }
    case SDL_TEXTINPUT:
      if (textTaken_)
        for (const int code : TextCodes(event.text.text)) keys_.push_back(code);
      break;
    default:
      break;
  }
}

void SdlSession::Quit() {
  CloseWindow();
  tone_.reset();
  if (prepared_) SDL_Quit();
  prepared_ = false;
  videoReady_ = false;
}

}  // namespace symdiag::sdl
