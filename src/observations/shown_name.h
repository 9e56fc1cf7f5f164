// The data file's name as the diagram, the results screen and the reports
// show it: printable, and after the first Alt+f of the run padded with
// blanks to the results record's 12 characters. FileName itself stays the
// real name, the one opened and the one the corrected file is named after.
#pragma once

#include <string>

#include "observations/diagram_state.h"

namespace symdiag {

inline constexpr std::size_t kNameFieldWidth = 12;

std::string ShownFileName(const DiagramState& s);

}  // namespace symdiag
