// What a diagram run keeps whatever keys are pressed: the observation table
// the reader gave it (the magnitudes only negated, by F6), F7 and F8 modes
// never both on, and the stages of a determination nested as Esc undoes
// them (an error limit only with the minimum accepted, the minimum only
// with the symmetric diagram shown). The run's data file is read on its own
// at the start of the run, and the run's state is held against it before
// every key.
#pragma once

#include <memory>
#include <string>

#include "invariant.h"
#include "observations/diagram_state.h"
#include "observations/reader.h"

namespace symdiag::fuzzing {

[[noreturn]] inline void BrokenAt(const std::string& what, int i) {
  throw InvariantBroken(what + " (observation " + std::to_string(i) + ")");
}

class RunWatch {
 public:
  RunWatch() : reference_(std::make_unique<DiagramState>()) {}

  // At the start of a run, before RunDiagram reads the same file.
  void Start(const DiagramState& s) {
    reference_->FileName = s.FileName;
    reference_->SkipCount = s.SkipCount;
    reference_->Title.clear();
    accepted_ = ReadDataFile(*reference_).outcome == ReadOutcome::Accepted;
  }

  // Before every key of the run.
  void Check(const DiagramState& s) const {
    if (s.DiagramActive != 1) return;
    const DiagramState& r = *reference_;
    Expect(accepted_, "a run goes on with a file the reader refuses: " + s.FileName);
    Expect(s.ObsCount == r.ObsCount,
           "ObsCount " + std::to_string(s.ObsCount) + " instead of " + std::to_string(r.ObsCount));
    const double sign = s.MagnitudesReversed == 1 ? -1.0 : 1.0;
    for (int i = 1; i <= s.ObsCount; ++i) {
      if (s.ObsTime[i] != r.ObsTime[i]) BrokenAt("ObsTime changed by a key", i);
      if (s.ObsMag[i] != sign * r.ObsMag[i]) BrokenAt("ObsMag changed by a key", i);
    }
    Expect((s.F7Mode == 0 || s.F7Mode == 1) && (s.F8Mode == 0 || s.F8Mode == 1),
           "F7Mode or F8Mode not a flag");
    Expect(s.F7Mode + s.F8Mode <= 1, "F7Mode and F8Mode both set");
    CheckStages(s);
  }

  // The run's observations as the data file holds them.
  const DiagramState& Reference() const { return *reference_; }

 private:
  static void CheckStages(const DiagramState& s) {
    Expect(s.MinimumAccepted == 0 || s.SymmetricOn == 1, "a minimum without the symmetric diagram");
    Expect((s.LeftSideOpen == 0 && s.RightSideOpen == 0) || s.MinimumAccepted == 1,
           "an error limit open without a minimum");
    Expect(s.LeftErrorConfirmed == 0 || s.LeftSideOpen == 1, "a left limit confirmed but not open");
    Expect(s.RightErrorConfirmed == 0 || s.RightSideOpen == 1,
           "a right limit confirmed but not open");
  }

  std::unique_ptr<DiagramState> reference_;
  bool accepted_ = false;
};

}  // namespace symdiag::fuzzing
