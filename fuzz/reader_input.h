// One input of the reader fuzzer: arbitrary bytes as a data file, read and
// shown by a diagram run up to the first key it waits for (the reader, the
// initial view, ComputeVisibility and DrawDiagram or the no-data screen),
// then the promises of a read table checked. Shared by the fuzz target and
// the regression tests of the inputs it found.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "diagram/geometry.h"
#include "diagram/run_diagram.h"
#include "invariant.h"
#include "observations/diagram_state.h"
#include "platform/scripted/scripted_platform.h"

namespace symdiag::fuzzing {

// The first byte chooses how many lines to skip (0 to 3); the rest is the
// data file.
struct ReaderInput {
  int skipCount = 0;
  std::string_view content;
};

inline ReaderInput SplitReaderInput(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return {};
  return {bytes[0] % 4,
          std::string_view(reinterpret_cast<const char*>(bytes.data()) + 1, bytes.size() - 1)};
}

inline void WriteBytes(const std::string& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  Expect(static_cast<bool>(out), "cannot write the fuzz input to " + path);
}

[[noreturn]] inline void Broken(const std::string& what, int i) {
  throw InvariantBroken(what + " (observation " + std::to_string(i) + ")");
}

// A read table: 1..ObsCount in use, sorted by time, every value finite.
inline void CheckTable(const DiagramState& s) {
  Expect(s.ObsCount >= 1 && s.ObsCount <= kObservationLimit,
         "ObsCount " + std::to_string(s.ObsCount) + " outside 1.." +
             std::to_string(kObservationLimit) + " after acceptance");
  Expect(s.ObsTime.Capacity() == s.ObsCount && s.MirrorPlotY.Capacity() == s.ObsCount,
         "the tables are not sized to the file");
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (!std::isfinite(s.ObsTime[i]) || !std::isfinite(s.ObsMag[i]))
      Broken("a value not finite", i);
    if (i > 1 && s.ObsTime[i - 1] > s.ObsTime[i]) Broken("times not sorted", i);
  }
  Expect(s.Title.size() <= 25, "Title longer than 25 characters");
}

// The first pass shows the whole data: every observation is visible, and
// every visible one is drawn inside the plot area.
inline void CheckFirstPass(const DiagramState& s) {
  Expect(s.ViewTimeStart == s.ObsTime[1] && s.ViewTimeEnd == s.ObsTime[s.ObsCount],
         "the initial view is not the data's time extent");
  Expect(s.ViewMagMin <= s.ViewMagMax, "the initial magnitude window is upside down");
  Expect(s.VisibleCount == s.ObsCount, "VisibleCount " + std::to_string(s.VisibleCount) + " of " +
                                           std::to_string(s.ObsCount) + " on the initial view");
  if (s.VisibleCount < 2) return;  // the no-data screen, nothing mapped
  const int right = ScreenLayout::plotLeft + s.PlotWidth;
  const int bottom = ScreenLayout::plotTop + s.PlotHeight;
  for (int i = 1; i <= s.ObsCount; ++i) {
    if (s.InWindow[i] != 1) Broken("an observation of the initial view not visible", i);
    if (s.PlotX[i] < ScreenLayout::plotLeft || s.PlotX[i] > right ||
        s.PlotY[i] < ScreenLayout::plotTop || s.PlotY[i] > bottom) {
      Broken("a visible observation drawn outside the plot area at " + std::to_string(s.PlotX[i]) +
                 "," + std::to_string(s.PlotY[i]),
             i);
    }
  }
}

// Runs a diagram on `content` written at `path` (whose extension chooses
// the reader), `skipCount` lines skipped.
inline void RunDataFileInput(std::string_view content, int skipCount, const std::string& path) {
  WriteBytes(path, content);
  auto s = std::make_unique<DiagramState>();
  s->FileName = path;
  s->SkipCount = skipCount;
  s->PrinterOpen = 0;
  ScriptedPlatform p;
  try {
    RunDiagram(*s, p);
  } catch (const ScriptExhausted&) {
    // A file read and shown: the run waits for its first key.
    Expect(p.GraphicsMode(), "the run waits for a key outside graphics mode");
    CheckTable(*s);
    CheckFirstPass(*s);
    return;
  }
  // Without a key read the file was refused, and only before its second
  // observation.
  Expect(s->DiagramActive == 0, "a run ended without a key while still active");
  Expect(s->ObsCount <= 1, "a file refused after " + std::to_string(s->ObsCount) + " observations");
}

// Runs one input with the data file written at `path`.
inline void RunReaderInput(std::span<const std::uint8_t> bytes, const std::string& path) {
  const ReaderInput input = SplitReaderInput(bytes);
  RunDataFileInput(input.content, input.skipCount, path);
}

}  // namespace symdiag::fuzzing
