// How the SDL back-end tells of a call that failed: one line in the
// platform's event log, naming the call and SDL's reason. The program goes
// on as well as it can (a frame not shown, a tone not heard); the line says
// why.
#pragma once

#include <functional>
#include <string_view>

namespace symdiag::sdl {

// Takes one line. An empty FailureReport (no function) drops every line.
using FailureReport = std::function<void(std::string_view line)>;

// Reports "sdl: <call> failed: <SDL's reason>".
void ReportSdlFailure(const FailureReport& report, std::string_view call);

}  // namespace symdiag::sdl
