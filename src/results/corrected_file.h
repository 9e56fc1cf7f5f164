// Ctrl+f: the observations not deleted, written to a new file in DATA_COR
// under a name made from the data file's name that never overwrites one.
#pragma once

#include <string>

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

inline constexpr const char* kCorrectedDirectory = "DATA_COR";

void WriteCorrectedData(DiagramState& s, Platform& p);  // Ctrl+f

}  // namespace symdiag
