// Diagram states the tests start from: one holding a list of observations,
// a V-shaped light curve, and a determination carried through to its
// results.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "diagram/symmetric.h"
#include "observations/diagram_state.h"

namespace symdiag::testing {

// Fills the table with the given observations (already in time order),
// every one in the window, and sets the view window over the whole data.
inline void FillObservations(DiagramState& s, const std::vector<double>& times,
                             const std::vector<double>& mags) {
  s.ObsCount = static_cast<int>(times.size());
  SizeTables(s, s.ObsCount);
  for (int i = 1; i <= s.ObsCount; ++i) {
    s.ObsTime[i] = times[static_cast<std::size_t>(i - 1)];
    s.ObsMag[i] = mags[static_cast<std::size_t>(i - 1)];
    s.InWindow[i] = 1;
  }
  s.ViewTimeStart = times.front();
  s.ViewTimeEnd = times.back();
  s.ViewTimeSpan = s.ViewTimeEnd - s.ViewTimeStart;
  s.ViewMagMin = *std::min_element(mags.begin(), mags.end());
  s.ViewMagMax = *std::max_element(mags.begin(), mags.end());
}

// A state holding the given observations (already in time order), all of
// them visible in a view window over the whole data.
inline std::unique_ptr<DiagramState> StateWith(const std::vector<double>& times,
                                               const std::vector<double>& mags) {
  auto s = std::make_unique<DiagramState>();
  FillObservations(*s, times, mags);
  s->FaintestIndex =
      static_cast<int>(std::max_element(mags.begin(), mags.end()) - mags.begin()) + 1;
  s->FaintestMag = s->ViewMagMax;
  return s;
}

// A V-shaped light curve: 2k + 1 observations a step apart, faintest (the
// minimum of light) in the middle at `middleTime`.
struct VCurve {
  std::vector<double> times;
  std::vector<double> mags;
};
inline VCurve MakeVCurve(int k, double middleTime, double step, double depth = 12.0) {
  VCurve v;
  for (int i = -k; i <= k; ++i) {
    v.times.push_back(middleTime + i * step);
    v.mags.push_back(depth - 0.05 * std::abs(i));
  }
  return v;
}

// What a determination found. The defaults are the worked example: ALGOL.PRI
// with its minimum at 2450123.4567, the sides' errors 0.002 and 0.004, and
// 45 points in the window (22 before the minimum, 23 after) between
// 2450100.1234 and 2450150.5678.
struct Determination {
  std::string fileName = "ALGOL.PRI";
  std::string title;
  // The observations in time order, every one in the view window: the first
  // and the last are the span the results show. Without magnitudes each is
  // 10.
  std::vector<double> times = {2450100.1234, 2450112.0, 2450123.4567, 2450137.0, 2450150.5678};
  std::vector<double> mags = {11.0, 11.5, 12.0, 11.5, 11.0};
  std::vector<int> deleted;  // numbers (from 1) of observations deleted
  double timeOfMinimum = 2450123.4567;
  double leftSideError = 0.002;
  double rightSideError = 0.004;
  // Unset: the mean of the two sides, as the results screen takes it.
  std::optional<double> errorLimit;
  int windowCount = 45;
  int countBefore = 22;
  int countAfter = 23;
};

// The determination as F10 finds it: the symmetric diagram on, the minimum
// accepted, both sides opened, marked and their errors confirmed; the
// results not shown yet.
inline std::unique_ptr<DiagramState> ConfirmedDetermination(const Determination& d = {}) {
  std::vector<double> mags = d.mags;
  if (mags.empty()) mags.assign(d.times.size(), 10.0);
  auto s = StateWith(d.times, mags);
  s->FileName = d.fileName;
  s->Title = d.title;
  for (const int i : d.deleted) s->Deleted[i] = 1;
  AddSymmetricDiagram(*s);
  s->MinimumAccepted = 1;
  s->LeftSideOpen = s->RightSideOpen = s->LeftMarkOn = s->RightMarkOn = 1;
  s->LeftErrorConfirmed = s->RightErrorConfirmed = 1;
  s->TimeOfMinimum = d.timeOfMinimum;
  s->LeftSideError = d.leftSideError;
  s->RightSideError = d.rightSideError;
  s->WindowCount = d.windowCount;
  s->CountBefore = d.countBefore;
  s->CountAfter = d.countAfter;
  return s;
}

// The determination after F10: its results shown and complete, with the
// error limit, the texts the reports reuse and the span of the
// observations, ready for Alt+f, Alt+p and the minima file.
inline std::unique_ptr<DiagramState> CompletedDetermination(const Determination& d = {}) {
  auto s = ConfirmedDetermination(d);
  s->ErrorLimit = d.errorLimit.value_or((d.rightSideError + d.leftSideError) / 2.0);
  s->MinimumText = CutTo(FormatWithKind(s->TimeOfMinimum, 1), kResultTextLength);
  s->ErrorText = CutTo(FormatWithKind(s->ErrorLimit, 0), kResultTextLength);
  s->FirstObsTime = d.times.front();
  s->LastObsTime = d.times.back();
  s->ResultsShown = 1;
  s->ResultsComplete = 1;
  return s;
}

}  // namespace symdiag::testing
