// The scale and rectangle tools of the plain diagram: F7 and F8 choose what
// the arrows drive (change the scales, move them, or move the rectangle
// cursor), Del deletes the visible observations inside the rectangle, and
// Ctrl+K cuts a band of times chosen with a vertical line. "+", "-" and "*"
// zoom in on one place of a long light curve in a few presses.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

void ToggleF7Mode(DiagramState& s);  // F7
void ToggleF8Mode(DiagramState& s);  // F8
// An arrow on the plain diagram (SymmetricOn = 0), in the mode F7/F8 set.
// True when a pass follows: the scales changed or moved; the rectangle
// cursor moves on the screen as it is.
bool ArrowOnPlainDiagram(DiagramState& s, Platform& p, int scanCode);
void DeleteInsideRectangle(DiagramState& s);     // Del
void CutTimeBand(DiagramState& s, Platform& p);  // Ctrl+K, SymmetricOn = 0
// "+": the time window a quarter as wide, centred on the time under the
// middle of the rectangle cursor; the cursor goes to the middle of the plot,
// so that repeated presses close in on one place.
void ZoomInAtCursor(DiagramState& s);
// "-": the time window four times as wide about its middle.
void ZoomOut(DiagramState& s);
// "*": the magnitude window fitted to the observations of the time window,
// with 5 % of their range as a margin on each side.
void FitMagnitudesToTimeWindow(DiagramState& s);
// Saves the screen under the rectangle cursor and XOR-draws it.
void PlaceRectangleCursor(DiagramState& s, Platform& p);

}  // namespace symdiag
