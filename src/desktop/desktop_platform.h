// The real program's platform: the text screen in the user's terminal and
// the diagram in an SDL window, with the keyboard of whichever is showing,
// the tone through SDL audio and the local clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/sdl/sdl_session.h"
#include "platform/terminal/terminal_console.h"

namespace symdiag {

class DesktopPlatform final : public Platform {
 public:
  DesktopPlatform() = default;
  ~DesktopPlatform() override;

  void TextColor(int colour) override { console_.TextColor(colour); }
  void TextBackground(int colour) override { console_.TextBackground(colour); }
  void ClrScr() override { console_.ClrScr(); }
  void GotoXY(int column, int row) override { console_.GotoXY(column, row); }
  void Write(std::string_view text) override { console_.Write(text); }
  std::optional<std::string> ReadLine() override { return console_.ReadLine(); }
  DateTime Now() override;
  void Shutdown() override;

 protected:
  void OpenGraphicsScreen(int width, int height, std::string_view caption) override;
  void CloseGraphicsScreen() override;
  void EnterTextMode() override;
  int ReadKeyCode() override;
  void SoundTone(int hz, int ms) override;
  void Wait(int ms) override;

 private:
  // Brings the screen up to date before the program waits.
  void ShowScreen();

  TerminalConsole console_;
  // SDL's failures go to the event log, as the other back-ends' events do.
  sdl::SdlSession sdl_{[this](std::string_view line) { LogEvent(line); }};
};

}  // namespace symdiag
