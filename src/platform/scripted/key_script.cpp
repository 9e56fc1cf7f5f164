/*
 * Turns the text of a key script into a list of items and plays that list back one code at a time.
 * ParseKeyScript cuts the text into quoted texts, shots and key names, and a malformed token ends
 * the parse with std::invalid_argument. KeyScript then walks the items with three counters: the
 * current item, the whole repeats of it already taken, and the codes taken within the current
 * repeat. TakeShot is meant to be called until it returns nothing before each TakeCode, because
 * TakeCode passes over shots standing in front of it.
 */
#include "platform/scripted/key_script.h"

#include <stdexcept>

#include "platform/keys.h"

namespace symdiag {
namespace {

// A named key: its plain code, or 0 and a scan code.
struct NamedKey {
  std::string_view name;
  int code;
  int scanCode;  // 0 for a plain key
};

// The classic keys, then the ones the program binds beyond them.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"Esc", keys::kEsc, 0},      {"Enter", keys::kEnter, 0},  {"Backspace", keys::kBackspace, 0},
    {"Tab", keys::kTab, 0},      {"Space", keys::kSpace, 0},  {"F1", 0, keys::kF1},
    {"F2", 0, keys::kF2},        {"F3", 0, keys::kF3},        {"F4", 0, keys::kF4},
    {"F5", 0, keys::kF5},        {"F6", 0, keys::kF6},        {"F7", 0, keys::kF7},
    {"F8", 0, keys::kF8},        {"F9", 0, keys::kF9},        {"F10", 0, keys::kF10},
    {"Home", 0, keys::kHome},    {"End", 0, keys::kEnd},      {"PgUp", 0, keys::kPgUp},
    {"PgDn", 0, keys::kPgDn},    {"Left", 0, keys::kLeft},    {"Right", 0, keys::kRight},
    {"Up", 0, keys::kUp},        {"Down", 0, keys::kDown},    {"Ins", 0, keys::kIns},
    {"Del", 0, keys::kDel},      {"Alt+F1", 0, keys::kAltF1}, {"Alt+F2", 0, keys::kAltF2},
    {"Alt+F5", 0, keys::kAltF5},
    {"Ctrl+Left", 0, keys::kCtrlLeft},  {"Ctrl+Right", 0, keys::kCtrlRight},
};
// clang-format on

constexpr std::string_view kShotPrefix = "shot:";

// A plain comparison does not depend on the locale and also accepts negative char values, which
// std::isspace does not.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The single letter after `prefix` in `name`, or 0.
char LetterAfter(std::string_view name, std::string_view prefix) {
  // Exactly one character may follow the prefix, so "Alt+" and "Alt+F1" both give 0 here; "Alt+F1"
  // is found in kNamedKeys instead.
  if (name.size() != prefix.size() + 1 || !name.starts_with(prefix)) return 0;
  const char letter = name.back();
  return IsLetter(letter) ? letter : 0;
}

[[noreturn]] void Reject(std::string_view what, std::string_view token) {
  throw std::invalid_argument(std::string(what) + " \"" + std::string(token) + "\"");
}

// The count after '*': 1..kMaxKeyRepeat in plain decimal digits.
long RepeatCount(std::string_view digits, std::string_view token) {
  // Seven digits are enough for 1000000 and keep the sum at 9999999 or less, so it cannot overflow
  // a long. Leading zeros count as digits: "Esc*00000001" is refused.
  if (digits.empty() || digits.size() > 7) Reject("bad repeat count in", token);
  long count = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') Reject("bad repeat count in", token);
    count = count * 10 + (c - '0');
  }
  if (count < 1 || count > kMaxKeyRepeat) Reject("bad repeat count in", token);
  return count;
}

ScriptItem ParseShot(std::string_view token) {
  const std::string_view name = token.substr(kShotPrefix.size());
  if (name.empty()) Reject("shot without a name", token);
  // A shot names a file in the shots directory, never one elsewhere.
  if (name.find('/') != std::string_view::npos) Reject("\"/\" in shot name", token);
  return ShotItem(std::string(name));
}

ScriptItem ParseKeyToken(std::string_view token) {
  // Shots are recognised before the star is looked for, so "shot:a*2" is one shot named "a*2" and
  // not a repeat.
  if (token.starts_with(kShotPrefix)) return ParseShot(token);
  // The first star splits the token: "Right*20" gives "Right" and 20. "Right*" leaves no digits
  // and "F1*2*3" leaves "2*3", and RepeatCount rejects both. The count is checked before the name,
  // so a token wrong in both is reported for its count.
  const std::size_t star = token.find('*');
  const std::string_view name = token.substr(0, star);
  const long repeat =
      star == std::string_view::npos ? 1 : RepeatCount(token.substr(star + 1), token);
  std::optional<std::vector<int>> codes = KeyCodesOf(name);
  if (!codes) Reject("unknown key", token);
  return KeysItem(std::move(*codes), repeat);
}

// A quoted text from its opening quote at `start`; `end` becomes the
// position after the closing quote.
ScriptItem ParseQuoted(std::string_view text, std::size_t start, std::size_t& end) {
  std::vector<int> codes;
  std::size_t i = start + 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    // Through unsigned char, bytes above 127 become codes 128..255. As a signed char they would be
    // negative and pass for control characters below.
    const auto c = static_cast<unsigned char>(text[i]);
    // A text is what one types on one line: a line end inside it means the
    // closing quote was forgotten.
    if (c == '\n' || c == '\r') break;
    // Tab is the one control character a text may hold. The message quotes the text up to the
    // offending byte, without it.
    if ((c < 32 && c != '\t') || c == 127) {
      Reject("control character in quoted text", text.substr(start, i - start));
    }
    codes.push_back(c);
  }
  if (i >= text.size() || text[i] != '"')
    Reject("unterminated quote", text.substr(start, i - start));
  end = i + 1;
  // Only a blank, a '#' or the end of the script may follow the closing quote. A quoted text
  // therefore takes no repeat: "ab"*3 is refused as a whole and not split into two tokens.
  if (end < text.size() && !IsBlank(text[end]) && text[end] != '#') {
    std::size_t tokenEnd = end;
    while (tokenEnd < text.size() && !IsBlank(text[tokenEnd])) ++tokenEnd;
    Reject("text after the closing quote in", text.substr(start, tokenEnd - start));
  }
  return KeysItem(std::move(codes));
}

}  // namespace

ScriptItem KeysItem(std::vector<int> codes, long repeat) {
  ScriptItem item;
  item.kind = ScriptItem::Kind::Keys;
  item.codes = std::move(codes);
  item.repeat = repeat;
  return item;
}

ScriptItem ShotItem(std::string name) {
  ScriptItem item;
  item.kind = ScriptItem::Kind::Shot;
  // A shot has no repeats. ScriptItem compares every field, so a shot built by hand with the
  // default repeat of 1 would not equal this one.
  item.repeat = 0;
  item.shotName = std::move(name);
  return item;
}

// Names in the table match by exact case, so "esc" is unknown. The table is searched first, then
// the Alt and Ctrl letters are worked out.
std::optional<std::vector<int>> KeyCodesOf(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name != name) continue;
    if (key.code != 0) return std::vector<int>{key.code};
    // An extended key is two codes, 0 and then its scan code, and so takes two calls of TakeCode.
    return std::vector<int>{0, key.scanCode};
  }
  if (const char letter = LetterAfter(name, "Alt+")) {
    return std::vector<int>{0, keys::AltLetterScanCode(letter)};
  }
  if (const char letter = LetterAfter(name, "Ctrl+")) {
    // Setting bit 0x20 makes the letter lower case, so both cases give the same code: 'K' (75)
    // becomes 'k' (107), and 107 - 97 + 1 is 11. The range is 1 for A to 26 for Z.
    return std::vector<int>{(letter | 0x20) - 'a' + 1};
  }
  return std::nullopt;
}

std::vector<ScriptItem> ParseKeyScript(std::string_view text) {
  std::vector<ScriptItem> items;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsBlank(c)) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      std::size_t end = i;
      ScriptItem item = ParseQuoted(text, i, end);
      // An empty quoted text is valid but types nothing, so no item is kept for it.
      if (!item.codes.empty()) items.push_back(std::move(item));
      i = end;
    } else {
      // A '#' ends the token, so "Esc#quit" is the key Esc and a comment. A quote does not end it:
      // Esc"a" is looked up as one key name and refused. The first character is neither blank nor
      // '#', so the scan moves on by at least one.
      const std::size_t start = i;
      while (i < text.size() && !IsBlank(text[i]) && text[i] != '#') ++i;
      items.push_back(ParseKeyToken(text.substr(start, i - start)));
    }
  }
  return items;
}

void KeyScript::SkipEmptyItems() {
  // ParseKeyScript makes no such items, but the constructor takes any list. The counters need no
  // reset: they are nonzero only inside an item with codes and a positive repeat, where this loop
  // stops at once.
  while (item_ < items_.size() && items_[item_].kind == ScriptItem::Kind::Keys &&
         (items_[item_].codes.empty() || items_[item_].repeat <= 0)) {
    ++item_;
  }
}

std::optional<std::string> KeyScript::TakeShot() {
  // A shot can only stand between two items, never inside a repeat.
  if (repeatsTaken_ != 0 || codeIndex_ != 0) return std::nullopt;
  SkipEmptyItems();
  if (item_ >= items_.size() || items_[item_].kind != ScriptItem::Kind::Shot) return std::nullopt;
  // Moving past the shot hands it out once; several shots in a row come out through repeated
  // calls.
  return items_[item_++].shotName;
}

std::optional<int> KeyScript::TakeCode() {
  // Shots not taken before are passed over.
  while (item_ < items_.size() && items_[item_].kind == ScriptItem::Kind::Shot) ++item_;
  SkipEmptyItems();
  if (item_ >= items_.size()) return std::nullopt;
  const ScriptItem& item = items_[item_];
  const int code = item.codes[codeIndex_++];
  // F1*2 holds the codes {0, 59} with repeat 2, so four calls return 0, 59, 0, 59. The code index
  // wraps after the second and the fourth; after the fourth the repeats reach 2, and the cursor
  // moves to the next item with both counters at 0.
  if (codeIndex_ == item.codes.size()) {
    codeIndex_ = 0;
    if (++repeatsTaken_ == item.repeat) {
      repeatsTaken_ = 0;
      ++item_;
    }
  }
  return code;
}

long long KeyScript::CodesLeft() const {
  long long left = 0;
  for (std::size_t i = item_; i < items_.size(); ++i) {
    const ScriptItem& item = items_[i];
    if (item.kind != ScriptItem::Kind::Keys || item.repeat <= 0) continue;
    // The size is widened before multiplying, so a long text with a large repeat does not overflow
    // where long has 32 bits.
    left += static_cast<long long>(item.codes.size()) * item.repeat;
  }
  // The loop counted the current item in full, so what was already taken from it comes off. For
  // F1*20 after three codes: 40 - (2 * 1 + 1) = 37.
  if (item_ < items_.size() && items_[item_].kind == ScriptItem::Kind::Keys) {
    left -= static_cast<long long>(items_[item_].codes.size()) * repeatsTaken_ +
            static_cast<long long>(codeIndex_);
  }
  return left;
}

}  // namespace symdiag
