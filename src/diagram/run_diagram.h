// A diagram run for one data file: what a run starts from reset, graphics
// set up, stored images captured, the file read, then passes (visibility,
// drawing, key loop) while DiagramActive is 1.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

// Expects what the shell hands over: s.FileName, s.SkipCount, no title and
// s.PrinterOpen = 0. Always returns 100.
int RunDiagram(DiagramState& s, Platform& p);

// The graphics part of the start of a run: graphics on, the screen's size
// read once, and the small images captured from the still blank screen.
void StartGraphics(DiagramState& s, Platform& p);

// One pass up to its key loop: the screen cleared, the window computed
// anew with the observations mapped as they are looked at, the no-data
// screen when fewer than two are visible, then the drawing.
void DrawPass(DiagramState& s, Platform& p);

}  // namespace symdiag
