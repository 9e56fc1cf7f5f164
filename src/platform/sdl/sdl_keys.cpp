/*
 * Translates SDL key-down and text events into PC key codes. KeyDownCodes tries function keys,
 * cursor keys and editing keys in turn, and only then letters and digits held with Alt or Ctrl. An
 * empty result means the key-down itself yields no code. TakesText and TextCodes cover the text
 * events; no state is kept between calls, so the caller has to remember the modifiers.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/keys.h"

namespace symdiag::sdl {
namespace {

struct Held {
  bool alt;
  bool ctrl;
  bool shift;
};

Held HeldModifiers(Uint16 modifiers) {
  const Uint16 counted = modifiers & ~(KMOD_CAPS | KMOD_NUM);
  return {(counted & KMOD_ALT) != 0, (counted & KMOD_CTRL) != 0, (counted & KMOD_SHIFT) != 0};
}

std::vector<int> Extended(int scanCode) {
  return {keys::kExtended, scanCode};
}

// The PC scan codes of a cursor key: alone (or with Shift), with Ctrl and
// with Alt.
struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypadKey;
  int plain;
  int ctrl;
  int alt;
};

constexpr CursorKey kCursorKeys[] = {
    {SDLK_HOME, SDLK_KP_7, keys::kHome, 119, 151},
    {SDLK_UP, SDLK_KP_8, keys::kUp, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, keys::kPgUp, 132, 153},
    {SDLK_LEFT, SDLK_KP_4, keys::kLeft, keys::kCtrlLeft, 155},
    {SDLK_RIGHT, SDLK_KP_6, keys::kRight, keys::kCtrlRight, 157},
    {SDLK_END, SDLK_KP_1, keys::kEnd, 117, 159},
    {SDLK_DOWN, SDLK_KP_2, keys::kDown, 145, 160},
    {SDLK_PAGEDOWN, SDLK_KP_3, keys::kPgDn, 118, 161},
    {SDLK_INSERT, SDLK_KP_0, keys::kIns, 146, 162},
    {SDLK_DELETE, SDLK_KP_PERIOD, keys::kDel, 147, 163},
};

// Alt wins over Ctrl, and Shift changes nothing: Ctrl+Alt+Home gives 0 and 151.
std::vector<int> CursorCodes(const CursorKey& cursor, Held held) {
  if (held.alt) return Extended(cursor.alt);
  if (held.ctrl) return Extended(cursor.ctrl);
  return Extended(cursor.plain);
}

// F1-F10 give 59-68, with Shift 84-93, Ctrl 94-103, Alt 104-113; F11 and
// F12 have codes of their own.
std::vector<int> FunctionKeyCodes(int index, Held held) {
  // The index counts from 0 at F1, so F11 is 10 and F12 is 11: Shift+F12 gives 135 + 11 - 10 =
  // 136.
  if (index >= 10) {
    const int base = held.alt ? 139 : held.ctrl ? 137 : held.shift ? 135 : 133;
    return Extended(base + index - 10);
  }
  const int base = held.alt ? 104 : held.ctrl ? 94 : held.shift ? 84 : keys::kF1;
  return Extended(base + index);
}

std::vector<int> AltCharacterCodes(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return Extended(keys::AltLetterScanCode(static_cast<char>(key)));
  // Alt+1 gives 120 and Alt+9 gives 128. The key code of 0 lies below that of 1, so it needs a
  // line of its own to get 129.
  if (key >= SDLK_1 && key <= SDLK_9) return Extended(120 + static_cast<int>(key - SDLK_1));
  if (key == SDLK_0) return Extended(129);
  if (key == SDLK_MINUS) return Extended(130);
  if (key == SDLK_EQUALS) return Extended(131);
  return {};
}

std::vector<int> EditingKeyCodes(SDL_Keycode key, Held held) {
  switch (key) {
    case SDLK_ESCAPE:
      return {keys::kEsc};
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return {held.ctrl ? 10 : keys::kEnter};
    case SDLK_BACKSPACE:
      return {held.ctrl ? 127 : keys::kBackspace};
    case SDLK_TAB:
      if (held.alt) return Extended(165);
      if (held.ctrl) return Extended(148);
      if (held.shift) return Extended(15);
      return {keys::kTab};
    default:
      // Tells KeyDownCodes that this is no editing key and the search goes on.
      return {};
  }
}

}  // namespace

std::vector<int> KeyDownCodes(SDL_Keycode key, Uint16 modifiers) {
  const Held held = HeldModifiers(modifiers);
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return FunctionKeyCodes(static_cast<int>(key - SDLK_F1), held);
  for (const CursorKey& cursor : kCursorKeys) {
    if (key == cursor.key) return CursorCodes(cursor, held);
    // With Num Lock on the keypad types digits, which the text event gives.
    if (key == cursor.keypadKey) {
      // Num Lock is read from the raw modifiers because HeldModifiers leaves it out. With Alt held
      // the keypad gives nothing either, while the separate Home key still gives its Alt code.
      if ((modifiers & KMOD_NUM) != 0 || held.alt) return {};
      return CursorCodes(cursor, held);
    }
  }
  // This stands before the Alt test, which would return nothing for these keys: Alt+Tab gives 0
  // and 165 here.
  if (std::vector<int> codes = EditingKeyCodes(key, held); !codes.empty()) return codes;
  if (held.alt) return AltCharacterCodes(key);
  // Ctrl+A gives 1 and Ctrl+Z gives 26. With Alt held as well, the line above has already
  // answered.
  if (held.ctrl && key >= SDLK_a && key <= SDLK_z) return {static_cast<int>(key - SDLK_a) + 1};
  return {};
}

bool TakesText(Uint16 modifiers) {
  const Held held = HeldModifiers(modifiers);
  return !held.alt && !held.ctrl;
}

std::vector<int> TextCodes(std::string_view utf8) {
  std::vector<int> codes;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of multi-byte characters are all 128 or more: skipped whole.
    if (byte >= 32 && byte < 127) codes.push_back(byte);
  }
  return codes;
}

}  // namespace symdiag::sdl
