// What the program needs of its surroundings: the graphics screen, the
// 80x25 text console, the keyboard, the tone, the clock and the event log.
// A back-end (sdl + terminal, or scripted) implements the hooks; the public
// calls log their events in one place.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/event_log.h"
#include "platform/graphics.h"

namespace symdiag {

struct DateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Every tone of the program: 200 Hz for 500 ms (a refused command, a wrong
// menu number, a record filed), or 300 ms for a refused time-band cut.
inline constexpr int kToneHz = 200;
inline constexpr int kToneMs = 500;
inline constexpr int kShortToneMs = 300;

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

// ReadLine keeps at most kMaxLineBytes + 1 bytes of a line and drops the
// rest up to its end: endless input cannot fill the memory, and a line
// that comes back longer than kMaxLineBytes was too long.
inline constexpr std::size_t kMaxLineBytes = 255;

class Platform {
 public:
  virtual ~Platform() = default;

  // --- graphics screen ---
  Graphics& Gfx() { return graphics_; }
  // Opens the graphics screen (a window captioned with `caption`, the data
  // file's name) and sets up Graphics at its size. Throws
  // GraphicsUnavailable when there is no screen to open.
  void InitGraph(std::string_view caption);
  // Leaves graphics mode; nothing happens when it is not open.
  void CloseGraph();

  // --- text console: 80 columns, 25 rows, counted from 1 ---
  // Switches to the colour text mode (leaving graphics mode if it is on).
  void TextMode();
  virtual void TextColor(int colour) = 0;
  virtual void TextBackground(int colour) = 0;
  virtual void ClrScr() = 0;
  // Moves the cursor; a position outside the screen is ignored.
  virtual void GotoXY(int column, int row) = 0;
  virtual void Write(std::string_view text) = 0;
  // Reads the rest of a line with echo and line editing, ended by Enter
  // (at most kMaxLineBytes + 1 bytes of it). nullopt when the input has
  // ended.
  virtual std::optional<std::string> ReadLine() = 0;

  // --- keyboard, tone, pauses (the screen is shown while they wait) ---
  // One PC key code (keys.h); keys::kEndOfInput when the input has ended.
  // Throws WindowClosed when the graphics window is closed.
  int ReadKey();
  void Tone(int hz, int ms);
  void Pause(int ms);

  // --- clock ---
  virtual DateTime Now() = 0;

  // --- event log (scripted runner) ---
  // The platform shares the log's ownership: the log lives as long as the
  // platform that writes to it.
  void SetLog(std::shared_ptr<EventLog> log) { log_ = std::move(log); }
  // A log whose owner keeps it alive longer than the platform.
  void SetLog(EventLog* log) { log_ = std::shared_ptr<EventLog>(std::shared_ptr<EventLog>(), log); }
  void SetTrace(bool on) { graphics_.SetTrace(on ? log_.get() : nullptr); }
  void LogEvent(std::string_view line) {
    if (log_ != nullptr) log_->Event(line);
  }

  // Closes the window and restores the terminal: called on every way out.
  virtual void Shutdown() {}

  // Size of the graphics screen InitGraph sets up.
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }

 protected:
  virtual void OpenGraphicsScreen(int width, int height, std::string_view caption) = 0;
  virtual void CloseGraphicsScreen() = 0;
  virtual void EnterTextMode() = 0;
  virtual int ReadKeyCode() = 0;
  virtual void SoundTone(int hz, int ms) = 0;
  virtual void Wait(int ms) = 0;

 private:
  // Before graphics_, whose trace points to it: the log goes last.
  std::shared_ptr<EventLog> log_;
  Graphics graphics_;
  int screenWidth_ = 640;
  int screenHeight_ = 480;
};

}  // namespace symdiag
