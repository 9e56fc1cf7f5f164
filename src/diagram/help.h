// The help screen of F1: the function keys and what they do, shown until a
// key is pressed.
#pragma once

#include <array>

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

inline constexpr const char* kHelpTitle = "HELP - FUNCTION KEYS";
inline constexpr const char* kHelpPrompt = " PRESS ANY KEY ......  ";
inline constexpr std::array<const char*, 22> kHelpLines = {
    "F3       - add symmetric diagram",
    "F4       - accept minimum",
    "F5       - start to proceed before F3 diagram",
    "ALT+F5   - like F5 + restore deleted points",
    "F6       - reverse main diagram",
    "F7       - activate F7 or rectangle ",
    "F8       - activate F8 or rectangle ",
    "F9       - change color symmetric points",
    "F10      - results + errors",
    "Home     - start proceed diagram from beginning",
    "PgUp     - confirm left-side error",
    "PgDn     - confirm right-side error",
    "Arrows   - movement symmetric diagram if F3 was pressed",
    "Arrows   - movement of rectangle if it is active ",
    "Arrows   - add/substr. to scale if F7 is active",
    "Arrows   - movement of scales  if F8 is active ",
    "Del      - delete observation (inside in rectangle) from diagram ",
    "Alt+p    - print data",
    "Alt+f    - put data to file",
    "Ctrl+f   - put data to file after correction",
    "End      - end of diagram",
    "Esc      - return",
};

// Keys beyond the classic ones, in the free rows under the classic lines,
// which keep their places: line k (23, 24, ...) at row 50 + 15k of the
// layout.
inline constexpr std::array<const char*, 4> kHelpAddedLines = {
    "+ / -    - zoom time scale in at rectangle / out",
    "*        - fit magnitude scale to the time scale",
    "F2       - automatic minimum in the window",
    "Ctrl+Left/Right - fine movement symmetric diagram",
};

// Writes the help text on the cleared screen and reads one key (both codes
// of an extended key), which is dropped.
void ShowHelp(const DiagramState& s, Platform& p);

}  // namespace symdiag
