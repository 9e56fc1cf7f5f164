// PC key codes as ReadKey() yields them: a plain key gives its character
// code, an extended key gives 0 and then its scan code on the next read.
#pragma once

namespace symdiag::keys {

// Returned by ReadKey() when the input has ended (a closed standard input).
inline constexpr int kEndOfInput = -1;

// Plain keys (first and only code).
inline constexpr int kExtended = 0;
inline constexpr int kCtrlF = 6;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kCtrlK = 11;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
inline constexpr int kSpace = 32;
inline constexpr int kAsterisk = 42;
inline constexpr int kPlus = 43;
inline constexpr int kMinus = 45;
inline constexpr int kCapitalS = 83;

// Scan codes (second code after 0).
inline constexpr int kAltP = 25;
inline constexpr int kAltF = 33;
inline constexpr int kAltN = 49;
inline constexpr int kF1 = 59;
inline constexpr int kF2 = 60;
inline constexpr int kF3 = 61;
inline constexpr int kF4 = 62;
inline constexpr int kF5 = 63;
inline constexpr int kF6 = 64;
inline constexpr int kF7 = 65;
inline constexpr int kF8 = 66;
inline constexpr int kF9 = 67;
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kAltF1 = 104;
inline constexpr int kAltF2 = 105;
inline constexpr int kAltF5 = 108;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;

// Scan code of Alt+<letter> (PC keyboard layout); 0 for a non-letter.
constexpr int AltLetterScanCode(char letter) {
  constexpr int kCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter >= 'a' && letter <= 'z') return kCodes[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kCodes[letter - 'A'];
  return 0;
}

}  // namespace symdiag::keys
