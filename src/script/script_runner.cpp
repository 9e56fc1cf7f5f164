#include "script/script_runner.h"

#include <sstream>
#include <stdexcept>

#include "base/errors.h"
#include "platform/files.h"
#include "platform/scripted/key_script.h"
#include "script/script_command_line.h"
#include "script/script_log.h"

namespace symdiag {
namespace {

constexpr const char* kCommandName = "symdiag-script: ";

std::unique_ptr<ScriptedPlatform> BuildPlatform(const ScriptOptions& options,
                                                std::vector<ScriptItem> script,
                                                std::shared_ptr<ScriptEventLog> log) {
  auto platform = std::make_unique<ScriptedPlatform>(std::move(script));
  platform->SetShotsDirectory(options.shotsDirectory);
  platform->SetNow(options.now);
  platform->SetScreenSize(options.width, options.height);
  platform->SetLog(std::move(log));
  platform->SetTrace(options.trace);
  return platform;
}

// Runs the program to its end on a built platform; the window is closed on
// every way out.
int Execute(ScriptedPlatform& platform, const ScriptOptions& options, ProgramEntry program,
            std::ostream& err) {
  try {
    const int code = program(platform, options.args, err);
    // The shots after the last key show the screen the program ended on.
    platform.TakeDueShots();
    platform.Shutdown();
    return code;
  } catch (const ScriptExhausted&) {
    platform.Shutdown();
    err << kCommandName << "key script exhausted\n";
    return kScriptExhaustedExitCode;
  } catch (const ShotFailed& e) {
    platform.Shutdown();
    err << kCommandName << e.what() << "\n";
    return kUsageExitCode;
  }
}

// The platform shares the log, so the log lasts as long as any platform
// handed out.
struct PreparedRun {
  std::shared_ptr<ScriptEventLog> log;
  std::unique_ptr<ScriptedPlatform> platform;
};

// The platform for the options; a bad key script throws
// std::invalid_argument, a log that cannot be created std::runtime_error.
PreparedRun Prepare(const ScriptOptions& options, bool keepEvents) {
  PreparedRun run;
  std::vector<ScriptItem> script = ParseKeyScript(options.keys);
  run.log = std::make_shared<ScriptEventLog>();
  run.log->KeepInMemory(keepEvents);
  if (!options.logPath.empty()) {
    if (const std::error_code error = run.log->OpenFile(options.logPath)) {
      throw std::runtime_error("cannot create the log " + options.logPath + ": " + error.message());
    }
  }
  run.platform = BuildPlatform(options, std::move(script), run.log);
  return run;
}

}  // namespace

ScriptRun RunScript(const ScriptOptions& options, ProgramEntry program) {
  PreparedRun prepared = Prepare(options, true);
  std::ostringstream err;
  ScriptRun run;
  run.exitCode = Execute(*prepared.platform, options, program, err);
  run.err = err.str();
  run.platform = std::move(prepared.platform);
  run.events = prepared.log->Lines();
  return run;
}

int RunScriptCommand(const std::vector<std::string>& argv, ProgramEntry program, std::ostream& out,
                     std::ostream& err) {
  IgnoreFileSizeSignal();
  ScriptCommandLine line;
  PreparedRun prepared;
  try {
    line = ParseScriptCommandLine(argv);
    if (line.help) {
      out << ScriptUsage();
      return 0;
    }
    prepared = Prepare(line.options, false);
  } catch (const UsageError& e) {
    err << kCommandName << e.what() << "\n";
    return kUsageExitCode;
  } catch (const std::invalid_argument& e) {
    err << kCommandName << "key script: " << e.what() << "\n";
    return kUsageExitCode;
  } catch (const std::runtime_error& e) {
    err << kCommandName << e.what() << "\n";
    return kUsageExitCode;
  } catch (const std::exception& e) {
    err << kCommandName << e.what() << "\n";
    return kUnexpectedFailureExitCode;
  }
  int code = 0;
  try {
    code = Execute(*prepared.platform, line.options, program, err);
  } catch (const std::exception& e) {
    // Nothing the program knows of (out of memory): as symdiag does, the
    // screens are closed before saying what happened.
    prepared.platform->Shutdown();
    err << kCommandName << e.what() << "\n";
    code = kUnexpectedFailureExitCode;
  }
  if (prepared.log->WriteFailed()) {
    err << kCommandName << "cannot write the log " << line.options.logPath << "\n";
  }
  return code;
}

}  // namespace symdiag
