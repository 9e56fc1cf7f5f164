// Which observations the view window shows, the faintest of them, and the
// screen shown when fewer than two are visible.
#pragma once

#include <functional>

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

// Sets InWindow, ViewTimeSpan, FaintestIndex, FaintestMag and VisibleCount
// from the view window and the Deleted flags.
void ComputeVisibility(DiagramState& s);
// The same, with `afterBlock(first, last)` called after each block of
// observations first..last (kVisibilityBlock of them) has been looked at:
// the pass maps them while they are in the cache.
inline constexpr int kVisibilityBlock = 1024;
void ComputeVisibility(DiagramState& s, const std::function<void(int, int)>& afterBlock);

// Observation i's screen position (of the last pass) lies inside the
// rectangle cursor. Both bounds count, so the tested square is RectSize + 1
// pixels wide, one more than drawn; Del and Alt+N test alike.
bool UnderRectangleCursor(const DiagramState& s, int i);

// "THERE ARE NO DATA FOR THIS OPTION": waits for a key. Esc ends the run
// (DiagramActive := 0, KeyLoopFlag := 0); any other key shows every
// observation over the whole data.
void ShowNoDataScreen(DiagramState& s, Platform& p);

}  // namespace symdiag
