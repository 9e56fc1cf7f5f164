/*
 * Computes the trial minimum afresh from the diagram state on each call.
 */
#include "observations/trial_minimum.h"

#include <algorithm>

namespace symdiag {

double MirrorMarkTime(const DiagramState& s) {
  // The inner max keeps clamp's bounds ordered when ObsCount is 0.
  return s.MirrorTime[std::clamp(s.MirrorFaintIndex, 1, std::max(s.ObsCount, 1))];
}

double CurrentTrialMinimum(const DiagramState& s) {
  return (s.AxisTime + MirrorMarkTime(s)) / 2.0;
}

}  // namespace symdiag
