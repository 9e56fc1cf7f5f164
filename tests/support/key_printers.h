// GoogleTest printers for keys and the command table: a failing case reads
// "Extended F9" and "Redraw::Yes" instead of a dump of bytes.
#pragma once

#include <ostream>
#include <string>

#include "diagram/key_loop.h"
#include "platform/keys.h"

namespace symdiag {

namespace test {

// A key by the name the key script gives it ("Esc", "Ctrl+K", "F9",
// "Alt+N", "'a'"); a code without a name as its number.
inline std::string KeyName(KeyKind kind, int code) {
  if (kind == KeyKind::Plain) {
    switch (code) {
      case keys::kEndOfInput:
        return "end of input";
      case keys::kBackspace:
        return "Backspace";
      case keys::kTab:
        return "Tab";
      case keys::kEnter:
        return "Enter";
      case keys::kEsc:
        return "Esc";
      case keys::kSpace:
        return "Space";
      default:
        break;
    }
    if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
    if (code > 32 && code < 127) return std::string("'") + static_cast<char>(code) + "'";
    return "code " + std::to_string(code);
  }
  if (code >= keys::kF1 && code <= keys::kF10) return "F" + std::to_string(code - keys::kF1 + 1);
  switch (code) {
    case keys::kHome:
      return "Home";
    case keys::kUp:
      return "Up";
    case keys::kPgUp:
      return "PgUp";
    case keys::kLeft:
      return "Left";
    case keys::kRight:
      return "Right";
    case keys::kEnd:
      return "End";
    case keys::kDown:
      return "Down";
    case keys::kPgDn:
      return "PgDn";
    case keys::kIns:
      return "Ins";
    case keys::kDel:
      return "Del";
    case keys::kCtrlLeft:
      return "Ctrl+Left";
    case keys::kCtrlRight:
      return "Ctrl+Right";
    case keys::kAltF1:
      return "Alt+F1";
    case keys::kAltF2:
      return "Alt+F2";
    case keys::kAltF5:
      return "Alt+F5";
    default:
      break;
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (keys::AltLetterScanCode(letter) == code) return std::string("Alt+") + letter;
  }
  return "scan code " + std::to_string(code);
}

}  // namespace test

inline void PrintTo(KeyKind kind, std::ostream* os) {
  *os << (kind == KeyKind::Plain ? "Plain" : "Extended");
}

inline void PrintTo(Redraw redraw, std::ostream* os) {
  switch (redraw) {
    case Redraw::No:
      *os << "Redraw::No";
      return;
    case Redraw::Yes:
      *os << "Redraw::Yes";
      return;
    case Redraw::ActionDecides:
      *os << "Redraw::ActionDecides";
      return;
    case Redraw::RunEnds:
      *os << "Redraw::RunEnds";
      return;
  }
  *os << "Redraw(" << static_cast<int>(redraw) << ")";
}

}  // namespace symdiag
