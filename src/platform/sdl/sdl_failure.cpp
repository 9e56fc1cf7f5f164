/*
 * Builds one line from the call's name and SDL's current error text, and leaves the reason out
 * when that text is empty.
 */
#include "platform/sdl/sdl_failure.h"

#include <SDL.h>

#include <string>

namespace symdiag::sdl {

void ReportSdlFailure(const FailureReport& report, std::string_view call) {
  if (!report) return;
  const char* reason = SDL_GetError();
  std::string line = "sdl: ";
  line += call;
  line += " failed";
  if (reason != nullptr && reason[0] != '\0') {
    line += ": ";
    line += reason;
  }
  report(line);
}

}  // namespace symdiag::sdl
