// Start-up to exit of the whole program in a directory of 92 data files:
// `symdiag-script --keys Esc` as a process started without a shell (what a
// user waits for), and the same run in process (the program's own share of
// it). Budget: 2.5 ms for the process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_dir.h"
#include "script/script_runner.h"
#include "shell/shell.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A directory of 92 small data files over the six masks, made once and
// removed when the benchmark program ends.
struct MenuFiles {
  symdiag::testing::ScratchDir scratch{"startup-bench"};
  const fs::path& dir = scratch.Path();
  MenuFiles() {
    const char* extensions[] = {"dat", "p", "pp", "ss", "pri", "sec"};
    for (int k = 0; k < 92; ++k) {
      std::ofstream out(dir / ("star" + std::to_string(k) + "." + extensions[k % 6]),
                        std::ios::binary);
      for (int i = 0; i < 300; ++i) {
        out << 2459000.3 + i * 0.001 << "  " << 11.0 + (i % 17) * 0.01 << "\r\n";
      }
    }
  }
};

const fs::path& MenuDirectory() {
  static const MenuFiles files;
  return files.dir;
}

// The program as its own process, started directly (no shell in between)
// in the menu directory, its output to /dev/null.
void BM_StartupProcess(benchmark::State& state) {
  const std::string dir = MenuDirectory().string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = SYMDIAG_SCRIPT_BIN;
  char keysOption[] = "--keys";
  char keys[] = "Esc";
  char* argv[] = {program, keysOption, keys, nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("symdiag-script failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_StartupProcess)->Unit(benchmark::kMillisecond);

void BM_StartupInProcess(benchmark::State& state) {
  const fs::path previous = fs::current_path();
  fs::current_path(MenuDirectory());
  symdiag::ScriptOptions options;
  options.keys = "Esc";
  for (auto _ : state) {
    const symdiag::ScriptRun run = symdiag::RunScript(options, &symdiag::RunProgram);
    if (run.exitCode != 0) state.SkipWithError("the program failed");
  }
  fs::current_path(previous);
}
BENCHMARK(BM_StartupInProcess)->Unit(benchmark::kMillisecond);

}  // namespace
