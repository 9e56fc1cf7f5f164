// The window's keyboard as PC key codes: a key-down event becomes one code,
// or 0 and a scan code for an extended key; printable characters come from
// text events. Caps Lock and Num Lock never count as modifiers.
#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

namespace symdiag::sdl {

// The codes of one key-down (`modifiers` as SDL_Keymod). Empty for a key
// whose character comes through the text event, and for keys without a PC
// code.
std::vector<int> KeyDownCodes(SDL_Keycode key, Uint16 modifiers);

// Whether the text event that follows a key-down with these modifiers is
// typed text. Alt+P also yields the text "p", which must not count twice.
bool TakesText(Uint16 modifiers);

// The character codes of a text event's UTF-8 text: printable ASCII only,
// anything else has no PC code here.
std::vector<int> TextCodes(std::string_view utf8);

}  // namespace symdiag::sdl
