/*
 * Switches the program between the terminal and an SDL window. Whether a window exists decides
 * where keys are read, and pending console output is flushed before the display changes or the
 * program waits. Tones and waits first bring the picture up to date, so the user sees the current
 * state meanwhile.
 */
#include "desktop/desktop_platform.h"

#include <ctime>

namespace symdiag {

DesktopPlatform::~DesktopPlatform() {
  DesktopPlatform::Shutdown();
}

void DesktopPlatform::OpenGraphicsScreen(int width, int height, std::string_view caption) {
  console_.Flush();
  sdl_.OpenWindow(width, height, caption);
}

void DesktopPlatform::CloseGraphicsScreen() {
  sdl_.CloseWindow();
}

// The terminal keeps its text while the window is open; the caller sets the
// colours and clears it.
void DesktopPlatform::EnterTextMode() {
  console_.Flush();
}

void DesktopPlatform::ShowScreen() {
  console_.Flush();
  if (sdl_.HasWindow() && Gfx().IsOpen()) sdl_.Show(Gfx().Screen(), Gfx().BkColor());
}

int DesktopPlatform::ReadKeyCode() {
  if (!sdl_.HasWindow()) return console_.ReadKey();
  // A key already waiting is taken at once, without showing the screen again.
  if (!sdl_.HasKey()) ShowScreen();
  return sdl_.NextKey();
}

void DesktopPlatform::SoundTone(int hz, int ms) {
  ShowScreen();
  sdl_.Tone(hz, ms);
}

void DesktopPlatform::Wait(int ms) {
  ShowScreen();
  sdl_.Wait(ms);
}

DateTime DesktopPlatform::Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

void DesktopPlatform::Shutdown() {
  CloseGraph();
  sdl_.Quit();
  console_.Restore();
}

}  // namespace symdiag
