// Keeps standard error quiet while SDL probes its drivers: the libraries
// behind them (ALSA, PulseAudio, Wayland) report failed probes straight on
// standard error, past SDL's log, and the terminal shows the menu. SDL's own
// reasons still come through SDL_GetError().
#pragma once

namespace symdiag::sdl {

class StandardErrorSilenced {
 public:
  StandardErrorSilenced();
  ~StandardErrorSilenced();
  StandardErrorSilenced(const StandardErrorSilenced&) = delete;
  StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace symdiag::sdl
