// The light-curve screen of one pass: frame, key hints, title and file
// name, both scales, the minimum markers, the observations and the points
// of the symmetric diagram, the rectangle cursor; and the mode mark in the
// bottom-left corner that tells what the arrow keys drive.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

inline constexpr const char* kKeyHintTop =
    "F1-HELP  F3-add symmetric diagram F4-confirm minimum   End-end of diagram";
inline constexpr const char* kKeyHintBottom =
    "F10-results+errors   PgUp/PgDn-confirm left/right side error   ";
// Held twice in the program, once per side; both copies read the same.
inline constexpr const char* kLeftSideLabel = "Left,Right-side ";
inline constexpr const char* kRightSideLabel = "Left,Right-side ";
inline constexpr const char* kMinimumLabel = "MINIMUM";

// The colour of everything the diagram draws from the end of its first pass.
inline constexpr int kDrawColour = 63;
inline constexpr int kMinimumMarkerColour = 14;

// Draws the whole diagram on the screen the pass cleared. Sets PlotWidth,
// PlotHeight, the screen positions, TrialMinimum, WindowCount, CountBefore,
// CountAfter, EdgeImage, KeyCode := 0 and KeyLoopFlag := 1, and places the
// rectangle cursor.
void DrawDiagram(DiagramState& s, Platform& p);
// The same, when the observations' screen positions are already those of
// this pass (`observationsMapped`): they are not mapped again.
void DrawDiagram(DiagramState& s, Platform& p, bool observationsMapped);

// Repaints the bottom-left corner: "F7", "F8" or the square of the
// rectangle mode on the plain diagram, blank otherwise.
void ShowModeMark(const DiagramState& s, Platform& p);

}  // namespace symdiag
