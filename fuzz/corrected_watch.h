// Every corrected file a run writes reads back, through the reader, as the
// observations that were not deleted when it was written, with the
// magnitudes the data file has, each rounded to 5 decimals. Files whose
// magnitudes need ten or more characters run them into the time before,
// as the file format has always done; those are not read back.
#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "invariant.h"
#include "observations/diagram_state.h"
#include "observations/reader.h"
#include "results/corrected_file.h"
#include "run_watch.h"

namespace symdiag::fuzzing {

class CorrectedFileWatch {
 public:
  CorrectedFileWatch() : readBack_(std::make_unique<DiagramState>()) {}

  void Forget() { seen_.clear(); }

  // Looks for files written since the last look. `live` is the run under
  // way (nullptr between runs), `reference` its data as read from the file.
  void Check(const DiagramState* live, const DiagramState& reference) {
    std::error_code error;
    if (!std::filesystem::is_directory(kCorrectedDirectory, error)) return;
    for (const auto& entry : std::filesystem::directory_iterator(kCorrectedDirectory)) {
      const std::string name = entry.path().filename().string();
      if (!seen_.insert(name).second) continue;
      Expect(live != nullptr, "a corrected file written outside a diagram run: " + name);
      CheckNewFile(name, *live, reference);
    }
  }

 private:
  // Written by the key just handled: the Deleted flags are still those of
  // the moment of writing.
  void CheckNewFile(const std::string& name, const DiagramState& s, const DiagramState& reference) {
    Expect(name == s.CorrectedName,
           "corrected file " + name + " but CorrectedName " + s.CorrectedName);
    std::vector<int> kept;
    for (int i = 1; i <= s.ObsCount; ++i) {
      if (s.Deleted[i] != 0) continue;
      if (!(reference.ObsMag[i] > -99.999995 && reference.ObsMag[i] < 999.999995)) return;
      kept.push_back(i);
    }
    DiagramState& back = *readBack_;
    back.FileName = std::string(kCorrectedDirectory) + "/" + name;
    back.SkipCount = 0;
    back.Title.clear();
    const ReadResult read = ReadDataFile(back);
    if (kept.empty()) {
      Expect(std::filesystem::file_size(back.FileName) == 0,
             "corrected file " + name + " of no observation not empty");
      return;
    }
    Expect(read.outcome == ReadOutcome::Accepted,
           "corrected file " + name + " refused by the reader");
    Expect(back.ObsCount == static_cast<int>(kept.size()),
           "corrected file " + name + " holds " + std::to_string(back.ObsCount) + " of " +
               std::to_string(kept.size()) + " observations");
    Expect(back.Title.empty() && back.SkipCount == 0,
           "corrected file " + name + " read with a title");
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const int i = kept[k];
      const int j = static_cast<int>(k) + 1;
      // Half a unit of the fifth decimal, and the reading's own rounding.
      if (!SameRounded(back.ObsTime[j], reference.ObsTime[i]) ||
          !SameRounded(back.ObsMag[j], reference.ObsMag[i])) {
        BrokenAt("corrected file " + name + " line " + std::to_string(j) + " differs", i);
      }
    }
  }

  static bool SameRounded(double read, double kept) {
    return std::fabs(read - kept) <= 0.5e-5 + 1e-15 * std::fabs(kept);
  }

  std::set<std::string> seen_;
  std::unique_ptr<DiagramState> readBack_;
};

}  // namespace symdiag::fuzzing
