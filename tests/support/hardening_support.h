// Helpers of the hardening tests: a scratch working directory that the test
// enters and leaves again, whole files read and written, and the program
// run through the real symdiag-script binary so that its exit code shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "shell_command.h"
#include "text_lines.h"

namespace symdiag::hardening {

namespace fs = std::filesystem;

using ScratchCwd = testing::ScratchWorkDir;
using testing::ReadAll;
using testing::ShellQuoted;
using testing::SplitLines;
using testing::WriteAll;

// What a run of the binary left: its exit code, the lines it wrote on
// standard error, and its event log.
struct BinaryRun {
  int exitCode = -1;
  std::vector<std::string> err;
  std::vector<std::string> log;
};

// Runs symdiag-script in `directory` with `keys` on `dataFile`, `options`
// (shell-quoted words) before the rest. With
// `fileSizeLimitKiB` > 0 the program may not make any file larger than that
// (bash's ulimit -f counts KiB), and the signal of a too large write is
// ignored so that the write fails with EFBIG instead. The log leaves
// through a pipe, which the limit does not stop; pipefail keeps the
// program's exit code rather than the pipe's.
inline BinaryRun RunBinary(const fs::path& directory, const std::string& keys,
                           const std::string& dataFile, int fileSizeLimitKiB = 0,
                           const std::string& options = "") {
  const fs::path work = directory / ".run";
  fs::create_directory(work);
  WriteAll(work / "keys.txt", keys);
  const std::string limit =
      fileSizeLimitKiB > 0 ? "trap \"\" XFSZ; ulimit -f " + std::to_string(fileSizeLimitKiB) + "; "
                           : "";
  const std::string inner = "set -o pipefail; { " + limit + "exec timeout -k 5 60 \"$0\" " +
                            options +
                            " --log /dev/fd/3 --keys-file .run/keys.txt -- \"$1\""
                            " 3>&1 >/dev/null; } | cat";
  const testing::CommandRun command = testing::RunCommandIn(
      directory, "bash -c " + ShellQuoted(inner) + " " + ShellQuoted(SYMDIAG_SCRIPT_BIN) + " " +
                     ShellQuoted(dataFile));
  BinaryRun run;
  if (!command.ran) return run;
  run.exitCode = command.exitCode;
  run.err = SplitLines(command.err);
  run.log = SplitLines(command.out);
  fs::remove_all(work);
  return run;
}

}  // namespace symdiag::hardening
