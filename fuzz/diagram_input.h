// One input of the diagram fuzzer: arbitrary data, keys and screen size for
// one diagram run, so that every action meets every kind of value. Before
// each key the run must still hold its table as read (run_watch.h), and
// every corrected file written must read back (corrected_watch.h). The
// files the keys write land in the working directory, a scratch directory
// emptied before every input. Shared by the fuzz target and the regression
// tests of the inputs it found.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "corrected_watch.h"
#include "diagram/run_diagram.h"
#include "key_watch.h"
#include "monkey_input.h"
#include "observations/diagram_state.h"
#include "reader_input.h"
#include "run_watch.h"

namespace symdiag::fuzzing {

// Screens the diagram is laid out on (symdiag-script --size), the usual one
// first: tiny, small, and a long strip.
inline constexpr int kScreenSizes[4][2] = {{640, 480}, {16, 16}, {120, 90}, {1024, 32}};

// The first byte chooses the lines to skip (0 to 3, its lowest two bits)
// and the screen (the next two), the second how many of the last bytes are
// keys (one byte a key, as the monkey reads them); the bytes between are
// the data file.
struct DiagramInput {
  int skipCount = 0;
  int width = 640;
  int height = 480;
  std::string_view content;
  std::span<const std::uint8_t> keys;
};

inline DiagramInput SplitDiagramInput(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2) return {};
  const std::size_t keyCount = std::min<std::size_t>(bytes[1], bytes.size() - 2);
  const std::size_t dataSize = bytes.size() - 2 - keyCount;
  const int* size = kScreenSizes[(bytes[0] >> 2) % 4];
  return {bytes[0] % 4, size[0], size[1],
          std::string_view(reinterpret_cast<const char*>(bytes.data()) + 2, dataSize),
          bytes.subspan(2 + dataSize)};
}

// Runs one input in `directory`, which it empties first.
inline void RunDiagramInput(std::span<const std::uint8_t> bytes,
                            const std::filesystem::path& directory) {
  WorkingDirectory cwd(directory);
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
  const DiagramInput input = SplitDiagramInput(bytes);
  WriteBytes("input.dat", input.content);
  auto s = std::make_unique<DiagramState>();
  s->FileName = "input.dat";
  s->SkipCount = input.skipCount;
  s->PrinterOpen = 0;
  RunWatch watch;
  watch.Start(*s);
  CorrectedFileWatch corrected;
  const auto check = [&] {
    watch.Check(*s);
    corrected.Check(s.get(), watch.Reference());
  };
  KeyWatchingPlatform p(MonkeyScript(input.keys), check);
  p.SetNow(kMonkeyNow);
  p.SetScreenSize(input.width, input.height);
  try {
    const int result = RunDiagram(*s, p);
    Expect(result == 100, "RunDiagram returned " + std::to_string(result));
    check();
  } catch (const ScriptExhausted&) {
  }
}

}  // namespace symdiag::fuzzing
