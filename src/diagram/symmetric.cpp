#include "diagram/symmetric.h"

#include "observations/trial_minimum.h"

#include <algorithm>

#include "observations/reader.h"
#include "platform/keys.h"
#include "platform/vector_clones.h"

namespace symdiag {
namespace {

// The pixel count one arrow step is measured against: 509 on a 640-wide
// screen. A screen too narrow for it still steps by the whole span rather
// than dividing by zero.
int StepDivisor(const DiagramState& s) {
  return std::max(s.MaxX - 130, 1);
}

void ForgetMirrorPoints(DiagramState& s) {
  s.MirrorShown.Fill(0);
  s.MirrorDeleted.Fill(0);
}

// Ctrl+Left and Ctrl+Right move by this fraction of a Left or Right step.
constexpr double kFineStepsPerStep = 10.0;

SYMDIAG_VECTOR_CLONES
void ShiftMirror(DiagramState& s, double step) {
  double* time = s.MirrorTime.Raw();
  const int n = std::min(s.ObsCount, s.MirrorTime.Capacity());
  for (int j = 1; j <= n; ++j) time[j] = time[j] + step;
}

// The steps of Left and Right: Left's measured on the current window,
// Right's on the window of F3, which the moves never change.
double LeftStep(const DiagramState& s) {
  return (s.ViewTimeEnd - s.ViewTimeStart) / StepDivisor(s);
}
double RightStep(const DiagramState& s) {
  return (s.F3ViewTimeEnd - s.F3ViewTimeStart) / StepDivisor(s);
}

}  // namespace

void DropDeterminationStages(DiagramState& s) {
  s.SymmetricOn = 0;
  s.MinimumAccepted = 0;
  s.ResultsShown = 0;
  s.LeftSideOpen = 0;
  s.RightSideOpen = 0;
  s.LeftMarkOn = 0;
  s.RightMarkOn = 0;
  s.LeftErrorConfirmed = 0;
  s.RightErrorConfirmed = 0;
  s.AutoFitCurrent = 0;
  s.FineTrialShown = 0;
}

void AddSymmetricDiagram(DiagramState& s) {
  const int n = s.ObsCount;
  if (n < 1) return;
  const int axisIndex = std::clamp(s.FaintestIndex, 1, n);
  s.F3ViewTimeStart = s.ViewTimeStart;
  s.F3ViewTimeEnd = s.ViewTimeEnd;
  s.SymmetricOn = 1;
  s.AxisTime = s.ObsTime[axisIndex];
  for (int i = 1; i <= n; ++i) {
    const int j = n + 1 - i;
    s.MirrorTime[j] = s.AxisTime + (s.AxisTime - s.ObsTime[i]);
    s.MirrorMag[j] = s.ObsMag[i];
    s.MirrorDeleted[j] = s.Deleted[i];
    s.MirrorShown[j] = s.InWindow[i];
  }
  // The trial minimum is read through the image of the observation we
  // reflected about, so it is always the axis plus half the shift; a
  // fainter point elsewhere must not move it.
  s.MirrorFaintIndex = n + 1 - axisIndex;
  s.AutoFitCurrent = 0;
  s.FineTrialShown = 0;
}

void MoveSymmetricDiagram(DiagramState& s, int scanCode) {
  if (scanCode == keys::kLeft) {
    ShiftMirror(s, -LeftStep(s));
  } else if (scanCode == keys::kRight) {
    ShiftMirror(s, RightStep(s));
  } else {
    return;
  }
  s.AutoFitCurrent = 0;
}

void MoveSymmetricFinely(DiagramState& s, int scanCode) {
  // A tenth of the step of Left or Right.
  if (scanCode == keys::kCtrlLeft) {
    ShiftMirror(s, -LeftStep(s) / kFineStepsPerStep);
  } else if (scanCode == keys::kCtrlRight) {
    ShiftMirror(s, RightStep(s) / kFineStepsPerStep);
  } else {
    return;
  }
  s.AutoFitCurrent = 0;
  s.FineTrialShown = 1;
}

void MoveSymmetricTo(DiagramState& s, double trialMinimum) {
  // The trial minimum is halfway between the axis and the marking image.
  ShiftMirror(s, 2.0 * (trialMinimum - CurrentTrialMinimum(s)));
}

void SwitchMirrorColour(DiagramState& s) {
  s.MirrorColour = s.MirrorColour == 14 ? 63 : 14;
}

void ReverseMainDiagram(DiagramState& s) {
  for (int i = 1; i <= s.ObsCount; ++i) s.ObsMag[i] = -s.ObsMag[i];
  s.MagnitudesReversed = 1 - s.MagnitudesReversed;
  SetWholeMagnitudeRange(s);
}

void BackBeforeSymmetric(DiagramState& s) {
  DropDeterminationStages(s);
  ForgetMirrorPoints(s);
}

void BackAndRestoreDeleted(DiagramState& s) {
  DropDeterminationStages(s);
  ForgetMirrorPoints(s);
  s.Deleted.Fill(0);
}

void StartFromBeginning(DiagramState& s) {
  DropDeterminationStages(s);
  s.Deleted.Fill(0);
  // The pass that follows finds the faintest visible observation anew.
  SetWholeDataView(s);
}

}  // namespace symdiag
