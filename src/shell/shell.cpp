#include "shell/shell.h"

#include <memory>
#include <system_error>

#include "base/errors.h"
#include "diagram/run_diagram.h"
#include "observations/diagram_state.h"
#include "platform/files.h"
#include "shell/command_line.h"
#include "shell/file_menu.h"
#include "shell/program.h"
#include "shell/shell_state.h"

namespace symdiag {
namespace {

// White on blue; the screen is cleared only when the menu is shown.
void StartTextScreen(Platform& p) {
  p.TextMode();
  p.TextColor(15);
  p.TextBackground(1);
}

// A file named on the command line that opens is run once and ends the
// program (true); one that does not open leaves the menu to follow, without
// a message. Something that is no regular file (a FIFO, a device) is not
// waited for or read forever: the menu says why it was not taken.
bool RunCommandLineFile(ShellState& sh, DiagramState& s, Platform& p, const DiagramRunner& run,
                        const std::string& fileName) {
  if (sh.CommandLineMode != 1) return false;
  const std::error_code error = CheckOpensForReading(fileName);
  if (!error) {
    StartRun(sh, s, p, run, fileName);
    return true;
  }
  if (error == FileError::NotRegularFile) s.OpenFailure = fileName + ": " + error.message();
  sh.CommandLineMode = 0;
  RestoreTextScreen(p);
  return false;
}

void RunShell(Platform& p, const std::vector<std::string>& args, const DiagramRunner& run) {
  StartTextScreen(p);
  ShellState sh;
  GatherDataFiles(sh);
  TakeParameters(sh, args);
  // The diagram's tables are large; its kept values live across the runs.
  auto s = std::make_unique<DiagramState>();
  if (!args.empty() && RunCommandLineFile(sh, *s, p, run, args[0])) return;
  FileMenu(sh, *s, p, run);
}

}  // namespace

int RunProgramWith(Platform& p, const std::vector<std::string>& args, std::ostream& err,
                   const DiagramRunner& run) {
  try {
    RunShell(p, args, run);
  } catch (const RuntimeError& e) {
    p.Shutdown();
    err << e.Report();
    return e.Code();
  } catch (const GraphicsUnavailable& e) {
    p.Shutdown();
    err << "symdiag: cannot open the graphics window: " << e.what() << "\n";
    return 1;
  }
  p.Shutdown();
  return 0;
}

int RunProgram(Platform& p, const std::vector<std::string>& args, std::ostream& err) {
  return RunProgramWith(p, args, err, RunDiagram);
}

}  // namespace symdiag
