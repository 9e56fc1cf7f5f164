#include "platform/scripted/scripted_platform.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/errors.h"
#include "platform/keys.h"
#include "platform/scripted/png_writer.h"

namespace symdiag {
namespace {

bool Printable(int code) {
  return code >= 32 && code != 127 && code <= 255;
}

// Where an echoed character went; a character typed past the bottom of the
// screen has no place.
struct Echo {
  char character;
  bool shown;
  int column;
  int row;
};

Echo EchoCharacter(TextScreen& text, char c) {
  const Echo echo{c, text.CursorOnScreen(), text.CursorColumn(), text.CursorRow()};
  text.Write(std::string(1, c));
  return echo;
}

// Backspace blanks the last echo and puts the cursor there; on an empty
// line it does nothing.
void TakeBackEcho(TextScreen& text, std::vector<Echo>& echoes) {
  if (echoes.empty()) return;
  const Echo last = echoes.back();
  echoes.pop_back();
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
  std::vector<Echo> echoes;
  for (int code = TakeLineCode(); code != keys::kEnter; code = TakeLineCode()) {
    if (code == keys::kExtended) {
      TakeLineCode();  // the scan code: no part of a line
    } else if (code == keys::kBackspace) {
      TakeBackEcho(text_, echoes);
    } else if (Printable(code)) {
      echoes.push_back(EchoCharacter(text_, static_cast<char>(code)));
    }
  }
  // Enter moves the cursor to the start of the next row, as a console does.
  text_.Write("\n");
  std::string line;
  for (const Echo& echo : echoes) line += echo.character;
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
    if (const std::optional<std::string> reason =
            WriteScreenPng(path, Gfx().Screen(), Gfx().BkColor())) {
      throw ShotFailed("cannot write " + path + ": " + *reason);
    }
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
