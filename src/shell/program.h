// The program run with an exchangeable diagram: RunProgram with RunDiagram,
// tests with a diagram of their own that records what each run was given.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "shell/file_menu.h"

namespace symdiag {

// RunProgram's whole work, each diagram run done by `run`.
int RunProgramWith(Platform& p, const std::vector<std::string>& args, std::ostream& err,
                   const DiagramRunner& run);

}  // namespace symdiag
