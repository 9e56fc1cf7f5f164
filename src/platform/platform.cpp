/*
 * Puts the logging around the back-end's hooks, so that events read the same whichever back-end
 * runs.
 */
#include "platform/platform.h"

#include <string>

namespace symdiag {

void Platform::InitGraph(std::string_view caption) {
  // Reopening closes the old screen first, which also logs its "graph close" before the new "graph
  // open".
  if (graphics_.IsOpen()) CloseGraph();
  OpenGraphicsScreen(screenWidth_, screenHeight_, caption);
  graphics_.InitGraph(screenWidth_, screenHeight_);
  LogEvent("graph open " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
}

void Platform::CloseGraph() {
  if (!graphics_.IsOpen()) return;
  graphics_.CloseGraph();
  CloseGraphicsScreen();
  LogEvent("graph close");
}

void Platform::TextMode() {
  CloseGraph();
  EnterTextMode();
  LogEvent("textmode");
}

int Platform::ReadKey() {
  const int code = ReadKeyCode();
  // Negative codes, such as the end of input, are returned unlogged; 0, the extended-key prefix,
  // is logged.
  if (code >= 0) LogEvent("key " + std::to_string(code));
  return code;
}

void Platform::Tone(int hz, int ms) {
  LogEvent("tone " + std::to_string(hz) + " " + std::to_string(ms));
  SoundTone(hz, ms);
}

void Platform::Pause(int ms) {
  LogEvent("pause " + std::to_string(ms));
  Wait(ms);
}

}  // namespace symdiag
