// symdiag-script: the program run on the scripted platform, from its
// command line (`symdiag-script [options] [--] [FILE [SKIP]]`) or in process
// for the scenario tests, which then look at the final screens and tones.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"

namespace symdiag {

// The program: parameters (data file name, lines to skip) in, exit code out.
using ProgramEntry = int (*)(Platform&, const std::vector<std::string>&, std::ostream&);

inline constexpr int kUsageExitCode = 2;
inline constexpr int kScriptExhaustedExitCode = 125;
// A failure nothing in the program expects, as in symdiag.
inline constexpr int kUnexpectedFailureExitCode = 1;

struct ScriptOptions {
  std::string keys;               // the key script's text
  std::vector<std::string> args;  // FILE [SKIP], handed to the program
  std::string shotsDirectory = ".";
  std::string logPath;  // empty: no log file
  bool trace = false;   // every drawing primitive in the log too
  DateTime now{};
  int width = 640;
  int height = 480;
};

struct ScriptRun {
  int exitCode = 0;
  std::string err;                             // what the run wrote on err
  std::unique_ptr<ScriptedPlatform> platform;  // as the program left it
  std::vector<std::string> events;             // the log lines, in order
};

// Runs `program` with the options. The exit code is the program's, 125 when
// the keys ran out (the message on err). A malformed key script throws
// std::invalid_argument; a log file that cannot be created throws
// std::runtime_error.
ScriptRun RunScript(const ScriptOptions& options, ProgramEntry program);

// The whole symdiag-script command; `argv` are the arguments after the
// program's name. Usage errors give one line "symdiag-script: ..." on err
// and the exit code 2. Any other exception closes the screens, gives
// "symdiag-script: <what>" on err and the exit code 1, as symdiag's main
// does. SIGXFSZ is ignored from here on, as in symdiag.
int RunScriptCommand(const std::vector<std::string>& argv, ProgramEntry program, std::ostream& out,
                     std::ostream& err);

}  // namespace symdiag
