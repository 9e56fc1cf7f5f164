// Start-up to exit of the whole program in a directory of 92 data files:
// `symdiag-script --keys Esc` as a process (what a user waits for), and the
// same run in process (the program's own share of it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/scripted/script_runner.h"
#include "shell/shell.h"

namespace {

namespace fs = std::filesystem;

// A directory of 92 small data files over the six masks, made once and
// removed when the benchmark program ends.
struct MenuFiles {
  fs::path dir =
      fs::temp_directory_path() / ("symdiag-startup-bench-" + std::to_string(std::rand()));
  MenuFiles() {
    fs::create_directories(dir);
    const char* extensions[] = {"dat", "p", "pp", "ss", "pri", "sec"};
    for (int k = 0; k < 92; ++k) {
      std::ofstream out(dir / ("star" + std::to_string(k) + "." + extensions[k % 6]),
                        std::ios::binary);
      for (int i = 0; i < 300; ++i) {
        out << 2459000.3 + i * 0.001 << "  " << 11.0 + (i % 17) * 0.01 << "\r\n";
      }
    }
  }
  ~MenuFiles() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};

const fs::path& MenuDirectory() {
  static const MenuFiles files;
  return files.dir;
}

void BM_StartupProcess(benchmark::State& state) {
  const std::string command = "cd '" + MenuDirectory().string() +
                              "' && '" SYMDIAG_SCRIPT_BIN "' --keys Esc >/dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("symdiag-script failed");
  }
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
