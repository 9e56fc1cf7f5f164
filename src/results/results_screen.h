// F10: the error limit and the results screen, and the texts the reports
// reuse so that screen, paper and results file agree digit for digit.
#pragma once

#include "observations/diagram_state.h"
#include "platform/platform.h"

namespace symdiag {

void ShowResults(DiagramState& s, Platform& p);  // F10

}  // namespace symdiag
