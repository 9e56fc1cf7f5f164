#include "platform/scripted/scripted_platform.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/errors.h"
#include "platform/keys.h"
#include "platform/scripted/png_writer.h"

namespace symdiag {
namespace {

bool Printable(int code) {
  return code >= 32 && code != 127 && code <= 255;
}

// Ctrl+J ends a line in the terminal as Enter does.
constexpr int kLineFeed = 10;

// One byte of the line, and where its echo went: a control key has no
// echo, nor has a character typed past the bottom of the screen.
struct Typed {
  char character;
  bool shown;
  int column;
  int row;
};

Typed TypeCharacter(TextScreen& text, char c, bool echo) {
  if (!echo || !Printable(static_cast<unsigned char>(c))) return {c, false, 0, 0};
  const Typed typed{c, text.CursorOnScreen(), text.CursorColumn(), text.CursorRow()};
  text.Write(std::string(1, c));
  return typed;
}

// Backspace takes back the last byte and blanks its echo, putting the
// cursor there; on an empty line it does nothing.
void TakeBack(TextScreen& text, std::vector<Typed>& line) {
  if (line.empty()) return;
  const Typed last = line.back();
  line.pop_back();
  if (!last.shown) return;
  text.Put(last.column, last.row, ' ');
  text.MoveTo(last.column, last.row);
}

}  // namespace

void ScriptedPlatform::OpenGraphicsScreen(int, int, std::string_view caption) {
  graphicsMode_ = true;
  caption_ = std::string(caption);
}

int ScriptedPlatform::ReadKeyCode() {
  return NextCode();
}

void ScriptedPlatform::SoundTone(int hz, int ms) {
  tones_.push_back({hz, ms});
  if (ms > 0) elapsedMs_ += ms;
}

void ScriptedPlatform::Wait(int ms) {
  if (ms > 0) elapsedMs_ += ms;
}

int ScriptedPlatform::NextCode() {
  TakeDueShots();
  const std::optional<int> code = script_.TakeCode();
  if (!code) throw ScriptExhausted();
  return *code;
}

std::optional<std::string> ScriptedPlatform::ReadLine() {
  // As the terminal's line mode: Enter (or Ctrl+J) ends the line, Backspace
  // edits it, every other key is part of it; an extended key is its two
  // codes, and control keys are kept without an echo.
  std::vector<Typed> typed;
  const auto keep = [&](int code, bool echo) {
    if (typed.size() <= kMaxLineBytes) {
      typed.push_back(TypeCharacter(text_, static_cast<char>(code), echo));
    }
  };
  for (int code = TakeLineCode(); code != keys::kEnter && code != kLineFeed;
       code = TakeLineCode()) {
    if (code == keys::kBackspace) {
      TakeBack(text_, typed);
    } else if (code == keys::kExtended) {
      keep(code, false);
      keep(TakeLineCode(), false);
    } else {
      keep(code, true);
    }
  }
  // Enter moves the cursor to the start of the next row, as a console does.
  text_.Write("\n");
  std::string line;
  for (const Typed& t : typed) line += t.character;
  return line;
}

int ScriptedPlatform::TakeLineCode() {
  const int code = NextCode();
  LogEvent("key " + std::to_string(code));
  return code;
}

void ScriptedPlatform::TakeDueShots() {
  while (const std::optional<std::string> name = script_.TakeShot()) WriteShot(*name);
}

std::string ScriptedPlatform::ShotPath(const std::string& name, std::string_view extension) const {
  return (std::filesystem::path(shotsDirectory_) / (name + std::string(extension))).string();
}

void ScriptedPlatform::WriteShot(const std::string& name) {
  std::error_code error;
  std::filesystem::create_directories(shotsDirectory_, error);
  if (error) {
    throw ShotFailed("cannot create the shots directory " + shotsDirectory_ + ": " +
                     error.message());
  }
  if (graphicsMode_) {
    const std::string path = ShotPath(name, ".png");
    WriteScreenPng(path, Gfx().Screen(), Gfx().BkColor());
  } else {
    const std::string path = ShotPath(name, ".txt");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string dump = text_.Dump();
    out.write(dump.data(), static_cast<std::streamsize>(dump.size()));
    out.close();
    if (!out) throw ShotFailed("cannot write " + path);
  }
  shotsTaken_.push_back(name);
  LogEvent("shot " + name);
}

}  // namespace symdiag
