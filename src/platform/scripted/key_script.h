// The key script of symdiag-script: its grammar (key names with repeats,
// quoted texts, shot items, comments) and the cursor that hands its codes
// out one at a time with the shots that stand between them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace symdiag {

// The largest repeat a key may carry (`Right*1000000`).
inline constexpr long kMaxKeyRepeat = 1000000;

// One token of a key script.
struct ScriptItem {
  enum class Kind { Keys, Shot };
  Kind kind = Kind::Keys;
  // Keys: the codes of one press (Esc {27}, F1 {0, 59}) or of a typed text.
  std::vector<int> codes;
  // Keys: how many times the codes follow one another.
  long repeat = 1;
  // Shot: the name of the file written, without its extension.
  std::string shotName;

  bool operator==(const ScriptItem&) const = default;
};

ScriptItem KeysItem(std::vector<int> codes, long repeat = 1);
ScriptItem ShotItem(std::string name);

// The items of a script, in order. A malformed token throws
// std::invalid_argument whose message names the token.
std::vector<ScriptItem> ParseKeyScript(std::string_view text);

// The codes of one key name (`Esc`, `F1`, `Alt+p`, `Ctrl+K`); nullopt for a
// name the grammar does not know.
std::optional<std::vector<int>> KeyCodesOf(std::string_view name);

// A parsed script being played: codes are taken one at a time; a shot is
// due when it stands before the next code.
class KeyScript {
 public:
  KeyScript() = default;
  explicit KeyScript(std::vector<ScriptItem> items) : items_(std::move(items)) {}

  // Takes the shot standing before the next code; nullopt when a code, or
  // nothing, comes next.
  std::optional<std::string> TakeShot();
  // Takes the next code (passing over shots not taken first); nullopt when
  // the script is used up.
  std::optional<int> TakeCode();
  // Codes not yet taken.
  long long CodesLeft() const;

 private:
  // Steps over key items without codes so a shot behind them is found.
  void SkipEmptyItems();

  std::vector<ScriptItem> items_;
  std::size_t item_ = 0;       // the item the next code or shot comes from
  long repeatsTaken_ = 0;      // whole repeats of items_[item_] already taken
  std::size_t codeIndex_ = 0;  // codes of the current repeat already taken
};

}  // namespace symdiag
