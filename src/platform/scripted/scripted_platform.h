// The platform without a screen: keys from a key script, the text screen
// and the graphics screen in memory, tones and pauses on a virtual clock, a
// fixed date and time, and screen shots written where the script asks for
// them. Files are real files in the working directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/scripted/key_script.h"
#include "platform/scripted/png_writer.h"  // ShotFailed
#include "platform/scripted/text_screen.h"

namespace symdiag {

struct ToneRecord {
  int hz = 0;
  int ms = 0;
  bool operator==(const ToneRecord&) const = default;
};

class ScriptedPlatform : public Platform {
 public:
  explicit ScriptedPlatform(std::vector<ScriptItem> script = {}) : script_(std::move(script)) {}

  // Where shots go (created when the first shot is written); default the
  // working directory.
  void SetShotsDirectory(std::string directory) { shotsDirectory_ = std::move(directory); }
  void SetNow(const DateTime& now) { now_ = now; }

  // --- the console ---
  void TextColor(int colour) override { text_.SetColour(colour); }
  void TextBackground(int colour) override { text_.SetBackground(colour); }
  void ClrScr() override { text_.Clear(); }
  void GotoXY(int column, int row) override { text_.MoveTo(column, row); }
  void Write(std::string_view text) override { text_.Write(text); }
  // Codes up to Enter, as the terminal's line mode takes them: printable
  // ones echoed, Backspace taking back the last, control keys and extended
  // keys (0 and the scan code) kept without an echo; at most
  // kMaxLineBytes + 1 of them.
  std::optional<std::string> ReadLine() override;
  DateTime Now() override { return now_; }
  void Shutdown() override { CloseGraph(); }

  // Carries out the shots that stand before the next key (at a wait, and
  // when the program ends).
  void TakeDueShots();

  // --- what a test looks at ---
  const TextScreen& Text() const { return text_; }
  std::string TextLine(int row) const { return text_.Line(row); }
  std::string TextScreenDump() const { return text_.Dump(); }
  int CursorColumn() const { return text_.CursorColumn(); }
  int CursorRow() const { return text_.CursorRow(); }
  int TextColour() const { return text_.Colour(); }
  int TextBackgroundColour() const { return text_.Background(); }
  bool GraphicsMode() const { return graphicsMode_; }
  const std::string& Caption() const { return caption_; }
  const std::vector<ToneRecord>& Tones() const { return tones_; }
  // Virtual time that tones and pauses took.
  long long ElapsedMs() const { return elapsedMs_; }
  long long KeysLeft() const { return script_.CodesLeft(); }
  // The shots written, in order.
  const std::vector<std::string>& ShotsTaken() const { return shotsTaken_; }

 protected:
  void OpenGraphicsScreen(int width, int height, std::string_view caption) override;
  void CloseGraphicsScreen() override { graphicsMode_ = false; }
  // The text screen keeps its text; the caller sets the colours and clears.
  void EnterTextMode() override {}
  int ReadKeyCode() override;
  void SoundTone(int hz, int ms) override;
  void Wait(int ms) override;

 private:
  // The next code after the shots due before it; ScriptExhausted (after the
  // trailing shots) when none is left.
  int NextCode();
  // NextCode for ReadLine, which logs the codes it takes itself.
  int TakeLineCode();
  void WriteShot(const std::string& name);
  std::string ShotPath(const std::string& name, std::string_view extension) const;

  KeyScript script_;
  TextScreen text_;
  std::string shotsDirectory_ = ".";
  DateTime now_{};
  bool graphicsMode_ = false;
  std::string caption_;
  std::vector<ToneRecord> tones_;
  long long elapsedMs_ = 0;
  std::vector<std::string> shotsTaken_;
};

}  // namespace symdiag
