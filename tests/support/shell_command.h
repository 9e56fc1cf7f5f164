// The real programs run as a user runs them: words quoted for /bin/sh, and a
// command line run in a directory with its exit code and output caught.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace symdiag::testing {

// `text` as one word for the shell, in single quotes.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What a command line left: whether the shell ran it to the end, its exit
// code (-1 when not), and what it wrote on standard output and error.
struct CommandRun {
  bool ran = false;
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `commandLine` with /bin/sh in `directory`. Its output is caught in a
// scratch directory of its own, so the command finds its directory holding
// only what the test put there.
inline CommandRun RunCommandIn(const std::filesystem::path& directory,
                               const std::string& commandLine) {
  const ScratchDir caught("command");
  const std::string line = "cd " + ShellQuoted(directory.string()) + " && (" + commandLine + ") >" +
                           ShellQuoted(caught.PathOf("out")) + " 2>" +
                           ShellQuoted(caught.PathOf("err")) + "; echo $? >" +
                           ShellQuoted(caught.PathOf("rc"));
  CommandRun run;
  if (std::system(line.c_str()) != 0) return run;
  const std::string code = ReadAll(caught.Path() / "rc");
  if (code.empty() || code.find_first_not_of("0123456789\n") != std::string::npos) return run;
  run.ran = true;
  run.exitCode = std::stoi(code);
  run.out = ReadAll(caught.Path() / "out");
  run.err = ReadAll(caught.Path() / "err");
  return run;
}

}  // namespace symdiag::testing
